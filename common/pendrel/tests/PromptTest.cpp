// The console's command line: history, single keys, Escape and the busy
// label; the kernel's multiple-choice question.

#include "Prompt.h"
#include "IDPushButton.h"
#include "PromptDialog.h"
#include "PromptLineEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

using morvel3d::Prompt;
using morvel3d::PromptLineEdit;

// The Return key is sent as a real key event, so the line goes through the same handling as one
// that was typed.
void enter(PromptLineEdit& edit, const QString& line) {
    edit.setText(line);
    QTest::keyClick(&edit, Qt::Key_Return);
}

TEST(ConsolePrompt, theHistoryKeepsEachLineOnceNewestFirst) {
    PromptLineEdit edit;
    QSignalSpy lines(&edit, &PromptLineEdit::myReturnPressed);
    for (const char* line : {"a", "b", "a"})
        enter(edit, line);
    ASSERT_EQ(3, lines.size());
    EXPECT_EQ("a", lines.at(2).at(0).toString());
    EXPECT_TRUE(edit.text().isEmpty());
    // The first entry is the empty line at the prompt, not an entered one. Entering "a" again
    // moves it in front of "b" instead of adding it twice.
    EXPECT_EQ((QStringList{"", "a", "b"}), edit.history());
    struct Step {
        Qt::Key key;
        const char* shown;
    } steps[] = {{Qt::Key_Up, "a"},   {Qt::Key_Up, "b"},  {Qt::Key_F3, "b"},
                 {Qt::Key_Down, "a"}, {Qt::Key_Down, ""}, {Qt::Key_Down, ""}};
    // From place 0 the steps go to 1 ("a"), then 2 ("b"), the oldest, where F3 changes nothing;
    // then back to 1 and 0, where a further Down stays on the empty line.
    for (const Step& s : steps) {
        QTest::keyClick(&edit, s.key);
        EXPECT_EQ(QString::fromLatin1(s.shown), edit.text()) << s.key;
    }
}

TEST(ConsolePrompt, theHistoryHoldsAtMostAHundredEntries) {
    PromptLineEdit edit;
    for (int i = 0; i < 100; ++i)
        enter(edit, QString::number(i));
    ASSERT_EQ(100, edit.history().size());
    EXPECT_TRUE(edit.history().first().isEmpty());
    EXPECT_EQ("99", edit.history().at(1));
    EXPECT_EQ("1", edit.history().last());
    // an empty line is recorded like any other
    enter(edit, QString());
    EXPECT_EQ(QString(), edit.history().at(1));
}

TEST(ConsolePrompt, escapeClearsTheLineAndKeepsTheHistoryPlace) {
    PromptLineEdit edit;
    QSignalSpy escapes(&edit, &PromptLineEdit::escPressed);
    enter(edit, "old");
    enter(edit, "new");
    QTest::keyClick(&edit, Qt::Key_Up);
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(1, escapes.size());
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_EQ(1, edit.historyPosition());
    // Escape has emptied the line but left the place at 1, so this Up goes on to 2 and shows
    // "old". Had the place gone back to 0, it would show "new" again.
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ("old", edit.text());
}

TEST(ConsolePrompt, inKeyModeTheNextKeyIsOnlyReported) {
    // Return and Escape are tried along with a letter because they normally send signals of their
    // own, which must stay silent in this mode.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_X}) {
        PromptLineEdit edit;
        QSignalSpy keys(&edit, &PromptLineEdit::keyPressed);
        QSignalSpy lines(&edit, &PromptLineEdit::myReturnPressed);
        QSignalSpy escapes(&edit, &PromptLineEdit::escPressed);
        edit.setText("typed");
        edit.setGetKeyMode();
        QTest::keyClick(&edit, key);
        ASSERT_EQ(1, keys.size());
        EXPECT_EQ(key, keys.at(0).at(0).value<Qt::Key>());
        EXPECT_EQ("typed", edit.text());
        EXPECT_TRUE(lines.isEmpty());
        EXPECT_TRUE(escapes.isEmpty());
        // The single entry is the empty one that a new line starts with, so the reported Return
        // recorded nothing.
        EXPECT_EQ(1, edit.history().size());
        // the following keys behave normally
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(1, lines.size());
        EXPECT_EQ(1, keys.size());
    }
}

