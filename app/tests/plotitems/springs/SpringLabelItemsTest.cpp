// The spring-model and spring-state items over the fixture after a short
// run: the label each spring gets (flat joint by contact count before a
// plug-in, the plug-in's name, the default; the state tokens in their
// order), the label list in the order the springs meet the labels, labels
// switched off, the records' ids, mouse-over lines and captions.

#include "SpringItemsProbe.h"
#include "plotitems/springs/PlotItemSpringModel.h"
#include "plotitems/springs/PlotItemSpringState.h"

#include "support/QtPrinters.h"

#include "core/FlatJoint.h"
#include "core/ISpringModel.h"
#include "core/Spring.h"
#include "fluid/IFJoint.h"

#include <vector>

using namespace morvellattice;
using springtest::over;
using springtest::ownCaption;

namespace {

// A spring-model plug-in that only has a name.
struct NamedModel : ISpringModel {
    // The escape spells one accented letter in two UTF-8 bytes; the test decodes the same bytes
    // with fromUtf8, so an item reading the name as Latin-1 would show two characters there and
    // fail.
    const char* name() const override { return "Plug\xc3\xafn"; } // UTF-8
    // The model keeps no state of its own: a null state of size 0 leaves releaseSpringState
    // nothing to free.
    void* createSpringState() override { return nullptr; }
    int32_t springStateSize() const override { return 0; }
    void releaseSpringState(void*) override {}
};

struct SpringLabelItems : ::testing::Test {
    void SetUp() override {
        fixture.run();
        lattice = fixture.global()->getLattice();
        // The tests address springs by small fixed indexes, up to 9, so a lattice with too few
        // springs has to stop them here.
        ASSERT_GT(lattice->springCount(), 100);
    }
    // Puts a new joint with the given number of contacts on the spring. The raw pointer is handed
    // over with setFlatJoint and not deleted here.
    void flatJoint(int64_t spring, int contacts) {
        auto* joint = new FlatJoint;
        joint->createContacts(contacts);
        springtest::springAt(lattice, spring).setFlatJoint(joint);
    }
    // Members are destroyed in reverse order of declaration, so this has to stay above fixture:
    // springs may still hold its address while the fixture goes down.
    NamedModel plugin; // outlives the lattice
    plotitemtest::PlotItemFixture fixture;
    // Borrowed from the fixture; null until SetUp has run the model.
    ILattice* lattice = nullptr;
};

// Labels by index, the same index that getColorIndex gives for a line, so a position in this list
// can be compared with a line's colour.
QStringList labels(const morvel3d::AttList* list) {
    QStringList out;
    for (int i = 0; i < list->size(); ++i)
        out << list->getLabel(i);
    return out;
}

TEST_F(SpringLabelItems, theModelItemLabelsFlatJointsPlugInsAndTheDefault) {
    springtest::springAt(lattice, 3).setSpringModel(&plugin);
    flatJoint(5, 2);
    springtest::springAt(lattice, 5).setSpringModel(&plugin); // the flat joint names it
    flatJoint(9, 3);
    PlotItemSpringModel item;
    item.generate(nullptr);
    // The list belongs to the item's lines and is kept across generate, so the switches set
    // through this pointer further down act on the next drawing.
    morvel3d::AttList* list = item.lines().getAttList();
    // in the order the springs meet them
    EXPECT_EQ((QStringList{"Default Model", QString::fromUtf8("Plug\xc3\xafn"), "Flat joint, 2 contact(s)",
                           "Flat joint, 3 contact(s)"}),
              labels(list));
    ASSERT_EQ(size_t(lattice->springCount()), item.records().size());
    // One entry per spring 0 to 9. Spring 0 meets the default first, so that is label 0; spring 3
    // brings the plug-in as 1, spring 5 the two-contact joint as 2 and spring 9 the three-contact
    // joint as 3.
    const int expectedLabel[] = {0, 0, 0, 1, 0, 2, 0, 0, 0, 3};
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(expectedLabel[k], item.lines().getColorIndex(k));
        EXPECT_EQ(lattice->spring(k)->id() + 1, item.records()[size_t(k)].shownId);
        // A line's ID is its place in the drawing counted from 1, while shownId is the spring's
        // own id plus 1.
        EXPECT_EQ(quint64(k + 1), item.lines().getID(k));
    }
    EXPECT_EQ(QStringList{QStringLiteral("Spring ID %1").arg(lattice->spring(3)->id() + 1)}, over(item, 3));
    EXPECT_EQ(QStringList{QStringLiteral("Number of springs: %L1").arg(lattice->springCount())}, ownCaption(item, 1));
    // the default off: the three others alone, numbered by what is drawn
    list->setBool(0, false);
    // Springs 3, 5 and 9 are left, so record 1 is now spring 5 and its line has ID 2.
    item.generate(nullptr);
    ASSERT_EQ(3u, item.records().size());
    EXPECT_EQ(lattice->spring(5)->id() + 1, item.records()[1].shownId);
    EXPECT_EQ(quint64(2), item.lines().getID(1));
    EXPECT_EQ(QStringList{"Number of springs: 3"}, ownCaption(item, 1));
    // With all four labels off the caption changes its wording instead of counting 0.
    list->setBool(1, false);
    list->setBool(2, false);
    list->setBool(3, false);
    item.generate(nullptr);
    EXPECT_EQ(QStringList{"No springs to show"}, ownCaption(item, 1));
}

