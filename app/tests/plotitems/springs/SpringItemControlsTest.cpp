// The spring items' control rows (their titles in order before the base's,
// their tools tied to the setters), a model that is not ready (nothing
// drawn) or turns not ready in the middle of a pass (the pass stops, what
// was drawn stays), and the unbreakable springs' disks under a cut plane
// (a disk the cut drops takes no record).

#include "SpringItemsProbe.h"
#include "plotitems/springs/PlotItemFracmanSelection.h"
#include "plotitems/springs/PlotItemSpringFlatJoint.h"
#include "plotitems/springs/PlotItemSpringForce.h"
#include "plotitems/springs/PlotItemSpringLength.h"
#include "plotitems/springs/PlotItemSpringModel.h"
#include "plotitems/springs/PlotItemSpringState.h"
#include "plotitems/springs/PlotItemUnbreakableSprings.h"
#include "plotitems/springs/PlotItemsFixity.h"
#include "plotitems/springs/PlotItemsJointTrace.h"

#include "support/QtPrinters.h"

#include "CutPlaneObjectSimple.h"
#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"

#include "assembly/Global.h"
#include "core/ISpringModel.h"
#include "core/Spring.h"
#include "model/ImportedJointSets.h"
#include "model/ModelData.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSignalSpy>
#include <QWidget>

#include <functional>
#include <memory>

using namespace morvellattice;

