/*
 * Turns the console's actions, file dialogs and start-up arguments into kernel command lines, and
 * tracks which state file the kernel holds. Control runs in a loop: a slot sends a command, the
 * kernel interface later signals a save, restore or reset, and that signal moves stateFile_, the
 * saved-states list and the main window's file notices. Two flags mark the project as modified:
 * internalModified_ for a changed state file, modelModified_ for the model itself. initialize()
 * must run before the actions exist and the signals are connected. Listing font and colours sit
 * apart in a static record loaded on first use.
 */
#include "TerminalModule.h"

#include "GuiInterface.h"
#include "GuiKernelCommunication.h"
#include "MorvelApplication.h"
#include "MorvelMainWindow.h"
#include "PrintPage.h"
#include "TerminalPage.h"

#include "brandol/Application.h"
#include "brandol/FileListModel.h"
#include "brandol/MorvelDockWidget.h"
#include "brandol/ProjectPage.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QShortcut>

namespace morvel3d {

TerminalModule* TerminalModule::instance_ = nullptr;
const QString TerminalModule::stateFileType = QStringLiteral("Save");

namespace {

// The name fills a resource path: "save" gives save_normal.png for the normal look and
// save_active.png for the active one.
QIcon twoModeIcon(const QString& name) {
    QIcon icon;
    icon.addFile(QStringLiteral(":/Icons/%1_normal.png").arg(name), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(QStringLiteral(":/Icons/%1_active.png").arg(name), QSize(), QIcon::Active, QIcon::Off);
    return icon;
}

QString relative(const QString& path) { return QDir(QDir::currentPath()).relativeFilePath(path); }

QWidget* centerWidget() { return Application::global_ ? Application::global_->getCenterWidget() : nullptr; }

QString programName() { return MorvelApplication::instance ? MorvelApplication::instance->getName() : QString(); }

bool hasInterface() { return GuiInterface::instance() != nullptr; }

// The caller picks the notice by member pointer, so closed, opened and modified share the null
// check and the "Save" file type. Without a main window the notice is dropped.
void sendFileNotice(void (MainWindow::*notice)(const QString&, const QString&, const QVariant&), const QString& path) {
    if (MainWindow::global_) (MainWindow::global_->*notice)(path, TerminalModule::stateFileType, QVariant());
}

// The initial values double as the fallbacks for keys that QSettings does not have yet.
struct ListSettings {
    bool loaded = false;
    QFont font{QStringLiteral("Courier New"), 8, QFont::Normal, false};
    QColor color{Qt::black};
    QColor background{252, 245, 151};
};

// A function-local static, so the QFont inside is built at the first call and not during static
// initialization, before the application object exists.
ListSettings& listSettings() {
    static ListSettings settings;
    return settings;
}

} // namespace

TerminalModule::TerminalModule() : savedStates_(std::make_unique<FileListModel>(QStringLiteral("Saved States"))) {
    instance_ = this;
}

// The check keeps a newer module registered if an older one is destroyed after it.
TerminalModule::~TerminalModule() {
    if (instance_ == this) instance_ = nullptr;
}

// The actions are made first because the connections below need them; the window, interface and
// project page parts are each skipped when their object is missing.
void TerminalModule::initialize() {
    newAction_ = new QAction(twoModeIcon(QStringLiteral("new")), tr("&New"), this);
    callAction_ = new QAction(twoModeIcon(QStringLiteral("call")), tr("&Call... (CTRL-ALT-C)"), this);
    saveAction_ = new QAction(twoModeIcon(QStringLiteral("save")), tr("&Save (CTRL-S)"), this);
    saveAsAction_ = new QAction(twoModeIcon(QStringLiteral("saveas")), tr("Save &As... (CTRL-ALT-S)"), this);
    restoreAction_ = new QAction(twoModeIcon(QStringLiteral("restore")), tr("&Restore... (CTRL-ALT-R)"), this);

    if (QWidget* window = MorvelMainWindow::instance) {
        auto* call = new QShortcut(QKeySequence(Qt::CTRL + Qt::ALT + Qt::Key_C), window);
        call->setContext(Qt::ApplicationShortcut);
        connect(call, &QShortcut::activated, this, qOverload<>(&TerminalModule::executeCall));
        // Qt emits activatedAmbiguously instead of activated when another shortcut has the same
        // keys, as callAction_ does below. Both signals lead to the same slot, so an ambiguous
        // press delivered here still opens the dialog.
        connect(call, &QShortcut::activatedAmbiguously, this, qOverload<>(&TerminalModule::executeCall));
        auto* restore = new QShortcut(QKeySequence(Qt::CTRL + Qt::ALT + Qt::Key_R), window);
        restore->setContext(Qt::ApplicationShortcut);
        connect(restore, &QShortcut::activated, this, qOverload<>(&TerminalModule::executeRestore));
        connect(restore, &QShortcut::activatedAmbiguously, this, qOverload<>(&TerminalModule::executeRestore));
    }
    callAction_->setShortcut(QKeySequence(Qt::CTRL + Qt::ALT + Qt::Key_C));
    callAction_->setShortcutContext(Qt::ApplicationShortcut);

    connect(newAction_, &QAction::triggered, this, &TerminalModule::executeNew);
    // qOverload<>() picks the overload without arguments, the one that asks for a file; the name
    // alone would be ambiguous to the compiler.
    connect(callAction_, &QAction::triggered, this, qOverload<>(&TerminalModule::executeCall));
    connect(saveAction_, &QAction::triggered, this, &TerminalModule::executeSave);
    connect(saveAsAction_, &QAction::triggered, this, &TerminalModule::executeSaveAs);
    connect(restoreAction_, &QAction::triggered, this, qOverload<>(&TerminalModule::executeRestore));
    for (QAction* action :
         {newAction_.data(), callAction_.data(), saveAction_.data(), saveAsAction_.data(), restoreAction_.data()})
        GuiInterface::connectProcessingAction(action);

    if (MainWindow* window = MainWindow::global_) {
        const QString states = QStringLiteral("*.sav *.%1").arg(GuiInterface::getExtension(QStringLiteral("sav")));
        // The receiving methods are named as text here, so the compiler does not notice when
        // executeCall, addFile or executeRestore is renamed.
        window->registerOpen(tr("Data File: Call"), GuiInterface::getDataFileFilters().join(QLatin1Char(' ')), this,
                             "executeCall");
        window->registerOpen(tr("Saved State: Add"), states, savedStates_.get(), "addFile");
        window->registerOpen(tr("Saved State: Restore"), states, this, "executeRestore");
    }
    savedStates_->setIcon(1, QStringLiteral(":/Icons/sav_saved.png"));
    savedStates_->setIcon(2, QStringLiteral(":/Icons/sav_closed.png"));
    savedStates_->setIcon(3, QStringLiteral(":/Icons/sav_unsaved.png"));
    savedStates_->setIcon(4, QStringLiteral(":/Icons/sav_broken.png"));
    // A request from the list only sends a command. The list's openFile or closeFile is called
    // later, when the kernel's restore or reset signal arrives.
    connect(savedStates_.get(), &FileListModel::openRequested, this, &TerminalModule::onOpenRequested);
    connect(savedStates_.get(), &FileListModel::closeRequested, this, &TerminalModule::onCloseRequested);
    if (GuiInterface* gui = GuiInterface::instance()) {
        connect(gui, &GuiInterface::pushInputItem, this, &TerminalModule::onPushInputItem);
        connect(gui, &GuiInterface::popInputItem, this, &TerminalModule::onPopInputItem);
        connect(gui, &GuiInterface::saveModelState, this, &TerminalModule::onSaveModelState);
        connect(gui, &GuiInterface::restoreModelState, this, &TerminalModule::onRestoreModelState);
        connect(gui, &GuiInterface::resetModelState, this, &TerminalModule::onResetModelState);
        connect(gui, &GuiInterface::modelChanged, this, &TerminalModule::onModelModified);
    }
    if (ProjectPage::global_) ProjectPage::global_->addTab(savedStates_->getView(), tr("Saved States"));
}

void TerminalModule::executeNew() {
    if (hasInterface()) Interface::pushCommand(QStringLiteral("new"));
}

void TerminalModule::executeCall() {
    // lastDataFile_ is the data file the kernel last started reading, so the dialog opens in its
    // folder; before the first one it opens in the current directory.
    const QString start = lastDataFile_.isEmpty() ? QDir::currentPath() : lastDataFile_;
    const QString name = QFileDialog::getOpenFileName(
        centerWidget(), tr("Choose a %1 data file to call").arg(programName()), start,
        tr("Data Files (*.%1 *.dat *.qul *.txt *.dvr)").arg(GuiInterface::getExtension(QStringLiteral("dat"))), nullptr,
        QFileDialog::DontUseNativeDialog);
    if (!name.isEmpty()) executeCall(name);
}

void TerminalModule::executeCall(const QString& name) {
    if (name.isEmpty() || !hasInterface()) return;
    Interface::pushCommand(QStringLiteral("call ") + GuiInterface::quoteArgument(relative(name)));
}

// A cancelled dialog sends nothing and leaves waitString as it was.
void TerminalModule::executeRestore(QString* waitString) {
    const QString start = lastStatePath_.isEmpty() ? QDir::currentPath() : lastStatePath_;
    const QString name = QFileDialog::getOpenFileName(
        centerWidget(), tr("Select a %1 file to restore").arg(programName()), start,
        tr("Save Files (*.%1 *.sav)").arg(GuiInterface::getExtension(QStringLiteral("sav"))), nullptr,
        QFileDialog::DontUseNativeDialog);
    if (!name.isEmpty()) executeRestore(relative(name), waitString);
}

// A null waitString queues the command and returns at once; otherwise the call waits and stores
// the kernel's reply. The name may be absolute or relative, since relative() gives the same result
// for both.
void TerminalModule::executeRestore(const QString& filename, QString* waitString) {
    const QString command = QStringLiteral("restore ") + GuiInterface::quoteArgument(relative(filename));
    if (waitString)
        *waitString = Interface::sendCommand(command);
    else
        Interface::pushCommand(command);
}

// Accepts exactly one name. Any other count, zero included, shows the warning and sends nothing.
void TerminalModule::executeRestore(const QStringList& filename) {
    if (filename.size() == 1) {
        executeRestore(filename.first(), nullptr);
        return;
    }
    QMessageBox::warning(centerWidget(), Application::getDialogTitle(), tr("May only restore one save file."),
                         QMessageBox::Ok);
}

// Without a state file this does nothing; it does not turn into Save As. stateFile_ itself is left
// to the save signal.
void TerminalModule::executeSave() {
    if (!stateFile_.isEmpty()) sendSave(stateFile_, nullptr);
}

void TerminalModule::executeSaveAs() { chooseAndSave(nullptr); }

// When it returns early, waitString keeps its old value, so a caller should pass in an empty
// string if it wants to test for an error text.
void TerminalModule::sendSave(const QString& path, QString* waitString) {
    if (path.isEmpty() || !hasInterface()) return;
    const QString command = QStringLiteral("save ") + GuiInterface::quoteArgument(relative(path));
    if (waitString)
        *waitString = Interface::sendCommand(command);
    else
        Interface::pushCommand(command);
}

QString TerminalModule::chooseAndSave(QString* waitString) {
    // The dialog starts at the current state file, else at the last one used, else in the current
    // directory. lastStatePath_ outlives a model reset, which is why it is a separate step.
    const QString start = !stateFile_.isEmpty()       ? stateFile_
                          : !lastStatePath_.isEmpty() ? lastStatePath_
                                                      : QDir::currentPath();
    QString filter;
    QString name = QFileDialog::getSaveFileName(
        centerWidget(), tr("Select a %1 file to save model into").arg(programName()), start,
        tr("Save File (*.%1 *.sav);;Any File (*)").arg(GuiInterface::getExtension(QStringLiteral("sav"))), &filter,
        QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
    if (name.isEmpty()) return QString();
    // The extension is added after the dialog has closed, with the chosen filter as a guide, so
    // the name saved and returned can differ from the one typed.
    name = utility::addExtension(name, filter);
    sendSave(name, waitString);
    // With a waitString, any reply text counts as an error. With null the save is merely queued,
    // and the returned name does not say that it succeeded.
    if (waitString && !waitString->isEmpty()) return QString();
    return name;
}

QString TerminalModule::checkUnsavedState() {
    if (modelModified_) {
        const auto answer = QMessageBox::question(centerWidget(), Application::getDialogTitle(),
                                                  tr("Model state is unsaved!  Do you want to save?"),
                                                  QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            QString reply;
            const QString saved = chooseAndSave(&reply);
            // Taken over here so that the return below already gives the new file. Answering No,
            // cancelling the dialog or getting an error reply leaves the former state file in
            // place.
            if (!saved.isEmpty()) stateFile_ = QFileInfo(saved).absoluteFilePath();
        }
    }
    return stateFile_.isEmpty() ? QString() : relative(stateFile_);
}

// Reads the list afresh on each turn, because deleting a page changes it; the loop ends only if a
// deleted page leaves pageList().
void TerminalModule::closeAllPrintPages() {
    while (!PrintPage::pageList().isEmpty())
        delete PrintPage::pageList().first();
}

// Other input types and items that are not a start are ignored; type may be null, so it is tested
// before the comparison.
void TerminalModule::onPushInputItem(const char* type, const QString& name, bool start) {
    if (type && qstrcmp(type, "file") == 0 && start) lastDataFile_ = name;
}

// The project file stores the state file's path, so a different path makes the project modified,
// while saving to the same file again does not. Going from a.sav to b.sav closes a.sav, opens
// b.sav and sets internalModified_; saving a.sav again closes and reopens a.sav and leaves the
// flag alone.
void TerminalModule::stateFileChanged(const QString& name) {
    const QString abs = QFileInfo(name).absoluteFilePath();
    if (abs != stateFile_ && !internalModified_) {
        internalModified_ = true;
        setModified(true);
    }
    // Has to come before stateFile_ is overwritten, as both calls need the old path.
    if (!stateFile_.isEmpty()) {
        savedStates_->closeFile(stateFile_);
        sendFileNotice(&MainWindow::sendFileClosedSignal, stateFile_);
    }
    stateFile_ = abs;
    savedStates_->openFile(abs);
    sendFileNotice(&MainWindow::sendFileOpenedSignal, abs);
    lastStatePath_ = abs;
}

void TerminalModule::onSaveModelState(const QString& name) { stateFileChanged(name); }

void TerminalModule::onRestoreModelState(const QString& name) { stateFileChanged(name); }

// Losing the state file changes what the project would store, hence the modified flag.
// lastStatePath_ is kept, so the next dialog still starts there.
void TerminalModule::onResetModelState() {
    if (stateFile_.isEmpty()) return;
    if (!internalModified_) {
        internalModified_ = true;
        setModified(true);
    }
    savedStates_->closeFile(stateFile_);
    sendFileNotice(&MainWindow::sendFileClosedSignal, stateFile_);
    stateFile_.clear();
}

// Repeated signals with the same value stop here, so the file is marked once per change. Going
// back to false marks nothing in the list; it just recomputes the project flag, which stays set
// while internalModified_ is true.
void TerminalModule::onModelModified(bool b) {
    if (b == modelModified_) return;
    modelModified_ = b;
    if (!stateFile_.isEmpty() && b) {
        savedStates_->fileHasBeenModified(stateFile_);
        sendFileNotice(&MainWindow::sendFileModifiedSignal, stateFile_);
    }
    updateModified();
}

void TerminalModule::setInternalModified(bool b) {
    if (b == internalModified_) return;
    internalModified_ = b;
    updateModified();
}

void TerminalModule::onOpenRequested(const QString& fullPathName) { executeRestore(fullPathName, nullptr); }

// Only the state the kernel holds can be closed, and the match is on the exact absolute path. The
// "new" command drops it, and onResetModelState then does the closing in the list.
void TerminalModule::onCloseRequested(const QString& fullPathName) {
    if (fullPathName == stateFile_ && hasInterface()) Interface::pushCommand(QStringLiteral("new"));
}

// Runs the reset synchronously, so the clearing below follows the kernel's own reset.
void TerminalModule::resetProject() {
    emit projectReset();
    if (hasInterface()) Interface::sendCommand(QStringLiteral("new project force"));
    // If onResetModelState ran during the command, stateFile_ is already empty and no second
    // closed notice goes out.
    if (!stateFile_.isEmpty()) sendFileNotice(&MainWindow::sendFileClosedSignal, stateFile_);
    stateFile_.clear();
    lastStatePath_.clear();
    lastDataFile_.clear();
    savedStates_->clear();
    // Comes last because the reset signal may itself have set internalModified_. The project flag
    // falls back to the model's own state instead of plain false.
    if (internalModified_) {
        internalModified_ = false;
        setModified(modelModified_);
    }
}

// The kernel program of this system keeps nothing in the project file, so
// the block holds no archive between the path and the saved states.
void TerminalModule::save(QDataStream& stream, bool ask) {
    SaveBlock block(stream, 2, QStringLiteral("TerminalModule"));
    const QString path = ask ? checkUnsavedState() : stateFile_;
    // The order, path and then list, must match restore(). An empty path is written as it is,
    // since relative() would resolve it against the current directory. A path from
    // checkUnsavedState() is already relative and passes through unchanged.
    stream << (path.isEmpty() ? QString() : relative(path));
    savedStates_->save(stream);
    // The written path settles internalModified_, but an unsaved model keeps the project modified,
    // because the block stores just the path of the state file and not the model.
    if (internalModified_) {
        internalModified_ = false;
        setModified(modelModified_);
    }
}

void TerminalModule::restore(QDataStream& stream) {
    emit projectReset();
    while (!PrintPage::pageList().isEmpty()) {
        PrintPage* page = PrintPage::pageList().first();
        if (QDockWidget* dock = page->getDock()) delete dock;
        // Deleting the dock may delete its page too. The old pointer is therefore only compared
        // with the list, and the page is deleted here if it is still there; otherwise the loop
        // would meet it again.
        if (PrintPage::pageList().contains(page)) delete page;
    }
    RestoreBlock block(stream, 2, QStringLiteral("TerminalModule"));
    QString path;
    stream >> path;
    savedStates_->clear();
    // Version 1 blocks end after the path, so for them the list just stays empty.
    if (block.version() >= 2) savedStates_->restore(stream);
    block.end();
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        // Set before the command, so that stateFileChanged() sees the same path when the restore
        // signal comes and does not count the loading as a project change. The path resolves
        // against the current directory, and a file that no longer exists is skipped.
        stateFile_ = QFileInfo(path).absoluteFilePath();
        QString reply;
        executeRestore(path, &reply);
    }
    if (internalModified_) {
        internalModified_ = false;
        setModified(modelModified_);
    }
}

// Uses the first dock whose page is a TerminalPage as the anchor and stacks the docked print pages
// on it as tabs; pages without a dock are passed over.
void TerminalModule::arrangeDocks(unsigned) {
    auto* window = MorvelMainWindow::instance;
    if (!window) return;
    MorvelDockWidget* console = nullptr;
    for (MorvelDockWidget* dock : MorvelDockWidget::getList())
        if (dock && dynamic_cast<TerminalPage*>(dock->getPage())) {
            console = dock;
            break;
        }
    if (!console) return;
    for (PrintPage* page : PrintPage::pageList())
        if (QDockWidget* dock = page->getDock()) window->tabifyDockWidget(console, dock);
}

// Turns the arguments it knows into queued commands, in their order, and returns the rest. For
// example, call in.dat quit queues call "in.dat" and then quit, and returns an empty list.
QStringList TerminalModule::processArguments(const QStringList& arguments) {
    const QString savExt = GuiInterface::getExtension(QStringLiteral("sav")).toLower();
    QStringList rest;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const QString lower = a.toLower();
        const QString suffix = QFileInfo(a).suffix().toLower();
        if (lower == QLatin1String("quit")) {
            Interface::pushCommand(QStringLiteral("quit"));
        } else if (lower == QLatin1String("-test")) {
            if (MorvelMainWindow::instance) MorvelMainWindow::instance->setTestMode(true);
            if (GuiInterface* gui = GuiInterface::instance())
                if (gui->communication()) gui->communication()->setTestMode(true);
            // The following argument is consumed by ++i, so it is not examined as a state file or
            // command. With -test as the last argument, test mode is on but nothing is queued.
            if (i + 1 < arguments.size()) {
                Interface::pushCommand(QStringLiteral("-test start \"%1\"").arg(arguments[++i]));
                Interface::pushCommand(QStringLiteral("quit"));
            }
        } else if (suffix == savExt || suffix == QLatin1String("sav")) {
            Interface::pushCommand(QStringLiteral("restore \"%1\"").arg(a));
        } else if (a == QLatin1String("call") && i + 1 < arguments.size()) {
            Interface::pushCommand(QStringLiteral("call \"%1\"").arg(relative(arguments[++i])));
        } else {
            rest << a;
        }
    }
    return rest;
}

FileStateMap TerminalModule::getFileStates() const {
    FileStateMap map;
    for (int row = 0; row < savedStates_->rowCount(); ++row) {
        const QString path = savedStates_->getPath(row);
        map.insert(path, FileStateEntry{path, stateFileType, savedStates_->getState(row), QVariant()});
    }
    return map;
}

// Reads QSettings once; later calls keep the values in memory, including ones changed by the
// setters.
void TerminalModule::loadListSettings() {
    ListSettings& l = listSettings();
    if (l.loaded) return;
    QSettings settings;
    settings.beginGroup(QStringLiteral("Terminal"));
    const QVariant font = settings.value(QStringLiteral("list font"), l.font);
    // A stored value that cannot become a font gives the application's default font, while a
    // missing key gives the built-in Courier New.
    l.font = font.canConvert<QFont>() ? font.value<QFont>() : QFont();
    l.color = settings.value(QStringLiteral("list color"), l.color).value<QColor>();
    l.background = settings.value(QStringLiteral("list back"), l.background).value<QColor>();
    settings.endGroup();
    l.loaded = true;
}

// Goes through the getters, which load first, so saving before anything was read writes the stored
// values back and not the defaults.
void TerminalModule::saveListSettings() {
    QSettings settings;
    settings.beginGroup(QStringLiteral("Terminal"));
    settings.setValue(QStringLiteral("list font"), getListFont());
    settings.setValue(QStringLiteral("list color"), getListColor());
    settings.setValue(QStringLiteral("list back"), getListBackground());
    settings.endGroup();
}

QFont TerminalModule::getListFont() {
    loadListSettings();
    return listSettings().font;
}

QColor TerminalModule::getListColor() {
    loadListSettings();
    return listSettings().color;
}

QColor TerminalModule::getListBackground() {
    loadListSettings();
    return listSettings().background;
}

// Loading must come first: otherwise the getters called by saveListSettings() would load the
// stored font over the new one. The two colour setters follow the same order.
void TerminalModule::setListFont(const QFont& font) {
    loadListSettings();
    listSettings().font = font;
    saveListSettings();
}

void TerminalModule::setListColor(const QColor& color) {
    loadListSettings();
    listSettings().color = color;
    saveListSettings();
}

void TerminalModule::setListBackground(const QColor& color) {
    loadListSettings();
    listSettings().background = color;
    saveListSettings();
}

} // namespace morvel3d
