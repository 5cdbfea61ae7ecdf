// The user-defined vector item over the test kernel's three vectors: what
// each colour-by mode draws and labels (the slot and index handed to the
// kernel as given), label switches, picks and mouse-over, its setters'
// signals, command words, block, and nothing drawn without a kernel.

#include "brandol/PlotItemUDVector.h"
#include "brandol/UDTypes.h"

#include "support/EntityProbes.h"
#include "support/FrameworkKernel.h"
#include "support/PlanTarget.h"

#include "cassel/Listen.h"

#include <gtest/gtest.h>

#include <QDataStream>

#include <QSignalSpy>
#include <memory>

namespace {

using morvel3d::PlotItemUDVector;
using testsupport::FrameworkKernel;
using testsupport::saved;
using testsupport::Words;

// Stands in for the mouse pick: a test fills picked to choose what lies under the cursor, so the
// point passed to processMouseOver can stay empty.
struct PickedTarget : PlanTarget {
    QList<unsigned> picked;
    QList<unsigned> getPIndices() override { return picked; }
};

QStringList labels(PlotItemUDVector& item) {
    QStringList texts;
    // A vector holds a colour index, not a text, so each label is looked up in the attribute list,
    // one entry per generated vector and in their order.
    for (int i = 0; i < item.getVectors()->size(); ++i)
        texts << item.getVectors()->getAttList()->getLabel(item.getVectors()->getColorIndex(i));
    return texts;
}

struct UDVectorFixture : ::testing::Test {
    // Called on both sides of a test, so that no UD type carries over from an earlier test or on
    // to a later one.
    void SetUp() override { morvel3d::forgetUDTypes(); }
    void TearDown() override { morvel3d::forgetUDTypes(); }
    FrameworkKernel kernel;
};

TEST_F(UDVectorFixture, EachColourModeLabelsTheVectors) {
    ProgramInAccess held(&kernel.program);
    struct Case {
        const char* words;
        QStringList labels;
    };
    const Case cases[] = {
        {"colorby group 0", {"north", "south", "None"}}, // slot 0 of this kernel: the first group
        {"colorby group 1", {"None", "None", "None"}},
        {"colorby extra 1", {"1.5", "None", "None"}}, // index 1 of this kernel: the second extra
        {"colorby uniform", {"Uniform", "Uniform", "Uniform"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        PlotItemUDVector item;
        Words words{QLatin1String(c.words)};
        // Only the first case ends in " 0"; it goes through the setters and leaves words unused.
        if (QLatin1String(c.words).endsWith(QLatin1String(" 0"))) {
            // the command takes 1 and up; the setter takes the slot as given
            item.setColorBy(PlotItemUDVector::Group);
            item.setColorGroup(0);
        } else {
            ASSERT_TRUE(item.modify(words));
        }
        item.generate(nullptr);
        // The mode changes the labels, not the selection: a vector with no group or extra value
        // becomes "None" and keeps its place, so the ids are the same in every case.
        EXPECT_EQ((QVector<quint64>{101, 102, 103}), item.getIds());
        EXPECT_EQ(c.labels, labels(item));
    }
}

TEST_F(UDVectorFixture, ALabelSwitchedOffHidesItsVectorsUnlessColouringByMagnitude) {
    // the notices the item asks for are kept by the listener
    std::unique_ptr<morvel3d::Listen> own;
    // Made only if no listener exists yet, and declared before the item so that it is destroyed
    // after it.
    if (!morvel3d::Listen::global_) own = std::make_unique<morvel3d::Listen>();
    ProgramInAccess held(&kernel.program);
    PlotItemUDVector item;
    item.setColorGroup(0);
    // The first pass fills the attribute list, so that "south" can be found in it. The switch
    // takes effect at the next generate, which drops 102 and keeps the ungrouped 103.
    item.generate(nullptr);
    morvel3d::AttList* list = item.getVectors()->getAttList();
    list->setBool(list->findLabel(QStringLiteral("south")), false);
    item.generate(nullptr);
    EXPECT_EQ((QVector<quint64>{101, 103}), item.getIds());
    item.setColorBy(PlotItemUDVector::Magnitude);
    EXPECT_TRUE(item.getVectors()->getColorByMagnitude());
    // The label south is still switched off, but colouring by magnitude does not filter by label,
    // so 102 comes back.
    item.generate(nullptr);
    EXPECT_EQ((QVector<quint64>{101, 102, 103}), item.getIds());
    EXPECT_TRUE(item.getInterestedIn(92, 0));  // the list's notice
    EXPECT_TRUE(item.getInterestedIn(93, 0));  // the values'
    EXPECT_FALSE(item.getInterestedIn(91, 0)); // groups only while colouring by group
}

TEST_F(UDVectorFixture, MouseOverAndPicksNameTheVector) {
    ProgramInAccess held(&kernel.program);
    PlotItemUDVector item;
    item.setColorGroup(0);
    PickedTarget target;
    // The last argument is the first pick index: the vectors get 20, 21 and 22, so the 21 picked
    // below is position 1, id 102.
    item.render(&target, false, 20);
    target.picked = {21};
    EXPECT_EQ((QStringList{"Vector ID 102 Value (0,2,0)", " Label south"}), item.processMouseOver(&target, QPoint()));
    item.setColorBy(PlotItemUDVector::Magnitude);
    item.render(&target, false, 20);
    EXPECT_EQ((QStringList{"Vector ID 102 Value (0,2,0)", " Magnitude 2"}), item.processMouseOver(&target, QPoint()));
    target.picked = {};
    EXPECT_EQ(QStringList(), item.processMouseOver(&target, QPoint()));
    // Here the argument is a position in the ids, without the 20 given to render: 1 is id 102, and
    // 7 lies past the three and gives index 0.
    EXPECT_EQ(102u, item.getPickObject(1).index);
    EXPECT_EQ(81, item.getPickObject(1).kind);
    EXPECT_EQ(0u, item.getPickObject(7).index); // outside the ids
}

TEST_F(UDVectorFixture, SettersAnnounceTheirPanelsAndTheSlotIsKeptAsGiven) {
    PlotItemUDVector item;
    QSignalSpy group(&item, &PlotItemUDVector::colorGroupActiveChanged);
    QSignalSpy extra(&item, &PlotItemUDVector::colorExtraActiveChanged);
    item.setColorBy(PlotItemUDVector::Extra);
    // An assertion, because the at(0) below needs a recorded signal. One change of mode emits for
    // both panels: false for the one left, true for the one entered.
    ASSERT_EQ(1, group.count());
    EXPECT_FALSE(group.at(0).at(0).toBool());
    EXPECT_TRUE(extra.at(0).at(0).toBool());
    item.setColorGroup(0);
    EXPECT_EQ(0, item.getColorGroup());
    // the command words replay; colorby comes first
    Words words{QStringLiteral("colorby extra 4")};
    item.modify(words);
    const QStringList switches = item.getCommandSwitches();
    EXPECT_EQ(QStringLiteral("colorby extra 4"), switches.first());
    Words shortForm{QStringLiteral("col mag")};
    EXPECT_TRUE(item.modify(shortForm));
    EXPECT_EQ(PlotItemUDVector::Magnitude, item.getColorBy());
    Words bad{QStringLiteral("colorby size")};
    EXPECT_THROW(item.modify(bad), morvel::ParseError);
}

TEST_F(UDVectorFixture, RestoringKeepsTheSlotAndIndexAsTheyWere) {
    PlotItemUDVector item;
    item.setColorBy(PlotItemUDVector::Uniform);
    item.setColorGroup(5);
    const QByteArray bytes = saved(item);
    PlotItemUDVector back;
    // Differs from the 5 in the saved item, so finding 3 after the restore shows that the block's
    // slot was not applied, while its colour mode was.
    back.setColorGroup(3);
    QDataStream in(bytes);
    back.restore(in);
    EXPECT_EQ(PlotItemUDVector::Uniform, back.getColorBy());
    EXPECT_EQ(3, back.getColorGroup());
}

TEST_F(UDVectorFixture, WithoutTheListNothingIsDrawn) {
    // Takes the place of the fixture's kernel for this test. It is declared before held, so it
    // outlives the access to it.
    FakeProgram empty;
    ProgramInAccess held(&empty);
    PlotItemUDVector item;
    PlanTarget target;
    item.render(&target, false, 0);
    EXPECT_TRUE(target.drawn.isEmpty());
    EXPECT_TRUE(item.getIds().isEmpty());
    EXPECT_EQ(0, item.getPickObject(0).kind);
}

} // namespace
