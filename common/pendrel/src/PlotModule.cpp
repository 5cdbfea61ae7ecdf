/*
 * Creates, opens, saves and removes plot pages, wires each one to the control panel, the file list
 * and the main window, and passes menu actions on to the current page. The pages themselves are
 * held in PlotPage's static map, with static pointers to the base and current page; pages() takes
 * a snapshot of that map. After construction, initialize must run, as it makes the panel entry,
 * the mode actions and the base page that save and restore insist on. The module counts as
 * modified when its own flag or that of a page is set.
 */
#include "PlotModule.h"

#include "ControlPanelEntryPlotPage.h"
#include "ControlSetInfo.h"
#include "CutPlaneObjectOctant.h"
#include "CutPlaneObjectSimple.h"
#include "CutPlaneObjectWedge.h"
#include "CutPlaneRegistryGui.h"
#include "DisplayOptionsTab.h"
#include "GlobalPlotPageProperties.h"
#include "GuiInterface.h"
#include "InteractiveTargetPlotPage.h"
#include "MorvelMainWindow.h"
#include "MovieOptionsTab.h"
#include "OptionsDialog.h"
#include "OptionsDialogHook.h"
#include "PlotPage.h"
#include "PlotPageProperties.h"
#include "RangeDialog.h"

#include "brandol/Application.h"
#include "brandol/ControlPanel2.h"
#include "brandol/ControlPanelEntrySetContainer.h"
#include "brandol/DisplayTarget.h"
#include "brandol/InteractiveTargetManipulate.h"
#include "brandol/MainWindow.h"
#include "brandol/MorvelDockWidget.h"
#include "brandol/ProjectPage.h"

#include "cassel/ClipBox.h"
#include "cassel/CutPlaneObject.h"
#include "cassel/Listen.h"
#include "cassel/PlotItem.h"
#include "cassel/ProgramAccess.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"

#include "gorsk/Exception.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>

#include <algorithm>

