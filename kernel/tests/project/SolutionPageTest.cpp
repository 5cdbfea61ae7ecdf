// The Solution and file-information pages: every item into its member,
// gravity 0 unless given, the accumulator-limit defaults, the aperture-cap
// rule of older files, the sub-lattice extent and missing pages.

#include "PagesBTestSupport.h"

#include "model/ModelData.h"

#include <functional>
#include <limits>

using morvellattice::DataBase;
using morvellattice::ModelData;

namespace {

// Name and value go in unescaped, so a test value must not hold '<' or '&', nor a name a double
// quote. Each item is declared as type "string", numbers and flags included, so the kind a value
// is converted to has to come from the item's name.
QByteArray itemXml(const char* name, const char* value) {
    return QByteArray("<item name=\"") + name + "\" type=\"string\">" + value + "</item>";
}

QByteArray solutionXml(const QByteArray& items) {
    return "<page name=\"Solution\"><properties>" + items + "</properties></page>";
}

using Reader = std::function<QStringList(DataBase&, ModelData&)>;

QStringList readSolution(DataBase& db, ModelData& m) { return db.populateSolutionPage(&m); }
QStringList readFileInformation(DataBase& db, ModelData& m) { return db.populateFileInformationPage(&m); }

// Reads document with read; the cursor must be back on "data".
QStringList readDocument(ModelData& m, const QByteArray& document, const Reader& read) {
    // The tree lives only for this call, while the model belongs to the caller. Two pages can
    // therefore be read into one model in turn, as readTheFixture does, without nodes of an
    // earlier document being found again.
    DataBase db;
    projecttest::loadPages(db, document);
    const QStringList out = read(db, m);
    // Checked for failed look-ups too, since the missing-page cases also come through here: a
    // reader that returns early has to restore the cursor as well. A failure does not stop the
    // function, so the messages still reach the caller.
    EXPECT_EQ(QStringLiteral("data"), db.currentNode()->name);
    return out;
}

QStringList readModel(ModelData& m, const QByteArray& body, const Reader& read = readSolution) {
    return readDocument(m, projecttest::modelDocument(body), read);
}

// holds null: the value is refused.
struct ItemCase {
    // Matched exactly by the reader, spelling and case included. Odd spellings in the cases, such
    // as "mehanical" or "intepolation", are the names the reader knows; correcting one here makes
    // the item unknown, and its member then keeps its default.
    const char* name;
    const char* value;
    // An empty function stands for a refusal, so a case that merely lacks its check would be
    // tested as a refused value.
    std::function<bool(const ModelData&)> holds;
};

} // namespace

