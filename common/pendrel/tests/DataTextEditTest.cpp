// The data-file text widget: Return keeps the indentation, Tab and
// Shift+Tab indent a selected block, two dots expand block skeletons, the
// clipboard is never touched, the context menu and printing with a header;
// the text edit dialog.

#include "DataTextEdit.h"
#include "TextEditDialog.h"

#include "support/ModalAnswer.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMenu>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <memory>

namespace {

using morvel3d::DataTextEdit;

// Sets a known clipboard text before each test and compares it in the destructor, so every test
// built on this fixture also checks that its editing left the clipboard alone.
class DataTextEditTest : public testing::Test {
protected:
    DataTextEditTest() { QApplication::clipboard()->setText(QStringLiteral("user's clipboard")); }
    ~DataTextEditTest() override { EXPECT_EQ(QStringLiteral("user's clipboard"), QApplication::clipboard()->text()); }
    // The text with the cursor at the end of line (0-based).
    void setUp(const QString& text, int line) {
        // Called by the tests themselves, as often as they need a new text; it is not gtest's
        // SetUp. The cursor is a separate object and takes effect with setTextCursor.
        edit.setPlainText(text);
        QTextCursor c(edit.document()->findBlockByNumber(line));
        c.movePosition(QTextCursor::EndOfBlock);
        edit.setTextCursor(c);
    }
    // Selects from the start of line first to the start of line last.
    void selectLines(int first, int last) {
        QTextCursor c(edit.document()->findBlockByNumber(first));
        c.setPosition(edit.document()->findBlockByNumber(last).position(), QTextCursor::KeepAnchor);
        edit.setTextCursor(c);
    }
    DataTextEdit edit;
};

TEST_F(DataTextEditTest, returnKeepsTheIndentationOfTheLine) {
    struct Case {
        const char* line;
        const char* after;
    };
    // The leading blanks are copied as they are, tabs and spaces mixed. A line of nothing but
    // blanks passes on all of them, and an empty line none.
    const Case cases[] = {
        {"    abc", "    abc\n    "}, {"abc", "abc\n"}, {"   ", "   \n   "}, {"\t x", "\t x\n\t "}, {"", "\n"}};
    for (const Case& c : cases) {
        setUp(QString::fromLatin1(c.line), 0);
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(QString::fromLatin1(c.after), edit.toPlainText()) << c.line;
    }
}

TEST_F(DataTextEditTest, tabAndShiftTabIndentASelectedBlockOfLines) {
    setUp("a\n  b\nc", 0);
    selectLines(0, 2);
    // The flag is set by hand to agree with the selection; the test of a single line clears it
    // again together with its selection.
    edit.setCopyAvailable(true);
    QTest::keyClick(&edit, Qt::Key_Tab);
    // The tab goes to the very start of a line, before any spaces, which is where the unindent
    // looks for it. Line "c" stays as it is because the selection stops at its start.
    EXPECT_EQ(QStringLiteral("\ta\n\t  b\nc"), edit.toPlainText());
    EXPECT_FALSE(edit.hasSelection());
    selectLines(0, 2);
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the shift modifier still set.
    QTest::keyClick(&edit, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QStringLiteral("a\n  b\nc"), edit.toPlainText());
    // a second unindent leaves lines without a leading tab alone
    selectLines(0, 2);
    QTest::keyClick(&edit, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QStringLiteral("a\n  b\nc"), edit.toPlainText());
}

TEST_F(DataTextEditTest, tabInsideOneLineChangesNothingAndWithoutSelectionInsertsATab) {
    setUp("abc def", 0);
    QTextCursor c = edit.textCursor();
    // Selects "bc" within the line. A plain text edit would replace it with a tab, so the
    // unchanged text shows that the key is swallowed.
    c.setPosition(1);
    c.setPosition(3, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
    edit.setCopyAvailable(true);
    QTest::keyClick(&edit, Qt::Key_Tab);
    EXPECT_EQ(QStringLiteral("abc def"), edit.toPlainText());
    c.clearSelection();
    c.setPosition(3);
    edit.setTextCursor(c);
    edit.setCopyAvailable(false);
    QTest::keyClick(&edit, Qt::Key_Tab);
    EXPECT_EQ(QStringLiteral("abc\t def"), edit.toPlainText());
}

TEST_F(DataTextEditTest, twoDotsAfterABlockKeywordExpandItsSkeleton) {
    struct Case {
        const char* line;
        const char* after;
    };
    // The added lines take over the indentation of the keyword's line. The word itself may be
    // rewritten: "com" is completed to "command" and "while" becomes "loop while ". The whole word
    // has to match, so "define" keeps its dots although it begins with "def".
    const Case cases[] = {{"  def", "  def\n  end"},
                          {"if", "if  then\nelse\nend_if"},
                          {"\tloop", "\tloop ()\n\tend_loop"},
                          {"while", "loop while \nend_loop"},
                          {" com", " command\n end_command"},
                          {"x", "x.."},
                          {"define", "define.."}};
    for (const Case& c : cases) {
        setUp(QString::fromLatin1(c.line), 0);
        // any other key ends the dots typed before
        QTest::keyClick(&edit, Qt::Key_End);
        QTest::keyClicks(&edit, QStringLiteral(".."));
        EXPECT_EQ(QString::fromLatin1(c.after), edit.toPlainText()) << c.line;
    }
    // the cursor ends after the skeleton; a third dot is typed as it is
    setUp("def", 0);
    QTest::keyClick(&edit, Qt::Key_End);
    // The first two dots are replaced by the skeleton, a new line with "end"; the third lands
    // behind it, giving "end.".
    QTest::keyClicks(&edit, QStringLiteral("..."));
    EXPECT_EQ(QStringLiteral("def\nend."), edit.toPlainText());
    // another key between the dots starts the count again
    setUp("def", 0);
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClicks(&edit, QStringLiteral(".a."));
    EXPECT_EQ(QStringLiteral("def.a."), edit.toPlainText());
}

TEST_F(DataTextEditTest, theContextMenuAddsTheEditorsActionsAfterTheStandardEntries) {
    auto first = std::make_unique<QAction>(QStringLiteral("Block Comment"));
    auto gone = std::make_unique<QAction>(QStringLiteral("Gone"));
    auto last = std::make_unique<QAction>(QStringLiteral("Validate"));
    // The list is static, so an action added once shows in the menu of every such widget.
    DataTextEdit::addContextMenuAction(first.get());
    DataTextEdit::addContextMenuAction(gone.get());
    DataTextEdit::addContextMenuAction(last.get());
    // The action is deleted while still listed. The menu has to leave it out, and its neighbours
    // must close up to the last two places.
    gone.reset();
    edit.setPlainText("go 1");
    // The caller owns the menu. Declared after the actions, it is destroyed before them.
    std::unique_ptr<QMenu> menu(edit.createContextMenu(QPoint(1, 1)));
    const QList<QAction*> actions = menu->actions();
    ASSERT_GE(actions.size(), 3);
    EXPECT_EQ(last.get(), actions.last());
    EXPECT_EQ(first.get(), actions[actions.size() - 2]);
    bool selectAll = false;
    for (QAction* a : actions)
        if (a->text().startsWith(QLatin1String("Select All"))) {
            selectAll = true;
            EXPECT_EQ(QKeySequence(Qt::CTRL + Qt::Key_A), a->shortcut());
        }
    EXPECT_TRUE(selectAll);
}

TEST_F(DataTextEditTest, printingPutsAHeaderOnThePrintOnly) {
    QTemporaryDir dir;
    edit.setPlainText("go 1\nsolve");
    // Starts from an unmodified document, so that a set flag after printing can come from the
    // printing alone.
    edit.document()->setModified(false);
    QPdfWriter pdf(dir.filePath("print.pdf"));
    // The file need not exist, since QFileInfo takes name and path from the string.
    edit.printWithHeader(&pdf, QFileInfo(QStringLiteral("/runs/main.dat")));
    EXPECT_EQ(QStringLiteral("go 1\nsolve"), edit.toPlainText());
    EXPECT_FALSE(edit.document()->isModified());
    // The cursor is still where setPlainText left it; a header put into the edited document itself
    // and taken out again could have moved it.
    EXPECT_EQ(0, edit.textCursor().position());
    EXPECT_GT(QFileInfo(dir.filePath("print.pdf")).size(), 0);
}

TEST(TextEditDialogTest, returnsTheEditedTextOnOkAndTheGivenTextOtherwise) {
    {
        // Has to be set up before getText, which does not return until its dialog is closed. The
        // function given here works on the dialog while it is open.
        auto answer = modal::answer([](QWidget* w) {
            EXPECT_EQ(QStringLiteral("Header"), w->windowTitle());
            auto* text = w->findChild<QTextEdit*>();
            ASSERT_NE(nullptr, text);
            // A font of fixed width and no wrapping keep columns and lines as they are in the
            // text.
            EXPECT_EQ(QStringLiteral("Courier"), text->font().family());
            EXPECT_EQ(QTextEdit::NoWrap, text->lineWrapMode());
            text->setPlainText(QStringLiteral("; edited"));
            modal::press(w, "OK");
        });
        EXPECT_EQ(QStringLiteral("; edited"), morvel3d::TextEditDialog::getText("Header", "; old"));
    }
    // The empty name stands for closing the window without a button. The text is changed first in
    // both rounds, so getting the edited text back would be noticed.
    for (const char* button : {"Cancel", ""}) {
        auto answer = modal::answer([button](QWidget* w) {
            w->findChild<QTextEdit*>()->setPlainText(QStringLiteral("dropped"));
            if (*button)
                modal::press(w, button);
            else
                w->close();
        });
        EXPECT_EQ(QStringLiteral("; old"), morvel3d::TextEditDialog::getText("Header", "; old")) << button;
    }
}

} // namespace
