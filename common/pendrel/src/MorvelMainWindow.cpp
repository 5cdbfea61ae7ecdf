#include "MorvelMainWindow.h"

#include "GuiInterface.h"
#include "GuiKernelCommunication.h"
#include "GuiTextIO.h"
#include "MorvelApplication.h"
#include "MorvelStartupOptionsTab.h"
#include "OptionsDialog.h"
#include "OptionsDialogHook.h"
#include "UserInterface.h"

#include "brandol/ControlPanel2.h"
#include "brandol/IPage.h"
#include "brandol/MorvelDockWidget.h"

#include "cassel/ColorRamp.h"
#include "cassel/PlotItem.h"
#include "cassel/PlotItemRegistry.h"
#include "cassel/ProgramAccess.h"

#include "morvel/IKernel.h"
#include "morvel/IProgram.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QThread>
#include <QToolBar>

namespace morvel3d {

MorvelMainWindow* MorvelMainWindow::instance = nullptr;

MorvelMainWindow::MorvelMainWindow(const QString& kernelName, const QString& versionAddress,
                                   const QStringList& arguments, QWidget* parent)
    : MainWindow(parent), kernelName_(kernelName), arguments_(arguments), versionAddress_(versionAddress) {
    instance = this;
    if (!versionAddress_.isEmpty()) requestLatestVersion();
    MorvelApplication::initializeFramework();
    if (MorvelApplication* app = MorvelApplication::instance) {
        app->setCenterWidget(this);
        app->addEventFilter(this);
    }
    new OptionsDialogHook(this);
    colorRamps_ = new ColorRampRegistry;
    plotItems_ = new PlotItemRegistry(this);
    connect(plotItems_, &PlotItemRegistry::plotItemRegistered, this, &MorvelMainWindow::onPlotItemRegistered);
    if (!kernelName_.isEmpty()) {
        auto* commands = new GuiInterface(this);
        connect(commands, &GuiInterface::processingSignal, this, &MorvelMainWindow::checkProjectActions);
        new UserInterface(this);
    }
    setWindowTitle(QStringLiteral("Morvel User Interface[*]"));

    menuToolBar_ = new QToolBar(this);
    menuToolBar_->setObjectName(QStringLiteral("MainWindowMenuToolBar"));
    addToolBar(menuToolBar_);
    menuToolBar_->show();
    menuBar_ = new QMenuBar(nullptr);
    menuToolBar_->addWidget(menuBar_);
    menuBar_->show();

    pageToolBar_ = new QToolBar(this);
    pageToolBar_->setObjectName(QStringLiteral("MainWindowModuleToolBar"));
    pageToolBar_->setIconSize(QSize(16, 16));
    addToolBar(pageToolBar_);
    pageToolBar_->show();

    if (GuiInterface* commands = GuiInterface::instance()) {
        if (GuiTextIO* text = commands->textIO()) {
            pageToolBar_->addAction(text->getExecuteAction());
            connect(text, &GuiTextIO::executeSignal, this, &MorvelMainWindow::onExecute);
        }
        connect(commands, &GuiInterface::quitSignal, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        if (GuiKernelCommunication* channel = commands->communication()) {
            connect(channel, &GuiKernelCommunication::progressSignal, this, &MorvelMainWindow::progress,
                    Qt::QueuedConnection);
            connect(channel, &GuiKernelCommunication::waitNoticeSignal, this, &MorvelMainWindow::waitNotice,
                    Qt::QueuedConnection);
            connect(channel, &GuiKernelCommunication::promptSignal, this, &MorvelMainWindow::prompt,
                    Qt::QueuedConnection);
        }
    }

    // the status-bar progress and the wait notice
    const int h = statusBar()->fontMetrics().height();
    progressBar_ = new QProgressBar(statusBar());
    progressBar_->setRange(0, 100);
    progressBar_->setFixedWidth(25 * h);
    progressBar_->setFixedHeight(2 * h / 3);
    QFont small = progressBar_->font();
    small.setPixelSize(qMax(1, 3 * h / 4));
    progressBar_->setFont(small);
    statusBar()->addPermanentWidget(progressBar_);
    progressBar_->hide();
    progressBar_->setEnabled(false);
    waitNotice_ = new QDialog(this);
    waitNotice_->setWindowTitle(tr("Please wait..."));
    waitNotice_->setModal(true);
    // the notice is sized to its label by hand (no layout)
    waitLabel_ = new QLabel(waitNotice_);
    waitLabel_->setAlignment(Qt::AlignLeft);
    waitLabel_->setWordWrap(true);
    waitNotice_->hide();
    waitNotice_->setEnabled(false);
    waitLabel_->hide();
    waitLabel_->setEnabled(false);

    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(startupEventType)));