TEST(SolutionPage, convertsEachItemIntoItsMember) {
    using M = const ModelData&;
    // Comparisons of doubles are exact: the text "9.80665" must parse to the same double as the
    // literal 9.80665. Flag words are case-sensitive, so "Yes" is refused where "yes" is accepted.
    // Integer items take "250.0" as 250 but no trailing characters, as in "2.5e2x". A vector with
    // two numbers gets 0 for the third, so "4,5" becomes (4, 5, 0). "maximum aperture" fills the
    // same member as "fixed aperture cap" and by itself leaves the cap type at 0.
    const ItemCase cases[] = {
        {"model resolution (cm)", "25", [](M m) { return m.modelResolution == 25.0; }},
        {"seed value", "-7", [](M m) { return m.seedValue == -7; }},
        {"grid edge", "3.5", [](M m) { return m.gridEdge == 3.5; }},
        {"spin", "no", [](M m) { return !m.spin; }},
        {"use voronoi", "Yes", nullptr},
        {"preserve inner cluster spring intact", "yes", [](M m) { return m.preserveInnerClusterSpringIntact; }},
        {"gravity", "9.80665", [](M m) { return m.gravity == 9.80665; }},
        {"use field units", "yes", [](M m) { return m.useFieldUnits; }},
        {"history sampling interval", "250", [](M m) { return m.historySamplingInterval == 250; }},
        {"history sampling interval", "250.0", [](M m) { return m.historySamplingInterval == 250; }},
        {"history sampling interval", "2.5e2x", nullptr},
        {"roller far field boundary", "yes", [](M m) { return m.rollerFarFieldBoundary; }},
        {"override min. stress reference value", "12", [](M m) { return m.overrideMinStressReference == 12.0; }},
        {"deterministic behavior type", "2", [](M m) { return m.deterministicBehaviorType == 2; }},
        {"limit range vector from", "1,2,3", [](M m) { return m.limitRangeVectFrom == DVect3(1, 2, 3); }},
        {"limit range vector to", "4,5", [](M m) { return m.limitRangeVectTo == DVect3(4, 5, 0); }},
        {"limit range vector bool", "no", [](M m) { return !m.limitRangeVectBool; }},
        {"64-bit integer average pipe length accumulator limit", "7",
         [](M m) { return m.avgPipeLengthAccumulatorLimit == 7.0; }},
        {"64-bit integer unbalanced flow rate accumulator limit", "8",
         [](M m) { return m.unbalancedFlowRateAccumulatorLimit == 8.0; }},
        {"64-bit integer maximum flow rate accumulator limit", "9",
         [](M m) { return m.maxFlowRateAccumulatorLimit == 9.0; }},
        {"64-bit integer flow rate accumulator limit", "10", [](M m) { return m.flowRateAccumulatorLimit == 10.0; }},
        {"64-bit integer proppant conc. increment accumulator limit", "11",
         [](M m) { return m.proppantConcIncrementAccumulatorLimit == 11.0; }},
        {"64-bit integer nodal forces accumulator limit", "12",
         [](M m) { return m.nodalForcesAccumulatorLimit == 12.0; }},
        {"64-bit integer moment accumulator limit", "5", [](M m) { return m.momentAccumulatorLimit == 5.0; }},
        {"fluid flow option", "yes", [](M m) { return m.fluidFlowOption; }},
        {"matrix flow option", "yes", [](M m) { return m.matrixFlowOption; }},
        {"carter leak-off option", "yes", [](M m) { return m.carterLeakOffOption; }},
        {"fluid initi. convergence factor", "0.5", [](M m) { return m.fluidInitConvergenceFactor == 0.5; }},
        {"tolerance angle for joint intersection", "15", [](M m) { return m.jointIntersectionToleranceAngle == 15.0; }},
        {"fluid time step update interval", "4", [](M m) { return m.fluidTimeStepUpdateInterval == 4; }},
        {"fluid time step factor", "0.9", [](M m) { return m.fluidTimeStepFactor == 0.9; }},
        {"j-i mode tolerance", "0.1", [](M m) { return m.jiModeTolerance == 0.1; }},
        {"hydraulically connected to intersected HF", "no",
         [](M m) { return !m.hydraulicallyConnectedToIntersectedHF; }},
        {"Min. number of iterations", "2", [](M m) { return m.implicitMinIterations == 2; }},
        {"Max. number of iterations", "50", [](M m) { return m.implicitMaxIterations == 50; }},
        {"% for conversion criteria", "0.02", [](M m) { return m.implicitConvergenceCriterion == 0.02; }},
        {"allow aperture change", "no", [](M m) { return !m.allowApertureChange; }},
        {"apply aperture cap", "2", [](M m) { return m.applyApertureCap == 2; }},
        {"fixed aperture cap", "0.001", [](M m) { return m.fixedApertureCap == 0.001; }},
        {"maximum aperture", "0.002", [](M m) { return m.fixedApertureCap == 0.002 && m.applyApertureCap == 0; }},
        {"cluster average cap factor", "1.5", [](M m) { return m.clusterAverageCapFactor == 1.5; }},
        {"cluster average update interval", "20", [](M m) { return m.clusterAverageUpdateInterval == 20; }},
        {"pressure drop update interval", "30", [](M m) { return m.pressureDropUpdateInterval == 30; }},
        {"aperture cap effect", "1", [](M m) { return m.apertureCapEffect == 1; }},
        {"simplified maximum time step", "0.1", [](M m) { return m.simplifiedMaxTimeStep == 0.1; }},
        {"simplified relaxation factor", "0.7", [](M m) { return m.simplifiedRelaxationFactor == 0.7; }},
        {"simplified maximum unbalanced volume", "0.01", [](M m) { return m.simplifiedMaxUnbalancedVolume == 0.01; }},
        {"simplified maximum number of mehanical steps", "8", [](M m) { return m.simplifiedMaxMechanicalSteps == 8; }},
        {"simplified fluid velocity factor", "2", [](M m) { return m.simplifiedFluidVelocityFactor == 2.0; }},
        {"simplified reference young's modulus", "3e10",
         [](M m) { return m.simplifiedReferenceYoungsModulus == 3e10; }},
        {"simplified uses smallest model young's modules", "no",
         [](M m) { return !m.simplifiedUsesSmallestYoungsModulus; }},
        {"simplified pressure drop relaxation factor", "0.002",
         [](M m) { return m.simplifiedPressureDropRelaxationFactor == 0.002; }},
        {"mechanical timestep factor", "0.8", [](M m) { return m.mechanicalTimestepFactor == 0.8; }},
        {"loose node criterion", "1", [](M m) { return m.looseNodeCriterion == 1; }},
        {"delete initial loose nodes", "no", [](M m) { return !m.deleteInitialLooseNodes; }},
        {"loose node aperture limit", "0.05", [](M m) { return m.looseNodeApertureLimit == 0.05; }},
        {"spring failure latency radius multiplier", "3",
         [](M m) { return m.springFailureLatencyRadiusMultiplier == 3.0; }},
        {"spring failure latency time step multiplier", "4",
         [](M m) { return m.springFailureLatencyTimeStepMultiplier == 4.0; }},
        {"substep active", "yes", [](M m) { return m.substepActive; }},
        {"substep active", "no", [](M m) { return !m.substepActive; }},
        {"substep max value", "12", [](M m) { return m.substepMaxValue == 12; }},
        {"substep factor", "0.5", [](M m) { return m.substepFactor == 0.5; }},
        {"flat joint model active", "yes", [](M m) { return m.flatJointModelActive; }},
        {"flat joint model number of contact points", "5", [](M m) { return m.flatJointContactPoints == 5; }},
        {"flat joint model disk radius multiplier", "0.3", [](M m) { return m.flatJointDiskRadiusMultiplier == 0.3; }},
        {"calibration mode", "yes", [](M m) { return m.calibrationMode; }},
        {"calibration velocity", "0.01", [](M m) { return m.calibrationVelocity == 0.01; }},
        {"calibration confinement pressure", "5e6", [](M m) { return m.calibrationConfinementPressure == 5e6; }},
        {"calibration bending test", "yes", [](M m) { return m.calibrationBendingTest; }},
        {"calibration area resolution factor", "2", [](M m) { return m.calibrationAreaResolutionFactor == 2.0; }},
        {"calibration symmetry", "no", [](M m) { return !m.calibrationSymmetry; }},
        {"thermal active", "yes", [](M m) { return m.thermalActive; }},
        {"thermal multistepping active", "yes", [](M m) { return m.thermalMultisteppingActive; }},
        {"initial rock temperature", "80", [](M m) { return m.initialRockTemperature == 80.0; }},
        {"initial fluid temperature", "70", [](M m) { return m.initialFluidTemperature == 70.0; }},
        {"initial injected fluid temperature", "20", [](M m) { return m.initialInjectedFluidTemperature == 20.0; }},
        {"fix North temperature", "yes", [](M m) { return m.fixNorthTemperature; }},
        {"fix South temperature", "yes", [](M m) { return m.fixSouthTemperature; }},
        {"fix East temperature", "yes", [](M m) { return m.fixEastTemperature; }},
        {"fix West temperature", "yes", [](M m) { return m.fixWestTemperature; }},
        {"fix Top temperature", "yes", [](M m) { return m.fixTopTemperature; }},
        {"fix Bottom temperature", "yes", [](M m) { return m.fixBottomTemperature; }},
        {"temperature BC N", "1", [](M m) { return m.temperatureBcNorth == 1.0; }},
        {"temperature BC S", "2", [](M m) { return m.temperatureBcSouth == 2.0; }},
        {"temperature BC E", "3", [](M m) { return m.temperatureBcEast == 3.0; }},
        {"temperature BC W", "4", [](M m) { return m.temperatureBcWest == 4.0; }},
        {"temperature BC T", "5", [](M m) { return m.temperatureBcTop == 5.0; }},
        {"temperature BC B", "6", [](M m) { return m.temperatureBcBottom == 6.0; }},
        {"apply rock temperature gradient", "yes", [](M m) { return m.applyRockTemperatureGradient; }},
        {"gradient rock temperature", "0.03", [](M m) { return m.rockTemperatureGradient == 0.03; }},
        {"rock temperature gradient elevation", "-100",
         [](M m) { return m.rockTemperatureGradientElevation == -100.0; }},
        {"apply fluid temperature gradient", "yes", [](M m) { return m.applyFluidTemperatureGradient; }},
        {"gradient fluid temperature", "0.02", [](M m) { return m.fluidTemperatureGradient == 0.02; }},
        {"fluid temperature gradient elevation", "-200",
         [](M m) { return m.fluidTemperatureGradientElevation == -200.0; }},
        {"Max. number of fluid flow steps per conduction step", "2.5",
         [](M m) { return m.maxFluidStepsPerConductionStep == 2.5; }},
        {"Max. number of advection steps per conduction step", "6",
         [](M m) { return m.maxAdvectionStepsPerConductionStep == 6; }},
        {"Advection time step factor", "0.4", [](M m) { return m.advectionTimeStepFactor == 0.4; }},
        {"shear volume threshold", "1e-6", [](M m) { return m.shearVolumeThreshold == 1e-6; }},
        {"microseismicity event type", "2", [](M m) { return m.microseismicityEventType == 2; }},
        {"microseismicity event minimum magnitude", "-3", [](M m) { return m.microseismicityMinMagnitude == -3.0; }},
        {"stimulated area history conductivity threshold", "1e-3",
         [](M m) { return m.stimulatedAreaConductivityThreshold == 1e-3; }},
        {"stimulated area history use this aperture cap", "yes", [](M m) { return m.stimulatedAreaUseApertureCap; }},
        {"stimulated area history aperture cap", "0.004", [](M m) { return m.stimulatedAreaApertureCap == 0.004; }},
        {"subgrid active", "yes", [](M m) { return m.subgridActive; }},
        {"subgrid resolution", "5", [](M m) { return m.subgridResolution == 5.0; }},
        {"subgrid add dxf seams with neighbor info", "no", [](M m) { return !m.subgridAddDxfSeamsWithNeighborInfo; }},
        {"intepolation grid factor", "3", [](M m) { return m.interpolationGridFactor == 3.0; }},
        // Correctly spelt or differently cased names are other items.
        {"interpolation grid factor", "3", [](M m) { return m.interpolationGridFactor == 2.0; }},
        {"Gravity", "3", [](M m) { return m.gravity == 0.0; }},
    };
    for (const ItemCase& c : cases) {
        ModelData m;
        if (!c.holds) {
            // The page is read here directly instead of through readModel, because refusalOf needs
            // the call itself to obtain the refusal text. The cursor check of readDocument is
            // therefore not applied to refused values.
            DataBase db;
            projecttest::loadPages(db, projecttest::modelDocument(solutionXml(itemXml(c.name, c.value))));
            const QString refusal = projecttest::refusalOf(db, [&] { db.populateSolutionPage(&m); });
            // Only the start is compared. The rest tells which kind was expected, and that differs
            // between a flag such as "Yes" and a number such as "2.5e2x", so one pattern serves
            // both. The two-argument arg() fills %1 and %2 in one pass, so a percent sign in an
            // item's name is not taken for a place marker.
            EXPECT_TRUE(refusal.startsWith(QStringLiteral("Line 2, page 'Solution': the item '%1' has the value '%2'")
                                               .arg(QString::fromUtf8(c.name), QString::fromUtf8(c.value))))
                << refusal.toStdString();
            continue;
        }
        readModel(m, solutionXml(itemXml(c.name, c.value)));
        EXPECT_TRUE(c.holds(m)) << c.name << " = " << c.value;
    }
}

