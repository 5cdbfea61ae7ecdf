/*
 * Prepares process-wide state before Qt starts and manages the stored OpenGL choice.
 * preApplicationInitialize runs the steps in order and ends by loading and applying the mode;
 * storeOpenGLMode later uses the same loader, without applying, to compare before it writes. Both
 * go through rememberedName, so a name given once at start-up serves later calls that pass an
 * empty one.
 */
#include "StartupSettings.h"

#include "DpiScaling.h"
#include "MessageFilter.h"
#include "native/DisplayMode.h"
#include "native/RemoteSession.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSettings>

namespace kelbro {

namespace {

QString rememberedName = QStringLiteral("Framework");
bool testModeFlag = false;

const char kOrganisation[] = "Morvel";
const char kKey[] = "GUI/opengl";

bool remoteWithoutHardware() { return native::isUnderRemoteControl() && !native::isGPUSupportEnabledWithRDP(); }

} // namespace

void preApplicationInitialize(const QString& applicationName, bool testMode) {
    setIsLargeResolution(native::detectLargeResolution());
    // Qt reads this attribute and the OpenGL ones below while the application object is being
    // constructed, so setting them afterwards would have no effect.
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling, true);
    installMessageFilter();
    setTestMode(testMode);
    loadOpenGLMode(applicationName, true);
}

OpenGLMode loadOpenGLMode(const QString& applicationName, bool apply) {
    if (!applicationName.isEmpty()) rememberedName = applicationName;
    // Organisation and name are passed explicitly because no application object need exist yet to
    // supply them. Text that is not a number reads as 0, the automatic mode.
    const int stored = QSettings(QLatin1String(kOrganisation), rememberedName).value(QLatin1String(kKey), 0).toInt();
    if (apply) {
        switch (stored) {
        case OpenGLAutomatic:
            if (remoteWithoutHardware()) QCoreApplication::setAttribute(Qt::AA_UseOpenGLES, true);
            break;
        case OpenGLDesktop:
            if (!remoteWithoutHardware()) QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);
            break;
        case OpenGLES:
            QCoreApplication::setAttribute(Qt::AA_UseOpenGLES, true);
            break;
        case OpenGLSoftware:
            // Qt heeds the attribute where it picks the OpenGL library
            // itself; on X11 the Mesa driver reads the variable.
            QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL, true);
            qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
            break;
        default:
            break;
        }
    }
    // The enum has int as its fixed underlying type, so a stored number without an enumerator is
    // still a valid value to return.
    return static_cast<OpenGLMode>(stored);
}

void storeOpenGLMode(OpenGLMode mode, const QString& applicationName) {
    // This call also updates rememberedName, which the write and the box title below rely on, so
    // it has to come first.
    if (loadOpenGLMode(applicationName, false) == mode) return;
    QSettings(QLatin1String(kOrganisation), rememberedName).setValue(QLatin1String(kKey), int(mode));
    QMessageBox::information(nullptr, rememberedName,
                             QStringLiteral("The OpenGL model will not change until the program is restarted."),
                             QMessageBox::Ok);
}

bool isTestMode() { return testModeFlag; }

void setTestMode(bool testMode) { testModeFlag = testMode; }

} // namespace kelbro
