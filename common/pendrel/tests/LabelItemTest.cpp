// The label item over the test kernel's four labels: which label gives a
// text, a leader line or an arrow, the list entries and their switches,
// mouse-over, picks and positions by layer, the arrows following the
// leader lines, its command words, its block, and nothing drawn without a
// kernel.

#include "PlotItemLabel.h"
#include "TypeManager.h"

#include "cassel/GuiRange.h"

#include "support/EntityProbes.h"
#include "support/FrameworkKernel.h"
#include "support/PlanTarget.h"

#include <gtest/gtest.h>

#include <QDataStream>

namespace {

using morvel3d::PlotItemLabel;
using testsupport::FrameworkKernel;
using testsupport::saved;
using testsupport::Words;

struct PickedTarget : PlanTarget {
    QList<unsigned> picked;
    // The test writes the picked numbers itself, so no real picking has to take place.
    QList<unsigned> getPIndices() override { return picked; }
};

struct LabelFixture : ::testing::Test {
    // The known types are shared by all items, so they are dropped before and after each test;
    // those of another program would otherwise still be used.
    void SetUp() override { morvel3d::TypeManager::forgetTypes(); }
    void TearDown() override { morvel3d::TypeManager::forgetTypes(); }
    FrameworkKernel kernel;
};

TEST_F(LabelFixture, EachLabelGivesItsTextLeaderOrArrowAndAListEntry) {
    ProgramInAccess held(&kernel.program);
    PlotItemLabel item;
    item.generate(nullptr);
    // Label 12 gives a line and a text, 13 only an arrow and 14 only a text. Label 15 draws
    // nothing.
    EXPECT_EQ((QVector<quint64>{12}), item.getLineIds());
    EXPECT_EQ((QVector<quint64>{12, 14}), item.getTextIds());
    EXPECT_EQ((QVector<quint64>{13}), item.getArrowIds());
    // every label in range has its entry, the one that draws nothing too
    ASSERT_EQ(4, item.getList()->size());
    EXPECT_EQ(QStringLiteral("15"), item.getList()->getLabel(3));
    ASSERT_EQ(2, item.getTexts()->labels().size());
    // The texts have their own numbering: the second text is that of label 14, although 14 is the
    // third entry of the list.
    EXPECT_EQ(QStringLiteral("Marker"), item.getTexts()->labels()[1].text);
    EXPECT_EQ(DVect3(0, 1, 0), item.getArrows()->getValue(0));
    EXPECT_EQ(2, item.getLines()->getVertexCount());
    // a range given to the item is one of labels
    morvel3d::GuiRange range;
    item.setRange(&range);
    // The item stamps its label type, 77, on the range it is given; the picks below carry the same
    // type.
    EXPECT_EQ(77u, range.getType());
    // The range is declared after the item and so is destroyed first; the item has to let go of it
    // before that.
    item.setRange(nullptr);

    // switching a label off hides it at the next generation
    item.getList()->setBool(0, false);
    // Entry 0 is label 12, so its line and its text both go, while the text of 14 stays.
    item.generate(nullptr);
    EXPECT_TRUE(item.getLineIds().isEmpty());
    EXPECT_EQ((QVector<quint64>{14}), item.getTextIds());
}

TEST_F(LabelFixture, TheArrowTakesTheLabelsColourAtEveryGeneration) {
    ProgramInAccess held(&kernel.program);
    PlotItemLabel item;
    item.generate(nullptr);
    const int k = item.getList()->findLabel(QStringLiteral("13"));
    item.getList()->setColor(k, Qt::magenta);
    // The arrows keep a colour list of their own, and generating copies the label's colour into
    // it.
    item.generate(nullptr);
    morvel3d::AttList* arrows = item.getArrows()->getAttList();
    EXPECT_EQ(QColor(Qt::magenta), arrows->getColor(arrows->findLabel(QStringLiteral("13"))));
}

TEST_F(LabelFixture, MouseOverNamesTheLabelAndPicksFollowItsLayer) {
    ProgramInAccess held(&kernel.program);
    PlotItemLabel item;
    PickedTarget target;
    const unsigned first = 40;
    item.render(&target, false, first); // line 40, arrow 41 (texts take no numbers)
    // Before any mouse-over there is no layer to look in, so a pick comes back with index 0.
    EXPECT_EQ(PlotItemLabel::NoLayer, item.getPickLayer());
    EXPECT_EQ(0u, item.getPickObject(0).index);
    struct Case {
        const char* what;
        unsigned picked;
        QString line;
        PlotItemLabel::Layer layer;
        // This index is the picked number less the first one, counted through all layers: the
        // arrow is 41 - 40 = 1, although it is the only arrow.
        unsigned pickIndex;
        quint64 id;
        DVect3 position;
    };
    const Case cases[] = {
        {"the leader line of label 12", first, "Label ID 12", PlotItemLabel::LinesLayer, 0, 12, {0, 0, 0}},
        {"the arrow of label 13", first + 1, "Label ID 13", PlotItemLabel::ArrowsLayer, 1, 13, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target.picked = {c.picked};
        // The mouse-over must come first: it sets the layer in which getPickObject() and
        // getObjectPosition() then look up the index.
        EXPECT_EQ(QStringList{c.line}, item.processMouseOver(&target, QPoint()));
        EXPECT_EQ(c.layer, item.getPickLayer());
        const morvel3d::PickObject pick = item.getPickObject(c.pickIndex);
        EXPECT_EQ(c.id, pick.index);
        EXPECT_EQ(77, pick.kind);
        DVect3 at;
        EXPECT_TRUE(item.getObjectPosition(&target, QPoint(), c.pickIndex, &at));
        EXPECT_EQ(c.position, at);
    }
    // a number outside the layer's list
    EXPECT_EQ(0u, item.getPickObject(9).index);
    target.picked = {};
    EXPECT_EQ(QStringList(), item.processMouseOver(&target, QPoint()));
}

TEST_F(LabelFixture, TheArrowsFollowTheLeaderLinesWidthAndStyle) {
    PlotItemLabel item;
    item.getLines()->getAttLine()->setWidth(3);
    // Width and style are set on the lines alone; the arrows must show both without being
    // generated again.
    item.getLines()->getAttLine()->setStyle(2);
    EXPECT_EQ(3.0, item.getArrows()->getAttLine()->getWidth());
    EXPECT_EQ(2, item.getArrows()->getAttLine()->getStyle());
    EXPECT_EQ(30, item.getArrows()->getArrowBodySize());
}

TEST_F(LabelFixture, ArrowSizeIsTakenInShortFormAndWrittenBack) {
    struct Case {
        const char* words;
        bool taken;
        int length, width;
    };
    // Three letters are the shortest form taken, so "ar" is refused like an unknown word. A
    // refused command leaves the sizes at 30 and 20.
    const Case cases[] = {
        {"arrowsize 40 25", true, 40, 25},
        {"arr 40 25", true, 40, 25},
        {"ar 40 25", false, 30, 20},
        {"sizes 40 25", false, 30, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        PlotItemLabel item;
        Words words{QLatin1String(c.words)};
        EXPECT_EQ(c.taken, item.modify(words));
        EXPECT_EQ(c.length, item.getArrows()->getArrowSizeX());
        EXPECT_EQ(c.width, item.getArrows()->getArrowSizeY());
    }
    PlotItemLabel item;
    Words words{QStringLiteral("arrowsize 40 25")};
    item.modify(words);
    EXPECT_TRUE(item.getCommandSwitches().contains(QStringLiteral("arrowsize (40,25)")));
    // A known word with a value out of range throws, whereas an unknown word only returns false.
    // The length of 40 was taken above, so it is the width of 250 that fails.
    Words tooBig{QStringLiteral("arrowsize 40 250")};
    EXPECT_THROW(item.modify(tooBig), morvel::ParseError);
}

TEST_F(LabelFixture, TheBlockKeepsTheListAndTheArrows) {
    ProgramInAccess held(&kernel.program);
    PlotItemLabel item;
    item.generate(nullptr);
    // Entry 1 is label 13, the only one with an arrow, so its switch can be checked by the arrow
    // ids after restoring.
    item.getList()->setBool(1, false);
    item.getArrows()->setArrowSizeX(45);
    const QByteArray bytes = saved(item);
    PlotItemLabel back;
    QDataStream in(bytes);
    back.restore(in);
    ASSERT_EQ(4, back.getList()->size());
    EXPECT_FALSE(back.getList()->getBool(1));
    EXPECT_EQ(45, back.getArrows()->getArrowSizeX());
    // The restored switch must also act: the program still has the arrow of label 13, but
    // generating leaves it out.
    back.generate(nullptr);
    EXPECT_TRUE(back.getArrowIds().isEmpty());
}

TEST_F(LabelFixture, WithoutALabelListNothingIsDrawn) {
    // This program has no label list, and the item must treat that as an empty list: rendering
    // draws nothing and does not fail.
    FakeProgram empty;
    ProgramInAccess held(&empty);
    PlotItemLabel item;
    PlanTarget target;
    item.render(&target, false, 0);
    EXPECT_TRUE(target.drawn.isEmpty());
    EXPECT_EQ(0, item.getList()->size());
    EXPECT_EQ(QStringLiteral("Labels"), item.getTypeNameString());
    // The capitals in the help text mark the short form that modify() takes, "arr".
    EXPECT_FALSE(item.getHelp().filter(QStringLiteral("ARRowsize")).isEmpty());
}

} // namespace
