// The seam page reader: plain and DXF seams with their principal stresses
// and the resolution domains of seams with a resolution of their own.

#include "PagesTestSupport.h"

#include "project/PageValues.h"

#include "model/DomainRecords.h"
#include "model/ModelData.h"
#include "model/SeamDXF.h"

using morvellattice::ModelData;
using morvellattice::ResolutionSpecification;
using morvellattice::Seam;
using morvellattice::SeamDXF;
using projecttest::fixture;
using projecttest::loadDataBase;
using projecttest::nodeName;
using projecttest::projectWith;

namespace {

// Both seam pages of the fixture, in the order the model page reads them.
ModelData readSeams() {
    auto db = loadDataBase(fixture("pagesA/seams.xml"));
    ModelData model;
    db->enter("data");
    EXPECT_TRUE(db->populateSeamPage(&model, "seams").isEmpty());
    EXPECT_TRUE(db->populateSeamPage(&model, "dxf seams").isEmpty());
    EXPECT_EQ(QStringLiteral("data"), nodeName(*db));
    return model;
}

} // namespace

TEST(SeamPage, readsEveryItemOfASeam) {
    const ModelData model = readSeams();
    ASSERT_EQ(5u, model.seams.size());
    const Seam& s = *model.seams[0];
    EXPECT_EQ(nullptr, dynamic_cast<const SeamDXF*>(&s));
    EXPECT_EQ(DVect3(1, 2, -100), s.origin());
    EXPECT_EQ(std::string("Granit-Süd"), s.material());
    EXPECT_EQ(QStringLiteral("Flat Joint Model"), s.springModel());
    EXPECT_DOUBLE_EQ(30, s.dip());
    EXPECT_DOUBLE_EQ(120, s.dipDirection());
    EXPECT_DOUBLE_EQ(5, s.thickness());
    EXPECT_DOUBLE_EQ(40, s.width());
    EXPECT_DOUBLE_EQ(60, s.length());
    EXPECT_EQ(1, s.shape());
    EXPECT_EQ(DVect3(1, 2, 3), s.point1());
    EXPECT_EQ(DVect3(4, 5, 6), s.point2());
    EXPECT_TRUE(s.usesGlobalCoordinate());
    EXPECT_EQ(5, s.flatJointNumberOfContactPoints());
    EXPECT_DOUBLE_EQ(0.7, s.flatJointDiskRadiusMultiplier());
    EXPECT_TRUE(s.initializePressureActive());
    EXPECT_EQ(3, s.initializePressureType());
    EXPECT_DOUBLE_EQ(12.5, s.constantPressure());
    EXPECT_TRUE(s.applyPressureGradient());
    EXPECT_DOUBLE_EQ(0.01, s.pressureGradient());
    EXPECT_DOUBLE_EQ(-50, s.pressureGradElevation());
    EXPECT_TRUE(s.carterLeakoffActive());
    EXPECT_EQ(1, s.seamType()); // "excavation" then "seam type": the later wins
    EXPECT_EQ(3, s.excavationState());
    EXPECT_TRUE(s.stressActive());
    EXPECT_EQ(QStringLiteral("Layer 1"), s.label());
    // Principal stresses (magnitude, dip direction, dip angle); a missing
    // part is 0, of two the later wins; gradients by component.
    EXPECT_EQ(DVect3(30, 0, 80), s.sigma1());
    EXPECT_EQ(DVect3(10, 0, 5), s.sigma2());
    EXPECT_EQ(DVect3(5, 50, 1), s.sigma3());
    EXPECT_DOUBLE_EQ(0, s.sigma1Gradient());
    EXPECT_DOUBLE_EQ(0.02, s.sigma2Gradient());
    EXPECT_DOUBLE_EQ(0.01, s.sigma3Gradient());
    // The seam's own resolution fields keep their defaults.
    EXPECT_TRUE(s.usesDefaultResolution());
    EXPECT_DOUBLE_EQ(0, s.seamResolution());
}

TEST(SeamPage, itemOrderRulesAndSixteenBitTypes) {
    const ModelData model = readSeams();
    ASSERT_EQ(5u, model.seams.size());
    struct Case {
        const char* springModel;
        int seamType;
        int shape;
    } const cases[] = {
        {"Flat Joint Model", 1, 1}, // spring model, then the flat-joint flag
        {"Default Model", 2, 0},    // flag then spring model; "seam type" then "excavation"; "Rectangular"
        {"", 0, 2},                 // "seam type" 70000 reads 0; "Triangular"
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(QString::fromUtf8(cases[i].springModel), model.seams[i]->springModel());
        EXPECT_EQ(cases[i].seamType, model.seams[i]->seamType());
        EXPECT_EQ(cases[i].shape, model.seams[i]->shape());
    }
}

