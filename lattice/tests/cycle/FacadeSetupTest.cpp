// Model set-up through the facade: the whole build of a small model with a
// well, a stage, a schedule, fluid and heat; cancels and failures of the
// build; the set-up operations and their refusals.

#include "FacadeModelSupport.h"

#include "assembly/Global.h"
#include "assembly/ModelBuildStages.h"
#include "core/ILattice.h"
#include "core/IMPIDomain.h"
#include "cycle/ImportedMicroseismicEvent.h"
#include "cycle/LatticeInterface.h"
#include "cycle/MPIAdaptiveResolution.h"
#include "dxf/DXFData.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidJoint.h"
#include "fluid/StageRecord.h"
#include "history/HistContainer.h"
#include "mechanics/ImportedFJoint.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"
#include "zones/IGrid.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>
#include <vector>

using namespace morvellattice;
using facadetest::FacadeModel;

namespace {

class SplitDomain : public morvelxd::IMPIDomain {
public:
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return 0; }
};

// Makes a null answer comparable and printable. The facade answers null on success, and a
// std::string built from a null pointer is undefined behaviour; with this mapping a failed
// comparison shows the build's own error text.
std::string text(const char* t) { return t ? std::string(t) : std::string("<null>"); }

} // namespace

TEST(FacadeInit, theCubeWithAWellIsBuiltToItsEnd) {
    FacadeModel m;
    // An assertion rather than an expectation: everything below reads the built model, so the test
    // has to end here when the build answers a text.
    ASSERT_EQ("<null>", text(m.init()));
    LatticeInterface& f = m.facade;
    ASSERT_TRUE(f.isValid());
    Global& g = m.global();
    EXPECT_EQ(&g, f.getGlobal());
    EXPECT_TRUE(f.allowGuiAcess());
    EXPECT_FALSE(f.canceled());

    ASSERT_NE(nullptr, g.L());
    // A 1 m cube at 0.2 m resolution has about 5 x 5 x 5 = 125 places for nodes, so the lower
    // bound of 100 leaves some room for the packing.
    EXPECT_GT(f.getNNodes(), 100);
    EXPECT_GT(f.getSpringCount(), f.getNNodes());
    ASSERT_NE(nullptr, g.fluidNetwork());
    EXPECT_FALSE(g.fluidNetwork()->joints().empty());
    ASSERT_NE(nullptr, g.boreholeNetwork());
    EXPECT_EQ(1, g.boreholeNetwork()->getNumberBoreholes());
    ASSERT_EQ(1u, g.stages().size());
    EXPECT_EQ(1u, g.getLattice()->clusters().size());
    EXPECT_TRUE(g.thermal().thermalActive);
    EXPECT_GT(g.clock().timeStep, 0.0);
    ASSERT_NE(nullptr, g.histories());
    EXPECT_NE(nullptr, g.histories()->firstHistory());
    EXPECT_EQ(nullptr, g.subLattice());
    EXPECT_EQ(nullptr, f.getSubLatticeGrid());
    EXPECT_TRUE(m.output.errors.isEmpty()) << qPrintable(m.output.errors.join('\n'));
    // The whole list is compared, so a repeated or additional notice fails the test just as a
    // missing one does.
    EXPECT_EQ(QStringList({"Please wait, initializing model", ""}), m.output.notices);
}

// An empty flow calibration table gives the pipes a factor of 0: the build
// says so, and does not with a table.
TEST(FacadeInit, anEmptyFlowCalibrationTableIsReported) {
    // The line break belongs to the expected text, because QStringList::contains compares whole
    // entries and does not search inside them.
    const QString line =
        "The flow calibration table is empty: its factor is 0 and no pipe conducts fluid in full flow.\n";
    // Each pass builds its own model; a second init on the same one would only refresh it and
    // would not show what a build reports.
    for (const bool table : {false, true}) {
        SCOPED_TRACE(table);
        FacadeModel m;
        // One entry at the fluid resolution of the description with factor 1.0 is enough to make
        // the table non-empty.
        if (table) m.model.flowCalibrationFactors = {{m.model.fluid.fluidResolution, 1.0}};
        ASSERT_EQ("<null>", text(m.init()));
        EXPECT_EQ(!table, m.output.informations.contains(line)) << qPrintable(m.output.informations.join('|'));
    }
}