namespace {

// Works the spring items through their control rows and through a model whose readiness changes.
// Rows keeps the widgets that addControls() creates under its parent, so a test can operate a
// combo box or button and then ask the item for the value, or set the item and look at the tool.
// The readiness tests share a lattice with some unbreakable springs and switch the ready flag of
// the one Global before generate() or, through a plug-in, during it. That flag is shared state, so
// a test that ends with it off sets it again.
struct Rows {
    QWidget parent;
    morvel3d::AWList list;
    QStringList titles() const {
        QStringList t;
        for (const morvel3d::AttributeWidget* w : list)
            t << w->title();
        return t;
    }
    // Returns the first row with this title, or null if there is none. Callers use the result
    // directly, so they must ask for a title the item has.
    morvel3d::AttributeWidget* row(const QString& title) const {
        for (morvel3d::AttributeWidget* w : list)
            if (w->title() == title) return w;
        return nullptr;
    }
};

TEST(SpringItemControls, rowsInOrderAndTheirToolsDriveTheSetters) {
    struct Case {
        const char* what;
        std::function<morvel3d::PlotItem*()> make;
        QStringList titles; // the item's own rows, first
        QString list;       // a row whose list tool is driven to index 2
        // Reads back the setting that the list drives. It may be null when the list title is
        // empty, because the loop then goes on before calling it.
        std::function<int(morvel3d::PlotItem&)> value;
    };
    const Case cases[] = {
        {"spring force",
         [] { return new PlotItemSpringForce; },
         {"Lower Limit", "Upper Limit", "Force", "Has Joint", "Exclude broken springs", "Current minus Stored"},
         "Force",
         [](morvel3d::PlotItem& i) { return static_cast<PlotItemSpringForce&>(i).getForceType(); }},
        {"spring property",
         [] { return new PlotItemSpringLength; },
         {"Property", "Cutoff - Minimun", "Cutoff - Maximum"},
         "",
         nullptr},
        {"joint trace",
         [] { return new PlotItemsJointTrace; },
         {"Connected only", "Permeable only", "Use color", "Property", "Intersected At"},
         "Property",
         [](morvel3d::PlotItem& i) { return static_cast<PlotItemsJointTrace&>(i).getProperty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<morvel3d::PlotItem> item(c.make());
        Rows rows;
        rows.list = item->addControls(&rows.parent);
        // Only the leading rows are compared; the base's rows follow them and may change without
        // touching this table.
        EXPECT_EQ(c.titles, rows.titles().mid(0, c.titles.size()));
        if (c.list.isEmpty()) continue;
        auto* box = rows.row(c.list)->findChild<QComboBox*>();
        ASSERT_NE(nullptr, box);
        // Qt does not emit activated() when code sets the index, so the signal is sent by hand
        // afterwards. Together the two steps look like a user's pick, whichever signal the tool
        // listens to.
        box->setCurrentIndex(2);
        emit box->activated(2); // the user's choice
        EXPECT_EQ(2, c.value(*item));
    }
    // the force item's help texts and its bool tools both ways
    PlotItemSpringForce force;
    Rows rows;
    rows.list = force.addControls(&rows.parent);
    EXPECT_EQ("Specifies\\indicates normal or shear force", rows.row("Force")->whatsThis());
    EXPECT_EQ("Plot current minus stored forces", rows.row("Current minus Stored")->whatsThis());
    auto* joint = rows.row("Has Joint")->findChild<QAbstractButton*>();
    ASSERT_NE(nullptr, joint);
    // The button starts unchecked like the setting, so one click turns both on. The setter below
    // then tests the other direction: the button has to follow the item.
    joint->click();
    EXPECT_TRUE(force.getHasJoint());
    force.setHasJoint(false);
    EXPECT_FALSE(joint->isChecked());
    // the property item's list reads "area" and "lenght"
    PlotItemSpringLength length;
    Rows lengthRows;
    lengthRows.list = length.addControls(&lengthRows.parent);
    auto* property = lengthRows.row("Property")->findChild<QComboBox*>();
    ASSERT_EQ(2, property->count());
    EXPECT_EQ("lenght", property->itemText(1));
}

TEST(SpringItemControls, theFractureListOffersTheFracmanSetsAndTakesTheFirstForAnUnknownName) {
    plotitemtest::PlotItemFixture fixture;
    // The sets must be in the model before addControls() is called, since the list is filled from
    // them and their order decides which name comes first.
    for (const char* name : {"East", "West"}) {
        auto* set = new JointSetFracman;
        set->label = QLatin1String(name);
        fixture.model.jointSets.push_back(set);
    }
    fixture.kernel->setModelData(&fixture.model);
    PlotItemFracmanSelection item;
    // Attached before the rows are built, so a signal sent while the first name is taken would be
    // counted.
    QSignalSpy named(&item, &PlotItemFracmanSelection::fractureNameChanged);
    Rows rows;
    rows.list = item.addControls(&rows.parent);
    EXPECT_EQ((QStringList{"Save removed fractures", "Fractures"}), rows.titles().mid(0, 2));
    auto* box = rows.row("Fractures")->findChild<QComboBox*>();
    ASSERT_EQ(2, box->count());
    EXPECT_EQ(0, box->currentIndex());
    EXPECT_EQ("East", item.getFractureName()); // taken without a signal
    EXPECT_EQ(0, named.count());
    // Here the index change alone has to reach the item; no activated() is sent as for the lists
    // above.
    box->setCurrentIndex(1);
    EXPECT_EQ("West", item.getFractureName());
    EXPECT_EQ(1, named.count());
}

// A plug-in whose name, asked for while the item reads the springs, makes
// the model not ready: the lattice is about to be rebuilt.
struct RebuildingModel : ISpringModel {
    const char* name() const override {
        // The flag goes down in the middle of the caller's pass, but the name is still returned,
        // so the spring being read can be finished and only the following one meets the change.
        Global::instance()->setModelReady(false);
        return "Rebuilding";
    }
    // Keeps no state per spring: null here agrees with the size of 0 and the empty release below.
    void* createSpringState() override { return nullptr; }
    int32_t springStateSize() const override { return 0; }
    void releaseSpringState(void*) override {}
};

struct SpringItemReadiness : ::testing::Test {
    void SetUp() override {
        fixture.build();
        lattice = fixture.global()->getLattice();
        // Springs 0, 9, 18 and so on are flagged, which gives the unbreakable-spring item
        // something to draw.
        for (int64_t i = 0; i < lattice->springCount(); i += 9)
            springtest::springAt(lattice, i).addFlags(Spring::UNBREAKABLE);
    }
    // Declared before the fixture and so destroyed after it. A spring may still point to the
    // plug-in while the fixture is taken down.
    RebuildingModel plugin;
    plotitemtest::PlotItemFixture fixture;
    ILattice* lattice = nullptr;
};

TEST_F(SpringItemReadiness, aModelNotReadyShowsNothing) {
    PlotItemsFixity fixity;
    PlotItemUnbreakableSprings unbreakable;
    PlotItemSpringForce force;
    PlotItemSpringLength length;
    PlotItemSpringModel model;
    PlotItemSpringState state;
    PlotItemsJointTrace trace;
    // The ready round expects all seven items to draw, so a state label is switched on and the
    // force type chosen beforehand.
    state.lines().getAttList()->setBool(0, true);
    force.setForceType(0);
    // The same items go through both rounds, so the second also shows that an empty pass does not
    // keep an item from drawing later.
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready);
        Global::instance()->setModelReady(ready);
        for (morvel3d::PlotItem* item : std::initializer_list<morvel3d::PlotItem*>{&fixity, &unbreakable, &force,
                                                                                   &length, &model, &state, &trace}) {
            SCOPED_TRACE(item->getTypeName().toStdString());
            item->generate(nullptr);
            // An item counts as having drawn if at least one of its vertex entities is not empty;
            // entities of other kinds are passed over.
            bool drawn = false;
            for (morvel3d::Entity* child : item->entities())
                if (auto* d = qobject_cast<morvel3d::DI2Vertex*>(child)) drawn = drawn || d->size() > 0;
            EXPECT_EQ(ready, drawn);
        }
    }
}

TEST_F(SpringItemReadiness, aModelTurningNotReadyStopsThePassAndKeepsWhatWasDrawn) {
    springtest::springAt(lattice, 6).setSpringModel(&plugin);
    PlotItemSpringModel item;
    item.generate(nullptr);
    // springs 0 to 6 were drawn (the seventh's label asked the plug-in); the pass stopped at the eighth
    EXPECT_EQ(7u, item.records().size());
    // Lines and records stop at the same count, so each line that stays still has its record.
    EXPECT_EQ(7, item.lines().size());
    // The plug-in's name() left the flag off, so it is put back before the fixture goes.
    Global::instance()->setModelReady(true);
}

TEST_F(SpringItemReadiness, aDiskTheCutDropsTakesNoRecord) {
    morvel3d::CutPlaneObjectSimple plane;
    plane.setOrigin(DVect3(-0.5, 0.0, -0.5));
    plane.setNormal(0, DVect3(0, 0, 1));
    // Drawn without a cut plane, as the count to compare with.
    PlotItemUnbreakableSprings all;
    all.generate(nullptr);
    PlotItemUnbreakableSprings item;
    item.setCutPlaneInformation(morvel3d::CutPlaneInformation(&plane, true, false, true, false));
    item.generate(nullptr);
    // The cut must drop at least one disk and, by the next check, keep at least one; otherwise the
    // loop below would prove nothing.
    ASSERT_GT(all.records().size(), item.records().size());
    ASSERT_GT(item.records().size(), 0u);
    ASSERT_EQ(size_t(item.disks().size()), item.records().size());
    // record n describes disk n: its ends' middle is the disk's centre
    for (size_t k = 0; k < item.records().size(); ++k) {
        // Six floats, x, y and z of end 1 and then of end 2: {0,0,0,2,0,0} gives the middle
        // (1,0,0). Because they are floats, the tolerance is 1e-6 and not the 1e-12 used for
        // doubles elsewhere.
        const float* e = item.records()[k].ends;
        const DVect3 mid((e[0] + e[3]) / 2.0, (e[1] + e[4]) / 2.0, (e[2] + e[5]) / 2.0);
        EXPECT_NEAR(0.0, (item.disks().getVertex(int(k)) - mid).mag(), 1e-6);
        // Numbers run over the kept disks without gaps: if the second of three is dropped, the
        // third becomes number 2.
        EXPECT_EQ(uint64_t(k + 1), item.records()[k].number);
    }
}

} // namespace