TEST(SeamPage, seamsWithOwnResolutionAddResolutionDomains) {
    const ModelData model = readSeams();
    // Seam 1 (25 cm), seam 2 ("no" without a resolution item: 0) and the
    // second DXF seam (50 cm); not the prototype entry nor "yes" seams.
    ASSERT_EQ(3u, model.resolutionSpecifications.size());
    const ResolutionSpecification& r = model.resolutionSpecifications[0];
    EXPECT_EQ(DVect3(1, 2, -100), r.origin);
    EXPECT_DOUBLE_EQ(30, r.dip);
    EXPECT_DOUBLE_EQ(120, r.dipDirection);
    EXPECT_DOUBLE_EQ(5, r.thickness);
    EXPECT_EQ(1, r.shape);
    EXPECT_DOUBLE_EQ(60, r.length);
    EXPECT_DOUBLE_EQ(40, r.width);
    EXPECT_EQ(1, r.seamType);
    EXPECT_EQ(DVect3(1, 2, 3), r.point1);
    EXPECT_EQ(DVect3(4, 5, 6), r.point2);
    EXPECT_DOUBLE_EQ(25, r.localResolution);
    EXPECT_TRUE(r.usesGlobalCoordinate);
    EXPECT_TRUE(r.usesFlatJointModel);
    EXPECT_DOUBLE_EQ(0.7, r.flatJointDiskRadiusMultiplier);
    EXPECT_EQ(5, r.flatJointNumberOfContactPoints);
    EXPECT_TRUE(r.resolutionName.isEmpty());
    EXPECT_FALSE(r.fromWellTrajectoryBuild);

    EXPECT_DOUBLE_EQ(0, model.resolutionSpecifications[1].localResolution);
    EXPECT_FALSE(model.resolutionSpecifications[1].usesFlatJointModel);
    EXPECT_EQ(2, model.resolutionSpecifications[1].seamType);
    EXPECT_DOUBLE_EQ(50, model.resolutionSpecifications[2].localResolution);
    EXPECT_EQ(2, model.resolutionSpecifications[2].seamType);
    EXPECT_TRUE(model.resolutionSpecifications[2].usesGlobalCoordinate);
}

TEST(SeamPage, dxfSeamsKeepTheFacesOfTheirLastTrianglesItem) {
    const ModelData model = readSeams();
    ASSERT_EQ(5u, model.seams.size());

    // A plain page ignores the DXF items.
    const Seam& plain = *model.seams[0];
    EXPECT_EQ(nullptr, dynamic_cast<const SeamDXF*>(&plain));

    const SeamDXF* empty = dynamic_cast<const SeamDXF*>(model.seams[3]);
    ASSERT_TRUE(empty);
    EXPECT_EQ(Seam::DxfSeam, empty->seamType());
    EXPECT_TRUE(empty->usesGlobalCoordinate());
    EXPECT_EQ(QStringLiteral("DXF"), empty->label());
    EXPECT_TRUE(empty->surface.faces.isEmpty());

    const SeamDXF* d = dynamic_cast<const SeamDXF*>(model.seams[4]);
    ASSERT_TRUE(d);
    EXPECT_EQ(QStringLiteral("fault.dxf"), d->filename);
    EXPECT_DOUBLE_EQ(15, d->rotation);
    EXPECT_EQ(DVect3(1, 2, 3), d->translation);
    EXPECT_EQ(2, d->seamType());
    // The second "triangles" item replaced the first; its one-point triangle
    // gives no face, short point texts are zero-filled.
    ASSERT_EQ(2, d->surface.faces.size());
    EXPECT_EQ(DVect3(0, 3, 1), d->surface.faces[0].t3);
    EXPECT_EQ(DVect3(2, 2, 0), d->surface.faces[1].t2);
    EXPECT_EQ(DVect3(0, 0, 0), d->surface.faces[1].t3);
    const double box[6] = {0, 2, 0, 3, 0, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(box[i], d->surface.box[i]) << i;
}

TEST(SeamPage, missingPageOrPropertiesGivesOneMessage) {
    struct Case {
        const char* pages;
        const char* message;
    } const cases[] = {
        {"", "Unable to find 'dxf seams' node in XML data"},
        {"<page name=\"dxf seams\"><group name=\"x\"/></page>",
         "Unable to find 'dxf seams/properties' node in XML data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto db = loadDataBase(projectWith(c.pages));
        ModelData model;
        db->enter("data");
        EXPECT_EQ(QStringList{QLatin1String(c.message)}, db->populateSeamPage(&model, "dxf seams"));
        EXPECT_EQ(QStringLiteral("data"), nodeName(*db));
        EXPECT_TRUE(model.seams.empty());
    }
}

// Items are converted by their own kind only: a flag next to numbers is
// read as a flag, and a value not of its item's kind is refused.
TEST(SeamPage, aValueNotOfItsKindIsRefused) {
    struct Case {
        const char* item;
        const char* refusal; // empty: read
    } const cases[] = {
        {"<item name=\"uses global coordinate\">yes</item>", ""},
        {"<item name=\"uses default resolution\">No</item>",
         "the item 'uses default resolution' has the value 'No', which is not a flag word (yes or no)."},
        {"<item name=\"dip\">thirty</item>", "the item 'dip' has the value 'thirty', which is not a number."},
        {"<item name=\"seam type\">one</item>",
         "the item 'seam type' has the value 'one', which is not a whole number."},
        {"<group name=\"Sigma1\"><item name=\"magnitude\">1O</item></group>",
         "record 'Sigma1': the item 'magnitude' has the value '1O', which is not a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        auto db = loadDataBase(projectWith((QByteArray("<page name=\"seams\"><properties><group name=\"seam\">") +
                                            c.item + "</group></properties></page>")
                                               .constData()));
        ModelData model;
        db->enter("data");
        const QString refusal = projecttest::refusalOf(*db, [&] { db->populateSeamPage(&model, "seams"); });
        if (!*c.refusal) {
            EXPECT_EQ(QString(), refusal);
            continue;
        }
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("Line 1, page 'seams', "))) << refusal.toStdString();
        EXPECT_TRUE(refusal.endsWith(QString::fromUtf8(c.refusal))) << refusal.toStdString();
    }
}

TEST(SeamShapeCode, namesTheThreeShapes) {
    struct Case {
        const char* text;
        int code;
    } const cases[] = {{"Retangular", 0},  {"Cylinder", 1}, {"Triangular", 2},
                       {"Rectangular", 0}, {"cylinder", 0}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.code, morvellattice::seamShapeCode(QString::fromUtf8(c.text))) << c.text;
}
