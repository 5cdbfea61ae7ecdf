/*
 * Keeps a plain-text command record together with the position where each entry ends, and maps
 * between entry numbers and cursor positions. appendLine and markLastLineError maintain lineEnds_,
 * lineRange turns entry numbers into positions for selecting, and onCopy goes the other way to
 * learn which entries were copied. That copied range drives the highlight and what
 * onSelectRemainder takes next. The shared actions reach these slots only between
 * activateConnections and deactivateConnections, and updateCommands tells the owner to refresh
 * their enabled state.
 */
#include "ModelStateText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTextBlock>

#include <memory>

namespace morvel3d {

namespace {

bool matchesKeyword(const QString& keyword, const QString& token) {
    return token.compare(keyword, Qt::CaseInsensitive) == 0;
}

} // namespace

ModelStateText::ModelStateText(QWidget* parent) : QPlainTextEdit(parent) {}

ModelStateText::ModelStateText(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent) {}

void ModelStateText::setActions(QAction* copy, QAction* selectAll, QAction* selectRemainder, QAction* clearSelection) {
    copyAction_ = copy;
    selectAllAction_ = selectAll;
    selectRemainderAction_ = selectRemainder;
    clearSelectionAction_ = clearSelection;
}

// The count includes the closing paragraph separator, so an entry's end is also the start position
// of the next. Adding "abc" and then "de" to an empty record stores 4 and 7, and "de" starts at 4.
void ModelStateText::appendLine(const QString& text) {
    appendPlainText(text);
    lineEnds_.append(document()->characterCount());
}

void ModelStateText::markLastLineError() {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfLine);
    cursor.insertText(QStringLiteral("!"));
    // The inserted mark lengthens the last entry by one character, so its end moves too, for
    // example from 7 to 8. Without this, the next entry's start would be off by one.
    if (!lineEnds_.isEmpty()) lineEnds_.last() = document()->characterCount();
}

// The ends and the copied range refer to the old text, so they are reset together with it.
void ModelStateText::clearRecord() {
    document()->clear();
    lineEnds_.clear();
    copiedFirstLine_ = -1;
    copiedLastLine_ = -1;
}

// Entry numbers start at 0 and last is inclusive. With ends 4 and 7, entries 1 to 1 give start 4
// and end 7. A first below 1 or beyond the stored ends gives 0, and a last out of range gives the
// end of the document.
void ModelStateText::lineRange(int first, int last, int& start, int& end) const {
    start = first < 1 ? 0 : (lineEnds_.size() < first ? 0 : lineEnds_[first - 1]);
    end = document()->characterCount();
    if (last >= 0 && last < lineEnds_.size()) end = lineEnds_[last];
}

void ModelStateText::selectLines(int first, int last) {
    int start = 0, end = 0;
    lineRange(first, last, start, end);
    QTextCursor cursor(document());
    cursor.setPosition(start);
    // The end of the last entry lies one past the last cursor position. Moving right stops at the
    // document's end, whereas setPosition would reject such a value.
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, end - start);
    setTextCursor(cursor);
}

void ModelStateText::onSelectAll() { selectLines(0, lineEnds_.size() - 1); }

void ModelStateText::onSelectRemainder() {
    if (lineEnds_.isEmpty()) return;
    // Starts after the block copied last: with entries 0 to 2 copied out of 5, it selects 3 and 4.
    // With nothing copied it starts at 0, and with all copied it leaves the selection alone.
    const int first = copiedLastLine_ < 0 ? 0 : copiedLastLine_ + 1;
    if (first < lineEnds_.size()) selectLines(first, lineEnds_.size() - 1);
}

// Keeps the relative order within both groups. The lines "box", "quill create a b" and "!bad"
// become "quill create a b" and "box", each ending in a line break.
QString ModelStateText::filterCopiedText(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[ ()=,\t\n]"));
    QStringList definitions, others;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('!'))) continue;
        const QStringList tokens = line.split(separators, Qt::SkipEmptyParts);
        // Brackets, commas and equal signs separate tokens too, and the two keywords match in any
        // case. At least two more tokens must follow them, otherwise the line goes with the
        // others.
        if (tokens.size() >= 4 && matchesKeyword(QStringLiteral("quill"), tokens[0]) &&
            matchesKeyword(QStringLiteral("create"), tokens[1]))
            definitions << line;
        else
            others << line;
    }
    QString result;
    if (!definitions.isEmpty()) result += definitions.join(QLatin1Char('\n')) + QLatin1Char('\n');
    if (!others.isEmpty()) result += others.join(QLatin1Char('\n')) + QLatin1Char('\n');
    return result;
}

void ModelStateText::onCopy() {
    const QTextCursor cursor = textCursor();
    const int a = cursor.selectionStart();
    const int b = cursor.selectionEnd();
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    // Plain text has one character per cursor position, with a line break for each block
    // separator, so a and b can index it directly.
    const QString all = toPlainText();
    QString text = all.mid(a, b - a);
    int startAdjust = 0, endAdjust = 0;
    // A selection may begin on the line break before an entry. That break is dropped from the
    // text, and the highlight starts one further on.
    if (!text.isEmpty() && text.startsWith(QLatin1Char('\n'))) {
        text.remove(0, 1);
        startAdjust = 1;
    }
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) {
        text += QLatin1Char('\n');
        // Takes the line break after the selection into the highlight as well, if there is one.
        if (b < all.size() && all[b] == QLatin1Char('\n')) endAdjust = 1;
    }
    if (filterCopy_) text = filterCopiedText(text);
    clipboard->setText(text, QClipboard::Clipboard);
    if (lineEnds_.isEmpty()) return;
    // Finds the entries at the selection's borders. Position 0 starts entry 0; otherwise the start
    // must be at an entry's end or one before it, on the line break. With ends 4 and 7, selecting
    // 0 to 3 gives entry 0 for both, since 4 is b + 1.
    int first = a == 0 ? 0 : -1;
    int last = -1;
    for (int i = 0; i < lineEnds_.size(); ++i) {
        const int g = lineEnds_[i];
        if (g == a || g == a + 1)
            first = i + 1;
        else if (g == b || g == b + 1)
            last = i;
    }
    // A selection that cuts into an entry at either border leaves the remembered block and its
    // highlight as they were. The text has been copied by then in any case.
    if (first >= 0 && last >= 0) {
        copiedFirstLine_ = first;
        copiedLastLine_ = last;
        highlight(a + startAdjust, b + endAdjust);
        emit updateCommands();
    }
}

