/*
 * Edits one file in a text widget and keeps the text, the file on disk and the page's idea of both
 * in step. The document's modified flag is the source of truth: its changes are forwarded to Page,
 * whose signal becomes the modified notices, and save and destroyCheck ask the document directly.
 * fileInfo_ names the file and fileTime_ holds the last disk time the page knows, which is how a
 * change made by others is recognised, so both must be updated after a write or reload. Pages
 * register themselves in pageList on construction and leave it on destruction. Searching,
 * commenting and validation work on the text in the widget, saved or not.
 */
#include "EditorPage.h"

#include "DataTextEdit.h"
#include "FindDialog.h"
#include "FindReplaceDialog.h"
#include "GuiInterface.h"
#include "HighlightInfo.h"
#include "Highlighter.h"
#include "MorvelApplication.h"

#include "brandol/Application.h"
#include "brandol/Interface.h"
#include "cassel/ProgramAccess.h"
#include "cassel/Utility.h"

#include "morvel/IKernel.h"
#include "morvel/IProgram.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPalette>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextDocument>
#include <QVBoxLayout>

#include <limits>

namespace morvel3d {

// Shared by all pages and not locked; the constructor and destructor maintain it. It does not own
// the pages.
QList<EditorPage*> EditorPage::pageList;
EditorPage* EditorPage::currentPage = nullptr;
const QString EditorPage::fileType = QStringLiteral("Edit");

namespace {

// The override cursor for a scope.
class OverrideCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
    // gives it on early returns too, and copying is deleted because a copy would restore twice.
    explicit OverrideCursor(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }
    ~OverrideCursor() { QApplication::restoreOverrideCursor(); }
    OverrideCursor(const OverrideCursor&) = delete;
    OverrideCursor& operator=(const OverrideCursor&) = delete;
};

// Parent for message boxes. Null is a valid result when there is no application object, and the
// box then simply has no parent.
QWidget* centerWidget() { return Application::global_ ? Application::global_->getCenterWidget() : nullptr; }

// The lines of text each passed through change, the line feeds kept as
// they were (a text ending in a line feed keeps it; no line is added).
template <class F> QString mapLines(QString s, F change) {
    // For "a\nb\n" the loop handles "a" and "b", adds a feed after each and ends with s empty, so
    // change is not called for an empty piece after the last feed. An empty line in the middle is
    // passed to change as an empty string.
    QString r;
    while (!s.isEmpty()) {
        const int feed = s.indexOf(QLatin1Char('\n'));
        r += change(feed >= 0 ? s.left(feed) : s);
        s = feed >= 0 ? s.mid(feed + 1) : QString();
        if (feed >= 0) r += QLatin1Char('\n');
    }
    return r;
}

} // namespace

// The path is made absolute at once, so a later change of the working directory does not make the
// page point to another file. info may be null, and the page then keeps the widget's default
// background and tab stops.
EditorPage::EditorPage(HighlightInfo* info, const QString& fileName, QWidget* parent)
    : Page(false, parent), fileInfo_(QFileInfo(fileName).absoluteFilePath()), info_(info) {
    pageList << this;
    updateTitle();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    textEdit_ = new DataTextEdit(this);
    // The file is saved as plain text, so formatting from a paste would be lost anyway; it is
    // refused at the door.
    textEdit_->setAcceptRichText(false);
    connect(textEdit_, &DataTextEdit::blockCommentSelection, this, &EditorPage::blockCommentSelection);
    connect(textEdit_, &DataTextEdit::blockUncommentSelection, this, &EditorPage::blockUncommentSelection);
    connect(textEdit_, &QTextEdit::copyAvailable, this, &EditorPage::copyAvailable);
    connect(textEdit_, &QTextEdit::redoAvailable, this, &EditorPage::redoAvailable);
    connect(textEdit_, &QTextEdit::undoAvailable, this, &EditorPage::undoAvailable);
    connect(textEdit_, &DataTextEdit::validate, this, &EditorPage::validate);
    connect(textEdit_, &DataTextEdit::validateClear, this, &EditorPage::clearValidation);
    connect(textEdit_, &DataTextEdit::execute, this, &EditorPage::execute);
    // First half of the chain for the modified state: document to Page. The connection below is
    // the second half, from Page to the notices, which carry the path held at that moment.
    connect(textEdit_->document(), &QTextDocument::modificationChanged, this, [this](bool m) { Page::setModified(m); });
    connect(textEdit_, &QTextEdit::cursorPositionChanged, this, &EditorPage::updateStatusMessage);
    connect(this, &Page::modifiedChanged, this, [this](bool m) {
        if (m)
            emit modifiedNotice(fullPath(), fileType);
        else
            emit noLongerModifiedNotice(fullPath(), fileType);
    });
    layout->addWidget(textEdit_);
    highlighter_ = new Highlighter(info, textEdit_->document());
    if (info) {
        setBackground(info->defaultBackground);
        setTabSize(info->tabSize);
    }
}

