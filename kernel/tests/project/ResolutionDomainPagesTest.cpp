// Resolution and depletion domains: item conversions, numbering of unnamed
// domains, template groups, the flat-joint notice and missing pages.

#include "PagesBTestSupport.h"

#include "model/ModelData.h"

#include <functional>

using morvellattice::Data;
using morvellattice::DataBase;
using morvellattice::DepletionSpecification;
using morvellattice::KW;
using morvellattice::ModelData;
using morvellattice::ResolutionSpecification;

namespace {

// Compared as a whole list entry in the page test below, so any change to the reader's wording has
// to be made here too.
const QString flatJointNotice = QStringLiteral("Flat joint model is not supported when specified in domain resolution");

// holds null: the value is refused.
struct ItemCase {
    // Both texts are UTF-8 and go through QString::fromUtf8, which the row with "Süd" depends on.
    const char* name;
    const char* value;
    // Takes the three vectors next to the record because the item reader writes points into its
    // arguments, not into the record. A predicate looking at spec.origin would see zero in every
    // row.
    std::function<bool(const ResolutionSpecification&, const DVect3& origin, const DVect3& p1, const DVect3& p2)> holds;
};

} // namespace

// Runs one item at a time through DataBase::readResolutionSpecItem. Whole-vector comparisons also
// show that the two other components stay at zero: "origin north" with -2 must give exactly (0,
// -2, 0).
TEST(ResolutionSpecItem, convertsEachItemIntoItsField) {
    using R = ResolutionSpecification;
    using V = const DVect3&;
    // Three outcomes are kept apart here: converted, replaced by 0, and refused. Whole numbers
    // outside the 16-bit range become 0 and do not wrap: 70000 gives 0, not 70000 - 65536 = 4464.
    // "1.0" counts as whole, "1.5" throws. Blanks around a number are accepted, a unit behind it
    // is not. Flag words are case-sensitive and refused when wrong, whereas an unknown shape text
    // such as "cylinder" quietly reads 0.
    const ItemCase cases[] = {
        {"origin east", "1.5", [](const R&, V o, V, V) { return o == DVect3(1.5, 0, 0); }},
        {"origin north", "-2", [](const R&, V o, V, V) { return o == DVect3(0, -2, 0); }},
        {"origin up", "3e3", [](const R&, V o, V, V) { return o == DVect3(0, 0, 3000); }},
        {"point1 X", "1", [](const R&, V, V a, V) { return a == DVect3(1, 0, 0); }},
        {"point1 Y", "2", [](const R&, V, V a, V) { return a == DVect3(0, 2, 0); }},
        {"point1 Z", "3", [](const R&, V, V a, V) { return a == DVect3(0, 0, 3); }},
        {"point2 X", "4", [](const R&, V, V, V b) { return b == DVect3(4, 0, 0); }},
        {"point2 Y", "5", [](const R&, V, V, V b) { return b == DVect3(0, 5, 0); }},
        {"point2 Z", "6", [](const R&, V, V, V b) { return b == DVect3(0, 0, 6); }},
        {"dip", "45", [](const R& r, V, V, V) { return r.dip == 45.0; }},
        {"dip direction", "270", [](const R& r, V, V, V) { return r.dipDirection == 270.0; }},
        {"thickness", "0.5", [](const R& r, V, V, V) { return r.thickness == 0.5; }},
        {"length", "12", [](const R& r, V, V, V) { return r.length == 12.0; }},
        {"width", "13", [](const R& r, V, V, V) { return r.width == 13.0; }},
        {"local resolution (cm)", " 25 ", [](const R& r, V, V, V) { return r.localResolution == 25.0; }},
        {"local resolution (cm)", "25cm", nullptr},
        {"shape", "Retangular", [](const R& r, V, V, V) { return r.shape == 0; }},
        {"shape", "Cylinder", [](const R& r, V, V, V) { return r.shape == 1; }},
        {"shape", "Triangular", [](const R& r, V, V, V) { return r.shape == 2; }},
        {"shape", "Rectangular", [](const R& r, V, V, V) { return r.shape == 0; }},
        {"shape", "cylinder", [](const R& r, V, V, V) { return r.shape == 0; }},
        {"seam type", "2", [](const R& r, V, V, V) { return r.seamType == 2; }},
        {"seam type", "-32768", [](const R& r, V, V, V) { return r.seamType == -32768; }},
        {"seam type", "32768", [](const R& r, V, V, V) { return r.seamType == 0; }},
        {"seam type", "70000", [](const R& r, V, V, V) { return r.seamType == 0; }},
        {"seam type", "1.0", [](const R& r, V, V, V) { return r.seamType == 1; }},
        {"seam type", "1.5", nullptr},
        {"uses global coordinate", "yes", [](const R& r, V, V, V) { return r.usesGlobalCoordinate; }},
        {"uses global coordinate", "Yes", nullptr},
        {"uses flat joint model", "yes", [](const R& r, V, V, V) { return r.usesFlatJointModel; }},
        {"flat joint model disk radius multiplier", "0.7",
         [](const R& r, V, V, V) { return r.flatJointDiskRadiusMultiplier == 0.7; }},
        {"flat joint model number of contact points", "6",
         [](const R& r, V, V, V) { return r.flatJointNumberOfContactPoints == 6; }},
        {"flat joint model number of contact points", "x", nullptr},
        {"resolution name", "Zone Süd",
         [](const R& r, V, V, V) { return r.resolutionName == QStringLiteral("Zone Süd"); }},
        {"from well trajectory build", "yes", [](const R& r, V, V, V) { return r.fromWellTrajectoryBuild; }},
    };
    for (const ItemCase& c : cases) {
        // Fresh for every row: "seam type" 32768 expects 0 directly after a row that set -32768,
        // so a shared record could hide or fake a result.
        ResolutionSpecification spec;
        DVect3 origin, p1, p2;
        // The kind is Double for every row, texts and flags included, so the rows pass only if the
        // conversion is chosen by the item's name.
        const Data item(QString::fromUtf8(c.name), KW::Double, QString::fromUtf8(c.value));
        // An empty std::function tests false. Rows with nullptr must leave the loop through the
        // continue below, since calling an empty one throws std::bad_function_call.
        if (!c.holds) {
            EXPECT_THROW(DataBase::readResolutionSpecItem(item, spec, origin, p1, p2), morvellattice::item::ValueError)
                << c.name << " = " << c.value;
            continue;
        }
        DataBase::readResolutionSpecItem(item, spec, origin, p1, p2);
        EXPECT_TRUE(c.holds(spec, origin, p1, p2)) << c.name << " = " << c.value;
        // The vectors passed in take the points; the record's own stay at zero.
        EXPECT_EQ(DVect3(0.0), spec.origin) << c.name;
        EXPECT_EQ(DVect3(0.0), spec.point1) << c.name;
        EXPECT_EQ(DVect3(0.0), spec.point2) << c.name;
    }
}