// Some members are set first, so that a reader writing defaults for items it did not find would be
// noticed. Two things are still worked out when the page has no items: gravity becomes 0 and the
// sub-lattice takes the extent of the model box.
TEST(SolutionPage, absentItemsKeepTheirValues) {
    ModelData m;
    m.preserveInnerClusterSpringIntact = true;
    m.setLimitRangeVectFrom(DVect3(1, 1, 1));
    m.setLimitRangeVectBool(false);
    // These dimensions give the extent expected at the end: x runs from -length to 0, y from
    // -width/2 to width/2 and z from -height to 0. With 100, 50 and 40 that is (-100, -25, -40) to
    // (0, 25, 0). They must be set before the read, which works out the extent.
    m.length = 100;
    m.width = 50;
    m.height = 40;
    EXPECT_TRUE(readModel(m, solutionXml("")).isEmpty());
    // A page that is silent about gravity means none, so a model that starts with 9.81 loses it.
    // This happens only once the properties node is found; without it the 9.81 stays, as the last
    // test checks.
    EXPECT_EQ(0.0, m.gravity); // not the clear value 9.81
    EXPECT_TRUE(m.preserveInnerClusterSpringIntact);
    EXPECT_EQ(DVect3(1, 1, 1), m.limitRangeVectFrom);
    EXPECT_FALSE(m.limitRangeVectBool);
    EXPECT_EQ(500, m.historySamplingInterval);
    EXPECT_EQ(1000.0, m.avgPipeLengthAccumulatorLimit);
    EXPECT_EQ(1e20, m.momentAccumulatorLimit);
    // The sub-lattice covers the model box.
    EXPECT_EQ(DVect3(-100, -25, -40), m.subgridExtent.lower());
    EXPECT_EQ(DVect3(0, 25, 0), m.subgridExtent.upper());
}

