/*
 * Stands between Qt's logging and the handler that was installed earlier. A message is first
 * matched against two phrases to drop, then passed on with a mark set for the current thread; if
 * the mark is already set, it goes to stderr instead.
 */
#include "MessageFilter.h"

#include <QMessageLogContext>

#include <cstdio>

namespace kelbro {

namespace {

QtMessageHandler previousHandler = nullptr;
// One mark per thread, so a message being handled on one thread does not divert those of another.
thread_local bool inPreviousHandler = false;

void standardOutput(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QByteArray text = qFormatLogMessage(type, context, message).toLocal8Bit();
    // The text is an argument, not the format, so a percent sign in a message is printed as it is.
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
}

} // namespace

void messageOutput(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.indexOf(QLatin1String("known incorrect sRGB profile")) > 0) return;
    if (message.indexOf(QLatin1String("onecore\\com\\combase\\catalog\\packagedcomcatalog.cpp(1993)")) > 0) return;
    if (inPreviousHandler) {
        standardOutput(type, context, message);
        return;
    }
    inPreviousHandler = true;
    (previousHandler ? previousHandler : standardOutput)(type, context, message);
    inPreviousHandler = false;
}

void installMessageFilter() {
    const QtMessageHandler replaced = qInstallMessageHandler(messageOutput);
    if (replaced != messageOutput) previousHandler = replaced; // a second call keeps the first one's
}

} // namespace kelbro
