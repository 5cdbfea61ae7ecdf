// Interface project files: the header, the main-window block with one part
// per module and the window state; New, Open, Save, Save As and Close; the
// question before unsaved work is dropped; the page file actions.
//
// A project file is written through a QSaveFile, so a module that fails
// while it saves leaves the previous file as it was. A file is read only
// after its header was accepted, and a file refused while its modules are
// read puts back the project that was open; on every refusal the current
// directory is the one before.

#include "MorvelMainWindow.h"

#include "GuiInterface.h"
#include "GuiTextIO.h"
#include "MorvelApplication.h"
#include "ProgressFile.h"

#include "brandol/GuiModule.h"
#include "brandol/GuiSettings.h"
#include "brandol/IPage.h"
#include "brandol/MorvelDockWidget.h"
#include "brandol/ProjectPage.h"

#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"

#include "gorsk/Directory.h"
#include "gorsk/Exception.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QToolBar>
#include <cstring>

namespace morvel3d {

namespace {

// 0xFEDCBA6123714712 in little-endian order; older files carry one less
const char currentMagic[8] = {'\x12', '\x47', '\x71', '\x23', '\x61', '\xBA', '\xDC', '\xFE'};
// Differs from currentMagic in the first byte alone. readProjectHeader accepts both, but a file
// with this one ends its header after the program name.
const char olderMagic[8] = {'\x11', '\x47', '\x71', '\x23', '\x61', '\xBA', '\xDC', '\xFE'};
// writeProjectHeader sets this version on the stream and also stores it in the file. It puts the
// number into one byte and fills the other three with zero, so a value above 255 would not
// survive.
constexpr qint32 projectStreamVersion = 11;

// Puts the current directory back when it leaves, unless kept.
class DirectoryGuard {
public:
    // Remembers the directory at construction, so a guard has to be declared before the first
    // QDir::setCurrent of its function.
    DirectoryGuard() : previous_(QDir::currentPath()) {}
    ~DirectoryGuard() {
        if (!kept_) QDir::setCurrent(previous_);
    }
    DirectoryGuard(const DirectoryGuard&) = delete;
    DirectoryGuard& operator=(const DirectoryGuard&) = delete;
    const QString& previous() const { return previous_; }
    // Called once a save or an open has succeeded. Each earlier return and each exception then
    // leads back to the previous directory.
    void keep() { kept_ = true; }

private:
    QString previous_;
    bool kept_ = false;
};

QString programName() { return MorvelApplication::programName(); }

QString nameText() { return MorvelApplication::instance ? MorvelApplication::instance->getName() : QString(); }

// Empty without an application object. The header check compares this text exactly, so writer and
// reader must both take it from here.
QString versionNumberText() {
    return MorvelApplication::instance ? MorvelApplication::instance->getVersionNumberText() : QString();
}

// Cancel is the default button, and any result other than Ok counts as a refusal.
bool askProtected(QWidget* parent) {
    return QMessageBox::warning(parent, Application::getDialogTitle(),
                                QObject::tr("This is a protected directory!\nWriting to this location may fail,\n"
                                            "or you may overwrite valuable data."),
                                QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Ok;
}

IPage* activePage() {
    MorvelDockWidget* dock = MorvelDockWidget::getActive();
    return dock ? dock->getPage() : nullptr;
}

} // namespace

QString MorvelMainWindow::projectFilter() const {
    return tr("%1 Project Files (*.%2)").arg(programName(), GuiInterface::getExtension(QStringLiteral("prj")));
}

// Collects the project file's own entry and those of the modules, keyed by path. A project without
// a name is entered under an empty key with the state Unnamed.
FileStateMap MorvelMainWindow::getFileStates() const {
    FileStateMap states;
    FileStateEntry own;
    own.filePath = projectFile_;
    own.moduleName = QStringLiteral("ProjectFile");
    own.state = projectFile_.isEmpty() ? FileStateEntry::Unnamed : FileStateEntry::Named;
    states.insert(projectFile_, own);
    for (GuiModule* module : getModuleList()) {
        const FileStateMap theirs = module->getFileStates();
        for (auto it = theirs.begin(); it != theirs.end(); ++it)
            states.insert(it.key(), it.value());
    }
    return states;
}

// Returns true when the caller must stop, not when something was saved. False means that nothing
// was modified, that the user discarded the changes or that Save As succeeded. A Save As that is
// cancelled or fails also gives true, so the unsaved work is kept.
bool MorvelMainWindow::querySaveChanges() {
    bool model = false, project = false;
    if (!queryModified(model, project)) return false;
    const QString subject = model && project ? tr("model and project") : project ? tr("project") : tr("model");
    QMessageBox box(QMessageBox::Warning, Application::getDialogTitle(),
                    tr("Save changes to the current %1?").arg(subject), QMessageBox::NoButton, this);
    QPushButton* saveAs = box.addButton(tr("Save As..."), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(tr("Discard"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    // Makes the Escape key and closing the box count as Cancel, so neither of them can drop work.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == saveAs) return !onFileSaveAs();
    if (box.clickedButton() == discard) return false;
    return true;
}

// The log goes to the current directory, so callers that want it beside the project call this
// after saveProject has made the project's folder current. Append mode keeps what an existing log
// holds.
void MorvelMainWindow::switchLog(const QString& baseName) {
    GuiSettings* settings = GuiSettings::global_;
    if (!settings) return;
    settings->setLogFile(QDir::current().absoluteFilePath(baseName + QStringLiteral(".log")), QIODevice::Append);
    settings->setLog(true, QIODevice::Append);
}

void MorvelMainWindow::onFileNew() {
    if (querySaveChanges()) return;
    // The reset comes before the dialog, so cancelling the dialog leaves an empty project without
    // a name.
    resetProject();
    QFileDialog dialog(this, tr("Create a %1 project file.").arg(programName()), QDir::currentPath(),
                       projectFilter() + tr(";;Any File (*)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString file = utility::addExtension(dialog.selectedFiles().front(), dialog.selectedNameFilter());
    saveProject(file, true);
    // completeBaseName cuts off the last suffix only: a.b.prj logs to a.b.log.
    switchLog(QFileInfo(file).completeBaseName());
}

void MorvelMainWindow::onFileOpen() {
    if (querySaveChanges()) return;
    const QString start = projectFile_.isEmpty() ? QDir::currentPath() : projectFile_;
    QFileDialog dialog(this, tr("Load a %1 project file.").arg(programName()), QString(), openFilter());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // projectFile_ may name a file that is gone, because openMostRecentProject puts the remembered
    // path there before it calls this. The dialog then starts from that name.
    if (projectFile_.isEmpty())
        dialog.setDirectory(start);
    else
        dialog.selectFile(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    openProject(dialog.selectedFiles().front());
}

bool MorvelMainWindow::onFileSave() {
    // A project without a name is not sent on to Save As. checkProjectActions keeps the save
    // action disabled in that state.
    if (projectFile_.isEmpty()) return false;
    return saveProject(projectFile_, true);
}

bool MorvelMainWindow::onFileSaveAs() {
    QFileDialog dialog(this, tr("Create a %1 project file.").arg(programName()), QString(),
                       projectFilter() + tr(";;Any File (*)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (projectFile_.isEmpty())
        dialog.setDirectory(QDir::currentPath());
    else
        dialog.selectFile(projectFile_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    const QString file = utility::addExtension(dialog.selectedFiles().front(), dialog.selectedNameFilter());
    // The log is switched only after a successful save, since a failed one puts the old directory
    // back and the log would follow the wrong folder.
    if (!saveProject(file, true)) return false;
    switchLog(QFileInfo(file).completeBaseName());
    return true;
}

void MorvelMainWindow::onFileClose() {
    if (querySaveChanges()) return;
    resetProject();
    switchLog(programName());
}

// With interactive set, failures are shown in a message box and give false; without it they are
// thrown as Exception and the question about protected directories is skipped. The project's name,
// title and modified flag change only after the file has been committed, so a failure leaves them
// as they were.
bool MorvelMainWindow::saveProject(const QString& file, bool interactive) {
    DirectoryGuard directory;
    const QFileInfo info(file);
    // The modules write their data with the project's folder as the current directory. The guard
    // undoes this on failure.
    QDir::setCurrent(info.absolutePath());
    if (interactive && isDirectoryProtected(info.absolutePath(), GuiInterface::getFolderName()) && !askProtected(this))
        return false;
    const QString path = info.absoluteFilePath();
    auto fail = [&](const QString& message) {
        if (!interactive) throw Exception(message);
        QMessageBox::warning(this, Application::getDialogTitle(), message, QMessageBox::Ok);
        return false;
    };
    // by its whole path: a folder that is not there fails here, not in the
    // directory that happens to be current
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return fail(tr("Failed to open file %1.").arg(path));
    QDataStream stream(&out);
    // The header must come first, because it also sets the stream version with which
    // saveProjectData writes.
    writeProjectHeader(stream);
    saveProjectData(stream, interactive);
    // The status is tested first, so a stream error skips commit. A QSaveFile destroyed without
    // commit drops its temporary file and leaves the target untouched.
    if (stream.status() != QDataStream::Ok || !out.commit())
        return fail(tr("Failed to write file %1: %2").arg(path, out.errorString()));
    directory.keep();
    projectFile_ = path;
    checkProjectActions();
    applyWindowTitle();
    QSettings settings;
    // openMostRecentProject reads this key.
    settings.setValue(QStringLiteral("project/last project"), projectFile_);
    setModified(false);
    return true;
}

// The order is fixed by readProjectHeader: 8 magic bytes, 4 version bytes, the program name in
// upper case, then a block with the application's version text. Magic and version are written raw
// because a reader needs the stream version before it can decode any Qt type.
void MorvelMainWindow::writeProjectHeader(QDataStream& stream) {
    stream.writeRawData(currentMagic, 8);
    stream.setVersion(projectStreamVersion);
    // Lowest byte first: 11 becomes 0B 00 00 00, which the reader puts together again by shifts.
    const char version[4] = {char(projectStreamVersion), 0, 0, 0};
    stream.writeRawData(version, 4);
    stream << programName().toUpper();
    SaveBlock block(stream, 2, QStringLiteral("MorvelMainWindow"));
    stream << versionNumberText();
}

// Checks the header step by step and leaves the stream, set to the file's version, at the start of
// the project data. It touches no module, so a refusal here needs no restoring. Each refusal goes
// through the lambda below and returns false.
bool MorvelMainWindow::readProjectHeader(QDataStream& stream, const QString& file, const QString& previousDirectory) {
    auto refuse = [&](QMessageBox::Icon icon, const QString& title, const QString& message) {
        // The caller's guard would do this too, but only after the message box has closed. Here
        // the old directory is back while the box is open.
        QDir::setCurrent(previousDirectory);
        if (icon == QMessageBox::Critical) {
            QWidget* centre = MorvelApplication::instance ? MorvelApplication::instance->getCenterWidget() : nullptr;
            QMessageBox::critical(centre, title, message, QMessageBox::Ok);
        } else {
            QMessageBox::warning(this, title, message, QMessageBox::Ok);
        }
        return false;
    };
    char magic[8];
    // A file shorter than 8 bytes is refused by the length test before the array is compared, so
    // unread bytes are not looked at.
    if (stream.readRawData(magic, 8) != 8 ||
        (std::memcmp(magic, currentMagic, 8) != 0 && std::memcmp(magic, olderMagic, 8) != 0))
        return refuse(QMessageBox::Warning, nameText(), tr("%1 is not a project file.").arg(file));
    const bool older = std::memcmp(magic, olderMagic, 8) == 0;
    unsigned char version[4];
    if (stream.readRawData(reinterpret_cast<char*>(version), 4) != 4)
        return refuse(QMessageBox::Warning, nameText(), tr("%1 is not a project file.").arg(file));
    const qint32 streamVersion =
        qint32(version[0]) | (qint32(version[1]) << 8) | (qint32(version[2]) << 16) | (qint32(version[3]) << 24);
    // A version above the one this Qt was built with has an encoding it cannot know, so it is
    // refused before setVersion.
    if (streamVersion < 1 || streamVersion > QDataStream::Qt_DefaultCompiledVersion)
        return refuse(QMessageBox::Warning, nameText(), tr("%1 is not a project file.").arg(file));
    stream.setVersion(streamVersion);
    QString program;
    stream >> program;
    // QDataStream does not throw on a short read, it only sets its status, so the status is tested
    // along with the name.
    if (stream.status() != QDataStream::Ok || program != programName().toUpper())
        return refuse(QMessageBox::Warning, nameText(), tr("%1 is not a %2 project file.").arg(file, programName()));
    // Older files have no version block at this place. Reading one would eat into the project
    // data, so their application version is not compared.
    if (older) return true;
    QString text;
    try {
        RestoreBlock block(stream, 2, QStringLiteral("MorvelMainWindow"));
        stream >> text;
        block.end();
    } catch (const std::exception&) {
        return refuse(QMessageBox::Warning, nameText(), tr("%1 is not a project file.").arg(file));
    }
    // The texts must be equal. A file from a newer or an older application version is refused
    // alike.
    if (text != versionNumberText())
        return refuse(QMessageBox::Critical, Application::getDialogTitle(),
                      tr("File '%1' has an incorrect application version. Correct program version is %2.")
                          .arg(file, versionNumberText()));
    return true;
}

// Works in stages: directory and file type, header, a copy of the open project in memory, then the
// restore. Up to the restore a refusal leaves the modules alone; from there on the copy is needed
// to get back. On success the guard keeps the file's folder as the current directory.
bool MorvelMainWindow::openProject(const QString& file) {
    DirectoryGuard directory;
    const QFileInfo info(file);
    QDir::setCurrent(info.absolutePath());
    if (isDirectoryProtected(info.absolutePath(), GuiInterface::getFolderName()) && !askProtected(this)) return false;
    // Only a regular file is opened: a FIFO or device would block or never end.
    if (info.exists() && !info.isFile()) {
        QMessageBox::warning(this, nameText(), tr("%1 is not a project file.").arg(info.absoluteFilePath()),
                             QMessageBox::Ok);
        return false;
    }
    ProgressFile in(info.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        QMessageBox::warning(this, nameText(), tr("Failed to open file %1.").arg(info.absoluteFilePath()),
                             QMessageBox::Ok);
        return false;
    }
    QDataStream stream(&in);
    if (!readProjectHeader(stream, file, directory.previous())) return false;
    in.showProgress(QStringLiteral("project"), this);
    // the project as it is, to put back when the file is refused
    QByteArray before;
    // resetProject clears the name, and the modified flag is not part of the saved data, so both
    // are kept beside the copy.
    const QString beforeFile = projectFile_;
    const bool beforeModified = isWindowModified();
    {
        QBuffer buffer(&before);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        // Must run before restoreProjectData, which starts by resetting all modules. No header is
        // needed: this stream and the one that reads it back both keep the default version.
        saveProjectData(out, false);
    }
    try {
        // Throws on damaged data or an unknown module, when some modules may already hold data
        // from the new file.
        restoreProjectData(stream);
    } catch (const std::exception& e) {
        QString message = QString::fromUtf8(e.what());
        in.close();
        try {
            QDataStream back(before);
            restoreProjectData(back);
        } catch (const std::exception&) {
            // the modules cannot take their own data back: the project
            // stays as the reset left it
        }
        // Set after the second restore, because its reset clears the name again. Title and actions
        // depend on the name and follow it.
        projectFile_ = beforeFile;
        setModified(beforeModified);
        checkProjectActions();
        applyWindowTitle();
        QDir::setCurrent(directory.previous());
        QMessageBox::warning(this, nameText(), tr("Failed to read file %1.\n%2").arg(file, message), QMessageBox::Ok);
        return false;
    }
    directory.keep();
    projectFile_ = info.absoluteFilePath();
    checkProjectActions();
    applyWindowTitle();
    QSettings settings;
    settings.setValue(QStringLiteral("project/last project"), projectFile_);
    return true;
}

// Writes the flag, the module count, name and data of each module, then the window state with its
// digest. restoreProjectData reads in exactly this order, so a change here needs a new block
// version and a branch there.
void MorvelMainWindow::saveProjectData(QDataStream& stream, bool interactive) {
    SaveBlock block(stream, 3, QStringLiteral("MorvelMainWindow"));
    stream << true;
    const QList<GuiModule*> modules = getModuleList();
    // Written as qint32, so the width in the file does not depend on the type that size() returns.
    stream << qint32(modules.size());
    for (GuiModule* module : modules) {
        stream << module->getName();
        module->save(stream, interactive);
    }
    // The 2 must equal the number given to restoreState, since QMainWindow refuses a state saved
    // under another version.
    const QByteArray state = saveState(2);
    stream << state << stateDigest(state);
}

// Replaces the project in all modules and reports failure by throwing. It does not undo a partial
// restore; openProject does that with its copy.
void MorvelMainWindow::restoreProjectData(QDataStream& stream) {
    resetProject();
    RestoreBlock block(stream, 3, QStringLiteral("MorvelMainWindow"));
    // Blocks of version 0 do not hold the flag, so reading it there would shift everything after
    // it.
    if (block.version() != 0) {
        bool sixtyFour = true;
        stream >> sixtyFour;
        RestoreBlock::sixtyFour_ = sixtyFour;
    }
    qint32 count = 0;
    stream >> count;
    // each entry holds at least the length of its name
    if (stream.status() != QDataStream::Ok || count < 0 || qint64(count) * 4 > block.remaining())
        throw Exception("The project file's module list is damaged.");
    for (qint32 i = 0; i < count; ++i) {
        QString name;
        stream >> name;
        // A failed read leaves the name empty. Without this test the damage would be reported as
        // an unknown module.
        if (stream.status() != QDataStream::Ok) throw Exception("The project file's module list is damaged.");
        GuiModule* found = nullptr;
        for (GuiModule* module : getModuleList())
            if (module->getName() == name) {
                found = module;
                break;
            }
        // Modules are found by name, so their order in the file need not match the list. Data of
        // an unknown module cannot be handed to anyone, so the file is refused.
        if (!found) throw Exception("Unknown module (%1) in project file.", name);
        found->restore(stream);
        // Catches a module that ran into the end of the data without throwing, before the next
        // name is read from a wrong position.
        if (stream.status() != QDataStream::Ok) throw Exception("The data of module %1 are damaged.", name);
    }
    QByteArray state, digest;
    stream >> state;
    // Blocks before version 3 have no digest. It stays empty for them, and the test below then
    // chooses the default layout.
    if (block.version() >= 3) stream >> digest;
    block.end();
    // Window state bytes reach QMainWindow::restoreState only with their
    // digest: damaged or undigested ones give the default layout.
    if (digest.isEmpty() || digest != stateDigest(state) || !restoreState(state, 2))
        restoreState(getDefaultLayout(), 0);
}

// Saving and restoring share this function. With another hash, project files already written would
// open with the default layout.
QByteArray MorvelMainWindow::stateDigest(const QByteArray& state) {
    return QCryptographicHash::hash(state, QCryptographicHash::Sha256);
}

// Empties the modules and takes away the project's name, but does not touch the modified flag.
// Callers that still need the name must copy it first.
void MorvelMainWindow::resetProject() {
    for (GuiModule* module : getModuleList())
        module->resetProject();
    projectFile_.clear();
    checkProjectActions();
    applyWindowTitle();
}

// Has to be called after each change of projectFile_, because saving depends on the project having
// a name. While the interface is processing, all five actions are off.
void MorvelMainWindow::checkProjectActions() {
    const bool processing = GuiInterface::isProcessing();
    newAction_->setEnabled(!processing);
    openAction_->setEnabled(!processing);
    saveAsAction_->setEnabled(!processing);
    closeAction_->setEnabled(!processing);
    saveAction_->setEnabled(!processing && !projectFile_.isEmpty());
}

// Without a remembered project a new one is made, and an existing file is opened directly. If the
// file has gone, its path is put into projectFile_ so that the open dialog starts there.
void MorvelMainWindow::openMostRecentProject() {
    QSettings settings;
    const QString last = settings.value(QStringLiteral("project/last project")).toString();
    if (last.isEmpty()) {
        onFileNew();
    } else if (QFileInfo(last).isFile()) {
        openProject(last);
    } else {
        projectFile_ = last;
        onFileOpen();
    }
}

void MorvelMainWindow::onFileOpenItem() { openItems(); }

void MorvelMainWindow::onFileSaveAllItems() {
    for (GuiModule* module : getModuleList())
        module->saveAllItems();
}

void MorvelMainWindow::onFileSaveContext() {
    // The context actions share this form: they act on the page of the active dock, and only if
    // that page says it can. Without a dock or page they do nothing.
    if (IPage* page = activePage(); page && page->canSave()) page->save();
}

void MorvelMainWindow::onFileSaveAsContext() {
    if (IPage* page = activePage(); page && page->canSaveAs()) page->saveAs();
}

void MorvelMainWindow::onFileRenameContext() {
    if (IPage* page = activePage(); page && page->canRename()) page->rename();
}

void MorvelMainWindow::onFileCloseContext() {
    if (IPage* page = activePage(); page && page->canClose()) page->close();
}

void MorvelMainWindow::onFilePrintContext() {
    if (IPage* page = activePage(); page && page->canPrint()) page->print();
}

void MorvelMainWindow::onFileExportContext() {
    if (IPage* page = activePage(); page && page->canExport()) page->exportPage();
}

void MorvelMainWindow::onFileProjectPage() {
    if (ProjectPage::global_) ProjectPage::global_->setActive(true);
}

// Rebuilds the page tool bar from nothing, so actions of the page before do not pile up. The
// execute action comes first and the page's own actions follow; with a null page only the execute
// action and its separator remain.
void MorvelMainWindow::onPageActivated(IPage* page) {
    if (!pageToolBar_) return;
    pageToolBar_->clear();
    if (GuiInterface* commands = GuiInterface::instance()) {
        if (GuiTextIO* text = commands->textIO()) {
            pageToolBar_->addAction(text->getExecuteAction());
            pageToolBar_->addSeparator();
            if (page) text->setCanExecute(page->canExecute());
        }
    }
    if (page) page->addToolBarActions(pageToolBar_);
}

} // namespace morvel3d
