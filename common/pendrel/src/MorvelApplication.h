#pragma once
// The framework's application: the program's name and version texts, the
// start-up settings ("startup": splash screen, project choice), the splash
// screen, the framework's service objects, and notify, through which every
// event passes: application activation signals, suppressed tool tips,
// application-wide event filters, and a guard that turns an exception of
// an event handler into a message box while the program goes on.

#include "brandol/Application.h"

#include <QList>
#include <QPixmap>
#include <QPointer>

class QSplashScreen;

namespace morvel3d {

class GuiKernel;
class GuiProgram;
class GuiSettings;
class GuiKernelInput;
class GuiKernelOutput;
class Listen;

class MorvelApplication : public Application {
    Q_OBJECT

public:
    static MorvelApplication* instance;

    MorvelApplication(int& argc, char** argv);
    ~MorvelApplication() override;

    // Before the application object exists: Qt attributes, the message
    // handler, the program name.
    static void preInitialize(const QString& programName);
    static QString programName();
    // The folder current when the program was loaded, "//autotest.log".
    static QString autotestLogPath();
    // The main window's set-up of the framework: resources, thread name,
    // meta types, library path.
    static void initializeFramework();
    // getVersionText(false) of the application.
    static QString applicationVersionText();
    // Hands a message to the handler installed before the framework's.
    static void forwardToMessageHandler(QtMsgType type, const QString& message);

    bool notify(QObject* receiver, QEvent* event) override;
    virtual QString getVersionText(bool withBuild) const;
    virtual void displayHelp(const QString& topic);
    virtual QString getHelpDirectory() const { return QString(); }
    // Stores the four values, names the Qt application "<name><version>"
    // and reads the "startup" settings.
    virtual void setup(const QString& name, int version, int minor, int build);
    virtual void setVersionSuffix(const QString& suffix) { versionSuffix_ = suffix; }
    virtual void setProductVersion(int major, int minor);
    virtual QString getApplicationName() const { return applicationName(); }
    virtual int getProductMajorVersion() const { return productMajor_; }
    virtual int getProductMinorVersion() const { return productMinor_; }
    virtual QString getName() const { return name_; }
    virtual int getMajorVersion() const { return version_; }
    // "%1.%2": version / 100 and version % 100 in two digits (700: "7.00").
    virtual QString getVersionNumberText() const;
    virtual int getBuild() const { return build_; }
    virtual int getMinorVersion() const { return minor_; }
    virtual QString getVersionSuffix() const { return versionSuffix_; }
    virtual bool isSplashEnabled() const { return splashEnabled_; }
    virtual void setSplashEnabled(bool on) { splashEnabled_ = on; }
    virtual void createFrameworkObjects();
    virtual void showSplashScreen(const QString& imagePath, const QString& message);
    virtual QString getSplashImagePath() const { return splashImagePath_; }
    virtual QString getSplashMessage() const { return splashMessage_; }
    virtual QWidget* getSplashScreen() const;
    virtual QSplashScreen* createSplashScreen(const QPixmap& pixmap);
    virtual QPixmap createSplashPixmap(const QString& path, const QString& message);
    virtual void showSplashMessage(const QString& text);

    // 0 ask, 1 open the last project, 2 open a project, 3 new, 4 nothing.
    int startupProjectChoice() const { return startupProjectChoice_; }
    void setStartupProjectChoice(int choice) { startupProjectChoice_ = choice; }
    bool stopToolTip() const { return stopToolTip_; }
    // filter's eventFilter sees every event first; a destroyed filter is
    // skipped.
    void addEventFilter(QObject* filter);

public slots:
    virtual void destroySplashScreen();
    virtual Listen* createListen();
    virtual GuiProgram* createGuiProgram();
    virtual GuiKernelInput* createGuiKernelInput();
    virtual GuiKernelOutput* createGuiKernelOutput();
    virtual GuiSettings* createGuiSettings();
    virtual GuiKernel* createGuiKernel();
    void setStopToolTip(bool on);

signals:
    void stopToolTipChanged(bool on);
    void applicationActivated();
    void applicationDeactivated();

protected:
    QString dialogTitle() const override { return getVersionText(false); }
    // The identity the getters answer, for a program's own setup.
    void setIdentity(const QString& name, int version, int minor, int build) {
        name_ = name;
        version_ = version;
        minor_ = minor;
        build_ = build;
    }

private:
    QString name_;
    int version_ = 0;
    int build_ = 0;
    int minor_ = 0;
    bool splashEnabled_ = true;
    QString splashImagePath_;
    QString splashMessage_;
    QSplashScreen* splash_ = nullptr;
    QString versionSuffix_;
    int productMajor_ = 0;
    int productMinor_ = 0;
    int startupProjectChoice_ = 0;
    QList<QPointer<QObject>> eventFilters_;
    bool stopToolTip_ = false;
};

} // namespace morvel3d