TEST(FacadeInit, aSecondInitRefreshesTheModelInsteadOfBuildingAnother) {
    FacadeModel m;
    ASSERT_EQ("<null>", text(m.init()));
    const IGlobal* first = m.facade.getGlobal();
    const int nodes = m.facade.getNNodes();
    m.model.mechanicalTimestepFactor = 0.5;
    // The description gets the opposite of what the model holds. Were both equal, the check at the
    // end could not tell a kept setting from one copied out of the description.
    m.model.allowApertureChange = !m.global().fluid().allowApertureChange;
    const bool aperture = m.global().fluid().allowApertureChange;
    // Raised by hand with no build running, so that only the second init can have lowered it
    // again.
    m.facade.setCanceled(true);

    EXPECT_EQ("<null>", text(m.init()));
    EXPECT_EQ(first, m.facade.getGlobal());
    EXPECT_EQ(nodes, m.facade.getNNodes());
    EXPECT_FALSE(m.facade.canceled()) << "init clears the cancel flag";
    EXPECT_EQ(0.5, m.global().clock().mechanicalStepFactor);
    EXPECT_EQ(aperture, m.global().fluid().allowApertureChange) << "the aperture setting is kept";
}

TEST(FacadeInit, aCancelledBuildLeavesNoModel) {
    struct Case {
        const char* name;
        // Counted from 1: with 4, the check answers true on three pumpings and false on the
        // fourth, which sets the cancel flag.
        int ticksBeforeStop; // the Stop handler runs at this pumping of events
    } cases[] = {{"before the lattice", 1}, {"inside the generation", 4}, {"late in the build", 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FacadeModel m;
        m.facade.importedMicroseismicEvents()->append(ImportedMicroseismicEvent());
        int ticks = 0;
        m.cancelWhen([&] { return ++ticks < c.ticksBeforeStop; });
        QString result;
        // A cancel can come out of the build in two ways, as an answered text or as an
        // InterruptException that passes through init. Both are brought into one string, so the
        // cases need not know which way their moment of stopping takes.
        try {
            result = QString::fromUtf8(text(m.init()).c_str());
        } catch (const InterruptException& e) {
            result = QString::fromUtf8(e.what());
        }
        EXPECT_TRUE(result.startsWith("Cancel by user")) << qPrintable(result);
        EXPECT_FALSE(m.facade.isValid());
        EXPECT_EQ(nullptr, Global::instance());
        EXPECT_TRUE(m.facade.canceled());
        // The stop did not come from a failed build: the events stay unless
        // the build answered with its text.
        m.cancelWhen(nullptr);
        // The ticker had to be removed first: its count is already at the limit, so it would
        // cancel this build at its first tick. Removing it through cancelWhen also lowers the
        // cancel flag.
        EXPECT_EQ("<null>", text(m.init())) << "a new build after the cancel";
        EXPECT_TRUE(m.facade.isValid());
    }
}

TEST(FacadeInit, aFailedBuildPassesItsExceptionAndKeepsNoModel) {
    FacadeModel m;
    // Changed after the constructor has filled in a valid description and before init reads it, so
    // the failure arises inside the build.
    m.model.proppant.particleDensity = 0.0; // the well's schedule cannot be set up
    try {
        m.init();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Unable to initialize injection rate(s)")) << e.what();
    }
    // Both views are checked, the facade's own and the singleton of the process, since a
    // half-built model left in either would disturb the next build.
    EXPECT_FALSE(m.facade.isValid());
    EXPECT_EQ(nullptr, Global::instance());
}

TEST(FacadeInit, aSplitRunMustBeRestoredFromAStateFile) {
    FacadeModel m;
    // The domain has to be in place before init, which refuses the split run instead of building.
    m.facade.setMPIDomain(new SplitDomain);
    try {
        m.init();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ("You must have a '.sav' file to run mpiexec. Global::init() is not implemented for MPI.",
                     e.what());
    }
    EXPECT_FALSE(m.facade.isValid());
    EXPECT_EQ(nullptr, Global::instance());
}

// No init here: the description is complete but no model is built. The refusals take several
// forms: a text, false, an exception, or silently doing nothing. Callers have to handle the form
// of the operation they use.
TEST(FacadeSetup, operationsWithoutAModelAnswerTheirTexts) {
    FacadeModel m;
    LatticeInterface& f = m.facade;
    EXPECT_EQ(QStringLiteral("Model was not initialized!"),
              f.resetPressure(false, false, false, 0, false, QString(), 0.0, 1.0, 0.0, 0.0));
    const std::vector<ImportedFJoint> none;
    const std::vector<ImportedFJoint> one(1);
    // An empty and a filled list get the same answer, so the missing model is noticed before the
    // list is looked at. On a built model the empty list has a text of its own.
    for (const auto* data : {&none, &one}) {
        EXPECT_EQ(QStringLiteral("You must initialize your model before running this option"),
                  f.importFluidNodeAperture(*data, -1, -1.0));
        EXPECT_EQ(QStringLiteral("You must initialize your model before running this option"),
                  f.importFluidNodePropConc(*data, -1, -1.0));
    }
    EXPECT_FALSE(f.activateSBZones(true, Cube<double>(DVect3(-1, -1, -1), DVect3(0, 0, 0))));
    EXPECT_THROW(f.buildRelaxationGrid(&m.model), Exception);
    EXPECT_THROW(f.rebuildInjectionSchedule(0), Exception);
    EXPECT_NO_THROW(f.excavate(&m.model));
    EXPECT_NO_THROW(f.applyBoreholeInitCondition(1, 1.0, 2.0));
    EXPECT_EQ(QStringLiteral("Model was not initialized!"), f.applyAdaptiveResolution(&m.model, m.dir.path(), 1.0, {}));
}

TEST(FacadeSetup, operationsOnTheBuiltModel) {
    FacadeModel m;
    ASSERT_EQ("<null>", text(m.init()));
    LatticeInterface& f = m.facade;

    // Fluid-node import: an empty list is refused with its text, a model
    // without fluid network with another.
    const std::vector<ImportedFJoint> none;
    EXPECT_EQ(QStringLiteral("No fluid data found to be mapped into Lattice. Please check the extent of your model"),
              f.importFluidNodeAperture(none, -1, -1.0));
    EXPECT_EQ(QStringLiteral("No fluid data found to be mapped into Lattice. Please check the extent of your model"),
              f.importFluidNodePropConc(none, -1, -1.0));

    // No sub-lattice: no zone activation.
    EXPECT_FALSE(f.activateSBZones(true, Cube<double>(DVect3(-0.5, -0.2, -0.5), DVect3(-0.4, 0.2, -0.4))));

    // The relaxation grid covers the model with cells of edge resolution x
    // "intepolation grid factor" = 0.2 m x 2.
    f.buildRelaxationGrid(&m.model);
    // 1 m / 0.4 m = 2.5, which has to become 2 cells per axis and not 3: 2 x 2 x 2 = 8 zones,
    // where rounding up would give 27.
    EXPECT_EQ(8, f.getRelaxationGrid()->zoneCount()) << "1 m in cells of 0.4 m: 2 per axis";

    // Nothing to dig: nothing changes.
    const int springs = f.getSpringCount();
    f.excavate(&m.model);
    EXPECT_EQ(springs, f.getSpringCount());

    // The pressure reset answers the fluid network's report.
    const QString reset = f.resetPressure(false, false, false, 0, false, QString(), 0.0, 1e6, 0.0, 0.0); // Pa
    // The argument 1e6 is in Pa and the report in MPa with three decimals. Only the start of the
    // report is fixed here.
    EXPECT_TRUE(reset.startsWith("Uniform pressure 1.000 MPa")) << qPrintable(reset);
    EXPECT_NO_THROW(f.rebuildInjectionSchedule(0));
}

TEST(FacadeSetup, areaRatioJointsReplaceTheStatisticalSetsAndTellTheJointPage) {
    FacadeModel m;
    int pages = 0;
    // Sender and receiver share a thread, so the lambda runs inside the emitting call and the
    // count is final when that call returns.
    QObject::connect(&m.facade, &LatticeInterface::updateJointPage, [&] { ++pages; });
    std::vector<JointSetStat> sets(2);
    const size_t others = m.model.jointSets.size(); // the DFN set stays
    m.facade.generateAreaRatioJoints(&m.model, sets);
    EXPECT_EQ(1, pages);
    ASSERT_EQ(others + 2, m.model.jointSets.size());
    int statistical = 0;
    // The list holds base pointers, so the statistical sets are told apart by their dynamic type.
    // Together with the size check this shows that the sets added are the statistical ones and
    // that the others are still there.
    for (const JointSet* set : m.model.jointSets)
        if (dynamic_cast<const JointSetStat*>(set)) ++statistical;
    EXPECT_EQ(2, statistical);
}

TEST(FacadeSetup, dxfImportNamesTheFileItCannotRead) {
    FacadeModel m;
    // Only a path inside the temporary directory; no file is written there, so opening it has to
    // fail.
    const QString missing = m.dir.filePath("missing.dxf");
    try {
        m.facade.readDxfFile(&m.model, missing);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Unable to read DXF file " + missing)) << e.what();
    }
    // Holds although the read has just thrown: the drawing is attached to the description even
    // when the file cannot be read.
    EXPECT_NE(nullptr, m.model.dxfData) << "the description holds the facade's drawing";

    // A plain read goes to the facade's second drawing, kept and reused.
    QFile empty(m.dir.filePath("empty.dxf"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    // Group code 0 with the value EOF is the end marker of a DXF file, so this is a readable
    // drawing without entities.
    empty.write("0\nEOF\n");
    empty.close();
    DXFData* plain = m.facade.readDxfFile(empty.fileName());
    ASSERT_NE(nullptr, plain);
    EXPECT_NE(m.model.dxfData, plain);
    EXPECT_EQ(empty.fileName(), plain->fileName());
    // The same pointer comes back, so a caller must not delete it, and a later read reuses the
    // object that earlier callers still point to.
    EXPECT_EQ(plain, m.facade.readDxfFile(empty.fileName()));
    EXPECT_THROW(m.facade.readDxfFile(missing), Exception);
}

TEST(FacadeSetup, adaptiveResolutionRebuildsTheModelAndCarriesTheRunStateOver) {
    FacadeModel m;
    ASSERT_EQ("<null>", text(m.init()));
    // No cycle has run, so this time can be found in the rebuilt model only if the rebuild carried
    // it over.
    m.global().clock().time = 3.5;
    const int nodes = m.facade.getNNodes();
    const QString result = m.facade.applyAdaptiveResolution(&m.model, m.dir.path(), 1.0, m.resolutions);
    // Success is an empty string here, whereas init answers a null pointer.
    EXPECT_EQ(QString(), result);
    ASSERT_TRUE(m.facade.isValid());
    EXPECT_EQ(m.facade.getGlobal(), Global::instance());
    EXPECT_EQ(nodes, m.facade.getNNodes());
    // The model is fetched again through global(), because a reference taken before the rebuild
    // may belong to a deleted model.
    EXPECT_EQ(3.5, m.global().clock().time);
    EXPECT_TRUE(m.facade.allowGuiAcess());
    EXPECT_GT(m.facade.getRelaxationGrid()->zoneCount(), 0);
}

TEST(FacadeSetup, aFailedAdaptiveResolutionLeavesNoModel) {
    FacadeModel m;
    ASSERT_EQ("<null>", text(m.init()));
    // The first build has already succeeded with a valid density; the rebuild reads the
    // description again and fails on the changed value. The exception that init lets through
    // arrives here as the answered text.
    m.model.proppant.particleDensity = 0.0;
    const QString result = m.facade.applyAdaptiveResolution(&m.model, m.dir.path(), 1.0, m.resolutions);
    EXPECT_TRUE(result.startsWith("Unable to initialize injection rate(s)")) << qPrintable(result);
    EXPECT_FALSE(m.facade.isValid());
    EXPECT_EQ(nullptr, Global::instance());
}

TEST(FacadeInit, variantsOfTheDescriptionAreBuiltToTheirEnd) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas capture nothing and change only
        // the description passed to them.
        void (*change)(ModelData&);
        bool calibrationMode;
    } cases[] = {
        {"matrix flow", [](ModelData& m) { m.matrixFlowOption = true; }, false},
        {"no heat", [](ModelData& m) { m.thermalActive = false; }, false},
        {"calibration mode",
         [](ModelData& m) {
             m.fluidFlowOption = false;
             m.boreholes.clear();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FacadeModel m;
        c.change(m.model);
        std::string result;
        // An exception is turned into a text, so a variant that fails is reported under its name
        // and the remaining ones still run.
        try {
            result = text(m.init(c.calibrationMode));
        } catch (const std::exception& e) {
            result = e.what();
        }
        EXPECT_EQ("<null>", result);
        EXPECT_TRUE(m.facade.isValid());
        EXPECT_GT(m.facade.getSpringCount(), 0);
    }
}

TEST(FacadeSetup, theModelIsUnreadableWhileTheKernelRebuildsIt) {
    FacadeModel m;
    ASSERT_EQ("<null>", text(m.init()));
    {
        MPIAdaptiveResolution inactive;
        EXPECT_TRUE(m.facade.allowGuiAcess());
    }
    {
        // The object's lifetime is the period in which the model is unreadable, so the inner
        // braces matter: the last check has to come after its destruction. The rebuild itself
        // still works during that time.
        MPIAdaptiveResolution rebuild(true);
        EXPECT_TRUE(rebuild.active());
        EXPECT_FALSE(m.facade.allowGuiAcess());
        EXPECT_EQ(QString(), m.facade.applyAdaptiveResolution(&m.model, m.dir.path(), 1.0, m.resolutions));
    }
    EXPECT_TRUE(m.facade.allowGuiAcess()) << "the rebuilt model is readable";
}

TEST(FacadeInit, aFluidHistoryBoundToItsElementTellsTheHistoryPage) {
    FacadeModel m;
    History pressure;
    pressure.type = History::FluidPressure;
    // On the joint plane at z = -0.4 m, where the fluid elements lie, so that the history finds
    // one to bind to.
    pressure.location = DVect3(-0.5, 0.0, -0.4);
    m.model.histories.push_back(pressure);
    int pages = 0;
    // Connected before init, because the signal is emitted during the build.
    QObject::connect(&m.facade, &LatticeInterface::updateHistoryPage, [&] { ++pages; });
    ASSERT_EQ("<null>", text(m.init()));
    EXPECT_GE(pages, 1);
}

TEST(FacadeSetup, anAdaptiveResolutionThatFailsBeforeTheRebuildDeletesTheOldModelOnce) {
    FacadeModel m;
    ASSERT_EQ("<null>", text(m.init()));
    // Cells of 0.2 m x 1e-5 = 2e-6 m give 500000 per axis, about 1.25e17 zones in the cube, far
    // beyond a 32-bit index.
    m.model.interpolationGridFactor = 1e-5; // a relaxation grid of more zones than can be indexed
    const QString result = m.facade.applyAdaptiveResolution(&m.model, m.dir.path(), 1.0, m.resolutions);
    EXPECT_FALSE(result.isEmpty());
    EXPECT_FALSE(m.facade.isValid());
    EXPECT_EQ(nullptr, Global::instance());
}

TEST(FacadeSetup, theInitialStateMustComeFromAnotherModel) {
    FacadeModel m;
    ASSERT_EQ("<null>", text(m.init()));
    // The facade hands out its model as const, while applyInitialState takes a modifiable source.
    IGlobal* held = const_cast<IGlobal*>(m.facade.getGlobal());
    EXPECT_EQ(QStringLiteral("The initial state must come from another model"),
              m.facade.applyInitialState(&m.model, held, 1.0, false));
    EXPECT_TRUE(m.facade.isValid());
    EXPECT_EQ(held, Global::instance());
}

TEST(FacadeSetup, theInitialStateOfAnotherModelIsTakenAndThatModelDeleted) {
    FacadeModel m;
    ASSERT_EQ("<null>", text(m.init()));
    auto* target = const_cast<IGlobal*>(m.facade.getGlobal());
    // Detaches the first model from the facade without deleting it. Otherwise the next init would
    // refresh that model instead of building a second one, and target and source would be the same
    // object.
    m.facade.resetGlobalInstance();
    ASSERT_EQ("<null>", text(m.init())); // the source, built beside it
    auto* source = const_cast<IGlobal*>(m.facade.getGlobal());
    static_cast<Global*>(source)->clock().time = 7.0;
    m.facade.resetGlobalInstance();
    // The source was detached in the same way just before, so the target can become the current
    // model again; the state is applied to the model the facade holds.
    m.facade.setGlobal(target, true);

    // The source is given up with this call: the test neither reads nor deletes it afterwards.
    EXPECT_EQ(QString(), m.facade.applyInitialState(&m.model, source, 1.0, false));
    EXPECT_EQ(target, m.facade.getGlobal());
    EXPECT_EQ(target, Global::instance());
    EXPECT_GT(m.facade.getNNodes(), 0);
    EXPECT_TRUE(m.facade.allowGuiAcess());
}