TEST_F(SpringLabelItems, theStateItemListsTheFlagsInTokenOrderAndHidesPlainSprings) {
    springtest::springAt(lattice, 2).addFlags(Spring::UNBREAKABLE | Spring::INACTIVE);
    // The flags are combined in another order than the text expected below, where DEPLETED comes
    // last, so the order has to come from the item.
    springtest::springAt(lattice, 6)
        .addFlags(Spring::DEPLETED | Spring::SKIP_MECH | 0x8000 | Spring::BOUNDARY_LINER |
                  Spring::INITIAL_CRACK_PROPAGATION);
    std::vector<QString> expected;
    // Stays -1 until the loop finds the first spring with a fluid element.
    int64_t impermeable = -1;
    for (int64_t i = 0; i < lattice->springCount(); ++i) {
        ISpring* s = const_cast<ISpring*>(lattice->spring(i));
        if (impermeable < 0 && s->fluidElement()) {
            impermeable = i;
            s->spring()->addFlags(Spring::IMPERMEABLE_JOINT);
            // The flag is set on the spring but read back through its fluid element, which shows
            // that both see the same mark.
            ASSERT_TRUE(s->fluidElement()->isSpringFlagged());
        }
    }
    ASSERT_GE(impermeable, 0);
    // Builds the text for each spring. Every token ends with a blank, and a spring without tokens
    // keeps an empty string, which is the label of plain springs.
    for (int64_t i = 0; i < lattice->springCount(); ++i) {
        const ISpring* s = lattice->spring(i);
        QString text;
        if (i == 2) text = "INACTIVE UNBREAKABLE ";
        if (i == 6) text = "INSIDE_LINER SKIP_MECH BOUNDARY_LINER INITIAL_CRACK_PROPAGATION DEPLETED ";
        // Appended rather than assigned, because the spring found above may also be spring 2 or 6.
        if (i == impermeable) text += "IMPERMEABLE JOINT ";
        if (s->hasJointProp()) text += "JOINT ";
        if (s->hasFluidElement()) text += "FLUID-NODE ";
        expected.push_back(text);
    }
    PlotItemSpringState item;
    morvel3d::AttList* list = item.lines().getAttList();
    // The empty label is there before the first generate, so it can be switched without drawing
    // anything.
    ASSERT_EQ(QStringList{QString()}, labels(list));
    EXPECT_FALSE(list->getBool(0)); // plain springs are hidden
    item.generate(nullptr);
    // k counts the drawn springs while i walks the whole lattice; both go in lattice order, so k
    // moves on only when spring i has a text.
    size_t k = 0;
    for (int64_t i = 0; i < lattice->springCount(); ++i) {
        if (expected[size_t(i)].isEmpty()) continue;
        ASSERT_LT(k, item.records().size());
        EXPECT_EQ(lattice->spring(i)->id(), item.records()[k].id);
        EXPECT_EQ(expected[size_t(i)], list->getLabel(item.lines().getColorIndex(int(k))));
        ++k;
    }
    // Equality here rules out extra records behind the last expected one.
    EXPECT_EQ(k, item.records().size());
    EXPECT_LT(k, size_t(lattice->springCount()));
    EXPECT_TRUE(labels(list).contains("JOINT FLUID-NODE "));
    EXPECT_EQ(QStringList{QStringLiteral("Number of springs: %L1").arg(k)}, ownCaption(item, 1));
    // the id as it is, not plus 1, at the unmapped midpoint
    item.map().setOffset(DVect3(5, 5, 5));
    // With plain springs shown nothing is skipped, so record 0 is lattice spring 0.
    list->setBool(0, true);
    item.generate(nullptr);
    ASSERT_EQ(size_t(lattice->springCount()), item.records().size());
    const ISpring* s = lattice->spring(0);
    // The expected text narrows each coordinate to float before printing it.
    const DVect3 mid = (lattice->nodePosition(s->end1(), false) + lattice->nodePosition(s->end2(), false)) * 0.5;
    EXPECT_EQ(QStringList{QStringLiteral("ID = %1 Pos=%2,%3,%4")
                              .arg(s->id())
                              .arg(double(float(mid.x())), 0, 'e', 3)
                              .arg(double(float(mid.y())), 0, 'e', 3)
                              .arg(double(float(mid.z())), 0, 'e', 3)},
              over(item, 0));
    // The drawn vertex does carry the offset of 5 on each axis, unlike the position in the text.
    EXPECT_NEAR(0.0, (item.lines().getVertex(0) - lattice->nodePosition(s->end1(), false) - DVect3(5, 5, 5)).mag(),
                1e-12);
}

// The fixture is neither built nor run here. The two items word the empty case differently, and a
// pick of object 0 finds no record and gives no lines.
TEST(SpringLabelItemsWithoutModel, countNoSprings) {
    plotitemtest::PlotItemFixture fixture;
    PlotItemSpringState state;
    PlotItemSpringModel model;
    state.generate(nullptr);
    model.generate(nullptr);
    EXPECT_EQ(QStringList{"Number of springs: 0"}, ownCaption(state, 1));
    EXPECT_EQ(QStringList{"No springs to show"}, ownCaption(model, 1));
    EXPECT_TRUE(over(state, 0).isEmpty());
}

} // namespace