// A limit of zero cannot be set from a file: the default of that limit takes its place. Other
// values pass unchanged, as the 5.0 for the moment limit in convertsEachItemIntoItsMember shows.
TEST(SolutionPage, zeroAccumulatorLimitsTakeTheirDefaults) {
    struct Case {
        const char* name;
        std::function<double(const ModelData&)> limit;
        double fallback;
    };
    const Case cases[] = {
        {"64-bit integer average pipe length accumulator limit",
         [](const ModelData& m) { return m.avgPipeLengthAccumulatorLimit; }, 1000.0},
        {"64-bit integer unbalanced flow rate accumulator limit",
         [](const ModelData& m) { return m.unbalancedFlowRateAccumulatorLimit; }, 1000.0},
        {"64-bit integer maximum flow rate accumulator limit",
         [](const ModelData& m) { return m.maxFlowRateAccumulatorLimit; }, 1000.0},
        {"64-bit integer flow rate accumulator limit", [](const ModelData& m) { return m.flowRateAccumulatorLimit; },
         1000.0},
        {"64-bit integer proppant conc. increment accumulator limit",
         [](const ModelData& m) { return m.proppantConcIncrementAccumulatorLimit; }, 1000.0},
        {"64-bit integer nodal forces accumulator limit",
         [](const ModelData& m) { return m.nodalForcesAccumulatorLimit; }, 1e20},
        {"64-bit integer moment accumulator limit", [](const ModelData& m) { return m.momentAccumulatorLimit; }, 1e20},
    };
    // Each limit is tried with each text in a new model. "-0" parses to a negative zero, which
    // compares equal to 0, and "0.0" shows that the number decides and not its spelling.
    for (const Case& c : cases)
        for (const char* value : {"0", "0.0", "-0", ""}) {
            ModelData m;
            readModel(m, solutionXml(itemXml(c.name, value)));
            EXPECT_EQ(c.fallback, c.limit(m)) << c.name << " = " << value;
        }
}

