/*
 * Composes the settings name from the application class's constants and runs the library's
 * start-up routine before its crash handler.
 */
#include "ProcessSetup.h"

#include "RaVizozezoroz.h"

#include "CrashHandler.h"
#include "StartupSettings.h"
#include "SystemExceptionData.h"

QString ProcessSetup::settingsName() {
    return QStringLiteral("%1 %2").arg(QLatin1String(RaVizozezoroz::programName),
                                       QLatin1String(RaVizozezoroz::versionText));
}

bool ProcessSetup::beforeApplication() {
    kelbro::preApplicationInitialize(settingsName(), false);
    // The record is filled before the handler is installed, so an early crash already finds it
    // complete.
    kelbro::SystemExceptionData& record = kelbro::systemExceptionData;
    record.autoTest = false;
    record.version = 400;
    record.build = 36;
    record.setCodeName(RaVizozezoroz::programName);
    return kelbro::installSystemExceptionHandler();
}
