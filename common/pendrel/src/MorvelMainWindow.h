#pragma once
// The framework's main window: its menus (File, Tools, Layout, Windows,
// Help; Edit on request), the menu bar inside a tool bar, the page tool bar,
// the status-bar progress, the dock pages with the control panel, the
// window geometry and dock state in the settings ("Main Window"), the
// staged start-up, interface project files and layouts, and, when given a
// kernel name, the command interface to a kernel thread.
//
// The operations are spread over files by what they serve:
//   MorvelMainWindow.cpp         construction, menus, settings, closing
//   MorvelMainWindowStartup.cpp  the staged start-up
//   MorvelMainWindowVersion.cpp  the optional version request
//   MorvelMainWindowMenus.cpp    Edit and Windows menus, page focus
//   MorvelMainWindowProject.cpp  project files and the page actions
//   MorvelMainWindowLayout.cpp   layouts and dock maximising
//   MorvelMainWindowProgress.cpp progress, wait notices, prompts
//   MorvelMainWindowAbout.cpp    title, About box, options, registration
//   MorvelMainWindowAppData.cpp  copy of the application data

#include "brandol/FileStateEntry.h"
#include "brandol/MainWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>

class QAction;
class QDataStream;
class QDialog;
class QLabel;
class QMenu;
class QMenuBar;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QToolBar;

namespace morvel3d {

class ColorRampRegistry;
class IPage;
class OptionsDialog;
class OptionsTab;
class PlotItem;
class PlotItemRegistry;

class MorvelMainWindow : public MainWindow {
    Q_OBJECT

public:
    static MorvelMainWindow* instance;
    // The start-up event type, and the counter of start-up events seen.
    static constexpr int startupEventType = 1000;
    static int startupStepCounter;
    static bool argumentsProcessed;

    // kernelName: non-empty makes the command interface and starts a
    // kernel thread during the start-up; versionAddress: non-empty asks it
    // for the latest version number (HTTPS only).
    MorvelMainWindow(const QString& kernelName, const QString& versionAddress, const QStringList& arguments,
                     QWidget* parent = nullptr);
    ~MorvelMainWindow() override;

    virtual QMenu* getFileMenu() const { return fileMenu_; }
    virtual QMenu* getNewItemMenu() const { return newItemMenu_; }
    virtual QAction* getQuitAction() const { return quitAction_; }
    virtual QMenu* getToolsMenu() const { return toolsMenu_; }
    QString generateWindowTitle() override;
    virtual FileStateMap getFileStates() const;
    virtual bool openProject(const QString& file);
    // The filters of the Open dialog: the project files'; a program adds the
    // files it opens as projects of its own (openProject takes them).
    virtual QString openFilter() const { return projectFilter(); }
    virtual QString getProjectFile() const { return projectFile_; }
    virtual bool queryModified(bool& model, bool& project);
    virtual bool saveProject(const QString& file, bool interactive);
    virtual void onPageActivated(IPage* page);
    virtual void onDockWindowStateChanged();
    virtual void onDockWindowMaximize(QDockWidget* dock);
    virtual bool initializeUserInterface();
    virtual void restoreDockState();
    virtual QStringList processCommandLine(const QStringList& arguments);
    virtual QString getIconPath() const { return QString(); }
    virtual QString getLargeIconPath() const { return QString(); }
    virtual bool loadEngine();
    virtual bool startEngine(const QStringList& arguments);
    virtual QStringList getPluginList();
    virtual OptionsTab* createStartupOptionsTab(QWidget* parent);
    virtual void saveProjectData(QDataStream& stream, bool interactive);
    // Throws Exception for a damaged block or an unknown module.
    virtual void restoreProjectData(QDataStream& stream);
    virtual void resetProject();
    virtual void saveLayoutData(QDataStream& stream);
    virtual void restoreLayoutData(QDataStream& stream);
    virtual void restoreDefaultLayout(unsigned kind);
    virtual void setToDefaultFocus() {}
    virtual QString getModificationListUrl() const { return QString(); }
    virtual QMenu* getLayoutMenu() const { return layoutMenu_; }
    virtual QMenu* getEditMenu() const { return editMenu_; }
    virtual QAction* getCutAction() const { return cutAction_; }
    virtual QAction* getCopyAction() const { return copyAction_; }
    virtual QAction* getPasteAction() const { return pasteAction_; }
    virtual QAction* getSelectAllAction() const { return selectAllAction_; }
    virtual QByteArray getDefaultLayout();
    // The window state a layout file holds (one QByteArray in a QDataStream);
    // empty when it cannot be opened or read.
    static QByteArray readLayoutFile(const QString& path);
    // A window of size at position moved and shrunk to lie on screen (at
    // least 200 x 150 where the screen has room; an invalid size is 600 x 400).
    static QRect placementOnScreen(const QSize& size, const QPoint& position, const QRect& screen);
    // The digest saved beside window state bytes (SHA-256).
    static QByteArray stateDigest(const QByteArray& state);
    virtual OptionsDialog* createOptionsDialog();
    // Returns at once in test mode.
    virtual void runStartupDialog(bool argumentsProcessed);
    bool testMode() const { return testMode_; }
    void setTestMode(bool on) { testMode_ = on; }
    virtual void setAboutStartYear(const QString& year) { aboutStartYear_ = year; }
    virtual bool startupStep(int step);

