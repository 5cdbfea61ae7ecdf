// The joint-set page readers: statistical, DFN, FracMan, rectangular and
// DXF sets read from small project files.

#include "PagesTestSupport.h"

#include "project/PageValues.h"

#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"

#include <functional>

using morvellattice::DataBase;
using morvellattice::Distribution;
using morvellattice::JointSetDFN;
using morvellattice::JointSetDXF;
using morvellattice::JointSetFracman;
using morvellattice::JointSetRect;
using morvellattice::JointSetStat;
using morvellattice::ModelData;
using projecttest::fixture;
using projecttest::loadDataBase;
using projecttest::nodeName;
using projecttest::projectWith;

namespace {

// Adds the words in `what` to the failure text, so a failing number can be traced to the
// distribution under test. The name is compared with its case, so "Gauss" as written in a project
// and the default "gauss" count as different names.
void expectDistribution(const Distribution& d, double value, double stdDev, const char* name, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_DOUBLE_EQ(value, d.val());
    EXPECT_DOUBLE_EQ(stdDev, d.stdDev());
    EXPECT_EQ(QString::fromUtf8(name), d.distribution());
}

// Gives null both for an index past the end and for a set of another type, as dynamic_cast yields
// null on a mismatch. One ASSERT_TRUE on the result therefore checks the count and the type
// together. The pointer refers to the set held in the model, so it must not be used after the
// model is gone.
template <typename T> const T* setAt(const ModelData& m, size_t i) {
    return i < m.jointSets.size() ? dynamic_cast<const T*>(m.jointSets[i]) : nullptr;
}

// The statistical reader is entered from the stress page's group.
QStringList readStatistical(DataBase& db, ModelData& model) {
    // Going back to the start first makes the path below independent of where an earlier read left
    // the cursor. The && chain stops at the first name that cannot be entered, and the failure
    // then shows here rather than as odd messages from the reader. It is EXPECT_TRUE because the
    // ASSERT macros need a function returning void.
    db.reset();
    EXPECT_TRUE(db.enter("data") && db.enter("stress") && db.enter("properties") && db.enter("Sigma1"));
    // The cursor stands three levels below "data" at this point, so the reader has to find its
    // page by climbing up first. The messages are handed back for the tests that compare them; the
    // others look at the model only.
    return db.populateJointSetsPage(&model);
}

// Compared whole with the reader's messages, so a change of wording in the reader has to be made
// here as well.
const char* const kDipAngleMessage = "Unable to get 'jointset/properties/dip angle/std deviation' node in XML data";
const char* const kRadiusMessage = "Unable to get 'jointset/properties/optional radius/distribuition' node in XML data";

} // namespace

