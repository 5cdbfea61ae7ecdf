// The command record's text: entry ends, whole-entry selection, the copied
// block and the remainder, the error mark and the copy filter.

#include "ModelStateText.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>

namespace {

using morvel3d::ModelStateText;

QString clipboard() { return QApplication::clipboard()->text(); }

TEST(ModelStateText, keepsWhereEachEntryEnds) {
    ModelStateText view;
    for (const char* entry : {"a", "bb", "ccc"})
        view.appendLine(entry);
    // Each end counts the entry's newline: 2 for "a", 2 + 3 = 5 for "bb", 5 + 4 = 9 for "ccc". The
    // text itself has no newline after the last entry, so the last end lies one past its 8
    // characters. The error mark adds a character and moves that end to 10.
    EXPECT_EQ((QVector<qint32>{2, 5, 9}), view.lineEnds());
    view.markLastLineError();
    EXPECT_EQ("a\nbb\n!ccc", view.toPlainText());
    EXPECT_EQ((QVector<qint32>{2, 5, 10}), view.lineEnds());
}

TEST(ModelStateText, copiesABlockAndThenSelectsTheRemainder) {
    ModelStateText view;
    view.setFilterCopy(false);
    view.appendLine("grid 10");
    view.appendLine("run 5");
    view.onSelectAll();
    view.onCopy();
    EXPECT_EQ("grid 10\nrun 5\n", clipboard());
    EXPECT_EQ(0, view.copiedFirstLine());
    EXPECT_EQ(1, view.copiedLastLine());
    ASSERT_EQ(1, view.extraSelections().size());
    EXPECT_EQ(QColor(Qt::cyan).lighter(170), view.extraSelections()[0].format.background().color());
    // The remainder starts after the last copied entry; with entries 0 and 1 copied there is none
    // until another is appended.
    EXPECT_FALSE(view.canSelectRemainder());
    view.appendLine("save a");
    EXPECT_TRUE(view.canSelectRemainder());
    view.onSelectRemainder();
    EXPECT_EQ("save a", view.textCursor().selectedText());
    view.onCopy();
    EXPECT_EQ("save a\n", clipboard());
    EXPECT_EQ(2, view.copiedFirstLine());
    EXPECT_EQ(2, view.copiedLastLine());
    // a selection inside an entry is copied, the block stays
    QTextCursor cursor = view.textCursor();
    // Positions 2 to 5 cover "id " in "grid 10". The copy adds a newline but does not widen the
    // selection to the whole entry, so the copied block remains entry 2.
    cursor.setPosition(2);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
    view.onCopy();
    EXPECT_EQ("id \n", clipboard());
    EXPECT_EQ(2, view.copiedFirstLine());
    // clearing the selection lets the remainder start from the beginning
    view.onClearSelection();
    EXPECT_TRUE(view.extraSelections().isEmpty());
    EXPECT_FALSE(view.canClearSelection());
    view.onSelectRemainder();
    // QTextCursor::selectedText() separates paragraphs with U+2029, whereas the copied text has
    // plain newlines.
    EXPECT_EQ(QString("grid 10\u2029run 5\u2029save a"), view.textCursor().selectedText());
}

// The cases show that lines starting with "quill create" move to the front, in upper or lower case
// and with "(" directly after the words. The other lines keep their order, and a text of marked
// lines alone becomes empty, without a newline.
TEST(ModelStateText, theFilterPutsDefinitionsFirstAndDropsMarkedAndEmptyLines) {
    struct Case {
        const char* text;
        const char* filtered;
    } cases[] = {
        {"run 10\n!bad 1\nquill create x 3\n", "quill create x 3\nrun 10\n"},
        {"quill create x\nrun 1\n", "quill create x\nrun 1\n"},
        {"QUILL Create(a, 2)\n\nplot\n", "QUILL Create(a, 2)\nplot\n"},
        {"!only\n", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString(c.filtered), ModelStateText::filterCopiedText(c.text)) << c.text;
    ModelStateText view;
    EXPECT_TRUE(view.filterCopy());
    QSignalSpy changed(&view, &ModelStateText::filterCopyChanged);
    // The filter is already on, and setting the same value again emits no signal.
    view.setFilterCopy(true);
    EXPECT_TRUE(changed.isEmpty());
    view.appendLine("run 10");
    view.appendLine("bad 1");
    // The mark goes to the last entry, so this call must come before the next appendLine().
    view.markLastLineError();
    view.appendLine("quill create x 3");
    view.onSelectAll();
    view.onCopy();
    EXPECT_EQ("quill create x 3\nrun 10\n", clipboard());
}

TEST(ModelStateText, wiresItsActionsOnlyWhileActive) {
    ModelStateText view;
    QAction copy, all, remainder, clear;
    view.setActions(&copy, &all, &remainder, &clear);
    view.appendLine("run 1");
    view.activateConnections();
    EXPECT_EQ(4, view.actions().size());
    all.trigger();
    EXPECT_TRUE(view.hasSelection());
    view.deactivateConnections();
    EXPECT_TRUE(view.actions().isEmpty());
    // Drops the selection left by the first trigger; otherwise the check after the second one
    // could not tell whether the action still reaches the view.
    view.clearCursorSelection();
    all.trigger();
    EXPECT_FALSE(view.hasSelection());
    view.clearRecord();
    EXPECT_TRUE(view.lineEnds().isEmpty());
    EXPECT_FALSE(view.canSelectRemainder());
}

} // namespace