// An item named "aperture change" marks an older file; current files write "allow aperture
// change". With the mark present, the cap type becomes 1 when the change flag ends up true and the
// cap is not zero. In the first row yes and 0.0005 give type 1; in the second the cap of 0 leaves
// type 0, in the third the flag "no" does. The last row has the same flag and cap as the first but
// no mark, and stays at 0.
TEST(SolutionPage, olderFilesSwitchTheFixedCapOn) {
    struct Case {
        // The order of the items within a row matters, since they stand in the document in this
        // order. The first row has the cap after the mark, so the mark alone cannot settle the cap
        // type; the decision has to wait for the cap.
        QByteArray items;
        bool allow;
        double cap;
        int applied;
    };
    const Case cases[] = {
        {itemXml("aperture change", "yes") + itemXml("maximum aperture", "0.0005"), true, 0.0005, 1},
        {itemXml("aperture change", "yes") + itemXml("maximum aperture", "0"), true, 0.0, 0},
        {itemXml("aperture change", "no") + itemXml("maximum aperture", "0.0005"), false, 0.0005, 0},
        // The mark is set whatever the value; a later current item decides the flag.
        {itemXml("aperture change", "no") + itemXml("allow aperture change", "yes") +
             itemXml("fixed aperture cap", "0.001"),
         true, 0.001, 1},
        // An older file's fixed cap overrides the cap type it carries.
        {itemXml("apply aperture cap", "2") + itemXml("aperture change", "yes") + itemXml("fixed aperture cap", "1"),
         true, 1.0, 1},
        // Current files keep their cap type.
        {itemXml("allow aperture change", "yes") + itemXml("fixed aperture cap", "0.0005"), true, 0.0005, 0},
    };
    for (const Case& c : cases) {
        ModelData m;
        readModel(m, solutionXml(c.items));
        EXPECT_EQ(c.allow, m.allowApertureChange) << c.items.toStdString();
        EXPECT_EQ(c.cap, m.fixedApertureCap) << c.items.toStdString();
        EXPECT_EQ(c.applied, m.applyApertureCap) << c.items.toStdString();
    }
}