// Checks the items of the first set one by one. Most expected values are neither zero nor a
// default name, so an item that the reader skips shows up as a difference.
TEST(StatisticalJointSetPage, readsEveryItemOfAFullSet) {
    auto db = loadDataBase(fixture("pagesA/jointsets.xml"));
    ModelData model;
    readStatistical(*db, model);
    // The cursor was on "Sigma1" before the call; it has to end three levels up, past "properties"
    // and "stress", where the other page readers start.
    EXPECT_EQ(QStringLiteral("data"), nodeName(*db));

    const JointSetStat* a = setAt<JointSetStat>(model, 0);
    ASSERT_TRUE(a);
    // The two umlauts check that letters outside ASCII come through. This member is a std::string
    // and is compared byte by byte, while the label and the file name below are QStrings.
    EXPECT_EQ(std::string("Klüfte Süd"), a->description);
    EXPECT_EQ(1, a->itemId);
    EXPECT_EQ(DVect3(1, 2, -3), a->referencePoint);
    EXPECT_DOUBLE_EQ(1e6, a->tensileStrength);
    EXPECT_DOUBLE_EQ(0.6, a->friction);
    EXPECT_DOUBLE_EQ(2e6, a->cohesion);
    EXPECT_DOUBLE_EQ(1e10, a->normalStiffness);
    EXPECT_DOUBLE_EQ(5e9, a->shearStiffness);
    EXPECT_DOUBLE_EQ(3, a->dilationAngle);
    EXPECT_DOUBLE_EQ(0.01, a->zeroDilationSlip);
    EXPECT_EQ(QStringLiteral("sets.txt"), a->filename);
    EXPECT_EQ(QStringLiteral("Set A"), a->label);
    EXPECT_TRUE(a->usesGlobalCoordinate);
    EXPECT_TRUE(a->crackInitialization);
    EXPECT_FALSE(a->impermeable);
    EXPECT_TRUE(a->excludeFromSubLattice);
    EXPECT_DOUBLE_EQ(0.002, a->gap);
    EXPECT_TRUE(a->fromWellTrajectoryBuild);
    EXPECT_EQ(12, a->number);
    // The six distributions have six different values and six different spreads, so an item stored
    // in a neighbour's field fails at least one line here. All three children matter: value,
    // spread and name.
    expectDistribution(a->aperture, 0.001, 0.0002, "Uniform", "aperture");
    expectDistribution(a->dipAngle, 60, 5, "Gauss", "dip angle");
    expectDistribution(a->dipDirection, 135, 10, "Log-Normal", "dip direction");
    expectDistribution(a->spacing, 2.5, 0.5, "Uniform", "spacing");
    expectDistribution(a->areaRatio, 0.4, 0.1, "Gauss", "area ratio");
    expectDistribution(a->radius, 8, 1, "Uniform", "radius");
    EXPECT_DOUBLE_EQ(10, a->dipRotation);
    EXPECT_DOUBLE_EQ(20, a->dipDirectionRotation);
    EXPECT_EQ(DVect3(4, 5, 6), a->translation);
    EXPECT_EQ(1, a->jointShape); // "square"
    EXPECT_DOUBLE_EQ(4, a->width);
    EXPECT_DOUBLE_EQ(5, a->length); // the "length" inside "optional" is no set item
    EXPECT_TRUE(a->singleJoints.empty());
}

// Uses the whole fixture to check what carries over from one set to the next: the id counter, the
// messages and the skipping of prototype entries.
TEST(StatisticalJointSetPage, idsMessagesAndPrototypes) {
    auto db = loadDataBase(fixture("pagesA/jointsets.xml"));
    ModelData model;
    // Fixes the start of the id counter. An id drawn from it is the counter plus one, so from 0
    // the first draw gives 1 and the second gives 2, which is also the counter's last value
    // checked below.
    model.lastJointSetId = 0;
    const QStringList messages = readStatistical(*db, model);

    // Prototype entries (an attribute or an item, wherever it stands) add nothing.
    ASSERT_EQ(4u, model.jointSets.size());
    // The rows stand in the order of the sets in the model. The second set keeps its own id 7 and
    // takes nothing from the counter; otherwise the counter would end at 3 and not at 2.
    struct Case {
        int itemId;
        int jointShape;
        double friction;
        const char* label;
    } const cases[] = {{1, 1, 0.6, "Set A"}, {7, 0, 0.7, "Built-in"}, {0, 0, 0.0, "Built-in"}, {0, 0, 0.8, "Built-in"}};
    // The bound 4 relies on the size assertion above, and the trace names the row in a failure
    // because the checks below read the same for each row.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const JointSetStat* s = setAt<JointSetStat>(model, i);
        // Stops the test before the null pointer is used when a set has another type.
        ASSERT_TRUE(s);
        EXPECT_EQ(cases[i].itemId, s->itemId);
        EXPECT_EQ(cases[i].jointShape, s->jointShape);
        EXPECT_DOUBLE_EQ(cases[i].friction, s->friction);
        EXPECT_EQ(QString::fromUtf8(cases[i].label), s->label);
    }
    // Set 1 and the first single joint of set 3 drew from the counter, with
    // empty ids; the "0" of set 4 is its own.
    EXPECT_EQ(2, model.lastJointSetId);

    // A failed distribution item is repeated after every later item until a
    // distribution item reads whole, across entries too.
    const QStringList expected = {kDipAngleMessage, kDipAngleMessage, kRadiusMessage, kRadiusMessage};
    // Comparing the lists checks number, text and order at once: both dip angle messages have to
    // come before both radius messages.
    EXPECT_EQ(expected, messages);
    // What the failing item read before the missing child stays.
    const JointSetStat* b = setAt<JointSetStat>(model, 1);
    // The reading of this item stopped at the missing spread. The value 45 had been taken by then,
    // while spread 0 and name "gauss" are what the distribution held before. The radius below got
    // one step further: value 3 and spread 0.2 were read and only the name kept its default.
    expectDistribution(b->dipAngle, 45, 0, "gauss", "incomplete dip angle");
    expectDistribution(setAt<JointSetStat>(model, 2)->radius, 3, 0.2, "gauss", "incomplete radius");
}