// The notice goes out first, while the path and widgets are still intact for its receivers.
EditorPage::~EditorPage() {
    emit closeNotice(fullPath(), fileType);
    // Deleted here while its document still exists: the text widget is a child and is destroyed
    // later, by the base class destructor.
    delete highlighter_;
    highlighter_ = nullptr;
    pageList.removeAll(this);
    // Otherwise getCurrentPage would return a pointer to a destroyed page. With null it falls back
    // to the last page in the list.
    if (currentPage == this) currentPage = nullptr;
}

EditorPage* EditorPage::getCurrentPage() {
    if (currentPage) return currentPage;
    if (pageList.isEmpty()) return nullptr;
    currentPage = pageList.last();
    return currentPage;
}

EditorPage* EditorPage::findPage(const QString& fullPathName) {
    for (EditorPage* page : qAsConst(pageList))
        if (page->fullPath().compare(fullPathName, Qt::CaseInsensitive) == 0) return page;
    return nullptr;
}

void EditorPage::addContextAction(QAction* action) { DataTextEdit::addContextMenuAction(action); }

// On failure the caller's text is left untouched, because it is assigned only after all checks
// have passed. A caller can therefore go on using its old text.
bool EditorPage::readFile(QString* text, const QString& fileName) {
    // Returns false so that each failing check can warn and leave in one statement.
    auto refuse = [&fileName](const QString& reason) {
        QMessageBox::warning(centerWidget(), Application::getDialogTitle(),
                             tr("Cannot read file %1:\n%2.").arg(fileName, reason));
        return false;
    };
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return refuse(file.errorString());
    if (!text) return true;
    // Checked before reading, so an oversized file is not loaded at all. A file of exactly
    // maxFileSize bytes, 33554432, is accepted.
    if (file.size() > maxFileSize)
        return refuse(tr("the file holds %1 bytes, more than the editor takes (%2)").arg(file.size()).arg(maxFileSize));
    OverrideCursor busy(Qt::BusyCursor);
    // Latin-1: each byte is the character of that code
    const QByteArray bytes = file.read(maxFileSize + 1);
    // The read asked for one byte more than allowed. If the file grew after the size check, that
    // extra byte shows it, and the file is refused instead of being cut off silently.
    if (file.error() != QFileDevice::NoError) return refuse(file.errorString());
    if (bytes.size() > maxFileSize)
        return refuse(tr("the file holds more than %1 bytes, more than the editor takes").arg(maxFileSize));
    int line = 1;
    int start = 0;
    for (int i = 0; i <= bytes.size(); ++i)
        if (i == bytes.size() || bytes[i] == '\n') {
            if (i - start > maxLineLength)
                return refuse(tr("line %1 is longer than %2 characters").arg(line).arg(maxLineLength));
            ++line;
            start = i + 1;
        }
    *text = QString::fromLatin1(bytes);
    return true;
}

// Replaces the whole content and drops the undo history. The flag is cleared so that freshly
// loaded text does not count as an edit.
void EditorPage::setText(const QString& text) {
    textEdit_->setPlainText(text);
    textEdit_->document()->setModified(false);
}

void EditorPage::setNewFileText() { setText(info_ ? info_->headerText : QString()); }

// Discards local edits without asking, so callers must settle that first. If the file cannot be
// read, the text and modified state stay as they are.
void EditorPage::reload() {
    QString text;
    if (!readFile(&text, fullPath())) return;
    textEdit_->setPlainText(text);
    textEdit_->document()->setModified(false);
    // Records the disk time of the version just loaded, or the same change would be reported again
    // by fileChangedExternally.
    updateFileTime();
    textEdit_->document()->setModified(false);
    // The document signals only a change of its flag, so when it was already unmodified nothing
    // reaches Page; its state is therefore cleared directly as well.
    Page::setModified(false);
}

// An unmodified text is still written when its file does not exist, which is how an untouched new
// page gets its file and how rename creates one under the new name.
void EditorPage::save() {
    if (!QFileInfo::exists(fullPath()) || textEdit_->document()->isModified()) saveToFile(fullPath());
}

