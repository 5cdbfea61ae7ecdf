/*
 * Edits data files in docked pages and keeps the "Data Files" list, the main window and the edit
 * actions in step with them. Opening or creating a file goes through createPage, which wires the
 * page's notices to all three, so later saves and renames need no further call here. The module
 * counts as modified when internalModified_ is set (the set of open files has changed) or when a
 * page has unsaved changes. initialize must run before the first page is created, because
 * createPage connects pages to the actions made there. save and restore handle one stream block
 * and must agree on its order.
 */
#include "EditorModule.h"

#include "EditorOptionsTab.h"
#include "EditorPage.h"
#include "GuiInterface.h"
#include "HighlightInfo.h"
#include "MorvelApplication.h"
#include "MorvelMainWindow.h"
#include "NewDataFileDialog.h"
#include "OptionsDialog.h"
#include "OptionsDialogHook.h"

#include "brandol/Application.h"
#include "brandol/MorvelDockWidget.h"
#include "brandol/ProjectPage.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"

#include "gorsk/Exception.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>

namespace morvel3d {

// Null until a module is constructed, and null again once that module is destroyed, so users must
// test it.
EditorModule* EditorModule::global_ = nullptr;

namespace {

// Null when there is no main window or when it is of another type, which is why the callers test
// the result before use.
MorvelMainWindow* mainWindow() { return qobject_cast<MorvelMainWindow*>(MainWindow::global_); }

// The Active picture is the one Qt shows while the pointer is over the item. Both are registered
// for the Off state, as these actions are not checkable.
QIcon twoPictures(const QString& normal, const QString& active) {
    QIcon icon;
    icon.addFile(normal, QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(active, QSize(), QIcon::Active, QIcon::Off);
    return icon;
}

} // namespace

// The connections to the options hook, the GUI interface and the application are made only if
// those objects already exist. One created after the module is never connected, so the host must
// construct them first.
EditorModule::EditorModule(QObject* parent, bool allowValidation)
    : GuiModule(parent), fileListModel_(tr("Data Files")), allowValidation_(allowValidation) {
    global_ = this;
    highlightInfo_ = new HighlightInfo(this);
    highlightInfo_->load();
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &EditorModule::clipboardChanged);
    if (OptionsDialogHook::global_)
        connect(OptionsDialogHook::global_, &OptionsDialogHook::optionsDialog, this, &EditorModule::optionsDialog);
    fileListModel_.setIcon(FileData::Saved, QStringLiteral(":/Icons/item_saved.png"));
    fileListModel_.setIcon(FileData::Closed, QStringLiteral(":/Icons/item_closed.png"));
    fileListModel_.setIcon(FileData::Unsaved, QStringLiteral(":/Icons/item_unsaved.png"));
    fileListModel_.setIcon(FileData::Broken, QStringLiteral(":/Icons/item_broken.png"));
    // openDataFile and closeDataFile are overloaded, so the cast picks the version taking one
    // path; without it the connect would not compile.
    connect(&fileListModel_, &FileListModel::openRequested, this,
            static_cast<void (EditorModule::*)(const QString&)>(&EditorModule::openDataFile));
    connect(&fileListModel_, &FileListModel::closeRequested, this,
            static_cast<void (EditorModule::*)(const QString&)>(&EditorModule::closeDataFile));
    if (GuiInterface* gui = GuiInterface::instance())
        connect(gui, &GuiInterface::errorNotice, this, &EditorModule::onError);
    if (MorvelApplication::instance)
        connect(MorvelApplication::instance, &MorvelApplication::applicationActivated, this,
                &EditorModule::onApplicationActivated);
}

// The highlighting settings are written here, while highlightInfo_ is still alive: it is a child
// of this object and goes only when the QObject base is destroyed. global_ is cleared only if it
// still points here, so destroying an older module does not unregister a newer one.
EditorModule::~EditorModule() {
    if (highlightInfo_) highlightInfo_->save();
    if (global_ == this) global_ = nullptr;
}

// Patterns are separated by blanks, the form a Qt file filter expects between its parentheses;
// openDataFile and newDataFile add the parentheses and the label.
QString EditorModule::dataFilePatterns() const { return GuiInterface::getDataFileFilters().join(QLatin1Char(' ')); }

// Creates the actions, connects them, then places them in the menus. The order matters: the menu
// code inserts the actions made above it. A second call would replace the action pointers and
// connect the kernel notices twice, so that each notice would be handled two times.
void EditorModule::initialize() {
    MorvelMainWindow* window = mainWindow();
    // The status bar is the context object, so the connection ends with it and the captured window
    // pointer is not used afterwards.
    if (window)
        connect(this, &EditorModule::statusMessageChanged, window->statusBar(),
                [window](const QString& m) { window->statusBar()->showMessage(m); });
    // The icon argument holds two file names joined by '|': "undo_normal.png|undo_active.png"
    // gives ":/Icons/undo_normal.png" for the normal picture and ":/Icons/undo_active.png" for the
    // active one. Empty keys or an empty tip leave the action's default. The module is the parent
    // and owns the action.
    auto make = [this](const QString& text, const QString& icon, const QKeySequence& keys, const QString& tip) {
        auto* a = new QAction(twoPictures(QStringLiteral(":/Icons/%1").arg(icon.section('|', 0, 0)),
                                          QStringLiteral(":/Icons/%1").arg(icon.section('|', 1, 1))),
                              text, this);
        if (!keys.isEmpty()) a->setShortcut(keys);
        if (!tip.isEmpty()) a->setToolTip(tip);
        return a;
    };
    // Has no shortcut of its own: CTRL+N is set on the New Item menu entry further down. Two
    // active actions with the same key sequence would make it ambiguous, and Qt would then trigger
    // neither.
    newAction =
        make(tr("&Data File"), "new_normal.png|new_active.png", {}, tr("Create an empty new data file (CTRL+N)."));
    saveAction =
        make(tr("&Save Data File"), "save_normal.png|save_active.png", {}, tr("Save the current data file (CTRL+S)."));
    openAction =
        make(tr("&Open Data File"), "call_normal.png|call_active.png", {}, tr("Open a new data file (CTRL+O)."));
    closeAction = make(tr("&Close Data File"), "close_normal.png|close_active.png", {},
                       tr("Close the current data file (CTRL+W)."));
    saveAllAction = make(tr("&Data Files"), "saveall_normal.png|saveall_active.png", {}, QString());
    closeAllAction = make(tr("&Data Files"), "windowsclose_normal.png|windowsclose_active.png", {}, QString());
    undoAction = make(tr("&Undo"), "undo_normal.png|undo_active.png", QKeySequence(tr("CTRL+Z")),
                      tr("Undo the most recent change. (CTRL+Z)"));
    redoAction = make(tr("&Redo"), "redo_normal.png|redo_active.png", QKeySequence(tr("CTRL+Y")),
                      tr("Redo the most recent change undone (CTRL+Y)"));
    findAction =
        make(tr("&Find..."), "find_normal.png|find_active.png", QKeySequence(tr("CTRL+F")), tr("Find text. (CTRL+F)"));
    findNextAction = make(tr("Find &Next"), "findagain_normal.png|findagain_active.png", QKeySequence(tr("CTRL+L")),
                          tr("Find last search again. (CTRL+L)"));
    replaceAction = make(tr("R&eplace..."), "replace_1.png|replace_2.png", QKeySequence(tr("CTRL+H")),
                         tr("Find and replace text. (CTRL+H)"));
    blockCommentAction = make(tr("Block Comment"), "comment_on_1.png|comment_on_2.png",
                              QKeySequence(Qt::CTRL + Qt::Key_B), tr("Comment selected lines (CTRL+B)"));
    blockUncommentAction = make(tr("Block Uncomment"), "comment_off_1.png|comment_off_2.png",
                                QKeySequence(Qt::CTRL + Qt::Key_U), tr("Uncomment selected lines (CTRL+U)"));
    gotoLineAction = make(tr("&Go To..."), "gotoline_normal.png|gotoline_active.png", QKeySequence(tr("CTRL+G")),
                          tr("Go to a specific line in the data file. (CTRL+G)"));
    // Without validation both pointers stay null, so code that touches them has to test either the
    // pointer or allowValidation_.
    if (allowValidation_) {
        validateAction =
            make(tr("&Validate"), "syntaxon_normal.png|syntaxon_active.png", QKeySequence(Qt::CTRL + Qt::Key_T),
                 tr("Validate the data file without executing it. (CTRL+T)"));
        validateClearAction = make(tr("C&lear validation highlighting"), "syntaxoff_normal.png|syntaxoff_active.png",
                                   QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_T),
                                   tr("Clear the highlights from the last validate (CTRL+SHIFT+T)"));
    }
    // Three separate separator objects are needed because a widget holds a given action only once;
    // adding the same one again would move it instead of repeating it.
    for (QAction** s : {&separator1, &separator2, &separator3}) {
        *s = new QAction(this);
        (*s)->setSeparator(true);
    }
    // The lambdas drop the checked flag that triggered carries, and they choose the overload
    // without arguments for opening and closing.
    connect(newAction, &QAction::triggered, this, [this] { newDataFile(); });
    connect(saveAction, &QAction::triggered, this, &EditorModule::saveDataFile);
    connect(openAction, &QAction::triggered, this, [this] { openDataFile(); });
    connect(closeAction, &QAction::triggered, this, [this] { closeDataFile(); });
    connect(saveAllAction, &QAction::triggered, this, &EditorModule::saveAllDataFiles);
    connect(closeAllAction, &QAction::triggered, this, &EditorModule::closeAllDataFiles);
    connect(undoAction, &QAction::triggered, this, &EditorModule::undo);
    connect(redoAction, &QAction::triggered, this, &EditorModule::redo);
    connect(findAction, &QAction::triggered, this, &EditorModule::find);
    connect(findNextAction, &QAction::triggered, this, &EditorModule::findNext);
    connect(replaceAction, &QAction::triggered, this, &EditorModule::replace);
    connect(blockCommentAction, &QAction::triggered, this, &EditorModule::blockCommentSelection);
    connect(blockUncommentAction, &QAction::triggered, this, &EditorModule::blockUncommentSelection);
    connect(gotoLineAction, &QAction::triggered, this, &EditorModule::gotoLine);
    if (validateAction) connect(validateAction, &QAction::triggered, this, &EditorModule::validate);
    if (validateClearAction) connect(validateClearAction, &QAction::triggered, this, &EditorModule::validateClear);

