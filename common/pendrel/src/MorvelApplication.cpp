#include "MorvelApplication.h"

#include "GuiKernel.h"
#include "GuiProgram.h"

#include "brandol/GuiKernelIO.h"
#include "brandol/GuiSettings.h"
#include "brandol/Win32.h"

#include "cassel/Listen.h"
#include "cassel/PickObject.h"

#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QSettings>
#include <QSplashScreen>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <new>

static void initPendrelResources() { Q_INIT_RESOURCE(pendrel); }

namespace morvel3d {

MorvelApplication* MorvelApplication::instance = nullptr;

namespace {

QString& programNameText() {
    static QString name = QStringLiteral("Morvel");
    return name;
}

// formed once, when the program is loaded
const QString loadedAutotestLog = QDir::currentPath() + QStringLiteral("//autotest.log");

QtMessageHandler previousHandler = nullptr;
thread_local bool handlingMessage = false;

void forward(QtMsgType type, const QString& message) {
    const QMessageLogContext empty;
    if (previousHandler) {
        previousHandler(type, empty, message);
        return;
    }
    const QByteArray text = qFormatLogMessage(type, empty, message).toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
}

// The context of a message is not passed on. A message raised while one is
// being handled on the same thread (a handler that warns) is forwarded as
// well; it ends nothing, so no unsaved work is lost to it.
void frameworkMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    const bool nested = handlingMessage;
    handlingMessage = true;
    forward(type, message);
    handlingMessage = nested;
}

} // namespace

MorvelApplication::MorvelApplication(int& argc, char** argv) : Application(argc, argv) { instance = this; }

MorvelApplication::~MorvelApplication() {
    delete splash_;
    splash_ = nullptr;
    if (GuiProgram::global_ && GuiProgram::global_->parent() == this) delete GuiProgram::global_;
    instance = nullptr;
    QSettings settings;
    settings.beginGroup(QStringLiteral("startup"));
    settings.setValue(QStringLiteral("splash enable"), isSplashEnabled());
    settings.setValue(QStringLiteral("project"), startupProjectChoice_);
    settings.endGroup();
}

void MorvelApplication::preInitialize(const QString& name) {
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    // Linux has no handler for calls of pure virtual functions; the C++
    // runtime ends the program with its own message there.
    previousHandler = qInstallMessageHandler(frameworkMessageHandler);
    programNameText() = name;
}

QString MorvelApplication::programName() { return programNameText(); }

QString MorvelApplication::autotestLogPath() { return loadedAutotestLog; }

void MorvelApplication::initializeFramework() {
    initPendrelResources();
    win32::setThreadName(QStringLiteral("GUI"));
    qRegisterMetaType<PickObject>("morvel3d::PickObject");
    qRegisterMetaType<PickObject>("PickObject");
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath());
}

QString MorvelApplication::applicationVersionText() { return instance ? instance->getVersionText(false) : QString(); }

void MorvelApplication::forwardToMessageHandler(QtMsgType type, const QString& message) { forward(type, message); }

bool MorvelApplication::notify(QObject* receiver, QEvent* event) {
    if (stopToolTip_ && event->type() == QEvent::ToolTip) return false;
    if (event->type() == QEvent::ApplicationDeactivate) emit applicationDeactivated();
    if (event->type() == QEvent::ApplicationActivate) emit applicationActivated();
    QString failure;
    try {
        for (int i = 0; i < eventFilters_.size(); ++i) {
            QObject* filter = eventFilters_[i];
            if (filter && filter->eventFilter(receiver, event)) return false;
        }
        return Application::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        failure = QStringLiteral("Out of memory!");
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("Unrecognized exception");
    }
    QMessageBox::critical(activeWindow(), getVersionText(false), failure, QMessageBox::Ok);
    return false;
}

QString MorvelApplication::getVersionText(bool withBuild) const {
    QString text = QStringLiteral("%1 %2.%3").arg(getName()).arg(version_ / 100).arg(version_ % 100, 2, 10, QChar('0'));
    if (withBuild) {
        text += QStringLiteral(".%1").arg(getMinorVersion());
        if (!versionSuffix_.isEmpty()) text += QLatin1Char(' ') + versionSuffix_;
    }
    return text;
}