// On success the page belongs to path from then on, so saving under another name also switches the
// page to that file.
bool EditorPage::saveToFile(const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QMessageBox::warning(this, Application::getDialogTitle(),
                             tr("Cannot write file %1:\n%2.").arg(path, file.errorString()));
        return false;
    }
    {
        OverrideCursor busy(Qt::BusyCursor);
        // characters beyond Latin-1 (typed or pasted) are written as "?"
        file.write(textEdit_->toPlainText().toLatin1());
        // QSaveFile writes to a temporary file and remembers a failed write, so commit also
        // reports errors from the write above. Only a successful commit replaces the target.
        if (!file.commit()) {
            QMessageBox::warning(this, Application::getDialogTitle(),
                                 tr("Cannot write file %1:\n%2.").arg(path, file.errorString()));
            return false;
        }
        textEdit_->document()->setModified(false);
        Page::setModified(false);
        // The path must change before updateFileTime, which reads the time through fileInfo_.
        // Taking the time after the commit keeps the page's own write from looking like an
        // external change.
        fileInfo_ = QFileInfo(QFileInfo(path).absoluteFilePath());
        updateFileTime();
    }
    updateTitle();
    // Sent after fileInfo_ has changed, so receivers get the path actually written.
    emit saveNotice(fullPath(), fileType);
    return true;
}

QString EditorPage::fileFilter(const QString& anyFiles) const {
    const QString name = MorvelApplication::instance ? MorvelApplication::instance->getName() : QString();
    // The three values are filled in by a single arg call, so a percent sign followed by a digit
    // inside a name is not taken for a placeholder. Filters *.a and *.b give "(*.a *.b)" in the
    // first entry.
    return tr("%1 Data Files (%2);;%3 (*)")
        .arg(name, GuiInterface::getDataFileFilters().join(QLatin1Char(' ')), anyFiles);
}

void EditorPage::saveAs() {
    QString selected;
    const QString name =
        QFileDialog::getSaveFileName(this, tr("Open Data File"), fullPath(), fileFilter(tr("All Files")), &selected,
                                     QFileDialog::DontUseNativeDialog);
    if (name.isEmpty()) return;
    const QString completed = utility::addExtension(name, selected);
    emit closeNotice(fullPath(), fileType);
    saveToFile(completed);
}

void EditorPage::rename() {
    QString selected;
    // The dialog does not ask about overwriting, because rename(name) refuses an existing target
    // in any case.
    const QString name =
        QFileDialog::getSaveFileName(this, tr("Rename Data File"), fullPath(), fileFilter(tr("Any Files")), &selected,
                                     QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty()) return;
    rename(utility::addExtension(name, selected));
}

// Moves the file on disk and the page together. An existing target is never overwritten, and when
// the move fails the page keeps its old name.
void EditorPage::rename(const QString& name) {
    const QString target = QFileInfo(name).absoluteFilePath();
    if (QFileInfo::exists(target)) {
        QMessageBox::warning(this, Application::getDialogTitle(), tr("That file already exists!"));
        return;
    }
    const QString old = fullPath();
    // A page whose file was never written has nothing to move and goes straight on to take the new
    // name.
    if (QFileInfo::exists(old) && !QFile::rename(old, target)) return;
    // The old path is kept in a local because receivers need both names, while fileInfo_ is about
    // to forget the first.
    emit renameNotice(old, target, fileType);
    fileInfo_ = QFileInfo(target);
    updateTitle();
    // Writes unsaved edits under the new name, or creates the file if there was none to move.
    // After a plain move of an unmodified file it writes nothing.
    save();
}

// Asks nothing about unsaved changes; that is destroyCheck, which the caller has to run before.
// The page pointer is invalid once this returns.
void EditorPage::close() { delete this; }

void EditorPage::print() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setOption(QAbstractPrintDialog::PrintSelection);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies);
    if (dialog.exec() != QDialog::Accepted) return;
    // Set only after the dialog is accepted, so the wait cursor covers the printing and not the
    // user's choice of options.
    OverrideCursor wait(Qt::WaitCursor);
    if (textEdit_) textEdit_->printWithHeader(&printer, fileInfo_);
}