    // The slot is named by text and looked up at run time, so renaming openDataFile or changing
    // its parameter breaks this entry without a compile error.
    if (MainWindow::global_)
        MainWindow::global_->registerOpen(tr("Data File: Edit"), dataFilePatterns(), this, SLOT(openDataFile(QString)));
    if (window) {
        if (QMenu* menu = window->getNewItemMenu()) {
            QAction* a = menu->addAction(tr("Data File..."), this, [this] { newDataFile(); });
            a->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_N));
            // Lets CTRL+N work from whichever window of the application has the focus, not just
            // the one holding the menu.
            a->setShortcutContext(Qt::ApplicationShortcut);
        }
        // The edit menu has to be created before it is fetched, since its Cut action serves as the
        // insertion point below.
        window->createEditMenu();
        QMenu* edit = window->getEditMenu();
        // Each insertion lands directly before Cut, so the menu begins Undo, Redo, separator, Cut.
        // Swapping these calls would swap the entries.
        edit->insertAction(window->getCutAction(), undoAction);
        edit->insertAction(window->getCutAction(), redoAction);
        edit->insertSeparator(window->getCutAction());
        edit->addSeparator();
        edit->addActions({findAction, findNextAction, replaceAction, blockCommentAction, blockUncommentAction});
        edit->addSeparator();
        edit->addAction(gotoLineAction);
        // With validation off, this separator and the next one become neighbours; QMenu by default
        // shows adjoining separators as one and hides those at the end.
        edit->addSeparator();
        if (allowValidation_) edit->addActions({validateAction, validateClearAction});
        edit->addSeparator();
        // The enabled states are worked out afresh each time the menu opens, because the active
        // dock may have changed since a page last set them.
        connect(edit, &QMenu::aboutToShow, this, &EditorModule::editMenuAboutToShow);
    }
    if (GuiInterface* gui = GuiInterface::instance()) {
        connect(gui, &GuiInterface::pushInputItem, this, &EditorModule::onPushInputItem);
        connect(gui, &GuiInterface::popInputItem, this, &EditorModule::onPopInputItem);
        connect(gui, &GuiInterface::startProcessingFile, this, &EditorModule::onStartProcessingFile);
    }
    if (ProjectPage::global_) ProjectPage::global_->addTab(fileListModel_.getView(), tr("Data Files"));
    EditorPage::addContextAction(blockCommentAction);
    EditorPage::addContextAction(blockUncommentAction);
    if (allowValidation_) {
        EditorPage::addContextAction(validateAction);
        EditorPage::addContextAction(validateClearAction);
    }
}