    QSettings settings;
    settings.beginGroup(QStringLiteral("Main Window"));
    {
        // The stored size and position, kept on the screen: a settings file
        // may hold any numbers.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect placed = placementOnScreen(settings.value(QStringLiteral("size"), QSize(600, 400)).toSize(),
                                               settings.value(QStringLiteral("position"), QPoint(200, 200)).toPoint(),
                                               screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768));
        resize(placed.size());
        move(placed.topLeft());
    }
    if (settings.value(QStringLiteral("maximized"), 1).toBool()) setWindowState(Qt::WindowMaximized | Qt::WindowActive);
    settings.endGroup();

    connect(OptionsDialogHook::global_, &OptionsDialogHook::optionsDialog, this, &MorvelMainWindow::optionsDialog);
    buildMenus();
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
    auto* panel = new ControlPanel2(this);
    QMainWindow::addDockWidget(Qt::LeftDockWidgetArea, panel);
    panel->show();
    connect(panel, &QDockWidget::topLevelChanged, this, &MorvelMainWindow::topLevelChanged);
}

QRect MorvelMainWindow::placementOnScreen(const QSize& size, const QPoint& position, const QRect& screen) {
    const int width = qBound(qMin(200, screen.width()), size.isValid() ? size.width() : 600, screen.width());
    const int height = qBound(qMin(150, screen.height()), size.isValid() ? size.height() : 400, screen.height());
    const int x = qBound(screen.left(), position.x(), screen.left() + screen.width() - width);
    const int y = qBound(screen.top(), position.y(), screen.top() + screen.height() - height);
    return QRect(x, y, width, height);
}

MorvelMainWindow::~MorvelMainWindow() {
    if (GuiInterface* commands = GuiInterface::instance()) commands->shutdown(QString());
    delete colorRamps_;
    colorRamps_ = nullptr;
    QSettings settings;
    settings.beginGroup(QStringLiteral("Main Window"));
    if (!isMinimized()) {
        QPoint position = pos();
        if (isMaximized()) position = QPoint(qMax(0, position.x()), qMax(0, position.y()));
        settings.setValue(QStringLiteral("position"), position);
        settings.setValue(QStringLiteral("size"), size());
        settings.setValue(QStringLiteral("maximized"), isMaximized());
    }
    settings.setValue(QStringLiteral("dock state"), saveState(2));
    settings.endGroup();
    if (MorvelApplication* app = MorvelApplication::instance) app->setCenterWidget(nullptr);
    instance = nullptr;
    // a window that goes while the event loop runs ends the program; after
    // the loop there is nothing to end (and no later dialog may be made to
    // return at once)
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::quit();
}

QIcon MorvelMainWindow::menuIcon(const QString& name, bool normalActive) const {
    QIcon icon;
    const QString base = QStringLiteral(":/Icons/") + name;
    icon.addFile(base + (normalActive ? QStringLiteral("_normal.png") : QStringLiteral("_1.png")), QSize(),
                 QIcon::Normal);
    icon.addFile(base + (normalActive ? QStringLiteral("_active.png") : QStringLiteral("_2.png")), QSize(),
                 QIcon::Active);
    return icon;
}