// Covers the third and fourth sets, where single joints are nested in a set. A single joint begins
// with a copy of the set's aperture and then takes its own items over it.
TEST(StatisticalJointSetPage, singleJointsStartFromTheSetsAperture) {
    auto db = loadDataBase(fixture("pagesA/jointsets.xml"));
    ModelData model;
    readStatistical(*db, model);

    const JointSetStat* c = setAt<JointSetStat>(model, 2);
    ASSERT_TRUE(c);
    ASSERT_EQ(2u, c->singleJoints.size());
    EXPECT_TRUE(c->usesGlobalCoordinate); // a set with single joints

    const JointSetStat& first = c->singleJoints[0];
    EXPECT_EQ(std::string("first"), first.description);
    EXPECT_TRUE(first.usesGlobalCoordinate); // whatever its item said
    // Id 1 went to the first set, so this joint gets the next one. The counter is shared by sets
    // and single joints.
    EXPECT_EQ(2, first.itemId);
    EXPECT_EQ(QStringLiteral("SJ"), first.label);
    // The value, spread and name are all those of the set, as this joint brings no aperture of its
    // own. The radius and the two angles that follow come out with spread 0 and an empty name, not
    // with the name "gauss" that an incomplete item leaves in a set.
    expectDistribution(first.aperture, 0.003, 0.0001, "Log-Normal", "aperture from the set");
    expectDistribution(first.radius, 7, 0, "", "radius");
    expectDistribution(first.dipAngle, 30, 0, "", "dip angle");
    expectDistribution(first.dipDirection, 200, 0, "", "dip direction");
    EXPECT_TRUE(first.filename.isEmpty());
    EXPECT_EQ(1, first.number);

    const JointSetStat& second = c->singleJoints[1];
    // A joint's own aperture replaces the inherited one as a whole: the spread goes from 0.0001 to
    // 0 and the name from "Log-Normal" to empty, so nothing of the set's distribution is left
    // behind.
    expectDistribution(second.aperture, 0.005, 0, "", "own aperture");
    EXPECT_DOUBLE_EQ(0.1, second.gap);
    EXPECT_EQ(QStringLiteral("Built-in"), second.label);

    // The set answers with its first single joint's aperture.
    expectDistribution(c->distribution(), 0.003, 0.0001, "Log-Normal", "set");

    // The single joint holding "prototype" is dropped, its set kept.
    const JointSetStat* d = setAt<JointSetStat>(model, 3);
    // The dropped joint must not leave a trace in its set. The third set has the global coordinate
    // flag because it holds single joints; here the list is empty, so the flag stays false.
    EXPECT_TRUE(d->singleJoints.empty());
    EXPECT_FALSE(d->usesGlobalCoordinate);
}