// Builds and wires an empty page; the callers fill in the text, activate it and enter the file in
// the list. Closing an earlier page for the same path first keeps one page per file, which the
// lookups by path with findPage depend on.
EditorPage* EditorModule::createPage(const QString& path) {
    if (EditorPage* open = EditorPage::findPage(QFileInfo(path).absoluteFilePath())) open->close();
    QDockWidget* beside = nullptr;
    if (EditorPage* current = EditorPage::getCurrentPage()) beside = current->getDock();
    // Without a current page that has a dock, the dock with the largest area is chosen: of 300x200
    // (60000) and 400x100 (40000), the first. On equal areas the earlier one in the list stays, a
    // dock of zero area is never picked, and with no docks beside remains null.
    if (!beside) {
        int largest = 0;
        for (MorvelDockWidget* dock : MorvelDockWidget::getList()) {
            const int area = dock->width() * dock->height();
            if (area > largest) {
                largest = area;
                beside = dock;
            }
        }
    }
    auto* page = new EditorPage(highlightInfo_, path);
    // The page's own undo and redo signals drive the shared actions directly; when another page is
    // activated, editPageActivated sets them again from that page.
    connect(page, &EditorPage::redoAvailable, redoAction, &QAction::setEnabled);
    connect(page, &EditorPage::undoAvailable, undoAction, &QAction::setEnabled);
    connect(page, &Page::hasBeenActivated, this, &EditorModule::editPageActivated);
    // The list model is the context object of these connections, and the lambdas pass on the path
    // but not the file type, which the model calls do not take.
    connect(page, &EditorPage::closeNotice, &fileListModel_,
            [this](const QString& p, const QString&) { fileListModel_.closeFile(p); });
    connect(page, &EditorPage::saveNotice, &fileListModel_,
            [this](const QString& p, const QString&) { fileListModel_.fileHasBeenSaved(p); });
    connect(page, &EditorPage::renameNotice, &fileListModel_,
            [this](const QString& from, const QString& to, const QString&) {
                fileListModel_.fileHasBeenRenamed(from, to);
            });
    connect(page, &EditorPage::modifiedNotice, &fileListModel_,
            [this](const QString& p, const QString&) { fileListModel_.fileHasBeenModified(p); });
    // A page that stops being modified is entered with openFile, the same call as after opening,
    // so the list shows the file as open again.
    connect(page, &EditorPage::noLongerModifiedNotice, &fileListModel_,
            [this](const QString& p, const QString&) { fileListModel_.openFile(p); });
    // The main window gets the same notices as its own file signals. Saved and no longer modified
    // are both sent as "opened", since in either case the file is open with nothing left to save.
    if (MainWindow* window = MainWindow::global_) {
        connect(page, &EditorPage::closeNotice, window,
                [window](const QString& p, const QString& t) { window->sendFileClosedSignal(p, t); });
        connect(page, &EditorPage::saveNotice, window,
                [window](const QString& p, const QString& t) { window->sendFileOpenedSignal(p, t); });
        connect(page, &EditorPage::renameNotice, window, &MainWindow::sendFileRenamedSignal);
        connect(page, &EditorPage::modifiedNotice, window,
                [window](const QString& p, const QString& t) { window->sendFileModifiedSignal(p, t); });
        connect(page, &EditorPage::noLongerModifiedNotice, window,
                [window](const QString& p, const QString& t) { window->sendFileOpenedSignal(p, t); });
    }
    connect(page, &Page::modifiedChanged, this, &EditorModule::onModifiedChanged);
    // Destroying a page changes the set of open files, so the project counts as modified however
    // the page went away. By then the page is no longer a whole EditorPage;
    // setInternalModified(true) does not walk the page list, because its "or" stops at the true
    // flag.
    connect(page, &QObject::destroyed, this, [this] { setInternalModified(true); });
    connect(page, &EditorPage::statusMessageChanged, this, &EditorModule::statusMessageChanged);
    connect(page, &EditorPage::requestActionList, this, &EditorModule::onRequestActionList);
    connect(page, &EditorPage::copyAvailable, blockCommentAction, &QAction::setEnabled);
    connect(page, &EditorPage::copyAvailable, blockUncommentAction, &QAction::setEnabled);
    // Without a main window the page is returned with no dock, a case resetProject and
    // arrangeDocks allow for.
    if (MainWindow* window = MainWindow::global_) {
        auto* dock = new MorvelDockWidget(page, window);
        window->addDockWidget(dock, beside);
        page->show();
        dock->show();
    }
    return page;
}