// An extra selection is separate from the cursor's, so the colour stays when the user selects
// something else.
void ModelStateText::highlight(int start, int end) {
    QTextEdit::ExtraSelection selection;
    selection.format.setBackground(QBrush(QColor(Qt::cyan).lighter(170)));
    selection.format.setProperty(QTextFormat::FullWidthSelection, true);
    selection.cursor = textCursor();
    selection.cursor.setPosition(start);
    selection.cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, end - start);
    setExtraSelections({selection});
}

void ModelStateText::onClearSelection() {
    copiedFirstLine_ = -1;
    copiedLastLine_ = -1;
    setExtraSelections({});
    emit updateCommands();
    // Clearing the cursor's selection emits selectionChanged, which refreshes the commands once
    // more while the connections are active. At the emit above, hasSelection could still be true.
    clearCursorSelection();
}

void ModelStateText::clearCursorSelection() {
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
}

// False for an empty document. After a copy it is true as long as entries follow the copied block,
// and with nothing copied the whole record is the remainder.
bool ModelStateText::canSelectRemainder() const {
    if (document()->characterCount() < 2) return false;
    if (copiedLastLine_ >= 0) return copiedLastLine_ < lineEnds_.size() - 1;
    return true;
}

bool ModelStateText::canClearSelection() const { return hasSelection() || copiedFirstLine_ >= 0; }

void ModelStateText::setFilterCopy(bool on) {
    // An unchanged value emits no signal.
    if (on == filterCopy_) return;
    filterCopy_ = on;
    emit filterCopyChanged(on);
}

// Must be paired with deactivateConnections: these are plain connections, so activating twice in a
// row would run each slot twice per trigger.
void ModelStateText::activateConnections() {
    if (copyAction_) connect(copyAction_, &QAction::triggered, this, &ModelStateText::onCopy);
    if (selectAllAction_) connect(selectAllAction_, &QAction::triggered, this, &ModelStateText::onSelectAll);
    if (selectRemainderAction_)
        connect(selectRemainderAction_, &QAction::triggered, this, &ModelStateText::onSelectRemainder);
    if (clearSelectionAction_)
        connect(clearSelectionAction_, &QAction::triggered, this, &ModelStateText::onClearSelection);
    // Adding the actions to the widget lets their shortcuts work from here.
    for (QAction* action :
         {copyAction_.data(), selectAllAction_.data(), selectRemainderAction_.data(), clearSelectionAction_.data()})
        if (action) addAction(action);
    connect(this, &QPlainTextEdit::copyAvailable, this, &ModelStateText::onUpdateCommands);
    connect(this, &QPlainTextEdit::selectionChanged, this, &ModelStateText::onUpdateCommands);
    connect(this, &QPlainTextEdit::textChanged, this, &ModelStateText::onUpdateCommands);
    emit updateCommands();
}

void ModelStateText::deactivateConnections() {
    if (copyAction_) disconnect(copyAction_, &QAction::triggered, this, &ModelStateText::onCopy);
    if (selectAllAction_) disconnect(selectAllAction_, &QAction::triggered, this, &ModelStateText::onSelectAll);
    if (selectRemainderAction_)
        disconnect(selectRemainderAction_, &QAction::triggered, this, &ModelStateText::onSelectRemainder);
    if (clearSelectionAction_)
        disconnect(clearSelectionAction_, &QAction::triggered, this, &ModelStateText::onClearSelection);
    for (QAction* action :
         {copyAction_.data(), selectAllAction_.data(), selectRemainderAction_.data(), clearSelectionAction_.data()})
        if (action) removeAction(action);
    disconnect(this, &QPlainTextEdit::copyAvailable, this, &ModelStateText::onUpdateCommands);
    disconnect(this, &QPlainTextEdit::selectionChanged, this, &ModelStateText::onUpdateCommands);
    disconnect(this, &QPlainTextEdit::textChanged, this, &ModelStateText::onUpdateCommands);
}

// The menu owns the filter entry it creates and both go when this function returns; the shared
// actions only appear in it and live on.
void ModelStateText::contextMenuEvent(QContextMenuEvent* event) {
    auto menu = std::make_unique<QMenu>(this);
    if (copyAction_) menu->addAction(copyAction_);
    if (selectRemainderAction_) menu->addAction(selectRemainderAction_);
    if (selectAllAction_) menu->addAction(selectAllAction_);
    menu->addSeparator();
    if (clearSelectionAction_) menu->addAction(clearSelectionAction_);
    menu->addSeparator();
    QAction* filter = menu->addAction(tr("Filter on Copy"));
    filter->setCheckable(true);
    filter->setChecked(filterCopy_);
    connect(filter, &QAction::triggered, this, &ModelStateText::setFilterCopy);
    // Sent before exec, which blocks until the menu closes, so the entries show their current
    // enabled state.
    emit updateCommands();
    menu->exec(event->globalPos());
}

} // namespace morvel3d
