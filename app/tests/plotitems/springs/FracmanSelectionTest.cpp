// The FracMan fracture selection over a description of two FracMan sets
// (and a DFN set it passes over): the polygons of the selected set turned by
// the azimuth and moved by the reference point, the fracture labels and the
// marks they make, the removal through the description editor (refused
// while a run goes on: nothing changes, the marks stay), the question when
// another set is selected with marks left, mouse-over lines and the plot
// block.

#include "SpringItemsProbe.h"
#include "plotitems/springs/PlotItemFracmanSelection.h"

#include "support/ModalAnswer.h"
#include "support/QtPrinters.h"

#include "model/ImportedJointSets.h"
#include "model/ModelData.h"

#include <cmath>

using namespace morvellattice;
using springtest::over;

namespace {

// A square fracture of side 1 about centre in the plane z = centre.z.
JointFracture square(int32_t id, const DVect3& centre) {
    JointFracture f;
    f.id = id;
    // The order of the corners matters: the first one, at (-0.5, -0.5), is what the placement test
    // compares.
    for (const DVect3& d : {DVect3(-0.5, -0.5, 0), DVect3(0.5, -0.5, 0), DVect3(0.5, 0.5, 0), DVect3(-0.5, 0.5, 0)})
        f.vertexes.push_back(centre + d);
    return f;
}

struct FracmanSelection : ::testing::Test {
    void SetUp() override {
        // One test calls SetUp() again for each of its cases; without the clear the sets would be
        // listed twice.
        model().jointSets.clear();
        // The DFN set comes first, so a set's place among the FracMan names differs from its place
        // in jointSets.
        model().jointSets.push_back(new JointSetDFN);
        auto* a = new JointSetFracman;
        a->label = "North";
        // The id doubles as the x of the centre, so a fracture drawn at the wrong place or under a
        // wrong label shows up.
        for (int32_t id : {11, 17, 23})
            a->fractures.push_back(square(id, DVect3(id, 0, -1)));
        auto* b = new JointSetFracman;
        b->label = "South";
        for (int32_t id : {5, 6})
            b->fractures.push_back(square(id, DVect3(0, id, -2)));
        model().jointSets.push_back(a);
        model().jointSets.push_back(b);
        model().referencePoint = DVect3(1, 2, 3);
        fixture.kernel->setModelData(&model());
        // The editor belongs to the class, not to one item, and this lambda holds the fixture's
        // this; TearDown() must take it away before the fixture goes. edits also counts refused
        // calls, since it is raised before runGoing is looked at.
        PlotItemFracmanSelection::setDescriptionEditor([this](const std::function<void(ModelData&)>& edit) {
            ++edits;
            if (runGoing) return false;
            edit(model());
            return true;
        });
    }
    void TearDown() override { PlotItemFracmanSelection::setDescriptionEditor(nullptr); }
    ModelData& model() { return fixture.model; }
    // Reads the description itself, not the item's records, so a test can tell a fracture really
    // removed from one merely marked. An unknown name gives an empty list.
    QVector<int32_t> ids(const QString& set) {
        for (JointSet* s : model().jointSets)
            if (auto* f = dynamic_cast<JointSetFracman*>(s); f && f->label == set) {
                QVector<int32_t> out;
                for (const JointFracture& x : f->fractures)
                    out << x.id;
                return out;
            }
        return {};
    }
    // The labels are the ids as text and are filled by generate(), so call that first. Switching a
    // label off is what makes the mark in removedFractures().
    void switchFracture(PlotItemFracmanSelection& item, int id, bool on) {
        morvel3d::AttList* list = item.polygons().getAttList();
        list->setBool(list->findLabel(QString::number(id)), on);
    }
    plotitemtest::PlotItemFixture fixture;
    int edits = 0;
    bool runGoing = false;
};

TEST_F(FracmanSelection, theSelectedSetIsDrawnTurnedAndMoved) {
    EXPECT_EQ((QStringList{"North", "South"}), PlotItemFracmanSelection::fractureSetNames());
    struct Case {
        const char* what;
        double azimuth;
    };
    for (const Case c :
         {Case{"no azimuth", 0.0}, Case{"negative azimuth: unturned", -30.0}, Case{"90 degrees", 90.0}}) {
        SCOPED_TRACE(c.what);
        model().azimuth = c.azimuth;
        PlotItemFracmanSelection item;
        item.setFractureName("North");
        item.generate(nullptr);
        ASSERT_EQ(3u, item.records().size());
        EXPECT_EQ(17, item.records()[1]);
        const QVector<morvel3d::DI2Polygons::Polygon> polygons = item.polygons().polygons();
        ASSERT_EQ(3, polygons.size());
        // the first corner of fracture 17: (16.5, -0.5, -1), turned when the azimuth is positive, less (1, 2, 3)
        DVect3 corner(16.5, -0.5, -1);
        if (c.azimuth > 0) corner = DVect3(0.5, 16.5, -1); // x' = cos x - sin y, y' = cos y + sin x
        // The turn comes before the shift. At 90 degrees the corner (16.5, -0.5, -1) becomes (0.5,
        // 16.5, -1), and less (1, 2, 3) the result is (-0.5, 14.5, -4); shifting first would give
        // (2.5, 15.5, -4). At 0 and -30 degrees it is (15.5, -2.5, -4).
        const DVect3 expected = corner - DVect3(1, 2, 3);
        ASSERT_EQ(4, polygons[1].corners.size());
        EXPECT_NEAR(0.0, (polygons[1].corners[0] - expected).mag(), 1e-12);
        EXPECT_EQ(QStringList{"North 17"}, over(item, 1));
        EXPECT_EQ((QStringList{"11", "17", "23"}),
                  (QStringList{item.polygons().getAttList()->getLabel(0), item.polygons().getAttList()->getLabel(1),
                               item.polygons().getAttList()->getLabel(2)}));
    }
    PlotItemFracmanSelection none;
    none.generate(nullptr);
    EXPECT_TRUE(none.records().empty()); // no set selected
    EXPECT_EQ(QStringList{"Selected Fracture: "}, springtest::ownCaption(none, 1));
}

TEST_F(FracmanSelection, marksComeAndGoWithTheLabelsAndTheSaveRemovesThem) {
    PlotItemFracmanSelection item;
    item.setFractureName("North");
    item.generate(nullptr);
    switchFracture(item, 17, false);
    switchFracture(item, 23, false);
    switchFracture(item, 23, true); // on again: not removed
    EXPECT_EQ(QSet<int>{17}, item.removedFractures());
    // The second generate() leaves out the marked 17, but the description still holds it until the
    // save.
    item.generate(nullptr);
    EXPECT_EQ((QVector<int32_t>{11, 23}), QVector<int32_t>(item.records().begin(), item.records().end()));
    item.saveButtonPressed();
    EXPECT_EQ(1, edits);
    EXPECT_EQ((QVector<int32_t>{11, 23}), ids("North"));
    EXPECT_EQ((QVector<int32_t>{5, 6}), ids("South"));
    // A save that went through clears the marks, which is why the second press below finds nothing
    // to do.
    EXPECT_TRUE(item.removedFractures().isEmpty());
    item.saveButtonPressed(); // nothing marked: the description is left alone
    EXPECT_EQ(1, edits);
}

TEST_F(FracmanSelection, aRunRefusesTheRemovalAndTheMarksStay) {
    PlotItemFracmanSelection item;
    item.setFractureName("North");
    item.generate(nullptr);
    switchFracture(item, 11, false);
    runGoing = true;
    QString text;
    // The answer is set up before the save because the message appears inside that call.
    const modal::Answer answer = modal::answer([&](QWidget* w) {
        text = modal::text(w);
        modal::press(w, QStringLiteral("OK"));
    });
    item.saveButtonPressed();
    EXPECT_TRUE(text.contains("cannot be removed now")) << text.toStdString();
    EXPECT_EQ((QVector<int32_t>{11, 17, 23}), ids("North"));
    EXPECT_EQ(QSet<int>{11}, item.removedFractures());
    // without an editor nothing is changed either
    PlotItemFracmanSelection::setDescriptionEditor(nullptr);
    // With the run over, only the absent editor can be the reason that nothing changes.
    runGoing = false;
    const modal::Answer again = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("OK")); });
    item.saveButtonPressed();
    EXPECT_EQ((QVector<int32_t>{11, 17, 23}), ids("North"));
}