// Near misses of real names: another case, a doubled blank, a trailing blank. Names have to match
// exactly, and an unknown one is passed over without an exception.
TEST(ResolutionSpecItem, otherNamesChangeNothing) {
    for (const char* name : {"Origin east", "origin  east", "prototype", "name", "shape "}) {
        ResolutionSpecification spec;
        // Non-zero and different from each other, so that a reset to zero or a write into the
        // wrong vector shows.
        DVect3 origin(7.0), p1(8.0), p2(9.0);
        // The value 1 is none of the values expected below, so an item taken by mistake would
        // stand out from the defaults 0, 0.5 and 3.
        DataBase::readResolutionSpecItem(Data(QString::fromLatin1(name), KW::Double, QStringLiteral("1")), spec, origin,
                                         p1, p2);
        EXPECT_EQ(DVect3(7.0), origin) << name;
        EXPECT_EQ(DVect3(8.0), p1) << name;
        EXPECT_EQ(DVect3(9.0), p2) << name;
        EXPECT_EQ(0, spec.shape) << name;
        EXPECT_EQ(0.5, spec.flatJointDiskRadiusMultiplier) << name;
        EXPECT_EQ(3, spec.flatJointNumberOfContactPoints) << name;
        EXPECT_TRUE(spec.resolutionName.isEmpty()) << name;
    }
}