// Notes that the set of open files differs from the stored project. onModifiedChanged includes
// this flag, so saving the pages one by one does not make the module unmodified; resetProject,
// save and restore clear it. If the flag is already set there is nothing to report again.
void EditorModule::markOpened() {
    if (internalModified_) return;
    internalModified_ = true;
    setModified(true);
}

void EditorModule::openDataFile(const QStringList& names) {
    for (const QString& name : names)
        openDataFile(name);
}

// A file that is already open is only brought forward: its text is not read again, no signal is
// sent and the project does not become modified.
void EditorModule::openDataFile(const QString& name) {
    const QString path = QFileInfo(name).absoluteFilePath();
    if (EditorPage* page = EditorPage::findPage(path)) {
        page->setActive(true);
        return;
    }
    QString text;
    // Reading comes before createPage, so a file that cannot be read leaves no empty page behind.
    // Callers that need the page must look it up afterwards and expect null.
    if (!EditorPage::readFile(&text, path)) return;
    EditorPage* page = createPage(path);
    page->setText(text);
    page->setActive(true);
    fileListModel_.openFile(path);
    if (MainWindow::global_) MainWindow::global_->sendFileOpenedSignal(page->fullPath(), EditorPage::fileType);
    markOpened();
    page->updateFileTime();
    // Passes on the name as the caller gave it, whereas the list and the main window receive a
    // full path.
    emit editorFileOpened(name);
}