// As soon as one corner is given, the model box is no longer used, not even for the other corner.
// That one keeps the value of an empty cube: the largest double for a lower corner, its negative
// for an upper one.
TEST(SolutionPage, subLatticeExtentFromItsCorners) {
    const double big = std::numeric_limits<double>::max();
    struct Case {
        QByteArray items;
        DVect3 lower;
        DVect3 upper;
    };
    const Case cases[] = {
        {itemXml("subgrid extent lower", "-10,-5,-8") + itemXml("subgrid extent upper", "-2,5,-1"), DVect3(-10, -5, -8),
         DVect3(-2, 5, -1)},
        {itemXml("subgrid extent upper", "1,2,3"), DVect3(big, big, big), DVect3(1, 2, 3)},
        {itemXml("subgrid extent lower", "-1,-2"), DVect3(-1, -2, 0), DVect3(-big, -big, -big)},
    };
    for (const Case& c : cases) {
        ModelData m;
        // A box with a size makes a wrong fallback visible: if the reader filled the open corner
        // from the box, the second row would have (-100, -25, -40) as its lower corner instead of
        // the largest double.
        m.length = 100;
        m.width = 50;
        m.height = 40;
        readModel(m, solutionXml(c.items));
        EXPECT_EQ(c.lower, m.subgridExtent.lower()) << c.items.toStdString();
        EXPECT_EQ(c.upper, m.subgridExtent.upper()) << c.items.toStdString();
    }
    ModelData m;
    readModel(m, solutionXml(itemXml("subgrid extent lower", "-1,-2,-3")));
    // The lower corner (-1, -2, -3) stands against an upper corner still at the negative maximum.
    // The cube counts as empty, so code using the extent can ask isEmpty() instead of comparing
    // corners with the limits.
    EXPECT_TRUE(m.subgridExtent.isEmpty());
}