namespace morvel3d {

PlotModule* PlotModule::global_ = nullptr;
bool PlotModule::restoring_ = false;

namespace {

QString plotExtension() { return GuiInterface::getExtension(QStringLiteral("plt")); }

// A relative name is resolved against the current working directory.
QString absolute(const QString& name) { return QFileInfo(name).absoluteFilePath(); }

// Clears the restoring flag on every path out of restore.
class Restoring {
public:
    // The flag is a plain bool, so these guards must not be nested: the end of the inner one would
    // clear it for the outer one too.
    Restoring() { PlotModule::restoring_ = true; }
    ~Restoring() { PlotModule::restoring_ = false; }
    Restoring(const Restoring&) = delete;
    Restoring& operator=(const Restoring&) = delete;
};

} // namespace

PlotModule::PlotModule(QObject* parent) : GuiModule(parent), fileListModel_(QStringLiteral("Plot Files")) {
    global_ = this;
    defaults_ = new PlotPageProperties(this, true);
    defaults_->load();
    global_properties_ = new GlobalPlotPageProperties(this, false);
    global_properties_->load();
    // No page holds the global properties, so a change to them marks the module itself as
    // modified.
    connect(global_properties_, &GlobalPlotPageProperties::changed, this, [this] { setInternalModified(true); });
    // The direct connection adds the tabs before the hook's signal returns to its sender.
    if (OptionsDialogHook::global_)
        connect(OptionsDialogHook::global_, &OptionsDialogHook::optionsDialog, this, &PlotModule::optionsDialog,
                Qt::DirectConnection);
    if (Listen::global_) connect(Listen::global_, &Listen::cycleCompleted, this, &PlotModule::onCycleCompleted);
    fileListModel_.setIcon(FileData::Saved, QStringLiteral(":/Icons/plot_saved.png"));
    fileListModel_.setIcon(FileData::Closed, QStringLiteral(":/Icons/plot_closed.png"));
    fileListModel_.setIcon(FileData::Unsaved, QStringLiteral(":/Icons/plot_unsaved.png"));
    fileListModel_.setIcon(FileData::Broken, QStringLiteral(":/Icons/plot_broken.png"));
    // The file list learns of opened plots by signal, and its own requests come back through open
    // and destroy by path.
    connect(this, &PlotModule::plotOpened, &fileListModel_, &FileListModel::openFile);
    connect(&fileListModel_, &FileListModel::openRequested, this, QOverload<const QString&>::of(&PlotModule::open));
    connect(&fileListModel_, &FileListModel::closeRequested, this, QOverload<const QString&>::of(&PlotModule::destroy));
    actionGroup_ = new QActionGroup(this);
    createPlotActions();
    // The registry must be made before the prototypes, which are added through
    // CutPlaneRegistry::global_ and take the registry as their constructor argument.
    registry_ = new CutPlaneRegistryGui(this);
    CutPlaneRegistry::global_->add(new CutPlaneObjectSimple(registry_));
    CutPlaneRegistry::global_->add(new CutPlaneObjectWedge(registry_));
    CutPlaneRegistry::global_->add(new CutPlaneObjectOctant(registry_));
}

PlotModule::~PlotModule() {
    if (global_ == this) global_ = nullptr;
    // the pages outlive the module only as pages of no module
    for (PlotPage* page : pages())
        disconnect(page, nullptr, this, nullptr);
    // The properties are written out before they are deleted.
    defaults_->store();
    global_properties_->store();
    delete defaults_;
    delete global_properties_;
    // An entry with a parent is deleted by that parent. One that no panel ever took has none and
    // must go here.
    if (controlPanelEntry_ && !controlPanelEntry_->parent()) delete controlPanelEntry_.data();
}

ControlPanelEntryPlotPage* PlotModule::getControlPanelEntry() const { return controlPanelEntry_; }

// Builds the page actions from a table. A null shortcut sets none; a null slot stands for
// printing, since printPlot takes an argument and does not fit the slot type of the table.
void PlotModule::createPlotActions() {
    struct Action {
        const char* text;
        const char* icon;
        const char* tip;
        const char* shortcut;
        void (PlotModule::*slot)();
    };
    const Action actions[] = {
        {"New Plot", "addplot", "Create New Plot.", nullptr, &PlotModule::create},
        {"Regenerate Plot", "regenerate", "Regenerate current plot. (F5)", "F5", &PlotModule::regenerate},
        {"Print Plot ...", "print", "Print the current plot. (CTRL+P)", nullptr, nullptr},
        {"Export Bitmap ...", "saveasbitmap", "Export plot as bitmap. (CTRL+I)", "CTRL+I",
         &PlotModule::exportPlotBitmap},
    };
    for (const Action& a : actions) {
        auto* action = new QAction(tr(a.text), this);
        QIcon icon;
        icon.addFile(QStringLiteral(":/Icons/%1_normal.png").arg(QLatin1String(a.icon)), QSize(), QIcon::Normal,
                     QIcon::Off);
        icon.addFile(QStringLiteral(":/Icons/%1_active.png").arg(QLatin1String(a.icon)), QSize(), QIcon::Active,
                     QIcon::Off);
        action->setIcon(icon);
        action->setToolTip(tr(a.tip));
        if (a.shortcut) action->setShortcut(QKeySequence(tr(a.shortcut)));
        if (a.slot)
            connect(action, &QAction::triggered, this, a.slot);
        else
            connect(action, &QAction::triggered, this, [this] { printPlot(true); });
        actions_ << action;
    }
    // Relies on "New Plot" being the first row of the table. The action stays disabled until
    // onDatasetLoaded reports a dataset.
    newPlotAction_ = actions_.first();
    newPlotAction_->setEnabled(false);
    // Divides the page actions from the modes and tools that are appended later.
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    actions_ << separator;
}

// Both modes join actionGroup_, as do the tools added later. The group is exclusive by default, so
// checking one unchecks the rest and a single mode holds for all pages.
void PlotModule::createModeActions() {
    const auto makeAction = [this](const char* on, const char* off, const char* text, const char* tip) {
        auto* action = new QAction(actionGroup_);
        QIcon icon;
        icon.addFile(QString::fromLatin1(on), QSize(), QIcon::Normal, QIcon::On);
        icon.addFile(QString::fromLatin1(off), QSize(), QIcon::Normal, QIcon::Off);
        action->setIcon(icon);
        action->setIconText(tr(text));
        action->setToolTip(tr(tip));
        action->setCheckable(true);
        actions_ << action;
        return action;
    };
    viewModeAction_ = makeAction(":/Icons/arrow_on.png", ":/Icons/arrow_off.png", "Update View",
                                 "View Mode - change view perspective.");
    connect(viewModeAction_, &QAction::triggered, this, &PlotModule::viewModeSelected);
    manipulateModeAction_ = makeAction(":/Icons/pointer_on.png", ":/Icons/pointer_off.png", "Manipulate",
                                       "Manipulate Mode - manipulate current selection.");
    // setChecked does not emit triggered, so manipulateModeSelected does not run here;
    // createPlotPage looks at the checked state instead.
    manipulateModeAction_->setChecked(true);
    connect(manipulateModeAction_, &QAction::triggered, this, &PlotModule::manipulateModeSelected);
}

void PlotModule::initialize() {
    // The entry and the mode actions are made together and once, so the action list does not get
    // the modes twice.
    if (!controlPanelEntry_) {
        controlPanelEntry_ = new ControlPanelEntryPlotPage(nullptr, allowCutPlanes_);
        connect(controlPanelEntry_, &ControlPanelEntryPlotPage::addPlotItem, this, &PlotModule::addPlotItem);
        connect(controlPanelEntry_, &ControlPanelEntryPlotPage::addCutPlane, this, &PlotModule::addCutPlane);
        connect(controlPanelEntry_, &ControlPanelEntryPlotPage::addClipBox, this, &PlotModule::addClipBox);
        connect(controlPanelEntry_, &ControlPanelEntryPlotPage::editPlotItemRange, this,
                &PlotModule::editPlotItemRange);
        // the panel owns the entry from here on
        if (ControlPanel2::global_) ControlPanel2::global_->addEntry(controlPanelEntry_);
        createModeActions();
    }
    // The unique connection keeps a repeated call from adding the documentation twice at one
    // startup.
    if (GuiInterface* gui = GuiInterface::instance())
        connect(gui, &GuiInterface::startupSignal, this, &PlotModule::kernelStartup, Qt::UniqueConnection);
    if (auto* window = qobject_cast<MorvelMainWindow*>(MainWindow::global_)) {
        connect(this, &PlotModule::interactiveMessageChanged, window,
                [window](const QString& m) { window->statusBar()->showMessage(m); });
        if (QMenu* menu = window->getNewItemMenu()) menu->addAction(tr("Plot File"), this, &PlotModule::create);
    }
    // The slot is given by its signature, which picks the open overload that takes a single name.
    if (MainWindow::global_)
        MainWindow::global_->registerOpen(QStringLiteral("Plot File"), QStringLiteral("*.%1").arg(plotExtension()),
                                          this, SLOT(open(QString)));
    // Comes after the panel entry and the mode actions because createPlotPage hands the entry to
    // the page and reads the checked mode.
    createPlotPage(1, QStringLiteral("Base"), true);
    if (ProjectPage::global_) ProjectPage::global_->addTab(fileListModel_.getView(), tr("Plots"));
}

// Returns a copy sorted by page id. Callers may therefore delete pages while they loop, as
// resetProject does, without disturbing the list they walk.
QList<PlotPage*> PlotModule::pages() const {
    QList<int> ids = PlotPage::pages_.keys();
    std::sort(ids.begin(), ids.end());
    QList<PlotPage*> list;
    for (int id : ids)
        list << PlotPage::pages_.value(id);
    return list;
}

int PlotModule::getNumberOfPlotPages() const { return PlotPage::pages_.size(); }

// The index is the position in id order, not the id: with pages 1, 3 and 4, index 1 gives page 3.
// Out of range gives null.
PlotPage* PlotModule::getPlotPage(int index) const {
    const QList<PlotPage*> list = pages();
    return index >= 0 && index < list.size() ? list[index] : nullptr;
}

PlotPage* PlotModule::getCurrentPlotPage() const { return PlotPage::current_; }

// An unknown id gives null.
PlotPage* PlotModule::findPlotPageById(int id) const { return PlotPage::pages_.value(id); }

PlotPage* PlotModule::findPlotPageByShortName(const QString& name) const {
    for (PlotPage* page : pages())
        if (page->getShortName().compare(name, Qt::CaseInsensitive) == 0) return page;
    return nullptr;
}

// The comparison is exact, case included, so callers pass a full path as absolute() makes it.
PlotPage* PlotModule::findPlotPageByPath(const QString& path) const {
    for (PlotPage* page : pages())
        if (page->getFullPathName() == path) return page;
    return nullptr;
}

// Takes the first number that is free both on disk and among the open pages, since an open page
// need not have a file yet. With a file for View001 and an open page View002, the result is
// View003. Numbers are padded to three digits, and the path lies in the current directory.
QString PlotModule::makeNewPlotFileName() const {
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("View%1.%2").arg(n, 3, 10, QLatin1Char('0')).arg(plotExtension());
        if (QFileInfo::exists(candidate)) continue;
        const QString base = QFileInfo(candidate).completeBaseName();
        if (findPlotPageByShortName(base)) continue;
        return absolute(candidate);
    }
}