void EditorModule::openDataFile() {
    EditorPage* current = EditorPage::getCurrentPage();
    // Given a file path, the dialog starts in that file's directory with the file selected;
    // without a current page it starts in the working directory.
    const QString start = current ? current->fullPath() : QDir::currentPath();
    const QString program = MorvelApplication::instance ? MorvelApplication::instance->getName() : QString();
    const QString name = QFileDialog::getOpenFileName(
        Application::global_ ? Application::global_->getCenterWidget() : nullptr, Application::getDialogTitle(), start,
        tr("%1 Data Files (%2)").arg(program, dataFilePatterns()), nullptr, QFileDialog::DontUseNativeDialog);
    // The dialog returns an empty name when cancelled.
    if (!name.isEmpty()) openDataFile(name);
}

QString EditorModule::uniqueDataFileName(const QString& extension) {
    // With data1.dat and data2.dat present, n stops at 3 and the result is data3.dat. The name is
    // not reserved: until a file is written, another call returns the same one.
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("data%1.%2").arg(n).arg(extension);
        if (!QFileInfo::exists(candidate)) return QFileInfo(candidate).absoluteFilePath();
    }
}

// Returns null when the dialog is cancelled or yields no file, so callers must test the result.
EditorPage* EditorModule::newDataFile(const QString& caption, const QString& message) {
    NewDataFileDialog dialog(message, Application::global_ ? Application::global_->getCenterWidget() : nullptr);
    dialog.setWindowTitle(caption.isEmpty() ? tr("Create New Datafile") : caption);
    dialog.selectFile(uniqueDataFileName(GuiInterface::getExtension(QStringLiteral("dat"))));
    dialog.setNameFilters({tr("Data files (") + dataFilePatterns() + QLatin1Char(')'), tr("Any files (*)")});
    // AnyFile lets the user enter a name that does not exist yet, which the existing-file modes
    // would refuse.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return nullptr;
    const QString name = utility::addExtension(dialog.selectedFiles().first(), dialog.selectedNameFilter());
    EditorPage* page = createPage(name);
    page->setActive(true);
    // The starting text is saved at once, so the file exists on disk before the list and the main
    // window hear of it, and uniqueDataFileName will skip its name next time.
    page->setNewFileText();
    page->save();
    fileListModel_.openFile(page->fullPath());
    if (MainWindow::global_) MainWindow::global_->sendFileOpenedSignal(page->fullPath(), EditorPage::fileType);
    markOpened();
    return page;
}

// destroyCheck can refuse, in which case the page stays open and the project state is untouched.
void EditorModule::closeDataFile() {
    EditorPage* page = EditorPage::getCurrentPage();
    if (!page || !page->destroyCheck()) return;
    delete page;
    markOpened();
}

void EditorModule::closeDataFile(const QString& fullPathName) {
    EditorPage* page = EditorPage::findPage(fullPathName);
    if (!page) return;
    delete page;
    markOpened();
}

void EditorModule::closeAllDataFiles() {
    // Loops over a copy because deleting a page changes pageList. A page whose destroyCheck
    // refuses stays open, and the remaining ones are still asked.
    for (EditorPage* page : QList<EditorPage*>(EditorPage::pageList))
        if (page->destroyCheck()) delete page;
    markOpened();
}