// Reads the same project twice, once with each kind of line end, and compares the two results with
// each other rather than with fixed values.
TEST(StatisticalJointSetPage, crLfLineEndsReadTheSame) {
    QByteArray crlf = fixture("pagesA/jointsets.xml");
    // Changes each line feed in place. The fixture has to be stored with plain line feeds for this
    // to give proper pairs; a file already holding "\r\n" would turn into "\r\r\n".
    crlf.replace("\n", "\r\n");
    auto lf = loadDataBase(fixture("pagesA/jointsets.xml"));
    auto db = loadDataBase(crlf);
    ModelData a, b;
    // Both readings happen inside this check, and C++ does not fix which runs first. That does no
    // harm, as each has its own database and model. The messages are compared here and the models
    // below.
    EXPECT_EQ(readStatistical(*lf, a), readStatistical(*db, b));
    ASSERT_EQ(a.jointSets.size(), b.jointSets.size());
    const JointSetStat* x = setAt<JointSetStat>(a, 0);
    const JointSetStat* y = setAt<JointSetStat>(b, 0);
    // The description would show a stray carriage return, and the two distributions would show a
    // number or name that was read differently.
    EXPECT_EQ(x->description, y->description);
    EXPECT_EQ(x->dipAngle, y->dipAngle);
    EXPECT_EQ(x->aperture, y->aperture);
    EXPECT_EQ(setAt<JointSetStat>(a, 2)->singleJoints.size(), setAt<JointSetStat>(b, 2)->singleJoints.size());
}

// Starts the reader on "data" itself, not deep in another page. The climb has to stop there at
// once: one level higher the page would no longer be a direct child of the current node, and the
// four sets would not be found.
TEST(StatisticalJointSetPage, climbsNoHigherThanTheModelNode) {
    auto db = loadDataBase(fixture("pagesA/jointsets.xml"));
    ModelData model;
    // The result is not checked here, as a failed step would show in the set count and in the node
    // name at the end.
    db->enter("data");
    db->populateJointSetsPage(&model);
    EXPECT_EQ(4u, model.jointSets.size());
    EXPECT_EQ(QStringLiteral("data"), nodeName(*db));
}

// Reads two sets, the first with items of its own and the second relying on the counter for its
// id.
TEST(DfnJointSetPage, readsPointPairsAndDefaults) {
    auto db = loadDataBase(fixture("pagesA/filejointsets.xml"));
    ModelData model;
    // Starts the counter at a number that neither set holds, so a drawn id can be told from one
    // written in the file.
    model.lastJointSetId = 40;
    db->enter("data");
    // An empty list means that the items left out in these sets are no error: defaults fill them
    // without a message.
    EXPECT_TRUE(db->populateDfnJointSetsPage(&model).isEmpty());
    EXPECT_EQ(QStringLiteral("data"), nodeName(*db));
    ASSERT_EQ(2u, model.jointSets.size());

    const JointSetDFN* a = setAt<JointSetDFN>(model, 0);
    ASSERT_TRUE(a);
    EXPECT_EQ(std::string("DFN one"), a->description);
    EXPECT_EQ(DVect3(10, 20, 30), a->referencePoint);
    EXPECT_EQ(QStringLiteral("XML"), a->label); // DFN sets read no label
    EXPECT_TRUE(a->usesGlobalCoordinate);       // nor the coordinate flag
    EXPECT_TRUE(a->crackInitialization);
    EXPECT_EQ(3, a->itemId);
    // A set without an aperture item keeps 0.0001 with the name "gauss". The second set has the
    // item and gets spread 0 and an empty name, so the name tells a default from a value read.
    expectDistribution(a->aperture, 0.0001, 0, "gauss", "default aperture");
    // Pairs from the first two points; a missing component is 0, a pair
    // with one point and a child not named "triangle" give nothing.
    ASSERT_EQ(2u, a->triangles.size());
    EXPECT_EQ(DVect3(1, 2, 3), a->triangles[0].point1);
    EXPECT_EQ(DVect3(4, 5, 6), a->triangles[0].point2);
    EXPECT_EQ(DVect3(1, 2, 0), a->triangles[1].point1);
    EXPECT_EQ(DVect3(7, 8, 9), a->triangles[1].point2);

    const JointSetDFN* b = setAt<JointSetDFN>(model, 1);
    expectDistribution(b->aperture, 0.0002, 0, "", "aperture item");
    // Drawn from the counter, 40 + 1. The first set has its own id 3 and must leave the counter
    // alone; had it drawn as well, this would be 42.
    EXPECT_EQ(41, b->itemId);
}