void MorvelMainWindow::buildMenus() {
    auto action = [this](QMenu* menu, const QString& text, const QString& icon, bool normalActive = false) {
        QAction* a = menu->addAction(text);
        if (!icon.isEmpty()) a->setIcon(menuIcon(icon, normalActive));
        return a;
    };
    auto shortcut = [](QAction* a, const char* keys) {
        a->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        a->setShortcutContext(Qt::ApplicationShortcut);
    };

    fileMenu_ = menuBar_->addMenu(tr("&File"));
    connect(fileMenu_, &QMenu::aboutToShow, this, &MorvelMainWindow::fileMenuAboutToShow);
    newAction_ = action(fileMenu_, tr("&New Project..."), QStringLiteral("project_new"));
    connect(newAction_, &QAction::triggered, this, &MorvelMainWindow::onFileNew);
    openAction_ = action(fileMenu_, tr("&Open Project..."), QStringLiteral("project_open"));
    connect(openAction_, &QAction::triggered, this, &MorvelMainWindow::onFileOpen);
    saveAction_ = action(fileMenu_, tr("&Save Project"), QStringLiteral("project_save"));
    connect(saveAction_, &QAction::triggered, this, [this] { onFileSave(); });
    saveAsAction_ = action(fileMenu_, tr("Save Project &As..."), QStringLiteral("project_save_as"));
    connect(saveAsAction_, &QAction::triggered, this, [this] { onFileSaveAs(); });
    closeAction_ = action(fileMenu_, tr("Close Project"), QStringLiteral("project_close"));
    connect(closeAction_, &QAction::triggered, this, &MorvelMainWindow::onFileClose);
    fileMenu_->addSeparator();
    newItemMenu_ = fileMenu_->addMenu(menuIcon(QStringLiteral("item_new")), tr("New &Item"));
    openItemAction_ = action(fileMenu_, tr("O&pen Item..."), QStringLiteral("item_open"));
    shortcut(openItemAction_, "Ctrl+O");
    connect(openItemAction_, &QAction::triggered, this, &MorvelMainWindow::onFileOpenItem);
    saveAllItemsAction_ = action(fileMenu_, tr("Save All Items..."), QStringLiteral("item_save_all"));
    shortcut(saveAllItemsAction_, "Ctrl+Shift+S");
    connect(saveAllItemsAction_, &QAction::triggered, this, &MorvelMainWindow::onFileSaveAllItems);
    fileMenu_->addSeparator();
    pageSaveAction_ = action(fileMenu_, tr("Sa&ve %1 (Ctrl+S)"), QStringLiteral("window_save"));
    connect(pageSaveAction_, &QAction::triggered, this, &MorvelMainWindow::onFileSaveContext);
    auto* saveKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), this);
    saveKey->setContext(Qt::ApplicationShortcut);
    connect(saveKey, &QShortcut::activated, this, &MorvelMainWindow::onFileSaveContext);
    connect(saveKey, &QShortcut::activatedAmbiguously, this, &MorvelMainWindow::onFileSaveContext);
    pageSaveAsAction_ = action(fileMenu_, tr("Save %1 As..."), QStringLiteral("window_save_as"));
    shortcut(pageSaveAsAction_, "Ctrl+Alt+S");
    connect(pageSaveAsAction_, &QAction::triggered, this, &MorvelMainWindow::onFileSaveAsContext);
    pageRenameAction_ = action(fileMenu_, tr("&Rename %1..."), QStringLiteral("window_rename"));
    connect(pageRenameAction_, &QAction::triggered, this, &MorvelMainWindow::onFileRenameContext);
    pageCloseAction_ = action(fileMenu_, tr("&Close %1"), QStringLiteral("window_close"));
    shortcut(pageCloseAction_, "Ctrl+W");
    connect(pageCloseAction_, &QAction::triggered, this, &MorvelMainWindow::onFileCloseContext);
    pagePrintAction_ = action(fileMenu_, tr("&Print %1"), QStringLiteral("window_print"));
    shortcut(pagePrintAction_, "Ctrl+P");
    connect(pagePrintAction_, &QAction::triggered, this, &MorvelMainWindow::onFilePrintContext);
    pageExportAction_ = action(fileMenu_, tr("Export %1"), QStringLiteral("window_export"));
    connect(pageExportAction_, &QAction::triggered, this, &MorvelMainWindow::onFileExportContext);
    fileMenu_->addSeparator();
    quitAction_ = fileMenu_->addAction(tr("&Quit"));
    connect(quitAction_, &QAction::triggered, qApp, &QCoreApplication::quit);

    toolsMenu_ = menuBar_->addMenu(tr("&Tools"));
    optionsAction_ = action(toolsMenu_, tr("&Options..."), QStringLiteral("options"), true);
    connect(optionsAction_, &QAction::triggered, this, &MorvelMainWindow::tools);
    toolTipAction_ = toolsMenu_->addAction(tr("Disable Tooltips"));
    toolTipAction_->setCheckable(true);
    if (MorvelApplication* app = MorvelApplication::instance) {
        toolTipAction_->setChecked(app->stopToolTip());
        connect(toolTipAction_, &QAction::toggled, app, &MorvelApplication::setStopToolTip);
        connect(app, &MorvelApplication::stopToolTipChanged, toolTipAction_, &QAction::setChecked);
    }

    layoutMenu_ = menuBar_->addMenu(tr("&Layout"));
    connect(layoutMenu_->addAction(tr("&Save Layout...")), &QAction::triggered, this, &MorvelMainWindow::saveLayout);
    connect(layoutMenu_->addAction(tr("&Restore Layout...")), &QAction::triggered, this,
            &MorvelMainWindow::restoreLayout);
    layoutMenu_->addSeparator();
    connect(layoutMenu_->addAction(tr("&Horizontal")), &QAction::triggered, this,
            &MorvelMainWindow::setHorizontalLayout);
    connect(layoutMenu_->addAction(tr("&Vertical")), &QAction::triggered, this, &MorvelMainWindow::setVerticalLayout);
    connect(layoutMenu_->addAction(tr("S&ingle")), &QAction::triggered, this, &MorvelMainWindow::setSingleLayout);
    connect(layoutMenu_->addAction(tr("&Wide")), &QAction::triggered, this, &MorvelMainWindow::setWideLayout);

    windowsMenu_ = menuBar_->addMenu(tr("&Windows"));
    connect(windowsMenu_, &QMenu::aboutToShow, this, &MorvelMainWindow::windowsMenuAboutToShow);

    helpMenu_ = menuBar_->addMenu(tr("&Help"));
    connect(helpMenu_, &QMenu::aboutToShow, this, &MorvelMainWindow::helpMenuAboutToShow);
    connect(action(helpMenu_, tr("Check Modifications ..."), QStringLiteral("modifications"), true),
            &QAction::triggered, this, &MorvelMainWindow::onCheckModTriggered);
    QMenu* about = helpMenu_->addMenu(menuIcon(QStringLiteral("about"), true), tr("&About"));
    const QString name = MorvelApplication::instance ? MorvelApplication::instance->getApplicationName() : QString();
    aboutGuiAction_ = action(about, tr("&About %1").arg(name), QStringLiteral("about"), true);
    connect(aboutGuiAction_, &QAction::triggered, this, &MorvelMainWindow::aboutGui);
    aboutMorvelAction_ = action(about, tr("About &Morvel"), QStringLiteral("about"), true);
    connect(aboutMorvelAction_, &QAction::triggered, this, &MorvelMainWindow::aboutMorvel);
    aboutQtAction_ = action(about, tr("About &Qt"), QStringLiteral("about"), true);
    connect(aboutQtAction_, &QAction::triggered, qApp, &QApplication::aboutQt);
}