void EditorModule::saveDataFile() {
    if (EditorPage* page = EditorPage::getCurrentPage()) page->save();
}

void EditorModule::saveAllDataFiles() {
    for (EditorPage* page : QList<EditorPage*>(EditorPage::pageList))
        page->save();
}

void EditorModule::saveAllItems() { saveAllDataFiles(); }

// Defines a slot that passes the call to the current page and does nothing when there is none. The
// first argument is the slot declared in the class, the second the page's method; they differ for
// validateClear, which calls clearValidation.
#define ON_CURRENT(slot, call)                                                                                         \
    void EditorModule::slot() {                                                                                        \
        if (EditorPage* page = EditorPage::getCurrentPage()) page->call();                                             \
    }
ON_CURRENT(undo, undo)
ON_CURRENT(redo, redo)
ON_CURRENT(cut, cut)
ON_CURRENT(copy, copy)
ON_CURRENT(paste, paste)
ON_CURRENT(clear, clear)
ON_CURRENT(selectAll, selectAll)
ON_CURRENT(find, find)
ON_CURRENT(findNext, findNext)
ON_CURRENT(replace, replace)
ON_CURRENT(blockCommentSelection, blockCommentSelection)
ON_CURRENT(blockUncommentSelection, blockUncommentSelection)
ON_CURRENT(gotoLine, gotoLine)
ON_CURRENT(validate, validate)
ON_CURRENT(validateClear, clearValidation)
#undef ON_CURRENT

void EditorModule::enableForPage(EditorPage* p, bool mainWindowActions) {
    // The actions are made together in initialize, so a null undoAction means none of them exists
    // yet. Only the two validation actions can be null after that, hence their own tests below.
    if (!undoAction) return;
    undoAction->setEnabled(p->isUndoAvailable());
    redoAction->setEnabled(p->isRedoAvailable());
    for (QAction* a : {findAction, findNextAction, replaceAction, gotoLineAction})
        a->setEnabled(true);
    blockCommentAction->setEnabled(p->hasSelection());
    blockUncommentAction->setEnabled(p->hasSelection());
    if (validateAction) validateAction->setEnabled(true);
    if (validateClearAction) validateClearAction->setEnabled(true);
    MorvelMainWindow* window = mainWindow();
    // Cut, Copy, Paste and Select All belong to the main window. They are set when a page is
    // activated but left alone when the menu opens, and the test on Cut stands for all four.
    if (!mainWindowActions || !window || !window->getCutAction()) return;
    window->getCutAction()->setEnabled(p->hasSelection());
    window->getCopyAction()->setEnabled(p->hasSelection());
    window->getPasteAction()->setEnabled(p->canPasteText());
    window->getSelectAllAction()->setEnabled(true);
}

void EditorModule::editPageActivated() {
    if (EditorPage* p = EditorPage::getCurrentPage()) enableForPage(p, true);
}

// There can be a current editor page while another kind of dock is active. The actions are enabled
// only if the active dock holds that page; otherwise they are all switched off, so the menu does
// not offer edits to a page the user is not in.
void EditorModule::editMenuAboutToShow() {
    if (!undoAction) return;
    EditorPage* p = EditorPage::getCurrentPage();
    MorvelDockWidget* active = MorvelDockWidget::getActive();
    // The cast makes both sides pointers to the IPage base, as the address of a base part can
    // differ from that of the whole object.
    if (p && active && active->getPage() == static_cast<IPage*>(p)) {
        enableForPage(p, false);
        return;
    }
    for (QAction* a : {undoAction, redoAction, findAction, findNextAction, replaceAction, blockCommentAction,
                       blockUncommentAction, gotoLineAction, validateAction, validateClearAction})
        if (a) a->setEnabled(false);
}

// Paste follows the clipboard as it changes, between page activations; a clipboard with no data
// object or without text disables it.
void EditorModule::clipboardChanged() {
    MorvelMainWindow* window = mainWindow();
    if (!window || !window->getPasteAction()) return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    window->getPasteAction()->setEnabled(data && data->hasText());
}

void EditorModule::optionsDialog(OptionsDialog* od) {
    if (od) od->addTab(new EditorOptionsTab);
}

// Reaches the pages open now. The colour is not kept here, so a page created later does not get it
// from this call; setTabSize works the same way.
void EditorModule::setBackground(const QColor& color) {
    for (EditorPage* page : qAsConst(EditorPage::pageList))
        page->setBackground(color);
}