QString MorvelApplication::getVersionNumberText() const {
    return QStringLiteral("%1.%2").arg(version_ / 100).arg(version_ % 100, 2, 10, QChar('0'));
}

void MorvelApplication::displayHelp(const QString& topic) {
    QDir up(applicationDirPath());
    up.cdUp();
    const QString help = getHelpDirectory();
    if (help.isEmpty()) return;
    const QString path = QDir(up.absoluteFilePath(help)).absolutePath() + QLatin1Char('/') + topic;
    win32::displayHelpFile(path, nullptr, QStringLiteral("main"));
}

void MorvelApplication::setup(const QString& name, int version, int minor, int build) {
    name_ = name;
    version_ = version;
    minor_ = minor;
    build_ = build;
    setApplicationName(QStringLiteral("%1%2").arg(name).arg(uint(version), -3, 10, QChar('0')));
    setOrganizationName(QStringLiteral("Morvel"));
    setOrganizationDomain(QStringLiteral("morvel.example"));
    QSettings settings;
    settings.beginGroup(QStringLiteral("startup"));
    setSplashEnabled(settings.value(QStringLiteral("splash enable"), true).toBool());
    startupProjectChoice_ = settings.value(QStringLiteral("project"), 0).toInt();
    settings.endGroup();
}

void MorvelApplication::setProductVersion(int major, int minor) {
    productMajor_ = major;
    productMinor_ = minor;
}

void MorvelApplication::createFrameworkObjects() {
    createListen();
    createGuiProgram();
    createGuiKernelInput();
    createGuiKernelOutput();
    createGuiSettings();
    createGuiKernel();
}

void MorvelApplication::showSplashScreen(const QString& imagePath, const QString& message) {
    if (splash_ || !isSplashEnabled() || imagePath.isEmpty()) return;
    splashImagePath_ = imagePath;
    splashMessage_ = message;
    const QPixmap pixmap = createSplashPixmap(getSplashImagePath(), getSplashMessage());
    if (pixmap.isNull()) return;
    splash_ = createSplashScreen(pixmap);
    splash_->show();
    QTimer::singleShot(8000, this, &MorvelApplication::destroySplashScreen);
    processEvents();
}

QWidget* MorvelApplication::getSplashScreen() const { return splash_; }

QSplashScreen* MorvelApplication::createSplashScreen(const QPixmap& pixmap) {
    return new QSplashScreen(pixmap, Qt::WindowFlags());
}

QPixmap MorvelApplication::createSplashPixmap(const QString& path, const QString& message) {
    if (path.isEmpty()) return QPixmap();
    QPixmap pixmap(path);
    if (pixmap.isNull()) return pixmap;
    QPainter painter(&pixmap);
    painter.setFont(QFont(QStringLiteral("Arial"), 44, 75, true));
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter.setPen(Qt::black);
    painter.setOpacity(0.5);
    painter.drawText(QPoint(50, 100), message);
    return pixmap;
}

void MorvelApplication::showSplashMessage(const QString& text) {
    if (splash_) splash_->showMessage(text, Qt::AlignLeft, Qt::black);
}

void MorvelApplication::destroySplashScreen() {
    delete splash_;
    splash_ = nullptr;
}

Listen* MorvelApplication::createListen() { return new Listen(this); }

GuiProgram* MorvelApplication::createGuiProgram() { return new GuiProgram(this); }

GuiKernelInput* MorvelApplication::createGuiKernelInput() { return new GuiKernelInput(this); }

GuiKernelOutput* MorvelApplication::createGuiKernelOutput() { return new GuiKernelOutput(this); }

GuiSettings* MorvelApplication::createGuiSettings() { return new GuiSettings(this); }

GuiKernel* MorvelApplication::createGuiKernel() { return new GuiKernel(this); }

void MorvelApplication::setStopToolTip(bool on) {
    if (on == stopToolTip_) return;
    stopToolTip_ = on;
    emit stopToolTipChanged(on);
}

void MorvelApplication::addEventFilter(QObject* filter) { eventFilters_ << QPointer<QObject>(filter); }

} // namespace morvel3d