TEST(ConsolePrompt, showsBusyUntilTheKernelAsksAndRelaysTheLine) {
    Prompt prompt;
    EXPECT_EQ("BUSY>", prompt.label()->text());
    // A prompt set while busy is kept but not shown; it appears when busy is switched off.
    prompt.setPrompt("Dravo>", QString());
    EXPECT_EQ("BUSY>", prompt.label()->text());
    prompt.setBusy(false);
    EXPECT_EQ("Dravo>", prompt.label()->text());
    prompt.lineEdit()->setText("typed");
    // An empty start text leaves what the user has typed so far; a text that is not empty, as in
    // the next call, replaces it.
    prompt.setPrompt("Next>", QString());
    EXPECT_EQ("typed", prompt.lineEdit()->text());
    prompt.setPrompt("Next>", "start");
    EXPECT_EQ("start", prompt.lineEdit()->text());
    EXPECT_EQ("Next>", prompt.label()->text());
    prompt.setBusy(true);
    EXPECT_EQ("BUSY>", prompt.label()->text());
    // Busy changes the label and leaves the line enabled, so the user can go on typing, and even
    // enter a line, while the kernel works.
    EXPECT_TRUE(prompt.lineEdit()->isEnabled());

    QSignalSpy lines(&prompt, &Prompt::myReturnPressed);
    QSignalSpy keys(&prompt, &Prompt::keyPressed);
    QTest::keyClick(prompt.lineEdit(), Qt::Key_Return);
    EXPECT_EQ("start", lines.at(0).at(0).toString());
    prompt.setGetKeyMode();
    QTest::keyClick(prompt.lineEdit(), Qt::Key_Y);
    EXPECT_EQ(1, keys.size());
}

TEST(PromptQuestion, captionsMarkEveryOccurrenceOfTheKeyAndDoubleAmpersands) {
    struct Case {
        const char* option;
        char key;
        const char* caption;
    } cases[] = {{"Yes", 'Y', "&Yes"},        {"No", 'N', "&No"},    {"Cancel", 'C', "&Can&cel"},
                 {"cancel", 'C', "&can&cel"}, {"R&D", 'D', "R&&&D"}, {"Save", 0, "Save"}};
    // The key is matched without regard to case, so 'C' marks both letters of "Cancel". In "R&D"
    // the ampersand is doubled, which Qt shows as one, and the mark before D makes the third. The
    // key 0 marks nothing.
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.caption),
                  morvel3d::PromptDialog::caption(QString::fromLatin1(c.option), QChar::fromLatin1(c.key)))
            << c.option;
}

// Each button answers its own number (from 0, as the kernel counts); Escape
// answers cancel; the ok button is the auto-default one.
TEST(PromptQuestion, eachButtonAnswersItsNumberAndEscapeCancels) {
    struct Case {
        int click; // the button clicked, -1: Escape
        unsigned answer;
    } cases[] = {{-1, 7}, {0, 0}, {1, 1}, {2, 2}};
    for (const Case& c : cases) {
        // ask() does not return until the dialog closes, so the click is queued beforehand and
        // runs inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<morvel3d::PromptDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(nullptr, dialog);
            // The children come in the order in which they were added, which lets the index in the
            // list stand for the button's number.
            const QList<morvel3d::IDPushButton*> buttons = dialog->findChildren<morvel3d::IDPushButton*>();
            ASSERT_EQ(3, buttons.size());
            EXPECT_EQ(QStringLiteral("&Yes"), buttons[0]->text());
            EXPECT_EQ(QStringLiteral("&Can&cel"), buttons[2]->text());
            EXPECT_FALSE(buttons[0]->autoDefault());
            // The argument 1 in the call below names the ok button, counted from 0, which here is
            // "No".
            EXPECT_TRUE(buttons[1]->autoDefault());
            EXPECT_EQ(QStringLiteral("Save the model?"), dialog->findChild<QLabel*>(QStringLiteral("message"))->text());
            if (c.click < 0)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                buttons[c.click]->click();
        });
        EXPECT_EQ(c.answer,
                  morvel3d::PromptDialog::ask(QStringLiteral("Save the model?"), QStringLiteral("Yes,No,Cancel"),
                                              QStringLiteral("YNC"), 1, 7, nullptr))
            << c.click;
    }
}

TEST(PromptQuestion, anIdButtonReportsItsNumber) {
    morvel3d::IDPushButton button(QStringLiteral("&Go"), 4, nullptr);
    // The button has a clicked signal with an int beside the one with a bool that it inherits, so
    // the overload has to be named.
    QSignalSpy ids(&button, qOverload<int>(&morvel3d::IDPushButton::clicked));
    button.click();
    ASSERT_EQ(1, ids.size());
    EXPECT_EQ(4, ids.at(0).at(0).toInt());
}

} // namespace