void EditorModule::setTabSize(int size) {
    for (EditorPage* page : qAsConst(EditorPage::pageList))
        page->setTabSize(size);
}

// Input items other than "file" are ignored, as is a null type. addFile only lists the file; no
// page is opened for it.
void EditorModule::onPushInputItem(const char* type, const QString& name, bool) {
    if (type && qstrcmp(type, "file") == 0) fileListModel_.addFile(name);
}

// Empty on purpose of the list's meaning: a file stays listed after the command has finished
// reading it.
void EditorModule::onPopInputItem(const char*, const QString&) {}

void EditorModule::onStartProcessingFile(const QString& fullPathName, const QString& type) {
    if (type == QLatin1String("Grid")) fileListModel_.addFile(fullPathName);
}

bool EditorModule::anyPageModified() const {
    for (EditorPage* page : qAsConst(EditorPage::pageList))
        if (page->getModified()) return true;
    return false;
}

// Recomputes the state from all pages, since one page becoming unmodified says nothing about the
// others.
void EditorModule::onModifiedChanged() { setModified(internalModified_ || anyPageModified()); }

void EditorModule::setInternalModified(bool b) {
    if (internalModified_ == b) return;
    internalModified_ = b;
    setModified(b || anyPageModified());
}

// Fills the list the sending page points to, so the connection must stay a direct one: the page
// reads the result when the emit returns. The actions remain owned by the module and the main
// window, and the caller must not delete them.
void EditorModule::onRequestActionList(QList<QAction*>* list) {
    if (!list) return;
    *list << newAction << openAction << saveAction << closeAction << separator1 << undoAction << redoAction;
    if (MorvelMainWindow* window = mainWindow())
        if (window->getCutAction())
            *list << window->getCutAction() << window->getCopyAction() << window->getPasteAction()
                  << window->getSelectAllAction();
    *list << separator2 << findAction << findNextAction << replaceAction << blockCommentAction << blockUncommentAction
          << gotoLineAction << separator3;
    // Skipped when validation is off, as the two pointers are then null and would end up in the
    // caller's menu.
    if (allowValidation_) *list << validateAction << validateClearAction;
}

// Expected errors and files that are not in the list are ignored, so an error never opens a file
// the user has not met there.
void EditorModule::onError(const QString& error, int line, const QString& file, bool expected) {
    if (expected) return;
    if (fileListModel_.findRow(file) < 0) return;
    openDataFile(file);
    // Looked up again because openDataFile returns nothing and opens no page if the file cannot be
    // read.
    EditorPage* page = EditorPage::findPage(QFileInfo(file).absoluteFilePath());
    if (!page) return;
    page->showErrorLine(line);
    const QString from = QStringLiteral("    From line ");
    const QString of = QStringLiteral(" of source ");
    const int a = error.indexOf(from);
    const int b = error.indexOf(of);
    if (a <= 0 || b <= 0) return;
    const int c = error.indexOf(QLatin1String(".\n"), b);
    const int number = error.mid(a + 14, b - a - 14).toInt();
    // Without the closing ".\n" the length is -1, which takes the rest of the message as the
    // source name.
    const QString source = error.mid(b + 11, c < 0 ? -1 : c - b - 11);
    if (fileListModel_.findRow(source) < 0) return;
    // The calling file is opened after the failing one, so it is the page activated last.
    openDataFile(source);
    if (EditorPage* other = EditorPage::findPage(QFileInfo(source).absoluteFilePath())) other->showErrorLine(number);
}

void EditorModule::onApplicationActivated() {
    // The copy keeps the loop valid should a page's check change pageList.
    for (EditorPage* page : QList<EditorPage*>(EditorPage::pageList))
        page->checkFocusGained();
}

// Stacks the editor docks as tabs on one target dock. Kind 0 prefers the console and other kinds
// the base plot, each falling back on the other: kind 0 with only a base plot uses the base plot.
// With neither, the layout is left as it is.
void EditorModule::arrangeDocks(unsigned kind) {
    MainWindow* window = MainWindow::global_;
    if (!window) return;
    MorvelDockWidget* basePlot = nullptr;
    MorvelDockWidget* console = nullptr;
    for (MorvelDockWidget* dock : MorvelDockWidget::getList()) {
        IPage* page = dock->getPage();
        if (!page) continue;
        if (page->getGroupName() == QLatin1String("Plot") && page->getTabName() == QLatin1String("Base"))
            basePlot = dock;
        if (page->getGroupName() == QLatin1String("Console")) console = dock;
    }
    MorvelDockWidget* target = kind == 0 ? (console ? console : basePlot) : (basePlot ? basePlot : console);
    if (!target) return;
    for (EditorPage* page : qAsConst(EditorPage::pageList))
        if (QDockWidget* dock = page->getDock()) window->tabifyDockWidget(target, dock);
}