// Covers the mix of items this page reads: the set's own, the names of the joint properties, and
// fractures with and without a usable number.
TEST(FracmanJointSetPage, readsFracturesWithNumbersOrPositions) {
    auto db = loadDataBase(fixture("pagesA/filejointsets.xml"));
    ModelData model;
    db->enter("data");
    EXPECT_TRUE(db->populateFracmanJointSetsPage(&model).isEmpty());
    ASSERT_EQ(1u, model.jointSets.size());
    const JointSetFracman* f = setAt<JointSetFracman>(model, 0);
    ASSERT_TRUE(f);
    EXPECT_EQ(QStringLiteral("FRACMAN"), f->label);
    EXPECT_TRUE(f->usesGlobalCoordinate);
    EXPECT_EQ(DVect3(), f->referencePoint); // not a FracMan item
    EXPECT_EQ(DVect3(1, 2, 3), f->translation);
    expectDistribution(f->aperture, 0.0003, 0, "", "aperture");
    EXPECT_EQ(QStringList({"Aperture", "Perm"}), f->jointPropertyNames); // the hint is no name
    EXPECT_EQ(0, f->itemId);                                             // no item, no id

    // The Qt containers count in signed integers, hence 3 here and 1u for the standard vector of
    // sets above. Mixing the two kinds brings sign warnings from the compiler.
    ASSERT_EQ(3, f->fractures.size());
    const auto& f1 = f->fractures[0];
    // The number given in the file wins over the place: this is the first fracture, yet its id is
    // 12. The other two fall back to their place counted from one, which gives the sequence 12, 2,
    // 3.
    EXPECT_EQ(12, f1.id);
    ASSERT_EQ(3, f1.vertexes.size());
    EXPECT_EQ(DVect3(1, 1, 0), f1.vertexes[2]);
    EXPECT_DOUBLE_EQ(0.001, f1.aperture);
    EXPECT_DOUBLE_EQ(2e10, f1.normalStiffness);
    EXPECT_DOUBLE_EQ(1e10, f1.shearStiffness);
    EXPECT_EQ(2, f->fractures[1].id); // no number: its place
    // One vertex is enough for the fracture to be kept. The reader does not ask for a closed
    // shape, so code that draws or meshes fractures has to expect short vertex lists.
    EXPECT_EQ(1, f->fractures[1].vertexes.size());
    EXPECT_EQ(3, f->fractures[2].id); // number -1: its place among the fractures
}

