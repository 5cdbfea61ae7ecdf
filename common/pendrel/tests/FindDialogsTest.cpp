// The find and replace dialogs: their preset fields, Return accepting
// through the default button, the mnemonics, and what the caller reads.

#include "FindDialog.h"
#include "FindReplaceDialog.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <utility>

namespace {

using morvel3d::FindDialog;
using morvel3d::FindReplaceDialog;

// Looks up a check box by its full label, ampersand included, and gives null when the dialog has
// none. The tests fill the dialogs through setUp(), inspect the child widgets by object name or
// label, and read the values back as a caller would. Where Return is pressed, the dialog is first
// shown and made active, because keyboard handling depends on the active window.
QCheckBox* box(QWidget* w, const char* text) {
    for (QCheckBox* b : w->findChildren<QCheckBox*>())
        if (b->text() == QLatin1String(text)) return b;
    return nullptr;
}

TEST(FindDialogs, theFindDialogShowsThePreviousSearchSelected) {
    FindDialog d;
    EXPECT_EQ(QStringLiteral("Find"), d.windowTitle());
    d.setUp("solve", true, false, true);
    auto* edit = d.findChild<QLineEdit*>("findEdit");
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(QStringLiteral("solve"), edit->text());
    // The preset text is fully selected, so typing replaces the previous search at once.
    EXPECT_EQ(QStringLiteral("solve"), edit->selectedText());
    EXPECT_TRUE(box(&d, "Match &case")->isChecked());
    EXPECT_FALSE(box(&d, "W&hole words")->isChecked());
    EXPECT_TRUE(box(&d, "Search &backward")->isChecked());
    auto* label = d.findChild<QLabel*>("findLabel");
    EXPECT_EQ(QStringLiteral("Find &what:"), label->text());
    // The buddy link is what makes the label's mnemonic move the focus to the field.
    EXPECT_EQ(edit, label->buddy());
    EXPECT_TRUE(d.findChild<QPushButton*>("findButton")->isDefault());
    // A second setUp() must overwrite every field, including clearing the text and the boxes set
    // before.
    d.setUp("", false, true, false);
    EXPECT_TRUE(d.findText().isEmpty());
    EXPECT_FALSE(d.matchCase());
    EXPECT_TRUE(d.wholeWords());
    EXPECT_FALSE(d.searchBackward());
}

TEST(FindDialogs, returnAcceptsAndTheMnemonicsReachTheFields) {
    FindDialog d;
    d.setUp("x", false, false, false);
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // Each label is checked against its Alt key, as "W&hole words" gives Alt+H. All five letters
    // differ; a repeated one would make the shortcut ambiguous.
    const std::pair<const char*, int> mnemonics[] = {{"Find &what:", Qt::Key_W},
                                                     {"Match &case", Qt::Key_C},
                                                     {"W&hole words", Qt::Key_H},
                                                     {"Search &backward", Qt::Key_B},
                                                     {"&Find", Qt::Key_F}};
    for (const auto& m : mnemonics)
        EXPECT_EQ(QKeySequence(Qt::ALT + m.second), QKeySequence::mnemonic(m.first)) << m.first;
    // The key goes to the text field and not to a button, so the dialog is accepted only through
    // its default button.
    QTest::keyClick(d.findChild<QLineEdit*>("findEdit"), Qt::Key_Return);
    EXPECT_EQ(QDialog::Accepted, d.result());
    EXPECT_FALSE(d.isVisible());
}

TEST(FindDialogs, theReplaceDialogShowsBothTextsAndAcceptsWithReplaceAll) {
    FindReplaceDialog d;
    EXPECT_EQ(QStringLiteral("Replace"), d.windowTitle());
    d.setUp("a", "b", false, true);
    auto* find = d.findChild<QLineEdit*>("findEdit");
    EXPECT_EQ(QStringLiteral("a"), find->selectedText());
    EXPECT_EQ(QStringLiteral("b"), d.replaceText());
    EXPECT_FALSE(d.matchCase());
    EXPECT_TRUE(d.wholeWords());
    EXPECT_EQ(QStringLiteral("   Find &what:"), d.findChild<QLabel*>("findLabel")->text());
    EXPECT_EQ(QStringLiteral("&Replace with:"), d.findChild<QLabel*>("replaceLabel")->text());
    // Replacing covers the whole text, so this dialog offers no direction, and the lookup has to
    // come back null.
    EXPECT_EQ(nullptr, box(&d, "Search &backward"));
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    for (const char* text : {"Match &case", "W&hole words"})
        EXPECT_NE(nullptr, box(&d, text)) << text;
    EXPECT_EQ(d.findChild<QLineEdit*>("replaceEdit"), d.findChild<QLabel*>("replaceLabel")->buddy());
    EXPECT_EQ(QStringLiteral("Replace &all"), d.findChild<QPushButton*>("replaceAllButton")->text());
    // Return in the first field accepts at once, without passing through the replacement field.
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_EQ(QDialog::Accepted, d.result());
}

} // namespace