// Opens the data files among the arguments and returns the others in order. "call" and "-test" are
// passed on together with the argument after them, so that file is not opened: {"call", "a.dat",
// "b.dat"} opens b.dat and returns {"call", "a.dat"}. A trailing "call" is returned alone.
QStringList EditorModule::processArguments(const QStringList& arguments) {
    const QString ext = GuiInterface::getExtension(QStringLiteral("dat")).toLower();
    QStringList rest;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("call") || argument == QLatin1String("-test")) {
            rest << argument;
            if (i + 1 < arguments.size()) rest << arguments[++i];
            continue;
        }
        const QString suffix = QFileInfo(argument).suffix();
        if (suffix == ext || suffix == QLatin1String("dat"))
            openDataFile(argument);
        else
            rest << argument;
    }
    return rest;
}

// Pages are saved first, so closing them below loses no edits and needs no destroyCheck.
void EditorModule::resetProject() {
    for (EditorPage* page : QList<EditorPage*>(EditorPage::pageList))
        page->save();
    // Takes the first page each time instead of iterating, because the list shrinks as pages go.
    // The loop ends only if deleting a dock also destroys its page and so removes it from
    // pageList.
    while (!EditorPage::pageList.isEmpty()) {
        EditorPage* page = EditorPage::pageList.first();
        if (MainWindow::global_) MainWindow::global_->sendFileClosedSignal(page->fullPath(), EditorPage::fileType);
        if (QDockWidget* dock = page->getDock())
            delete dock;
        else
            delete page;
    }
    fileListModel_.clear();
    // Has to come last: the destroyed signal of each page closed above sets the flag again.
    if (internalModified_) {
        internalModified_ = false;
        setModified(anyPageModified());
    }
}

// Block layout: the file list, a qint32 count, then that many paths. restore reads the same order,
// so a change here needs a new version number and a matching branch there.
void EditorModule::save(QDataStream& stream, bool) {
    SaveBlock block(stream, 2, QStringLiteral("EditorModule"));
    // Pages are saved before the list is streamed, so their save notices have already updated the
    // states that are stored.
    for (EditorPage* page : QList<EditorPage*>(EditorPage::pageList))
        page->save();
    fileListModel_.save(stream);
    const QStringList open = fileListModel_.getOpenFiles();
    stream << qint32(open.size());
    for (const QString& path : open)
        stream << path;
    block.close();
    if (internalModified_) {
        internalModified_ = false;
        setModified(anyPageModified());
    }
}

// The current pages are saved and closed before the block is read, so they are gone even if a
// damaged block then throws.
void EditorModule::restore(QDataStream& stream) {
    resetProject();
    RestoreBlock block(stream, 2, QStringLiteral("EditorModule"));
    // Blocks of version 1 carry no file list and go straight to the count of open files.
    if (block.version() > 1) fileListModel_.restore(stream);
    // The count is checked before it is used: with 40 bytes remaining, 10 paths is the most that
    // can fit, and 11 throws. A damaged count therefore cannot drive a huge loop.
    qint32 count = 0;
    stream >> count;
    // each path takes at least its 4-byte length
    if (count < 0 || count > block.remaining() / 4)
        throw Exception(QStringLiteral("EditorModule block: %1 open files do not fit in the block").arg(count));
    QStringList paths;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QString path;
        stream >> path;
        paths << path;
    }
    // The block is finished before any file is opened, so reading the stream is complete when
    // pages start to send signals.
    block.end();
    openDataFile(paths);
    // Opening the files marked the project as modified; clearing the flag lets a project that was
    // just restored start out unchanged.
    if (internalModified_) {
        internalModified_ = false;
        setModified(anyPageModified());
    }
}

FileStateMap EditorModule::getFileStates() const {
    FileStateMap map;
    for (int row = 0; row < fileListModel_.rowCount(); ++row) {
        FileStateEntry entry;
        entry.filePath = fileListModel_.getPath(row);
        entry.moduleName = EditorPage::fileType;
        entry.state = fileListModel_.getState(row);
        // insertMulti keeps several entries under one path, where a plain insert would replace the
        // earlier one.
        map.insertMulti(entry.filePath, entry);
    }
    return map;
}

} // namespace morvel3d