// The fractures here take their ids from their place alone, counted from one.
TEST(RectangularJointSetPage, numbersFracturesByPosition) {
    auto db = loadDataBase(fixture("pagesA/filejointsets.xml"));
    ModelData model;
    db->enter("data");
    EXPECT_TRUE(db->populateRectangularJointSetsPage(&model).isEmpty());
    ASSERT_EQ(1u, model.jointSets.size());
    const JointSetRect* r = setAt<JointSetRect>(model, 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(QStringLiteral("Rectangular"), r->label);
    EXPECT_FALSE(r->usesGlobalCoordinate); // not a rectangular item
    EXPECT_EQ(DVect3(0, 0, -4), r->translation);
    // The default differs from that of the DFN and DXF sets: value 0 and an empty name instead of
    // 0.0001 and "gauss". Sharing one default between the readers would break this line.
    expectDistribution(r->aperture, 0, 0, "", "default aperture");
    ASSERT_EQ(1, r->fractures.size());
    EXPECT_EQ(1, r->fractures[0].id);
    EXPECT_EQ(2, r->fractures[0].vertexes.size());
    EXPECT_DOUBLE_EQ(0.002, r->fractures[0].aperture);
    EXPECT_DOUBLE_EQ(0, r->fractures[0].normalStiffness); // only "properties" itself counts
}

// Checks that several "triangles" items of one set gather in a single surface, and that the
// bounding box grows with the faces that are kept.
TEST(DxfJointSetPage, facesOfEveryTrianglesItemAddUp) {
    auto db = loadDataBase(fixture("pagesA/filejointsets.xml"));
    ModelData model;
    db->enter("data");
    EXPECT_TRUE(db->populateDxfJointSetsPage(&model).isEmpty());
    ASSERT_EQ(2u, model.jointSets.size());

    const JointSetDXF* a = setAt<JointSetDXF>(model, 0);
    ASSERT_TRUE(a);
    EXPECT_EQ(QStringLiteral("Faults"), a->label);
    EXPECT_FALSE(a->usesGlobalCoordinate);
    EXPECT_DOUBLE_EQ(30, a->rotation);
    EXPECT_EQ(DVect3(1, 0, 0), a->translation);
    EXPECT_EQ(DVect3(), a->referencePoint);
    // One face from each item; the point after the third is ignored and a
    // two-point triangle gives no face, so the box holds the faces only.
    ASSERT_EQ(2, a->surface.faces.size());
    // The second face comes from the second item. Its last corner has y = 3 and z = 5, the upper y
    // and z limits expected of the box below, so the box has to cover both items.
    EXPECT_EQ(DVect3(0, 3, 5), a->surface.faces[1].t3);
    // Lower and upper limit in turn for x, y and z: x from 0 to 2, y from 0 to 3, z from 0 to 5. A
    // dropped point that still widened the box would change one of these six numbers.
    const double box[6] = {0, 2, 0, 3, 0, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(box[i], a->surface.box[i]) << i;

    const JointSetDXF* b = setAt<JointSetDXF>(model, 1);
    ASSERT_TRUE(b);
    expectDistribution(b->aperture, 0.0001, 0, "gauss", "default aperture");
    EXPECT_TRUE(b->label.isEmpty());
    EXPECT_TRUE(b->usesGlobalCoordinate);
    EXPECT_TRUE(b->surface.faces.isEmpty());
    // A surface without faces keeps an inverted box, with the lower x limit above the upper one.
    // Code using the box has to test for that or for an empty face list, as it does not describe a
    // box of size zero.
    EXPECT_GT(b->surface.box[0], b->surface.box[1]);
}

// Runs four readers on one model to show that they append and neither clear nor reorder what is
// there.
TEST(JointSetPages, appendInPageOrderAfterSetsAlreadyHeld) {
    auto db = loadDataBase(fixture("pagesA/filejointsets.xml"));
    ModelData model;
    // A set that no reader made, put in first so that clearing the list would be noticed.
    model.jointSets.push_back(new JointSetStat);
    // Entered once for all four calls. This works only because each reader returns the cursor to
    // "data", where the next one looks for its page.
    db->enter("data");
    db->populateDfnJointSetsPage(&model);
    db->populateFracmanJointSetsPage(&model);
    db->populateRectangularJointSetsPage(&model);
    db->populateDxfJointSetsPage(&model);
    // One set held before, two DFN, one FracMan, one rectangular and two DXF make seven. The
    // indexes checked below follow from this: DFN at 1 and 2, FracMan at 3, rectangular at 4, DXF
    // at 5 and 6.
    ASSERT_EQ(7u, model.jointSets.size());
    EXPECT_TRUE(setAt<JointSetStat>(model, 0));
    EXPECT_TRUE(setAt<JointSetDFN>(model, 2));
    EXPECT_TRUE(setAt<JointSetFracman>(model, 3));
    EXPECT_TRUE(setAt<JointSetRect>(model, 4));
    EXPECT_TRUE(setAt<JointSetDXF>(model, 6));
    EXPECT_EQ(QStringLiteral("data"), nodeName(*db));
}

// Runs the five readers against two broken projects each, ten runs in all, and then reads a good
// page from the same database to show that the failure left nothing behind.
TEST(JointSetPages, missingPageOrPropertiesGivesOneMessageAndReadingGoesOn) {
    using Reader = std::function<QStringList(DataBase&, ModelData*)>;
    // A row pairs a page name with the call that reads it and the two texts expected. The texts
    // are compared whole, with their spelling as it stands.
    struct Case {
        const char* page;
        Reader read;
        const char* noPage;
        const char* noProperties;
    } const cases[] = {
        {"jointsets", [](DataBase& db, ModelData* m) { return db.populateJointSetsPage(m); },
         "Unable to find 'joinsets' node in XML data", "Unable to find 'jointsets/properties' node in XML data"},
        {"DFN Joint Sets", [](DataBase& db, ModelData* m) { return db.populateDfnJointSetsPage(m); },
         "Unable to find DFN 'joinsets' node in XML data",
         "Unable to find 'DFN jointsets/properties' node in XML data"},
        {"DXF Joint Sets", [](DataBase& db, ModelData* m) { return db.populateDxfJointSetsPage(m); },
         "Unable to find DXF 'joinsets' node in XML data",
         "Unable to find 'DXF jointsets/properties' node in XML data"},
        {"fracman joint sets", [](DataBase& db, ModelData* m) { return db.populateFracmanJointSetsPage(m); },
         "Unable to find Fracman 'joinsets' node in XML data",
         "Unable to find 'Fracman jointsets/properties' node in XML data"},
        {"rectangular joint sets", [](DataBase& db, ModelData* m) { return db.populateRectangularJointSetsPage(m); },
         "Unable to find Retangular 'joinsets' node in XML data",
         "Unable to find 'Retangular jointsets/properties' node in XML data"},
    };
    // The page after the missing one: a DFN page with one set.
    const char* const dfnPage = "<page name=\"DFN Joint Sets\"><properties><group name=\"s\"/></properties></page>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // The page is there but holds a plain group where "properties" belongs, so the reader gets
        // past the first lookup and fails at the second.
        const QByteArray withoutProperties = QByteArray("<page name=\"") + c.page + "\"><group name=\"x\"/></page>";
        // An empty array stands for a project that lacks the page; the flag below picks the
        // expected message from that.
        for (const QByteArray& pages : {QByteArray(), withoutProperties}) {
            const bool pageMissing = pages.isEmpty();
            // The DFN page cannot serve as the good page when it is the one under test: adding it
            // would supply the very page whose absence is checked.
            const bool isDfn = QByteArray(c.page) == "DFN Joint Sets";
            auto db = loadDataBase(projectWith((pages + (isDfn ? "" : dfnPage)).constData()));
            ModelData model;
            db->enter("data");
            // A list of one element checks that the reader gives up after the first missing node;
            // a second message would fail as well.
            EXPECT_EQ(QStringList{QLatin1String(pageMissing ? c.noPage : c.noProperties)}, c.read(*db, &model));
            EXPECT_EQ(QStringLiteral("data"), nodeName(*db));
            EXPECT_TRUE(model.jointSets.empty());
            // The follow-up read starts where the failed one left the cursor. Its single set is
            // also the first in the model, so the count of 1 shows that the failed reader added
            // none.
            if (!isDfn) {
                EXPECT_TRUE(db->populateDfnJointSetsPage(&model).isEmpty());
                EXPECT_EQ(1u, model.jointSets.size());
            }
        }
    }
}

// Calls the item reader directly, without a page around it. It takes the value, then the spread,
// then the name, and returns a message at the first child that is missing; what was stored before
// that stays.
TEST(DistributionItem, readsValueSpreadAndNameOrStopsAtTheFirstMissingChild) {
    // As the project writer puts them: the item's value after its children.
    auto db = loadDataBase(projectWith("<item name=\"whole\"><item name=\"std deviation\">0.5</item>"
                                       "<item name=\"distribution\">Uniform</item>3</item>"
                                       "<item name=\"noname\"><item name=\"std deviation\">0.6</item>4</item>"
                                       "<item name=\"bare\">2</item><item name=\"bad\">x</item>"));
    // Goes through the tree from its root, so no cursor is needed: the reader is a static function
    // that works on the node it is given.
    const morvellattice::Data* data = db->root.child("data");
    ASSERT_TRUE(data);
    // Starts from 9, 9 and "Gauss", none of which occurs in the items, so a part that is not
    // overwritten can be recognised. The same object serves all four reads on purpose.
    Distribution d(9, 9, "Gauss");
    EXPECT_TRUE(DataBase::readDistribution(*data->child("whole"), d, "ctx").isEmpty());
    expectDistribution(d, 3, 0.5, "Uniform", "whole");
    EXPECT_EQ(QStringLiteral("Unable to get 'ctx/distribuition' node in XML data"),
              DataBase::readDistribution(*data->child("noname"), d, "ctx"));
    // Value 4 and spread 0.6 are new, while "Uniform" is left over from the item read before. A
    // caller that reuses a distribution after a message therefore holds a mixture of two items.
    expectDistribution(d, 4, 0.6, "Uniform", "no name");
    EXPECT_EQ(QStringLiteral("Unable to get 'ctx/std deviation' node in XML data"),
              DataBase::readDistribution(*data->child("bare"), d, "ctx"));
    // The reading ended at the missing spread, so only the value changed to 2; 0.6 comes from the
    // second item and "Uniform" from the first.
    expectDistribution(d, 2, 0.6, "Uniform", "bare");
    // A missing child gives a message, but a text that is no number throws. Callers have to be
    // ready for both.
    EXPECT_THROW(DataBase::readDistribution(*data->child("bad"), d, "ctx"), morvellattice::item::ValueError);
}

// A value that is not of its item's kind is refused with its page and
// record, on every kind of page.
TEST(JointSetPages, aValueNotOfItsKindIsRefused) {
    using Reader = std::function<QStringList(DataBase&, ModelData*)>;
    // The table below holds references to these three readers, so they are named objects declared
    // before it and live as long as it does.
    const Reader dfn = [](DataBase& db, ModelData* m) { return db.populateDfnJointSetsPage(m); };
    const Reader fracman = [](DataBase& db, ModelData* m) { return db.populateFracmanJointSetsPage(m); };
    const Reader dxf = [](DataBase& db, ModelData* m) { return db.populateDxfJointSetsPage(m); };
    // The refusal is compared with the end of the text only. The first row spells out page and
    // record too; the others give the shorter tail that differs from row to row.
    struct Case {
        const char* page;
        const char* items;
        const Reader& read;
        const char* refusal;
    } const cases[] = {
        {"DFN Joint Sets", "<item name=\"impermeable\">Yes</item>", dfn,
         "page 'DFN Joint Sets', record 's': the item 'impermeable' has the value 'Yes', which is not a flag word "
         "(yes or no)."},
        {"DFN Joint Sets", "<item name=\"friction\">0.6x</item>", dfn,
         "the item 'friction' has the value '0.6x', which is not a number."},
        {"DFN Joint Sets", "<item name=\"item id\">abc</item>", dfn,
         "the item 'item id' has the value 'abc', which is not a whole number."},
        {"fracman joint sets",
         "<group name=\"fractures\"><group name=\"fracture1\"><group name=\"vertexes\">"
         "<item name=\"vertex\" type=\"vector\">1,2,x</item></group></group></group>",
         fracman, "record 'vertexes': the item 'vertex' has the value '1,2,x', in which 'x' is not a number."},
        {"DXF Joint Sets", "<item name=\"rotation\">thirty</item>", dxf,
         "the item 'rotation' has the value 'thirty', which is not a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        auto db = loadDataBase(projectWith((QByteArray("<page name=\"") + c.page + "\"><properties><group name=\"s\">" +
                                            c.items + "</group></properties></page>")
                                               .constData()));
        ModelData model;
        db->enter("data");
        // The reader is wrapped in a lambda so that the helper can run it and hand back the
        // refusal as text, which the two checks below take from its start and its end.
        const QString refusal = projecttest::refusalOf(*db, [&] { c.read(*db, &model); });
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("Line 1, page '%1'").arg(c.page))) << refusal.toStdString();
        EXPECT_TRUE(refusal.endsWith(QString::fromUtf8(c.refusal))) << refusal.toStdString();
    }
}