// Saves every page, not just this one, since the command works on files and the called file may
// depend on others that are open. The loop uses a copy of the list, so a change to pageList during
// a save does not upset the iteration.
void EditorPage::execute() {
    for (EditorPage* page : QList<EditorPage*>(pageList))
        page->save();
    // The path is relative to the working directory and quoted because it may contain spaces: with
    // /work as directory, /work/in/a.dat becomes call "in/a.dat".
    Interface::pushCommand(QStringLiteral("call \"%1\"").arg(QDir::current().relativeFilePath(fullPath())));
}

void EditorPage::cut() { textEdit_->cut(); }
void EditorPage::copy() { textEdit_->copy(); }
void EditorPage::paste() { textEdit_->paste(); }
void EditorPage::selectAll() { textEdit_->selectAll(); }
bool EditorPage::canSave() const { return textEdit_->document()->isModified(); }
bool EditorPage::canCut() const { return textEdit_->hasSelection(); }
bool EditorPage::canCopy() const { return textEdit_->hasSelection(); }
bool EditorPage::canPaste() const { return textEdit_->canPaste(); }
// An empty document already counts one character, its final paragraph separator, so 2 means there
// is at least one character to select.
bool EditorPage::canSelectAll() const { return textEdit_->document()->characterCount() >= 2; }