TEST_F(FracmanSelection, selectingAnotherSetAsksWhetherTheMarksGo) {
    struct Case {
        const char* button;
        QVector<int32_t> north;
    };
    // 11 and 23 are marked in both cases: Cancel leaves all three fractures in the set, OK leaves
    // only 17.
    for (const Case& c : {Case{"Cancel", {11, 17, 23}}, Case{"OK", {17}}}) {
        SCOPED_TRACE(c.button);
        SetUp();
        PlotItemFracmanSelection item;
        item.setFractureName("North");
        item.generate(nullptr);
        switchFracture(item, 11, false);
        switchFracture(item, 23, false);
        QString title, text;
        const modal::Answer answer = modal::answer([&](QWidget* w) {
            title = w->windowTitle();
            text = modal::text(w);
            modal::press(w, QLatin1String(c.button));
        });
        // The marks belong to North, so the change of set must settle them first. With either
        // answer they are gone afterwards; only OK takes the fractures out of the description.
        item.setFractureName("South");
        EXPECT_EQ("Save", title);
        EXPECT_EQ("Remove selected fractures?", text);
        EXPECT_EQ(c.north, ids("North"));
        EXPECT_TRUE(item.removedFractures().isEmpty());
        item.generate(nullptr);
        EXPECT_EQ(2u, item.records().size()); // the new set with every fracture on
        EXPECT_EQ(QStringList{"Selected Fracture: South"}, springtest::ownCaption(item, 1));
    }
}

TEST_F(FracmanSelection, theBlockKeepsTheSetAndTheMarks) {
    PlotItemFracmanSelection written;
    written.setFractureName("North");
    written.generate(nullptr);
    switchFracture(written, 17, false);
    PlotItemFracmanSelection item;
    // The name and the marks come back from the block alone, before item has generated anything.
    ASSERT_TRUE(springtest::restored(item, testsupport::saved(written)));
    EXPECT_EQ("North", item.getFractureName());
    EXPECT_EQ(QSet<int>{17}, item.removedFractures());
    item.generate(nullptr);
    EXPECT_EQ(2u, item.records().size());
    const QByteArray bytes = testsupport::saved(written);
    // A block 4 bytes short is refused. Item and block hold the same name and mark here, so the
    // two checks after it show that the failed read does not empty them.
    EXPECT_FALSE(springtest::restored(item, bytes.left(bytes.size() - 4)));
    EXPECT_EQ("North", item.getFractureName());
    EXPECT_EQ(QSet<int>{17}, item.removedFractures());
}

} // namespace