QList<QAction*> MorvelMainWindow::projectActions() const {
    return {newAction_, openAction_, saveAction_, saveAsAction_, closeAction_};
}

QList<QAction*> MorvelMainWindow::pageFileActions() const {
    return {pageSaveAction_,  pageSaveAsAction_, pageRenameAction_,
            pageCloseAction_, pagePrintAction_,  pageExportAction_};
}

QIcon MorvelMainWindow::morvelIcon() {
    QIcon icon(QStringLiteral(":Icons/morvel_66.png"));
    icon.addFile(QStringLiteral("Icons/morvel_16.png"), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(QStringLiteral(":Icons/morvel_32.png"), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(QStringLiteral(":Icons/morvel_256.png"), QSize(), QIcon::Normal, QIcon::Off);
    return icon;
}

void MorvelMainWindow::fileMenuAboutToShow() {
    pageExportAction_->setMenu(nullptr);
    MorvelDockWidget* dock = MorvelDockWidget::getActive();
    IPage* page = dock ? dock->getPage() : nullptr;
    bool can[6] = {false, false, false, false, false, false};
    QString name = tr("(nothing)");
    if (page) {
        can[0] = page->canSave();
        can[1] = page->canSaveAs();
        can[2] = page->canRename();
        can[3] = page->canClose();
        can[4] = page->canPrint();
        can[5] = page->canExport();
        name = page->getMenuName();
        if (name.endsWith(QLatin1Char('*'))) name.chop(1);
        page->exportOptions(pageExportAction_);
    }
    static const char* texts[6] = {"Sa&ve %1 (Ctrl+S)", "Save %1 As...", "&Rename %1...",
                                   "&Close %1",         "&Print %1",     "Export %1"};
    const QList<QAction*> actions = pageFileActions();
    for (int i = 0; i < 6; ++i) {
        actions[i]->setText(tr(texts[i]).arg(name));
        actions[i]->setEnabled(can[i]);
    }
}

bool MorvelMainWindow::initializeUserInterface() {
    if (userInterfaceInitialized_) return false;
    applyWindowTitle();
    QIcon icon;
    const QImage small = getIconPath().isEmpty() ? QImage() : QImage(getIconPath());
    if (!small.isNull()) {
        icon.addPixmap(QPixmap::fromImage(small), QIcon::Normal, QIcon::Off);
        if (small.width() != 32)
            icon.addPixmap(QPixmap::fromImage(small.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
                           QIcon::Normal, QIcon::Off);
    }
    if (!getLargeIconPath().isEmpty()) {
        const QImage large(getLargeIconPath());
        if (!large.isNull()) {
            icon.addPixmap(QPixmap::fromImage(large), QIcon::Normal, QIcon::Off);
            if (large.width() != 256)
                icon.addPixmap(
                    QPixmap::fromImage(large.scaled(256, 256, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
                    QIcon::Normal, QIcon::Off);
        }
    }
    setWindowIcon(icon);
    userInterfaceInitialized_ = true;
    return true;
}

void MorvelMainWindow::restoreDockState() {
    const QByteArray fallback = getDefaultLayout();
    QSettings settings;
    settings.beginGroup(QStringLiteral("Main Window"));
    const QVariant stored = settings.value(QStringLiteral("dock state"), fallback);
    settings.endGroup();
    const QByteArray state = stored.canConvert<QByteArray>() ? stored.toByteArray() : QByteArray();
    if (!restoreState(state, 2)) restoreState(fallback, 0);
}

bool MorvelMainWindow::queryModified(bool& model, bool& project) {
    model = false;
    project = isWindowModified();
    ClaimProgram claim(ProgramAccess::noTimeout);
    if (morvel::IProgram* program = claim.program()) {
        if (const morvel::IKernel* kernel = program->getKernel()) {
            model = kernel->modelChanged();
            if (kernel->projectChanged()) project = true;
        }
    }
    claim.release();
    return model || project;
}

void MorvelMainWindow::closeEvent(QCloseEvent* event) {
    if (querySaveChanges()) {
        event->ignore();
        return;
    }
    MainWindow::closeEvent(event);
}

OptionsTab* MorvelMainWindow::createStartupOptionsTab(QWidget* parent) {
    return new MorvelStartupOptionsTab(this, parent);
}

OptionsDialog* MorvelMainWindow::createOptionsDialog() { return new OptionsDialog(this); }

void MorvelMainWindow::dockLocationChanged(Qt::DockWidgetArea) { MorvelDockWidget::adjustForTabification(); }

void MorvelMainWindow::topLevelChanged(bool) { MorvelDockWidget::adjustForTabification(); }

} // namespace morvel3d