// Makes a page and connects it to everything around it; returns null if the file is already open
// in another page. Id 0 asks for the lowest free one: with pages 1, 2 and 4 the new page gets 3. A
// base page gets id 1 and the name "Base" whatever was passed.
PlotPage* PlotModule::createPlotPage(int plotId, const QString& fileName, bool isBase) {
    int id = plotId == 0 ? 1 : plotId;
    while (PlotPage::pages_.contains(id))
        ++id;
    QString name = fileName;
    if (isBase) {
        id = 1;
        name = QStringLiteral("Base");
    } else {
        // Only the local name is filled in. fileName stays empty, and the end of this method
        // depends on that.
        if (name.isEmpty()) name = makeNewPlotFileName();
        // Case is ignored, so two spellings of one path cannot be open side by side where the file
        // system treats them as the same file.
        const QString path = absolute(name).toUpper();
        for (PlotPage* page : pages())
            if (!page->isBasePage() && page->getFullPathName().toUpper() == path) {
                QMessageBox::critical(QApplication::activeWindow(), Application::getDialogTitle(),
                                      tr("The plot file %1 is currently open.").arg(name), QMessageBox::Ok);
                return nullptr;
            }
    }
    // New docks are to be tabbed with that of the base page; while there is no base page, there is
    // none to pass on.
    QDockWidget* tabWith = PlotPage::base_ ? PlotPage::base_->getDock() : nullptr;
    auto* page = new PlotPage(id, name, isBase);
    page->initialize();
    page->setEntry(controlPanelEntry_);
    // Without a main window the page gets no dock. Code that removes pages therefore tests
    // getDock: deleting the dock takes the page along, otherwise the page is deleted itself.
    if (MainWindow::global_) {
        auto* dock = new MorvelDockWidget(page, MainWindow::global_);
        MainWindow::global_->addDockWidget(dock, tabWith);
    }
    if (controlPanelEntry_) controlPanelEntry_->addPlotPage(page);
    connect(page, &PlotPage::mouseOverMessage, this, &PlotModule::mouseOverMessage);
    connect(page, &PlotPage::hasBeenActivated, this, &PlotModule::currentChanged);
    // The model is the context object of these connections, so they end with the model as well as
    // with the page. The list needs just the path, while the window below is also given the type.
    connect(page, &PlotPage::aboutToClose, &fileListModel_,
            [this](const QString& path, const QString&) { fileListModel_.closeFile(path); });
    connect(page, &PlotPage::modified, &fileListModel_,
            [this](const QString& path, const QString&) { fileListModel_.fileHasBeenModified(path); });
    connect(page, &PlotPage::nameChanged, &fileListModel_,
            [this](const QString& from, const QString& to, const QString&) {
                fileListModel_.fileHasBeenRenamed(from, to);
            });
    connect(page, &PlotPage::saved, &fileListModel_,
            [this](const QString& path, const QString&) { fileListModel_.fileHasBeenSaved(path); });
    if (MainWindow* window = MainWindow::global_) {
        connect(page, &PlotPage::aboutToClose, window,
                [window](const QString& path, const QString& type) { window->sendFileClosedSignal(path, type); });
        connect(page, &PlotPage::modified, window,
                [window](const QString& path, const QString& type) { window->sendFileModifiedSignal(path, type); });
        connect(page, &PlotPage::nameChanged, window,
                [window](const QString& from, const QString& to, const QString& type) {
                    window->sendFileRenamedSignal(from, to, type);
                });
        connect(page, &PlotPage::saved, window,
                [window](const QString& path, const QString& type) { window->sendFileOpenedSignal(path, type); });
    }
    connect(page, &PlotPage::modifiedChanged, this, &PlotModule::onModifyChanged);
    // The set of pages is part of what the project saves, so losing one counts as a change.
    connect(page, &QObject::destroyed, this, [this] { setInternalModified(true); });
    connect(page, &PlotPage::requestActionList, this, &PlotModule::onRequestActionList);
    if (PlotPageProperties* p = page->getProperties())
        connect(p, &PlotPageProperties::movieChanged, this, &PlotModule::onMovieChanged);
    // Gives the new page its copies of the tools registered so far. addInteractiveTarget does the
    // same for pages that already exist, so the order in which tools and pages arrive does not
    // matter.
    for (InteractiveTargetPlotPage* tool : qAsConst(interactiveTargets_))
        attachTool(tool, page);
    // The page starts in the mode that is checked now, as no trigger will come for it.
    if (manipulateModeAction_ && manipulateModeAction_->isChecked()) page->setInteractiveTarget(page->getManipulate());
    // A page with a given name is written to disk and announced at once. Callers that pass an
    // empty name, open and restore, load the contents first and announce the page themselves;
    // saving here would leave a file under the generated name.
    if (!fileName.isEmpty() && !isBase) {
        page->save();
        announce(page);
    }
    if (!isBase) setInternalModified(true);
    return page;
}