// True means the page may lose its text. Dismissing the box with Escape counts as Cancel and gives
// false.
bool EditorPage::destroyCheck() {
    if (!textEdit_->document()->isModified()) return true;
    return QMessageBox::warning(this, Application::getDialogTitle(), tr("File has been modified!\nConfirm close?"),
                                QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Cancel;
}

void EditorPage::setActive(bool active) {
    if (active && textEdit_) textEdit_->setFocus(Qt::OtherFocusReason);
    currentPage = this;
    Page::setActive(active);
}

// The relative path is worked out at the time of the call, so the title does not follow a later
// change of working directory by itself.
void EditorPage::updateTitle() { setPageTitle(tr("Edit ") + QDir::current().relativeFilePath(fullPath())); }

void EditorPage::undo() { textEdit_->document()->undo(); }
void EditorPage::redo() { textEdit_->document()->redo(); }

// Removes the text through a cursor rather than with setPlainText, so the removal can be undone.
// False means the user chose to keep the text.
bool EditorPage::clear() {
    if (!destroyCheck()) return false;
    textEdit_->selectAll();
    textEdit_->textCursor().removeSelectedText();
    return true;
}

bool EditorPage::hasSelection() const { return textEdit_->hasSelection(); }
bool EditorPage::isUndoAvailable() const { return textEdit_->document()->isUndoAvailable(); }
bool EditorPage::isRedoAvailable() const { return textEdit_->document()->isRedoAvailable(); }
bool EditorPage::canPasteText() const { return textEdit_->canPaste(); }

// The dialog's values are stored in the page, so findNext can repeat the search without a dialog
// and the next dialog starts from them.
void EditorPage::find() {
    FindDialog dialog(this);
    dialog.setUp(findText, matchCase, wholeWords, searchBackward);
    if (dialog.exec() != QDialog::Accepted) return;
    findText = dialog.findText();
    matchCase = dialog.matchCase();
    wholeWords = dialog.wholeWords();
    searchBackward = dialog.searchBackward();
    findNext();
}

// Searches from the cursor and wraps around once. The warning appears only after the second
// search, which starts at the far end and covers the whole document.
void EditorPage::findNext() {
    QTextDocument::FindFlags flags;
    if (matchCase) flags |= QTextDocument::FindCaseSensitively;
    if (wholeWords) flags |= QTextDocument::FindWholeWords;
    if (searchBackward) flags |= QTextDocument::FindBackward;
    if (textEdit_->find(findText, flags)) {
        textEdit_->setFocus();
        return;
    }
    // A backward search restarts from the end, a forward one from the start. The cursor stays
    // there when nothing is found.
    textEdit_->moveCursor(searchBackward ? QTextCursor::End : QTextCursor::Start);
    if (textEdit_->find(findText, flags)) {
        textEdit_->setFocus();
        return;
    }
    QMessageBox::warning(centerWidget(), Application::getDialogTitle(), tr("Text not found:%1").arg(findText));
}

int EditorPage::replaceAll(const QString& find, const QString& replacement, bool caseSensitive, bool whole) {
    QTextDocument::FindFlags flags;
    if (caseSensitive) flags |= QTextDocument::FindCaseSensitively;
    if (whole) flags |= QTextDocument::FindWholeWords;
    textEdit_->moveCursor(QTextCursor::Start);
    int count = 0;
    while (textEdit_->find(find, flags)) {
        QTextCursor hit = textEdit_->textCursor();
        // an empty hit would be found again at the same place
        if (!hit.hasSelection()) break;
        // Inserting over the selected hit replaces it and leaves the cursor behind the new text,
        // so a replacement containing the search text is not matched again. Replacing "a" by "aa"
        // in "aba" gives "aabaa" with a count of 2.
        hit.insertText(replacement);
        // textCursor returned a copy, so it has to be set back for the next find to start after
        // the insertion.
        textEdit_->setTextCursor(hit);
        ++count;
    }
    return count;
}

void EditorPage::replace() {
    FindReplaceDialog dialog(this);
    dialog.setUp(findText, replaceText, matchCase, wholeWords);
    if (dialog.exec() != QDialog::Accepted) return;
    findText = dialog.findText();
    replaceText = dialog.replaceText();
    matchCase = dialog.matchCase();
    wholeWords = dialog.wholeWords();
    // The search direction plays no part here, as replaceAll goes forward from the start of the
    // document.
    const int count = replaceAll(findText, replaceText, matchCase, wholeWords);
    if (count > 0)
        QMessageBox::information(centerWidget(), tr("Replace complete"), tr("Replaced %1 instances").arg(count));
    else
        QMessageBox::warning(centerWidget(), tr("Replace complete"), tr("No instances found"));
}

void EditorPage::gotoLine() {
    bool ok = false;
    // Blocks are numbered from 0 and shown from 1, hence the + 1. The dialog accepts up to 1000000
    // whatever the document's length; gotoLine(line) does the clamping.
    const int line = QInputDialog::getInt(this, tr("Go To Line"),
                                          tr("Line number ( 1 - %1):").arg(textEdit_->document()->blockCount()),
                                          textEdit_->textCursor().blockNumber() + 1, 0, 1000000, 1, &ok);
    if (ok) gotoLine(line);
}

void EditorPage::gotoLine(int line) {
    const int count = textEdit_->document()->blockCount();
    const int target = qBound(1, line, count);
    QTextCursor cursor(textEdit_->document()->findBlockByNumber(target - 1));
    textEdit_->setTextCursor(cursor);
    textEdit_->setFocus();
}

// Relies on gotoLine leaving the cursor at the start of the line; moving to the end with the
// anchor kept then selects the whole line. An empty line gives an empty selection.
void EditorPage::showErrorLine(int line) {
    gotoLine(line);
    QTextCursor cursor = textEdit_->textCursor();
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    textEdit_->setTextCursor(cursor);
}

// Without focus the message is empty, which clears the position shown before.
void EditorPage::updateStatusMessage() {
    QString message;
    if (textEdit_ && textEdit_->hasFocus()) {
        const QTextCursor cursor = textEdit_->textCursor();
        message = tr("Line %1 Column %2").arg(cursor.blockNumber() + 1).arg(cursor.columnNumber() + 1);
    }
    emit statusMessageChanged(message);
}

void EditorPage::replaceSelectedLines(bool comment) {
    QTextCursor cursor = textEdit_->textCursor();
    if (!cursor.hasSelection()) return;
    QString selected = cursor.selectedText();
    // A cursor's selected text separates lines with the Unicode paragraph separator, not a line
    // feed, and mapLines splits only at line feeds. Without this step a selection of several lines
    // would be treated as one.
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    const QString result = mapLines(selected, [comment](const QString& line) {
        if (comment) return QLatin1Char(';') + line;
        const QString t = line.trimmed();
        return !t.isEmpty() && t.startsWith(QLatin1Char(';')) ? t.mid(1) : line;
    });
    // Insertion replaces the selection. When commenting, "x\n\ny" becomes ";x\n;\n;y", so empty
    // lines get a semicolon too.
    cursor.insertText(result);
    textEdit_->setTextCursor(cursor);
}

void EditorPage::blockCommentSelection() { replaceSelectedLines(true); }
void EditorPage::blockUncommentSelection() { replaceSelectedLines(false); }

// Hands the kernel the text as it stands in the widget, including unsaved edits. Without a program
// or kernel it warns and leaves the existing highlighting alone.
void EditorPage::validate() {
    const QString text = textEdit_->toPlainText();
    ClaimProgram claim(ProgramAccess::noTimeout);
    morvel::IProgram* program = claim.program();
    morvel::IKernel* kernel = program ? program->getKernel() : nullptr;
    if (!kernel) {
        QMessageBox::warning(centerWidget(), tr("Validation scan and highlight"),
                             tr("No kernel program is loaded to validate the file."));
        return;
    }
    QString detail;
    QList<int> columns;
    const int problems = kernel->validateData(text, detail, columns);
    // The columns are stored before the rehighlight so that this pass works with the new result. A
    // scan without problems replaces the old marks in the same way.
    highlighter_->errorColumns = columns;
    highlighter_->rehighlight();
    if (problems != 0)
        QMessageBox::warning(centerWidget(), tr("Validation scan and highlight"),
                             tr("File validation scan found ") + QString::number(problems) + tr(" problem line(s)."));
    else
        QMessageBox::information(centerWidget(), tr("Validation scan and highlight"),
                                 tr("File validation scan found no problems."));
}

void EditorPage::clearValidation() {
    highlighter_->errorColumns.clear();
    highlighter_->rehighlight();
}

void EditorPage::setBackground(const QColor& color) {
    QPalette palette = textEdit_->palette();
    // Base is the palette role behind the text. Setting it for all colour groups keeps the colour
    // when the window is inactive or the widget disabled.
    palette.setBrush(QPalette::All, QPalette::Base, QBrush(color, Qt::SolidPattern));
    textEdit_->setPalette(palette);
}

void EditorPage::setDocumentModified() { textEdit_->document()->setModified(true); }

// Uses the point size at the time of the call, or 10 without settings, so a later font change
// needs another call to adjust the tab stops.
void EditorPage::setTabSize(int size) {
    const int pointSize = info_ ? info_->font.pointSize() : 10;
    // Integer arithmetic from left to right: 4 columns at 10 points give 4 * 10 * 5 / 6 = 33. The
    // division must stay last, as 5 / 6 on its own would be 0.
    textEdit_->setTabStopDistance(size * pointSize * 5 / 6);
}

void EditorPage::addToolBarActions(QWidget* toolBar) {
    QList<QAction*> actions;
    // Receivers add their actions through the pointer to this local list, which is read right
    // afterwards, so they must be connected directly and not queued.
    emit requestActionList(&actions);
    if (toolBar) toolBar->addActions(actions);
}

// The time is reset first, so a file that does not exist leaves it invalid. QFileInfo caches what
// it has read, hence the refresh.
void EditorPage::updateFileTime() {
    fileTime_ = QDateTime();
    fileInfo_.refresh();
    if (fileInfo_.exists()) fileTime_ = fileInfo_.lastModified();
}

// Reports each change once, because the new time is stored before returning: with 10:00 recorded
// and 10:05 on disk the first call gives true and the next false. Until updateFileTime has
// recorded a time, and while the file is missing, the answer is false.
bool EditorPage::fileChangedExternally() {
    fileInfo_.refresh();
    if (!fileInfo_.exists()) return false;
    if (!fileTime_.isValid()) return false;
    const QDateTime now = fileInfo_.lastModified();
    const bool changed = fileTime_ < now;
    fileTime_ = now;
    return changed;
}

// Unedited text is reloaded after a notice, while edited text leaves the choice to the user.
// Choosing to do nothing also ends the matter for this change, since its time is already recorded,
// and the question returns only after another change on disk.
void EditorPage::checkFocusGained() {
    if (!fileChangedExternally()) return;
    if (!textEdit_->document()->isModified()) {
        QMessageBox::information(centerWidget(), Application::getDialogTitle(),
                                 tr("Editor file %1 will be reloaded.\n  (It was modifed externally)").arg(fullPath()));
        reload();
        return;
    }
    QMessageBox box(QMessageBox::Question, Application::getDialogTitle(),
                    tr("File %1\n  has been modified externally and edited internally!\n  Do you wish to load the "
                       "external changes (local changes will be lost),\n  or save the local changes (external "
                       "changes will be lost),\n  or do nothing and resolve things later?")
                        .arg(fullPath()),
                    QMessageBox::NoButton, this);
    QPushButton* load = box.addButton(tr("Load Changes"), QMessageBox::YesRole);
    QPushButton* keep = box.addButton(tr("Save Changes"), QMessageBox::NoRole);
    box.addButton(tr("Do Nothing"), QMessageBox::RejectRole);
    box.exec();
    // Compared by button, not by result code, as the box uses custom buttons. Dismissing it
    // matches neither and leaves both text and file alone.
    if (box.clickedButton() == load)
        reload();
    else if (box.clickedButton() == keep)
        saveToFile(fullPath());
}

} // namespace morvel3d