// Reads both pages of one document into the same model. The Solution values are checked after the
// second read, so this also shows that reading the file-information page leaves them alone.
TEST(SolutionAndFileInformationPages, readTheFixture) {
    ModelData m;
    const QByteArray document = projecttest::fixture(QStringLiteral("pagesD/solution-pages.xml"));
    EXPECT_TRUE(readDocument(m, document, readSolution).isEmpty());
    EXPECT_TRUE(readDocument(m, document, readFileInformation).isEmpty());
    EXPECT_EQ(40.0, m.modelResolution);
    EXPECT_EQ(0.0, m.gravity);
    EXPECT_TRUE(m.allowApertureChange);
    EXPECT_EQ(0.0005, m.fixedApertureCap);
    EXPECT_EQ(1, m.applyApertureCap);
    EXPECT_EQ(1e20, m.momentAccumulatorLimit);
    EXPECT_EQ(5.0, m.nodalForcesAccumulatorLimit);
    EXPECT_EQ(DVect3(-10, -5, -8), m.subgridExtent.lower());
    EXPECT_EQ(DVect3(-2, 5, -1), m.subgridExtent.upper());
    // fromUtf8 is needed for the dash and the umlaut, and the notes hold a real line break that
    // must come through as a single newline.
    EXPECT_EQ(QString::fromUtf8("Stufe 1–3, Bohrung Süd\nzweite Zeile"), m.userNotes);
    EXPECT_EQ(QStringLiteral("aus Vorlage"), m.fileInformation);

    // CR LF line ends read the same.
    QByteArray crlf = document;
    // Works only while the fixture is stored with bare LF. If it already had CR LF, the
    // replacement would give CR CR LF, which XML line-end handling turns into two newlines, and
    // the comparison below would fail.
    crlf.replace("\n", "\r\n");
    ModelData c;
    readDocument(c, crlf, readFileInformation);
    EXPECT_EQ(m.userNotes, c.userNotes);
}

TEST(SolutionAndFileInformationPages, missingPageOrPropertiesGivesOneMessageAndChangesNothing) {
    struct Case {
        Reader read;
        QByteArray body;
        const char* message;
    };
    // Holds an item of each page, so whichever reader wrongly reaches this node changes a member
    // checked below: gravity to 3 or the notes to "x".
    const QByteArray stray = "<properties>" + itemXml("gravity", "3") + itemXml("user notes", "x") + "</properties>";
    // Page names are compared with case, so "solution" is not found. The file-information page is
    // looked up as "file information page", although the message calls it 'File information'; a
    // page with the name from the message is not found either. In the rows with a group the page
    // exists but its properties node sits one level too deep, since only a direct child counts,
    // and the message is then the one for the properties node.
    const Case cases[] = {
        {readSolution, "", "Unable to find 'Solution' page in XML data"},
        {readSolution, "<page name=\"solution\">" + stray + "</page>", "Unable to find 'Solution' page in XML data"},
        {readSolution, "<page name=\"Solution\"><group name=\"g\">" + stray + "</group></page>",
         "Unable to find 'Solution Parameters/properties' node in XML data"},
        {readFileInformation, "", "Unable to find 'File information' page in XML data"},
        {readFileInformation, "<page name=\"File information\">" + stray + "</page>",
         "Unable to find 'File information' page in XML data"},
        {readFileInformation, "<page name=\"file information page\"><group name=\"g\">" + stray + "</group></page>",
         "Unable to find 'File information/properties' node in XML data"},
    };
    for (const Case& c : cases) {
        ModelData m;
        m.userNotes = QStringLiteral("kept");
        const DCube extent = m.subgridExtent;
        EXPECT_EQ(QStringList{QString::fromUtf8(c.message)}, readModel(m, c.body, c.read)) << c.body.toStdString();
        // The rule that an absent gravity means 0 must not run before the properties node is
        // found, or the 9.81 of a new model would be lost here.
        EXPECT_EQ(9.81, m.gravity);
        EXPECT_EQ(QStringLiteral("kept"), m.userNotes);
        EXPECT_EQ(extent.lower(), m.subgridExtent.lower());
    }
}