    // Builds the Edit menu once (a module that edits text asks for it).
    void createEditMenu();
    // True means the caller must stop: the user cancelled, or the save the
    // user asked for did not happen.
    bool querySaveChanges();
    void writeProjectHeader(QDataStream& stream);
    bool readProjectHeader(QDataStream& stream, const QString& file, const QString& previousDirectory);
    void openMostRecentProject();
    // The copy of application data: folder names relative to the
    // program's folder, separated by ";".
    void addAppDataFolders(const QString& folders);
    void addCopyAppDataAction();
    QStringList appDataFolders() const { return appDataFolders_; }

    // Part of the window the status-bar progress and notices use.
    QProgressBar* progressBar() const { return progressBar_; }
    QDialog* waitNoticeDialog() const { return waitNotice_; }
    QLabel* waitLabel() const { return waitLabel_; }
    QToolBar* pageToolBar() const { return pageToolBar_; }
    QMenu* windowsMenu() const { return windowsMenu_; }
    QMenu* helpMenu() const { return helpMenu_; }
    // The menu bar, which sits in the menu tool bar.
    QMenuBar* frameworkMenuBar() const { return menuBar_; }
    QList<QAction*> projectActions() const;
    QList<QAction*> pageFileActions() const;
    QStringList pluginList() const { return pluginList_; }
    QStringList argumentList() const { return arguments_; }
    bool isUserInterfaceInitialized() const { return userInterfaceInitialized_; }
    bool startupHandled() const { return startupHandled_; }
    void setStartupHandled(bool handled) { startupHandled_ = handled; }
    // Not set before a version reply was read.
    int latestVersionNumber() const { return latestVersionNumber_; }
    bool hasLatestVersionNumber() const { return latestVersionSet_; }
    QNetworkAccessManager* networkManager() const { return networkManager_; }
    ColorRampRegistry* colorRampRegistry() const { return colorRamps_; }
    PlotItemRegistry* plotItemRegistry() const { return plotItems_; }
    // The text of the About box, as aboutGui shows it.
    QString aboutText();
    // The whole version reply read by checkModListVersion, capped (4 KB).
    static constexpr qint64 versionReplyLimit = 4096;
    static int readVersionNumber(const QString& reply, bool* found);

public slots:
    void tools();
    void registerWithDesktop();
    void onPlotItemRegistered(const morvel3d::PlotItem* item);
    void saveLayout();
    void restoreLayout();
    void setHorizontalLayout() { restoreDefaultLayout(0); }
    void setVerticalLayout() { restoreDefaultLayout(1); }
    void setSingleLayout() { restoreDefaultLayout(2); }
    void setWideLayout() { restoreDefaultLayout(3); }
    void onFileNew();
    void onFileOpen();
    void onFileClose();
    void onFileOpenItem();
    void onFileSaveAllItems();
    void onFileSaveContext();
    void onFileSaveAsContext();
    void onFileRenameContext();
    void onFileCloseContext();
    void onFilePrintContext();
    void onFileExportContext();
    void onFileProjectPage();
    void onCheckModTriggered();
    bool copyAppData();
    virtual bool copyAppData(const QDir& target);
    virtual bool onFileSave();
    virtual bool onFileSaveAs();
    virtual void test() {}
    virtual void aboutGui();
    virtual void aboutMorvel();
    virtual void optionsDialog(morvel3d::OptionsDialog* dialog);
    QIcon morvelIcon();

protected slots:
    void progress(int per, const QString& message);
    void prompt(const QString& message, const QString& options, const QString& keys, unsigned ok, unsigned cancel);
    void waitNotice(bool show, const QString& message);
    virtual void fileMenuAboutToShow();
    virtual void windowsMenuAboutToShow();
    virtual void helpMenuAboutToShow() {}
    virtual void updateKey() {}
    virtual void editMenuAboutToShow();
    virtual void onCut();
    virtual void onCopy();
    virtual void onPaste();
    virtual void onSelectAll();

private slots:
    void processing(bool) {}
    void onExecute();
    void checkProjectActions();
    void checkModListVersion();
    void postCustomEvent();
    void dockLocationChanged(Qt::DockWidgetArea area);
    void topLevelChanged(bool floating);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void requestLatestVersion();
    QString projectFilter() const;

private:
    void buildMenus();
    void switchLog(const QString& baseName);
    QIcon menuIcon(const QString& name, bool normalActive = false) const;

