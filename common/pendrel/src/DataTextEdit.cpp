/*
 * Implements the editing keys, context menu and printing of the data-file editor on top of
 * QTextEdit. keyPressEvent sorts the keys: indentation and block templates are handled here, and
 * the rest goes to the base class. Two pieces of state steer it: copyAvailable_, which follows the
 * base's signal and tells whether text is selected, and dotCount_, which spots the second dot in a
 * row.
 */
#include "DataTextEdit.h"

#include "GuiInterface.h"
#include "GuiTextIO.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPagedPaintDevice>
#include <QTextBlock>
#include <QTextCursor>

namespace morvel3d {

// Shared by all editors. A QPointer turns null when its action is destroyed, so entries need not
// be taken out.
QList<QPointer<QAction>> DataTextEdit::contextActions_;

namespace {

// The leading run of blanks and tabs.
QString indentation(const QString& line) {
    int n = 0;
    while (n < line.size() && (line[n] == QLatin1Char(' ') || line[n] == QLatin1Char('\t')))
        ++n;
    return line.left(n);
}

} // namespace

DataTextEdit::DataTextEdit(QWidget* parent) : QTextEdit(parent) {
    connect(this, &QTextEdit::copyAvailable, this, &DataTextEdit::setCopyAvailable);
    setLineWrapMode(QTextEdit::NoWrap);
}

DataTextEdit::~DataTextEdit() = default;

void DataTextEdit::addContextMenuAction(QAction* action) { contextActions_ << QPointer<QAction>(action); }

bool DataTextEdit::hasSelection() const { return textCursor().hasSelection(); }

QString DataTextEdit::blockTemplate(const QString& keyword, const QString& indent) {
    QString t;
    if (keyword == QLatin1String("def"))
        t = tr("%1def\n%1end");
    else if (keyword == QLatin1String("if"))
        t = tr("%1if  then\n%1else\n%1end_if");
    else if (keyword == QLatin1String("loop"))
        t = tr("%1loop ()\n%1end_loop");
    else if (keyword == QLatin1String("while"))
        t = tr("%1loop while \n%1end_loop");
    else if (keyword == QLatin1String("com"))
        t = tr("%1command\n%1end_command");
    // With an indent of two blanks, "loop" gives "  loop ()" and "  end_loop". An unknown word
    // leaves the text empty, which expandTemplate reads as no template.
    return t.replace(QLatin1String("%1"), indent);
}

void DataTextEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return) {
        const QString line = textCursor().block().text();
        if (!line.isEmpty() && (line[0] == QLatin1Char(' ') || line[0] == QLatin1Char('\t'))) {
            // Line feed and indentation go in as one insertion, so one undo removes both. The base
            // handler is skipped, hence the explicit scroll to the cursor. The keypad's Enter has
            // another key code and does not come here.
            textCursor().insertText(QLatin1Char('\n') + indentation(line));
            ensureCursorVisible();
            return;
        }
        QTextEdit::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        if (!copyAvailable_) {
            dotCount_ = 0;
            QTextEdit::keyPressEvent(event);
            return;
        }
        indentSelection(key == Qt::Key_Backtab);
        return;
    }
    if (key == Qt::Key_Period) {
        // The first dot finds a count of 0, the second 1 and a third 2, so a run of dots tries the
        // expansion once. Without a template the dot is typed as usual.
        const bool second = dotCount_ == 1;
        ++dotCount_;
        if (second && expandTemplate()) return;
        QTextEdit::keyPressEvent(event);
        return;
    }
    dotCount_ = 0;
    QTextEdit::keyPressEvent(event);
}