// Tells both listeners: the file list through plotOpened, and the main window directly.
void PlotModule::announce(PlotPage* page) {
    emit plotOpened(page->getFullPathName());
    if (MainWindow::global_) MainWindow::global_->sendFileOpenedSignal(page->getFullPathName(), PlotPage::typeName_);
}

// A file that is already open is just brought to the front, and a missing file is passed over
// without a message. Otherwise an empty page is made under a generated name and the file is read
// into it; if that fails, the page is removed again.
void PlotModule::open(const QString& fileName) {
    const QString path = absolute(fileName);
    if (PlotPage* page = findPlotPageByPath(path)) {
        page->setActive(true);
        return;
    }
    if (!QFileInfo::exists(path)) return;
    PlotPage* page = createPlotPage(0, QString(), false);
    if (!page) return;
    if (page->restoreFromFile(path)) {
        announce(page);
        setInternalModified(true);
    } else if (QDockWidget* dock = page->getDock()) {
        delete dock; // the page goes with it
    } else {
        delete page;
    }
}

void PlotModule::open(const QStringList& names, bool process) {
    for (const QString& name : names) {
        open(name);
        // Lets pending events run between files, for instance painting, but holds back user input
        // so that nobody can act on pages while the list is still being opened.
        if (process) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void PlotModule::optionsDialog(OptionsDialog* dialog) {
    dialog->addTab(new DisplayOptionsTab);
    dialog->addTab(new MovieOptionsTab);
}

// The current page may be null here and is passed on as such.
void PlotModule::currentChanged() {
    if (controlPanelEntry_) controlPanelEntry_->setCurrentPage(PlotPage::current_);
}

// The registered tool serves as a pattern: each page works with its own clone, while all clones
// share the one action. A trigger therefore reaches the copies on all pages, and each copy makes
// itself the target of its own page. No clone means no tool on that page.
void PlotModule::attachTool(InteractiveTargetPlotPage* tool, PlotPage* page) {
    InteractiveTargetPlotPage* copy = tool->clone(page);
    if (!copy) return;
    connect(copy, &InteractiveTargetPlotPage::hasBeenActivated, page,
            [page](InteractiveTarget* target) { page->setInteractiveTarget(target); });
    if (QAction* action = tool->getAction()) {
        connect(action, &QAction::triggered, copy, &InteractiveTargetPlotPage::onTrigger);
        // The tool may have been switched on before this page existed; its trigger has then
        // passed, so the target is set directly.
        if (action->isChecked()) page->setInteractiveTarget(copy);
    }
}

void PlotModule::addInteractiveTarget(InteractiveTargetPlotPage* tool) {
    if (!tool || interactiveTargets_.contains(tool)) return;
    // A tool without a parent is adopted by the module; one with a parent stays with it.
    if (!tool->parent()) tool->setParent(this);
    interactiveTargets_ << tool;
    if (QAction* action = tool->createAction(actionGroup_)) {
        // Must precede attachTool, which takes the action from the tool to connect the clones.
        tool->setAction(action);
        actions_ << action;
    }
    for (PlotPage* page : pages())
        attachTool(tool, page);
}

// The action passes its checked state, and being switched off needs no work, as the mode that
// takes over sets its own target. View mode means that a page has no interactive target.
void PlotModule::viewModeSelected(bool on) {
    if (!on) return;
    for (PlotPage* page : pages())
        page->setInteractiveTarget(nullptr);
}

void PlotModule::manipulateModeSelected(bool on) {
    if (!on) return;
    // Each page has its own manipulate target, so the pointer is fetched per page.
    for (PlotPage* page : pages())
        page->setInteractiveTarget(page->getManipulate());
}

// Puts the help of the current page, if there is one, and the interface's command text under
// "Plot", then adds one section for each registered cut plane.
void PlotModule::kernelStartup() {
    QStringList lines;
    if (PlotPage* page = PlotPage::current_) lines << page->getHelp();
    lines << utility::getFileContents(QStringLiteral(":/doc/cmd_plot_gui.txt"));
    GuiInterface* gui = GuiInterface::instance();
    if (!gui) return;
    gui->addDocumentation(QStringLiteral("Plot"), lines);
    if (CutPlaneRegistry* registry = CutPlaneRegistry::global_)
        for (int i = 0; i < registry->size(); ++i)
            if (CutPlaneObject* prototype = registry->get(i))
                gui->addDocumentation(prototype->getName(), prototype->getHelp());
}

// Works on a clone, so the registered prototype is not altered. The clone is placed at the centre
// of the view, facing against the view's normal with the view's up direction; without a view it
// keeps the prototype's placement.
void PlotModule::addCutPlane(const CutPlaneObject* prototype) {
    PlotPage* page = PlotPage::current_;
    if (!page || !prototype) return;
    CutPlaneObject* plane = prototype->clone(nullptr);
    if (!plane) return;
    if (View* view = page->getView()) plane->initialize(view->getCenter(), -view->getNormal(), view->getUp());
    page->addCutPlane(plane);
}

// The box is fitted to the view's centre and radius; without a view it is added as constructed.
void PlotModule::addClipBox() {
    PlotPage* page = PlotPage::current_;
    if (!page) return;
    auto* box = new ClipBox;
    if (View* view = page->getView()) box->initialize(view->getCenter(), view->getRadius());
    page->addClipBox(box);
}

void PlotModule::editPlotItemRange(PlotItem* item) {
    PlotPage* page = PlotPage::current_;
    if (!page || !item || !item->getRange()) return;
    // The dialog is built while the program is claimed. If the claim is not granted, no dialog
    // opens; once the dialog is shown, the claim is given back.
    ClaimProgram claim;
    if (!claim.granted() || !claim.program()) return;
    auto* dialog = new RangeDialog(page->getView(), item->getRange(), item->getRangePlotItemData(),
                                   QStringLiteral("PlotItem ") + item->getTypeNameString());
    if (controlPanelEntry_) controlPanelEntry_->placeOnTopForPage(page, dialog);
    // The item is the context object, so the connection ends if the item is deleted while the
    // dialog is still open. The page plays the same part in the next two.
    connect(dialog, &RangeDialog::regenerateRequired, item, [item] { item->regenerateRequired(); });
    connect(dialog, &RangeDialog::renderRequired, page, [page] { page->update(); });
    connect(dialog, &RangeDialog::deleteDisplayTarget, page, [page](DisplayTarget* target) {
        // The page may show another target by now, so it is cleared only if it is still the one
        // being deleted.
        if (target && page->getDisplayTarget() == target) page->setDisplayTarget(nullptr);
        page->update();
    });
    dialog->show();
    page->setDisplayTarget(dialog->getDisplayTarget());
    page->update();
    claim.release();
}

// Passing a name, not an empty string, makes createPlotPage save and announce the page at once.
void PlotModule::create() { createPlotPage(0, makeNewPlotFileName(), false); }

// The base page is never removed this way. Deletion is left to the event loop, so a request that
// comes from the page's own code can still return into it.
void PlotModule::destroyPlotPage(PlotPage* page) {
    if (!page || page->isBasePage()) return;
    page->deleteLater();
    setInternalModified(true);
}

void PlotModule::destroy() { destroyPlotPage(PlotPage::current_); }

void PlotModule::destroy(const QString& fullPathName) { destroyPlotPage(findPlotPageByPath(fullPathName)); }

void PlotModule::regenerate() {
    if (PlotPage* page = PlotPage::current_) page->regenerateAll();
}

void PlotModule::save() {
    if (PlotPage* page = PlotPage::current_) page->save();
}

void PlotModule::saveAs() {
    if (PlotPage* page = PlotPage::current_) page->saveAs();
}

void PlotModule::openNewPlot() {
    const auto texts = PlotPage::getPlotFileDialogTexts(QStringLiteral("open"));
    const QString name = QFileDialog::getOpenFileName(QApplication::activeWindow(), texts.first, QDir::currentPath(),
                                                      texts.second, nullptr, QFileDialog::DontUseNativeDialog);
    if (!name.isEmpty()) open(name);
}

void PlotModule::copyPlot() {
    // The source page is held from the start, because the file dialog and the new page may both
    // change which page is current.
    PlotPage* current = PlotPage::current_;
    if (!current) return;
    const auto texts = PlotPage::getPlotFileDialogTexts(QStringLiteral("create"));
    QString selected;
    QString name = QFileDialog::getSaveFileName(QApplication::activeWindow(), texts.first, makeNewPlotFileName(),
                                                texts.second + QStringLiteral(";;All Files (*)"), &selected,
                                                QFileDialog::DontUseNativeDialog);
    if (name.isEmpty()) return;
    name = utility::addExtension(name, selected);
    // Null if the chosen file is already open, in which case the user has been told and nothing is
    // copied.
    PlotPage* page = createPlotPage(0, name, false);
    if (!page || page == current) return;
    copyPage(current, page, true, true);
}

void PlotModule::printPlot(bool interactive) {
    if (PlotPage* page = PlotPage::current_) page->executePrint(interactive);
}

void PlotModule::exportPlotBitmap() {
    if (PlotPage* page = PlotPage::current_) page->saveImage(bitmapDirectory_);
}

void PlotModule::exportPlotData() {
    if (PlotPage* page = PlotPage::current_) page->exportCommandsToFile();
}

void PlotModule::mouseOverMessage(const QStringList& info) {
    if (controlPanelEntry_) controlPanelEntry_->infoSet()->displayInfo(info);
}

void PlotModule::addPlotItem(const PlotItem* prototype, uint) {
    PlotPage* page = PlotPage::current_;
    if (!page || !prototype) return;
    if (PlotItem* item = prototype->safeClone(page)) page->addItem(item);
}

// Brings the project back to a lone, empty base page. The other pages are deleted at once, not
// through the event loop, so none is left when restore goes on to create new ones.
void PlotModule::resetProject() {
    for (PlotPage* page : pages()) {
        if (page->isBasePage()) continue;
        if (QDockWidget* dock = page->getDock())
            delete dock;
        else
            delete page;
    }
    if (PlotPage* base = PlotPage::base_) {
        const DisplayItems& items = base->getPlotItemList();
        // The list is read live through the reference, so each delete must take its item out of
        // the list; otherwise this loop would not end.
        while (items.size() > 0)
            delete items.get(0);
        if (base->getView()) base->getView()->reset(false);
        base->setModified(false);
    }
    fileListModel_.clear();
    // Comes last, as deleting the pages above has set the flag through their destroyed signal.
    setInternalModified(false);
}

// Writes the defaults, the global properties, the base page, the file list, the names of the open
// files and the panel state, in the order restore reads them. The contents of the other pages go
// to their own files; the project holds just their names.
void PlotModule::save(QDataStream& stream, bool) {
    SaveBlock block(stream, 3, QStringLiteral("PlotModule"));
    defaults_->save(stream);
    global_properties_->save(stream);
    if (PlotPage* base = PlotPage::base_)
        base->save(stream);
    else
        throw Exception("The plot module has no base page.");
    PlotPage::base_->setModified(false);
    // Done before the file list is written, so that the list records the pages as saved.
    saveAllItems();
    fileListModel_.save(stream);
    const QStringList open = fileListModel_.getOpenFiles();
    stream << qint32(open.size());
    for (const QString& name : open)
        stream << name;
    setInternalModified(false);
    // Declared after the outer block and so destroyed before it, which closes the inner block
    // first.
    SaveBlock state(stream, 1, QStringLiteral("ControlPanelState"));
    if (controlPanelEntry_) controlPanelEntry_->save(stream);
}

// Replaces the project by the one in the stream. From version 2 on, the stream names the plot
// files to open, and version 3 adds the panel state; before that, it held the pages themselves.
// Damage to the lists is reported by an exception, after the old project has already been cleared.
void PlotModule::restore(QDataStream& stream) {
    RestoreBlock block(stream, 3, QStringLiteral("PlotModule"));
    const quint32 version = block.version();
    resetProject();
    defaults_->restore(stream);
    global_properties_->restore(stream);
    {
        // The scope ends before the final updates, so the flag is down again by then, and also
        // when an exception leaves early.
        Restoring restoring;
        if (!PlotPage::base_) throw Exception("The plot module has no base page.");
        PlotPage::base_->restore(stream);
        PlotPage::base_->setModified(false);
        if (version >= 2) {
            fileListModel_.restore(stream);
            qint32 count = 0;
            stream >> count;
            QStringList names;
            // The count comes from the stream and may be wrong; the loop also stops at the end or
            // at the first read error, and a name read in error is not kept.
            for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok && !stream.atEnd(); ++i) {
                QString name;
                stream >> name;
                if (stream.status() == QDataStream::Ok) names << name;
            }
            if (stream.status() != QDataStream::Ok) throw Exception("The PlotModule block is damaged.");
            open(names, true);
            // Opening the files has marked the module as modified, though it now matches the
            // stream.
            setInternalModified(false);
            // Read once the pages are open, so the panel entry restores its state with them
            // present.
            if (version >= 3) {
                RestoreBlock state(stream, 1, QStringLiteral("ControlPanelState"));
                if (controlPanelEntry_) controlPanelEntry_->restore(stream);
                state.end();
            }
        } else {
            // The old form has a count and, for each place, a flag that tells whether a page
            // follows. With count 3 and flags true, false, true, two pages are made.
            qint32 count = 0;
            stream >> count;
            for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
                bool present = false;
                stream >> present;
                if (!present) continue;
                PlotPage* page = createPlotPage(0, QString(), false);
                if (page) page->restore(stream);
            }
            if (stream.status() != QDataStream::Ok) throw Exception("The PlotModule block is damaged.");
            // The pages were made without a file, so they are written out now. This waits until
            // the whole list has been read, so a damaged stream throws before a file is written.
            for (PlotPage* page : pages()) {
                if (page->isBasePage()) continue;
                page->save();
                announce(page);
            }
            setInternalModified(false);
        }
    }
    block.end();
    for (PlotPage* page : pages())
        page->update();
}