    QProgressBar* progressBar_ = nullptr;
    QElapsedTimer progressClock_;
    QDialog* waitNotice_ = nullptr;
    QLabel* waitLabel_ = nullptr;
    ColorRampRegistry* colorRamps_ = nullptr;
    PlotItemRegistry* plotItems_ = nullptr;
    QToolBar* menuToolBar_ = nullptr;
    QToolBar* pageToolBar_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QString kernelName_;
    QStringList arguments_;
    bool userInterfaceInitialized_ = false;
    QStringList pluginList_;
    QString projectFile_;
    bool startupHandled_ = false;
    QNetworkAccessManager* networkManager_ = nullptr;
    QPointer<QNetworkReply> versionReply_;
    int latestVersionNumber_ = 0;
    bool latestVersionSet_ = false;
    QString aboutStartYear_;
    QStringList appDataFolders_;
    QString versionAddress_;

    QMenu* fileMenu_ = nullptr;
    QAction* newAction_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QAction* closeAction_ = nullptr;
    QMenu* newItemMenu_ = nullptr;
    QAction* openItemAction_ = nullptr;
    QAction* saveAllItemsAction_ = nullptr;
    QAction* pageSaveAction_ = nullptr;
    QAction* pageSaveAsAction_ = nullptr;
    QAction* pageRenameAction_ = nullptr;
    QAction* pageCloseAction_ = nullptr;
    QAction* pagePrintAction_ = nullptr;
    QAction* pageExportAction_ = nullptr;
    QAction* quitAction_ = nullptr;
    QMenu* toolsMenu_ = nullptr;
    QAction* optionsAction_ = nullptr;
    QAction* toolTipAction_ = nullptr;
    QMenu* layoutMenu_ = nullptr;
    QMenu* windowsMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QAction* aboutGuiAction_ = nullptr;
    QAction* aboutMorvelAction_ = nullptr;
    QAction* aboutQtAction_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QAction* cutAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* pasteAction_ = nullptr;
    QAction* selectAllAction_ = nullptr;
    bool testMode_ = false;
};

} // namespace morvel3d