bool DataTextEdit::indentSelection(bool unindent) {
    QTextCursor cursor = textCursor();
    QString s = cursor.selectedText();
    // QTextCursor returns selected text with U+2029 between paragraphs instead of line feeds.
    s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // A selection within one line is left unchanged, and the Tab key then does nothing.
    if (!s.contains(QLatin1Char('\n'))) return false;
    QString r;
    while (!s.isEmpty()) {
        const int feed = s.indexOf(QLatin1Char('\n'));
        QString line = feed >= 0 ? s.left(feed) : s;
        s = feed >= 0 ? s.mid(feed + 1) : QString();
        // The tab goes at the start of the selected text, so a selection that begins in mid-line
        // gets its first tab there. Unindenting removes one leading tab and leaves blanks alone.
        if (!unindent)
            line.prepend(QLatin1Char('\t'));
        else if (line.startsWith(QLatin1Char('\t')))
            line.remove(0, 1);
        r += line;
        // Keeps a final line feed without indenting the empty remainder: "a\nb\n" becomes
        // "\ta\n\tb\n".
        if (!s.isEmpty() || feed >= 0) r += QLatin1Char('\n');
    }
    cursor.insertText(r);
    setTextCursor(cursor);
    return true;
}

bool DataTextEdit::expandTemplate() {
    QTextCursor cursor = textCursor();
    const QString line = cursor.block().text();
    if (line.isEmpty()) return false;
    // The second dot is not in the text yet, so dropping the last character removes the first one:
    // "  if." leaves "  if". The rest of the line must be exactly a keyword.
    const QString t = line.left(line.size() - 1);
    const QString indent = indentation(t);
    const QString skeleton = blockTemplate(t.mid(indent.size()), indent);
    if (skeleton.isEmpty()) return false;
    // Selects from the cursor back to the line's start, so that the skeleton replaces the keyword,
    // its dot and the old indentation, which the skeleton already contains.
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(skeleton);
    setTextCursor(cursor);
    return true;
}

void DataTextEdit::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    emit cursorPositionChanged();
}

void DataTextEdit::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    emit cursorPositionChanged();
}

void DataTextEdit::enterEvent(QEvent* event) {
    QTextEdit::enterEvent(event);
    emit cursorPositionChanged();
}

void DataTextEdit::leaveEvent(QEvent* event) {
    QTextEdit::leaveEvent(event);
    emit cursorPositionChanged();
}

QMenu* DataTextEdit::createContextMenu(const QPoint& pos) {
    QMenu* menu = createStandardContextMenu(pos);
    for (QAction* a : menu->actions())
        // Qt's entry carries its shortcut after a tab
        if (a->text().section(QLatin1Char('\t'), 0, 0) == QLatin1String("Select All")) {
            a->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_A));
            break;
        }
    for (const QPointer<QAction>& a : qAsConst(contextActions_))
        if (a) menu->addAction(a);
    // The execute action is added last, and just when the interface, its text channel and the
    // action exist.
    if (GuiInterface* gui = GuiInterface::instance())
        if (GuiTextIO* io = gui->textIO())
            if (QAction* a = io->getExecuteAction()) menu->addAction(a);
    return menu;
}

void DataTextEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createContextMenu(event->pos());
    // exec returns once the menu is closed, so it can be deleted at once. QMenu does not own the
    // actions added to it, and they survive.
    menu->exec(event->globalPos());
    delete menu;
}

void DataTextEdit::printWithHeader(QPagedPaintDevice* printer, const QFileInfo& file) {
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
    QString header = QStringLiteral("FILE: %1, DATE: %2\n")
                         .arg(file.fileName(), QDateTime::currentDateTime().toString(Qt::TextDate));
    // The size includes the line feed, so a heading of 40 characters gets 41 dashes.
    header += QString(qMin(header.size(), 80), QLatin1Char('-')) + QLatin1Char('\n');
    const bool wasModified = document()->isModified();
    cursor.insertText(header);
    print(printer);
    // Takes the header out again. This relies on its insertion being the latest undo step, so
    // nothing may edit the document in between. The modified flag is put back separately.
    document()->undo();
    document()->setModified(wasModified);
}

} // namespace morvel3d