// Tabs the docks onto the base page's in id order. Nothing happens without a main window or a
// docked base page.
void PlotModule::arrangeDocks(unsigned) {
    PlotPage* base = PlotPage::base_;
    if (!base || !MainWindow::global_ || !base->getDock()) return;
    for (PlotPage* page : pages())
        if (page != base && page->getDock()) MainWindow::global_->tabifyDockWidget(base->getDock(), page->getDock());
}

void PlotModule::saveAllItems() {
    for (PlotPage* page : pages())
        if (!page->isBasePage()) page->save();
}

// Reports each row of the file list, so files that are listed but not open as pages are included.
FileStateMap PlotModule::getFileStates() const {
    FileStateMap states;
    for (int row = 0; row < fileListModel_.rowCount(); ++row) {
        const QString path = fileListModel_.getPath(row);
        states.insert(path, FileStateEntry{path, PlotPage::typeName_, fileListModel_.getState(row), QVariant()});
    }
    return states;
}

void PlotModule::onCycleCompleted(const quint64& step) {
    // A setting of zero or below counts as 1, which makes a frame at each step and keeps the
    // remainder below from dividing by zero. With interval 50, steps 100 and 150 pass and step 120
    // does not.
    const quint64 interval = quint64(std::max(1, global_properties_->getMovieInterval()));
    if (step % interval != 0) return;
    // A frame that cannot be made now (no drawing context, an unwritable
    // folder) fails at every later interval too: its page's movie goes off,
    // and one box names the pages and the reasons. The box's event loop may
    // deliver later intervals; they find those movies off and open nothing.
    QStringList failed;
    for (PlotPage* page : pages()) {
        PlotPageProperties* properties = page->getProperties();
        if (!properties || !properties->getMovie()) continue;
        QString failure;
        // On failure the reason is left in failure; the remaining pages still get their turn.
        if (page->createMovieImage(&failure)) continue;
        properties->setMovie(false);
        failed << tr("%1: %2").arg(page->getShortName(), failure);
    }
    if (failed.isEmpty()) return;
    // The page text is put in last, so a percent sign with a digit in a page name is not taken for
    // a placeholder.
    QMessageBox::warning(QApplication::activeWindow(), Application::getDialogTitle(),
                         tr("A movie frame could not be made at step %1; the movie of these pages is now off:\n%2")
                             .arg(step)
                             .arg(failed.join(QLatin1Char('\n'))));
}

void PlotModule::onDatasetLoaded(bool loaded) { newPlotAction_->setEnabled(loaded); }

// Works the state out anew from the module's flag and all pages, so saving one page does not hide
// changes in another.
void PlotModule::onModifyChanged() {
    bool modified = internalModified_;
    for (PlotPage* page : pages())
        modified = modified || page->getModified();
    setModified(modified);
}

// A value that is already set ends here, without going through the pages again.
void PlotModule::setInternalModified(bool b) {
    if (b == internalModified_) return;
    internalModified_ = b;
    onModifyChanged();
}

void PlotModule::onRequestActionList(QList<QAction*>* list) {
    // Appends to what the caller has: page actions, the separator, then modes and tools in the
    // order they were added.
    if (list) *list << actions_;
}

// The argument speaks for one page, but the signal is about all of them. If page 2 turns its movie
// off while page 1 still records, true is sent.
void PlotModule::onMovieChanged(bool) {
    bool any = false;
    for (PlotPage* page : pages())
        any = any || (page->getProperties() && page->getProperties()->getMovie());
    emit anyMovieActive(any);
}

} // namespace morvel3d