TEST(ResolutionSpecPage, readsDomainsNumbersUnnamedOnesAndDropsTheTemplate) {
    DataBase db;
    projecttest::loadPages(db, projecttest::pageFixture("resolution-pages.xml"));
    // Remembered to check that the reader puts the cursor back; a reader that stayed inside its
    // page would make the next one search from the wrong node.
    Data* data = db.currentNode();
    ModelData model;
    const QStringList messages = db.populateResolutionSpecPage(&model);
    EXPECT_EQ(QStringList{flatJointNotice}, messages); // two domains ask for it, one notice
    EXPECT_EQ(data, db.currentNode());

    // The template group and the properties' hint attribute are no domains.
    ASSERT_EQ(4u, model.resolutionSpecifications.size());
    const ResolutionSpecification& a = model.resolutionSpecifications[0];
    // The item reader leaves the record's own points at zero, so the page reader has to copy the
    // collected vectors into each finished domain. This line and the point1 and point2 checks fail
    // if that step is lost.
    EXPECT_EQ(DVect3(10.5, -20, -3000), a.origin);
    EXPECT_EQ(45.0, a.dip);
    EXPECT_EQ(120.0, a.dipDirection);
    EXPECT_EQ(8.0, a.thickness);
    EXPECT_EQ(ResolutionSpecification::Cylinder, a.shape);
    EXPECT_EQ(200.0, a.length);
    EXPECT_EQ(90.0, a.width);
    EXPECT_EQ(ResolutionSpecification::ClosedVolume, a.seamType);
    EXPECT_EQ(DVect3(1, 2, 3), a.point1);
    EXPECT_EQ(DVect3(4, 5, 6), a.point2);
    EXPECT_EQ(50.0, a.localResolution);
    EXPECT_TRUE(a.usesGlobalCoordinate);
    EXPECT_FALSE(a.usesFlatJointModel);
    EXPECT_EQ(0.8, a.flatJointDiskRadiusMultiplier);
    EXPECT_EQ(5, a.flatJointNumberOfContactPoints);
    EXPECT_TRUE(a.fromWellTrajectoryBuild);
    EXPECT_EQ(QStringLiteral("1"), a.resolutionName); // an empty name counts as none

    const ResolutionSpecification& b = model.resolutionSpecifications[1];
    EXPECT_EQ(QStringLiteral("Zone Süd Ø"), b.resolutionName);
    EXPECT_EQ(ResolutionSpecification::Triangular, b.shape);
    EXPECT_EQ(0, b.seamType);
    EXPECT_FALSE(b.usesFlatJointModel);
    EXPECT_FALSE(b.usesGlobalCoordinate);
    // 0.5 and 3 are also what a fresh record holds, as the test of unknown names shows.
    EXPECT_EQ(0.5, b.flatJointDiskRadiusMultiplier);
    EXPECT_EQ(3, b.flatJointNumberOfContactPoints);

    // The named domain counts for the numbering; an empty number reads 0.
    const ResolutionSpecification& c = model.resolutionSpecifications[2];
    EXPECT_EQ(QStringLiteral("3"), c.resolutionName);
    EXPECT_EQ(0, c.shape);
    EXPECT_EQ(ResolutionSpecification::Excavation, c.seamType);
    EXPECT_EQ(0.0, c.localResolution);
    EXPECT_EQ(QStringLiteral("4"), model.resolutionSpecifications[3].resolutionName);
    EXPECT_EQ(-32768, model.resolutionSpecifications[3].seamType);
}

TEST(ResolutionSpecPage, numbersAfterTheDomainsAlreadyHeld) {
    DataBase db;
    projecttest::loadPages(db, projecttest::modelDocument("<page name=\"resolution specification page\"><properties>"
                                                          "<group name=\"d\"/></properties></page>"));
    ModelData model;
    // Two records without names. The new domain's number comes from its position in the whole
    // list, 2 + 1 = 3, not from a count restarted for each page or from the names in use.
    model.resolutionSpecifications.resize(2);
    EXPECT_TRUE(db.populateResolutionSpecPage(&model).isEmpty());
    ASSERT_EQ(3u, model.resolutionSpecifications.size());
    EXPECT_EQ(QStringLiteral("3"), model.resolutionSpecifications[2].resolutionName);
    // The group has no items, yet it still yields a domain, with the defaults kept.
    EXPECT_EQ(0.0, model.resolutionSpecifications[2].localResolution);
}

TEST(DepletionSpecPage, readsDomainsAndNumbersUnnamedOnes) {
    DataBase db;
    // The same fixture serves the resolution test. No flat-joint notice may turn up here, since
    // this reader reports on its own page only.
    projecttest::loadPages(db, projecttest::pageFixture("resolution-pages.xml"));
    Data* data = db.currentNode();
    ModelData model;
    EXPECT_TRUE(db.populateDepletionSpecPage(&model).isEmpty());
    EXPECT_EQ(data, db.currentNode());

    ASSERT_EQ(2u, model.depletionSpecifications.size());
    const DepletionSpecification& a = model.depletionSpecifications[0];
    EXPECT_EQ(QStringLiteral("Shale"), a.layerName);
    EXPECT_EQ(DVect3(1, 2, 3), a.origin);
    EXPECT_EQ(40.0, a.height);
    EXPECT_EQ(100.0, a.radius1);
    EXPECT_EQ(150.0, a.radius2);
    EXPECT_EQ(2.5, a.pressureDrop);
    EXPECT_TRUE(a.usesGlobalCoordinate);
    EXPECT_EQ(QStringLiteral("drained"), a.name);

    const DepletionSpecification& b = model.depletionSpecifications[1];
    // The named first domain does count, hence 2 and not 1.
    EXPECT_EQ(QStringLiteral("2"), b.name); // the template does not count
    EXPECT_EQ(1e6, b.pressureDrop);
    // Only the domain's name is filled in with a number; a layer name that is not given stays
    // empty.
    EXPECT_TRUE(b.layerName.isEmpty());
    EXPECT_EQ(DVect3(0.0), b.origin);
    EXPECT_FALSE(b.usesGlobalCoordinate);
}
