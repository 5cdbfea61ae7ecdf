// The console's output pane: its defaults and stored settings, the prefixes
// and kinds of the four output slots, wrapping, copying and resizing.

#include "TextOutput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

using morvel3d::TextOutput;

class ConsoleTextOutput : public testing::Test {
protected:
    void SetUp() override { QSettings().remove(QStringLiteral("Terminal")); }
    void TearDown() override { QSettings().remove(QStringLiteral("Terminal")); }
};

TEST_F(ConsoleTextOutput, withoutSettingsUsesTheConsoleDefaults) {
    TextOutput output(nullptr, 20000, 98);
    EXPECT_EQ(QColor(187, 187, 139), output.getBackground());
    EXPECT_EQ(1, output.getLineWrapMode());
    EXPECT_EQ(98, output.getLineWrapColumn());
    EXPECT_EQ(20000, output.getRows());
    EXPECT_EQ(Qt::ScrollBarAlwaysOff, output.horizontalScrollBarPolicy());
    struct Kind {
        QColor colour;
        bool italic;
        int weight;
    } kinds[4] = {{Qt::black, false, QFont::Normal},
                  {QColor(0, 128, 0), true, QFont::Normal},
                  {QColor(255, 85, 0), false, QFont::Bold},
                  {QColor(255, 0, 0), false, QFont::Bold}};
    for (int k = 0; k < 4; ++k) {
        const QFont font = output.getTextFont(k);
        EXPECT_EQ("Courier New", font.family()) << k;
        EXPECT_EQ(8, font.pointSize()) << k;
        EXPECT_EQ(kinds[k].italic, font.italic()) << k;
        EXPECT_EQ(kinds[k].weight, font.weight()) << k;
        EXPECT_EQ(kinds[k].colour, output.getTextColor(k)) << k;
    }
}

TEST_F(ConsoleTextOutput, keepsItsAppearanceInTheTerminalSettings) {
    {
        TextOutput output;
        output.setBackground(QColor(10, 20, 30));
        output.setLineWrap(3, 120);
        output.setWarningColor(Qt::magenta);
        output.setErrorFont(QFont(QStringLiteral("DejaVu Sans Mono"), 11));
    }
    TextOutput again;
    EXPECT_EQ(QColor(10, 20, 30), again.getBackground());
    EXPECT_EQ(3, again.getLineWrapMode());
    EXPECT_EQ(120, again.getLineWrapColumn());
    EXPECT_EQ(QColor(Qt::magenta), again.getTextColor(2));
    EXPECT_EQ(11, again.getTextFont(3).pointSize());
    // the background is also read as a colour name
    QSettings().setValue(QStringLiteral("Terminal/background"), QStringLiteral("navy"));
    TextOutput named;
    EXPECT_EQ(QColor(Qt::darkBlue), named.getBackground());
}

TEST_F(ConsoleTextOutput, theOutputSlotsPrefixTheirTextAndEndTheLine) {
    TextOutput output;
    output.resize(600, 300);
    output.textOutput("plain ");
    output.textOutput("text\n");
    output.informationOutput("note");
    output.warningOutput("careful");
    output.errorOutput("failed");
    output.warningOutput("");
    output.textOutput("next");
    const morvel3d::Document& d = output.document();
    ASSERT_EQ(6u, d.size());
    const QStringList texts{"plain text", "--- note", "+++ careful", "*** failed", "+++ ", "next"};
    const int kinds[] = {0, 1, 2, 3, 2, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(texts[i], d.at(std::size_t(i))->text);
        EXPECT_EQ(kinds[i], d.at(std::size_t(i))->kind) << i;
    }
}

TEST_F(ConsoleTextOutput, anUnknownWrapModeChangesNothing) {
    TextOutput output;
    output.setLineWrap(3, 40);
    output.setLineWrap(2, 60);
    EXPECT_EQ(3, output.getLineWrapMode());
    EXPECT_EQ(40, output.getLineWrapColumn());
    EXPECT_EQ(Qt::ScrollBarAsNeeded, output.horizontalScrollBarPolicy());
    output.setLineWrap(1, 40);
    EXPECT_EQ(Qt::ScrollBarAlwaysOff, output.horizontalScrollBarPolicy());
}

TEST_F(ConsoleTextOutput, copiesOnlyASelectionAndSelectAllTakesEveryLine) {
    TextOutput output;
    output.resize(600, 300);
    output.show();
    output.textOutput("one\ntwo\n");
    QApplication::clipboard()->setText("before");
    // Ctrl+C with no mouse selection in force does nothing
    QTest::keyClick(&output, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ("before", QApplication::clipboard()->text());
    QTest::keyClick(&output, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ("before", QApplication::clipboard()->text());
    output.selectAll();
    QTest::keyClick(&output, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ("one\ntwo\n\n", QApplication::clipboard()->text());
    EXPECT_FALSE(output.document().hasSelection());
}

TEST_F(ConsoleTextOutput, aClickSelectsTheLineUnderItAndASecondClickClearsIt) {
    TextOutput output;
    output.resize(600, 300);
    output.show();
    output.textOutput("one\ntwo\nthree");
    QTest::qWait(250);
    const int spacing = QFontMetrics(output.getTextFont(0)).lineSpacing();
    const QPoint onLast(5, output.viewport()->height() - spacing / 2);
    QTest::mouseClick(output.viewport(), Qt::LeftButton, {}, onLast);
    ASSERT_TRUE(output.document().hasSelection());
    EXPECT_EQ(2, output.document().selectionAnchor());
    QTest::mouseClick(output.viewport(), Qt::LeftButton, {}, onLast);
    EXPECT_FALSE(output.document().hasSelection());
}

TEST_F(ConsoleTextOutput, aResizeRewrapsAndReportsTheVisibleRows) {
    TextOutput output;
    QSignalSpy rows(&output, &TextOutput::visibleRows);
    output.resize(600, 300);
    output.show();
    output.textOutput(QString(200, 'x') + "\n");
    const int average = QFontMetrics(output.getTextFont(0)).averageCharWidth();
    const std::size_t wide = output.document().size();
    output.resize(300, 300);
    ASSERT_FALSE(rows.isEmpty());
    const int spacing = output.viewport()->fontMetrics().lineSpacing();
    EXPECT_EQ(output.viewport()->height() / spacing, rows.last().at(0).toInt());
    EXPECT_GT(output.document().size(), wide);
    for (const auto* line : output.document())
        EXPECT_LE(line->text.size() * average, output.viewport()->width() + average);
}

TEST_F(ConsoleTextOutput, clearKeepsOneEmptyLine) {
    TextOutput output;
    output.textOutput("a\nb\nc\n");
    output.selectAll();
    output.clear();
    EXPECT_EQ(1u, output.document().size());
    EXPECT_FALSE(output.document().hasSelection());
}

} // namespace
