// Model initialisation: turns a model description into a ready model.
//
// Order of the build (each stage named as it appears in the stage report):
//   wait notice; accumulator configuration and Voronoi constants; seed;
//   Global::copyRunParameters; Global::buildMaterialTable; main-rock index;
//   pipe index emptied; cancel check; the lattice; Lattice::readPBrick;
//   length scale h, resolution, a plain lattice's pressure-area scale
//   from the brick; Global::applySpringModelProperties; first
//   time step 5e-6 h; Global::addSegmentResolutionDomains;
//   Global::buildExclusionRegions; TimeHist; Lattice::setupNodeCellSpace;
//   Lattice::buildMaterialTable; Lattice::createNodesFromBricks; the
//   spring passes (with Voronoi springs, their pressure-area scale from the
//   facets); cancel check; the joint sets; spring set-up and loose
//   nodes; Lattice::assignJointProperties; Lattice::resetBulkModulus;
//   Global::computeTimestep; Lattice::markClusterNodesAndSprings; with
//   fluid flow the fluid network, proppant, boreholes and cluster elements;
//   with thermal the temperatures; Lattice::balanceInitialForces;
//   Lattice::initializeConnectivityPath;
//   IGlobal::buildZoneGrid; Global::setupStages; Global::setupHistories;
//   calibration mode; pressure-drop weight; reference minimum stress; the
//   sub-lattice; the exclusion regions are dropped; the notice is hidden.
//
// Units: the description holds values as entered (SI: m, cm resolutions,
// MPa, C, s; field: ft, psi, in, F, min); every copy into Global converts
// once to SI (m, Pa, C, s).

#include "cycle/ModelBuild.h"
#include "events/AEContainer.h"

#include "assembly/Global.h"
#include "cycle/LatticeParts.h"
#include "cycle/MechanicalTimeStep.h"
#include "fluid/PerforationClusters.h"
#include "mechanics/CadLayers.h"
#include "mechanics/LawOfMotion.h"
#include "mechanics/SetupPasses.h"

#include "assembly/AccumulatorSettings.h"
#include "assembly/InitializationReport.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "assembly/ModelDataLink.h"
#include "cells/SpringBucket.h"
#include "core/BuildHeap.h"
#include "core/ISpringModel.h"
#include "core/SpringModelLookup.h"
#include "fluid/BoreholeFlowSetup.h"
#include "fluid/FluidJoint.h"
#include "fluid/SimplifiedLogic.h"
#include "fluid/StagePumping.h"
#include "generation/ExcludeContainer.h"
#include "generation/ExclusionRegions.h"
#include "generation/NodeBrick.h"
#include "generation/NodeCountEstimate.h"
#include "generation/NodeGeneration.h"
#include "generation/SpringGeneration.h"
#include "generation/VoronoiSprings.h"
#include "geometry/Util.h"
#include "history/HistContainer.h"
#include "history/HistoryPlacement.h"
#include "mechanics/ResetServices.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "model/SeamDXF.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"
#include "gorsk/Orientation3.h"
#include "gorsk/Random.h"
#include "morvel/IKernelOutput.h"
#include "worrin/Accumulator.h"

#include <QDebug>
#include <QVariant>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

namespace morvellattice {

namespace {

using units::degreesToRadians;
using units::radiansToDegrees;
// The brick's own node spacing: the length scale is resolution / 0.2.
constexpr double brickSpacing = 0.2;

// Runs the stages and records them in the report. A stage whose subsystem
// is missing propagates its StageUnavailable unless the report lets the
// build go on; every other failure always propagates.
class StageRun {
public:
    // The report is held as a plain pointer and may be null. With null, nothing is recorded and a
    // missing subsystem ends the build at once; otherwise the report has to outlive this object.
    explicit StageRun(InitializationReport* report) : report_(report) {}

    // Runs the body at once, inside the call, so the lambdas in initialize can capture locals by
    // reference and fill them. The clock starts before the body so that a completed stage can be
    // entered with its duration.
    template <typename Body> void operator()(const char* stage, Body&& body) {
        const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        try {
            body();
        } catch (const StageUnavailable& missing) {
            // The bare throw passes on the same exception object. Any other exception type is not
            // caught here, so it leaves without an entry in the report.
            if (!report_ || !report_->continuePastMissing) throw;
            // A skipped stage is entered with the operation and subsystem it waits for and no
            // duration. Results the body would have assigned keep their earlier values, so
            // seamsAdded, for one, stays false.
            report_->stages.push_back({QString::fromLatin1(stage), missing.operation(), missing.subsystem()});
            return;
        }
        // A completed stage has an empty operation and subsystem; the fourth value is the elapsed
        // time in seconds, taken from the steady clock so that a change of the system time cannot
        // distort it.
        if (report_)
            report_->stages.push_back(
                {QString::fromLatin1(stage), QString(), QString(),
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()});
    }

    // A build that skipped stages is not a ready model.
    void refuseIncomplete() const {
        // Without a report no stage can have been skipped, because the call operator rethrows in
        // that case.
        if (!report_) return;
        const QStringList waiting = report_->waitingStages();
        if (!waiting.isEmpty())
            throw Exception("Model initialisation is incomplete: %1 stages wait for subsystems that are not in "
                            "this build: %2",
                            waiting.size(), waiting.join(QStringLiteral("; ")));
    }

private:
    InitializationReport* report_;
};

// (sigma - a) x f for the magnitude (first component) of each principal
// stress; the smallest of the three.
double lowestPrincipal(const DVect3& s1, const DVect3& s2, const DVect3& s3, double a, double f) {
    // The offset is taken off in entered units, before the scaling. With first components 30, 20
    // and 25, a = 5 and f = 1e6 the three products are 25e6, 15e6 and 20e6, and the result is
    // 15e6.
    return std::min({(s1.x() - a) * f, (s2.x() - a) * f, (s3.x() - a) * f});
}

// Does the seam's volume hold the point (m, model frame)?
bool seamHolds(const ModelData& model, const Seam& seam, const DVect3& point) {
    // The seam's lengths and origin come converted from ModelInSI, while its angles are read as
    // entered, in degrees, and turned to radians below. The test itself is left to the Util
    // function that matches the seam type and shape.
    const ModelInSI::Frame frame = ModelInSI::Frame::of(model);
    const ModelInSI::SeamGeometry g = ModelInSI::SeamGeometry::of(model, seam);
    const int32_t type = seam.seamType();
    DVect3 origin = g.origin;
    double dipDirection = seam.dipDirection();
    // Plane and volume seams entered in global coordinates are brought to the model frame: the
    // azimuth is taken off the dip direction while both are still in degrees, so 100 with an
    // azimuth of 30 gives 70, and the reference point is taken off the origin in metres. A DXF
    // seam is tested by its own surface and uses neither value.
    if ((type == Seam::InfinitePlane || type == Seam::ClosedVolume) && seam.usesGlobalCoordinate()) {
        dipDirection -= model.azimuth;
        origin -= frame.referencePoint;
    }
    const double dip = seam.dip() * degreesToRadians;
    const double dd = dipDirection * degreesToRadians;

    switch (type) {
    case Seam::ClosedVolume:
        // The cylinder test gets half the thickness, so the thickness acts as a diameter here. The
        // rectangular test below takes the full thickness.
        if (seam.shape() == Seam::Cylinder)
            return Util::checkInsideCylinder(point, dip, dd, origin, g.length, seam.arcAngle() * degreesToRadians,
                                             0.5 * g.thickness);
        if (seam.shape() == Seam::Rectangular) {
            double length = g.length;
            double width = g.width;
            // A length or width of exactly zero means that none was given; the model's height or
            // width then takes its place, so the seam is not treated as having no extent.
            if (length == 0.0) length = frame.height;
            if (width == 0.0) width = frame.width;
            return Util::checkInsideRectangularVolume(point, dip, dd, origin, length, width, g.thickness);
        }
        return false;
    case Seam::DxfSeam:
        // The type code alone is not enough to reach the surface: an object that carries the DXF
        // code but is no SeamDXF fails the cast, and the seam counts as not holding the point.
        if (const auto* dxf = dynamic_cast<const SeamDXF*>(&seam))
            return Util::IsInVolume(dxf->surface.boundingBox(), dxf->surface.faces, point);
        return false;
    case Seam::InfinitePlane:
        // The plane is a slab with half the thickness on either side of the origin's plane; length
        // and width play no part.
        return Util::checkInsideInfinitePlaneSeam(point, dip, dd, origin, 0.5 * g.thickness);
    default:
        return false;
    }
}

} // namespace

// This overload passes a null report, so the first stage with a missing subsystem throws instead
// of being skipped.
QString ModelBuild::initialize(RunControl& run, ModelData* model, bool calibrationMode, const QString& programDirectory,
                               const std::vector<ResolutionSpecification>& resolutions, bool skipSubLattice) {
    return initialize(run, model, calibrationMode, programDirectory, resolutions, skipSubLattice, nullptr);
}

// Runs the whole build in a fixed order, in which later stages read what earlier ones stored in
// the model and its lattice. The returned string is null both for a finished and for a cancelled
// build; failures are reported by exceptions alone.
QString ModelBuild::initialize(RunControl& run, ModelData* model, bool calibrationMode, const QString& programDirectory,
                               const std::vector<ResolutionSpecification>& resolutions, bool skipSubLattice,
                               InitializationReport* report) {
    // Attached first, because the cancel checks further down poll the run control through the
    // model.
    model_.attachRunControl(run);
    if (!model) throw Exception("Model initialisation needs a model description");
    // A named local, so that it lives until the function returns or throws; as an unnamed
    // temporary it would end with this statement.
    const BuildHeap heap;
    StageRun stage(report);
    if (model_.output()) model_.output()->waitNotice(QStringLiteral("Please wait, initializing model"));

    applyAccumulatorSettings(*model);

    // These values must be in place before applySpringModelProperties, which passes the three
    // spring properties on to the spring model. A plain lattice keeps whatever the model already
    // holds.
    if (model->useVoronoi) {
        model_.springModel().springProperty1 = 2.634;
        model_.constants().latticeConstantF = 0.32;
        model_.springModel().springProperty2 = 1.15;
        model_.springModel().springProperty3 = 1.7;
        model_.fluid().fluidVolumeFactor = 0.81;
    }

    // Seeded ahead of all stages, so that those drawing from Random start from the seed in the
    // description.
    Random::Seed(model->seedValue);

    // The last argument is false, so the aperture-change flag is taken afresh from the description
    // and not kept from the model.
    stage("Global::copyRunParameters", [&] { copyRunParameters(*model, calibrationMode, false); });
    stage("Global::buildMaterialTable", [&] { model_.buildMaterialTable(model); });

    // The row can be looked up only after the material table has been built. It is the rock given
    // to the nodes made from bricks and is also passed on to the variable resolution regions.
    const int32_t mainRock = model_.materialRow(model->material);

    model_.clearPipeIndex();
    // A cancel leaves the model as far as it got (here without lattice) and
    // answers null like a finished build: the facade sees its own cancel
    // flag and resets the model. The wait notice stays up until then.
    if (!model_.runControl().pollEvents()) return QString();

    // The model takes over the new lattice, and the reference below is then fetched from the
    // model. It is used to the end of the build, so no later step may replace the lattice.
    model_.adoptLattice(newLattice(model_.output()));
    Lattice& lattice = *model_.L();
    // Kept only once the model is ready: a failed or cancelled build leaves
    // no link into the description behind.
    ModelDataLink modelLink(lattice, model);
    lattice.setSpin(model->spin);
    // Acoustic emission is switched off while the model is built; its event type is stored
    // already.
    lattice.acousticEmission().active_ = false;
    lattice.acousticEmission().mode_ = model->microseismicityEventType;
    // An empty spring cell space until the spring passes fill it.
    if (!lattice.springCells()) lattice.springCellsSlot().reset(new SpringBucket);

    double brickVolume = 0.0;
    stage("Lattice::readPBrick",
          [&] { brickVolume = readPBrick(lattice.nodeBrickSlot(), programDirectory, lattice.runSettings().output); });

    // The brick is stored at its own spacing of 0.2, and h stretches it to the model. A resolution
    // of 1 m gives h = 5; with a brick volume of 0.008 the cube root is 0.2 and the stored
    // resolution comes back as 1 m.
    const double h = ModelInSI::modelResolution(*model) / brickSpacing;
    model_.geometry().resolution = std::cbrt(brickVolume) * h;
    // A plain spring's pressure area from the brick (a Voronoi spring's
    // from the facets, once they exist).
    if (!model->useVoronoi)
        model_.constants().latticeConstantD =
            brickPressureAreaScale(lattice.nodeBrick(), model_.springModel().springSearchFactor);

    // Has to follow the assignment of the resolution above, which is one of the five values handed
    // to the spring model.
    stage("Global::applySpringModelProperties", [&] { applySpringModelProperties(*model); });

    // A provisional step until Global::computeTimestep runs, proportional to the length scale: h =
    // 5 gives 2.5e-5 s. The clock and the lattice each hold a copy, so both are set.
    const double firstTimeStep = 5e-6 * h;
    model_.clock().timeStep = firstTimeStep;
    lattice.setMechanicalTimeStep(firstTimeStep);

    // The exclusion regions of the domains keep the records' addresses:
    // working is not resized once they exist.
    std::vector<ResolutionSpecification> working = resolutions;
    // Appends to the working copy, so the caller's list stays as it was. All additions must be
    // made here, since growing the vector after the exclusion regions exist could move the records
    // they point to.
    stage("Global::addSegmentResolutionDomains", [&] { addSegmentResolutionDomains(*model, working); });

    model_.saved().cubeValue = 0.0;
    model_.saved().reservedVector = DVect3();
    stage("Global::buildExclusionRegions", [&] { ExclusionRegions::buildExclusionRegions(model_, *model, working); });
    // A lattice that cannot fit in memory is refused, with the figure, before
    // any node is made.
    NodeCountEstimate::refuseBeyondMemory(model_.geometry().modelMin, model_.geometry().modelMax,
                                          model_.geometry().resolution, NodeCountEstimate::availableBytes());

    // Time is added before any other history and so takes column 0. setupHistories relies on this
    // when it places definition k in column k + 1.
    stage("TimeHist", [&] { history::addTimeHistory(*model_.histories(), model_); });

    stage("Lattice::setupNodeCellSpace", [&] {
        generation::setupNodeCellSpace(lattice.nodeCellsSlot(), lattice.runSettings().modelData, model_,
                                       model->useVoronoi);
    });
    stage("Lattice::buildMaterialTable", [&] { lattice.buildMaterialTable(model_); });
    const NodeGeneration nodes;
    // On a plain lattice the springs between these nodes are made straight afterwards, before seam
    // and region nodes are added. Voronoi springs wait until all three node stages are done.
    stage("Lattice::createNodesFromBricks", [&] { nodes.createNodesFromBricks(lattice, model_, mainRock, h); });
    if (!model->useVoronoi)
        stage("Lattice::addLatticeSprings",
              [&] { SpringGeneration().addLatticeSprings(SpringGeneration::Target::of(lattice), model_); });

    // These two flags choose the spring pass below. They stay false when a stage adds no nodes or
    // is skipped.
    bool seamsAdded = false;
    bool regionsAdded = false;
    stage("Lattice::addSeams",
          [&] { seamsAdded = nodes.createSeamNodes(NodeGeneration::Target::of(lattice), model_, *model); });
    stage("Lattice::addVariableResolutionRegions", [&] {
        // Stored on the lattice before the region nodes are made. It is given the working list, so
        // the domains added for well liners are included.
        lattice.setSpecificationResolutions(NodeGeneration::specificationResolutions(*model, working));
        regionsAdded = nodes.createVarResNodes(NodeGeneration::Target::of(lattice), model_, *model, mainRock, working);
    });
    // At most one of the three passes runs. Voronoi goes first whatever was added; otherwise added
    // seam nodes select the seam pass, and the region pass runs when regions but no seams were
    // added. A plain lattice with neither keeps the springs it already has.
    if (model->useVoronoi) {
        stage("Lattice::addVoronoiSprings", [&] { generation::addVoronoiSprings(lattice, model_); });
        // A Voronoi spring's pressure area from the facets of the lattice.
        const double facetScale = VoronoiSprings().facetPressureAreaScale(lattice, model_.geometry().resolution);
        // A result of zero or less is not taken over, and the factor the model already holds stays
        // in force.
        if (facetScale > 0.0) model_.springModel().jointLengthFactor = facetScale;
    } else if (seamsAdded)
        stage("Lattice::addSeamSprings", [&] { generation::addSeamSprings(lattice, model_, *model); });
    else if (regionsAdded)
        stage("Lattice::addVarResSprings", [&] { generation::addVarResSprings(lattice, model_, *model, working); });

    // Cancelled: a lattice without joint sets, spring set-up, fluid network or stages.
    if (!model_.runControl().pollEvents()) return QString();

    // Joint sets are applied once the springs exist and before their set-up. The six limits are
    // the full extent of the model, so the box itself restricts nothing within it.
    stage("Lattice::applyJointSetsToSprings", [&] {
        const DVect3& lo = model_.geometry().modelMin;
        const DVect3& hi = model_.geometry().modelMax;
        mechanics::applyJointSetsToSprings(lattice, model_, lattice.springs(), nullptr, lattice.nodeArray(), lo.x(),
                                           hi.x(), lo.y(), hi.y(), lo.z(), hi.z(), nullptr);
    });
    stage("Lattice::addJointSets", [&] {
        lattice.cadLayers().addCadJointLayers(lattice, *lattice.springCells(), lattice.nodeArray(), true, false);
    });
    stage("Lattice::addLayerJointSets", [&] {
        generation::addLayerJointSets(lattice, lattice.springs(), nullptr, *lattice.springCells(), lattice.nodeArray());
    });
    stage("Lattice::setupSpringModels", [&] { lattice.setupPasses().setupSpringModels(lattice, model_, *model); });
    stage("Lattice::finishSpringSetup", [&] { lattice.setupPasses().finishSpringSetup(lattice); });
    // Loose nodes are dealt with after the springs are set up and before joint properties, bulk
    // modulus and time step are worked out, so that those stages see the resulting lattice.
    stage("Lattice::removeLooseNodes",
          [&] { lattice.setupPasses().removeLooseNodes(lattice, &model_, model->deleteInitialLooseNodes); });
    stage("Lattice::assignJointProperties", [&] {
        mechanics::assignJointProperties(lattice, model_, *model, lattice.springs(), nullptr, lattice.nodeArray(),
                                         calibrationMode);
    });
    stage("Lattice::resetBulkModulus", [&] { lattice.setupPasses().resetBulkModulus(lattice, model_); });
    // Runs after the properties and bulk modulus have been assigned. The returned step is used
    // here for the log alone, next to the provisional one.
    stage("Global::computeTimestep", [&] {
        const double step = model_.computeTimestep(model->useVoronoi);
        qDebug(" default timestep %14.3e new timestep = %14.3e", firstTimeStep, step);
    });
    stage("Lattice::markClusterNodesAndSprings", [&] {
        lattice.perforationClusters().markClusters(lattice.springCells(), lattice.nodeArray(), lattice.runControl(),
                                                   lattice.runSettings().output, model_, *model);
    });

    // The network comes first, then the proppant values, and the boreholes after both. Pipe
    // clusters and the current fluid value come last, as they work on the finished network.
    if (model->fluidFlowOption) {
        stage("Global::setupFluidNetwork", [&] { setupFluidNetwork(*model); });

        const ProppantSettings& p = model->proppant;
        // Density, modulus and diameter carry units and are taken from the converted set; the
        // ratios, fractions and switches are copied as entered.
        const ModelInSI::Proppant proppant = ModelInSI::Proppant::of(*model);
        model_.proppant().particleDensity = proppant.particleDensity;
        model_.proppant().packedModulus = proppant.packConfinedModulus;
        // The entered fraction is held just below the packing bound. With a bound of 0.70 the cap
        // is 0.693, so an entry of 0.80 becomes 0.693 and one of 0.60 stays. An entry of zero or
        // less leaves the model's present maximum.
        if (p.maxNoLoadPackingFraction > 0.0)
            model_.proppant().maxPackingFraction =
                std::min(p.maxNoLoadPackingFraction, 0.99 * model_.proppant().packingBound);
        model_.proppant().screenOutRatio = p.screenOutRatio;
        model_.proppant().viscosityConcentrationLimit = p.viscosityMaxConcentrationFraction;
        model_.proppant().allowScreenOut = p.allowScreenOut;
        model_.proppant().slurryViscosityEffect = p.slurryViscosityEffect;
        model_.proppant().particleDiameter = proppant.particleDiameter;

        stage("Global::setupBoreholes", [&] { BoreholeFlowSetup(model_).setupBoreholes(model); });
        stage("Lattice::countClusterFluidNodes",
              [&] { lattice.resetServices().countClusterFluidNodes(lattice.clusters()); });
        if (model->matrixFlowOption)
            stage("Lattice::computeMatrixTimeStep", [&] { mechanics::computeMatrixTimeStep(lattice, model_); });
        // setupFluidNetwork creates the network before anything can stop it.
        auto network = [this]() -> FluidJoint& {
            // The network is looked up inside the stage bodies, not once beforehand. The exception
            // is a general one and not StageUnavailable, so it ends the build even when the report
            // allows missing stages.
            if (!model_.fluidNetwork())
                throw Exception("Global::initialize: fluid flow is on but there is no fluid network");
            return *model_.fluidNetwork();
        };
        stage("FluidJoint::assignPipeClusters", [&] { network().assignPipeClusters(); });
        stage("FluidJoint current fluid value",
              [&] { model_.fluid().fluidValues[3] = fluidnetwork::currentFluidValue(network()); });
    }

    // The general temperatures are set first, then those of the faces, and the conduction time
    // step is worked out last.
    if (model->thermalActive) {
        stage("Lattice::initializeTemperatures", [&] {
            mechanics::initializeTemperatures(lattice.nodeArray(), lattice.springs(), lattice.runSettings(), model_);
        });
        stage("Lattice::applyFaceTemperatures", [&] { mechanics::applyFaceTemperatures(lattice, model_); });
        stage("Lattice::computeConductionTimestep", [&] {
            mechanics::computeConductionTimestep(lattice.nodeArray(), lattice.springs(), lattice.runSettings(),
                                                 lattice.statistics(), model_);
        });
    }

    // Last of the steps that set spring forces, kinds and node fixity.
    stage("Lattice::balanceInitialForces", [&] { mechanics::balanceInitialForces(lattice, model_); });
    stage("Lattice::initializeConnectivityPath", [&] {
        lattice.perforationClusters().initializeConnectivityPath(lattice.clusters(), lattice.nodeArray(),
                                                                 lattice.runSettings().output);
    });
    stage("IGlobal::buildZoneGrid", [&] { static_cast<IGlobal*>(&model_)->buildZoneGrid(model); });
    // The stages are set up from the clock's present time, which is passed on and not assumed to
    // be zero.
    stage("Global::setupStages", [&] { model_.stagePumping().setupStages(*model, model_.L(), model_.clock().time); });
    // Node histories look for the closest node, so this has to come after nodes have been created
    // and loose ones dealt with.
    stage("Global::setupHistories", [&] { setupHistories(*model); });
    if (calibrationMode)
        stage("Lattice::setupCalibrationMode",
              [&] { lattice.motion().setupCalibration(lattice.nodeArray(), lattice.runSettings().modelData, model_); });
    // The null check covers a run without fluid flow, for which this function creates no network.
    if (model->useVoronoi && model_.fluidNetwork())
        stage("FluidJoint pressure-drop weight",
              [&] { fluidnetwork::scalePressureDropWeight(*model_.fluidNetwork(), 0.5); });
    stage("Global::computeReferenceMinimumStress", [&] { computeReferenceMinimumStress(*model); });

    // Without "subgrid active" the model has no sub-lattice (null).
    if (!skipSubLattice && model->subgridActive) {
        // Built after the parent lattice has been through all its stages. A caller can suppress it
        // with skipSubLattice even if the description asks for it.
        if (model_.output()) model_.output()->waitNotice(QStringLiteral("Initializing sub-lattice grid"));
        stage("SBLattice::create", [&] { sublattice::create(model_, *model, programDirectory, &createLatticeParts); });
    }

    // The regions were needed only while nodes were generated; the roller
    // vector pointed into the container.
    model_.dropExcludes();
    model_.geometry().rollerExcludes.clear();

    if (model_.output()) model_.output()->waitNotice(QString());
    // Must stand before the link is kept: if stages were skipped this throws, and the link into
    // the description is dropped on the way out.
    stage.refuseIncomplete();
    modelLink.keep();
    return QString();
}

// Quantities with units are read from the converted set, while switches, counts, factors and
// exponent-free ratios come straight from the description. A new setting with a unit belongs in
// the first group, otherwise it would be stored as entered.
void ModelBuild::copyRunParameters(const ModelData& m, bool calibrationMode, bool keepApertureFlag) {
    const ModelInSI::RunParameters si = ModelInSI::RunParameters::of(m);

    // The mode itself comes from the caller; the test type, velocity, confinement and symmetry
    // come from the description.
    model_.calibration().calibrationMode = calibrationMode;
    model_.calibration().calibrationSetting = m.calibrationTestType;
    model_.calibration().calibrationVelocity = si.calibrationVelocity;
    model_.calibration().calibrationConfinement = si.calibrationConfinement;
    model_.calibration().calibrationSymmetry = m.calibrationSymmetry;
    model_.geometry().useVoronoi = m.useVoronoi;
    // With keepApertureFlag set, the value now in the model survives and the description's is
    // ignored. The other settings are overwritten either way.
    if (!keepApertureFlag) model_.fluid().allowApertureChange = m.allowApertureChange;
    model_.fluid().apertureCapMode = m.applyApertureCap;
    model_.fluid().clusterCapFactor = m.clusterAverageCapFactor;
    model_.fluid().clusterAverageInterval = m.clusterAverageUpdateInterval;
    model_.fluid().pressureDropInterval = m.pressureDropUpdateInterval;
    model_.fluid().fixedApertureCap = si.fixedApertureCap;
    model_.fluid().apertureCapEffect = m.apertureCapEffect;
    model_.thermal().rockTemperature = si.rockTemperature;
    model_.thermal().injectedFluidTemperature = si.injectedFluidTemperature;
    model_.thermal().advectionSteps = m.maxAdvectionStepsPerConductionStep;
    model_.thermal().fluidStepsPerConduction = m.maxFluidStepsPerConductionStep;
    model_.fluid().fluidTimeStepFactor = m.fluidTimeStepFactor;
    model_.fluid().pressureDropRelaxation = m.simplifiedPressureDropRelaxationFactor;
    model_.fluid().simplifiedMaxTimeStep = si.simplifiedMaxTimeStep;

    // Receives the description as entered, not the converted set, so any conversion it needs is
    // its own task.
    model_.simplifiedLogic().initialise(m);

    model_.fluid().fluidStepUpdateInterval = m.fluidTimeStepUpdateInterval;
    model_.thermal().thermalActive = m.thermalActive;
    model_.thermal().advectionTimeStepFactor = m.advectionTimeStepFactor;
    model_.fluid().shearVolumeThreshold = si.shearVolumeThreshold;
    // The generally named pair holds the switch for the fluid time step multiplier and the
    // multiplier itself.
    model_.fluid().fluidOptionFlag = m.fluidTimeStepMultiplierActive;
    model_.fluid().fluidOptionValue = m.fluidTimeStepMultiplier;
    model_.mechanics().stimulatedAreaThreshold = si.stimulatedAreaThreshold;
    model_.mechanics().stimulatedAreaOwnCap = m.stimulatedAreaUseApertureCap;
    model_.mechanics().stimulatedAreaCap = m.stimulatedAreaApertureCap;
    model_.proppant().permeabilityMethod = m.proppant.permeabilityMethod;
    model_.mechanics().keepClusterSprings = m.preserveInnerClusterSpringIntact;
    model_.springModel().flatJointActive = m.flatJointModelActive;
    model_.springModel().flatJointContactPoints = m.flatJointContactPoints;
    model_.springModel().flatJointDiskRadiusMultiplier = m.flatJointDiskRadiusMultiplier;
    model_.mechanics().looseNodeCriterion = m.looseNodeCriterion;
    model_.mechanics().looseNodeApertureLimit = si.looseNodeApertureLimit;
    model_.fluid().minIterations = m.implicitMinIterations;
    model_.fluid().maxIterations = m.implicitMaxIterations;
    model_.fluid().convergenceCriterion = m.implicitConvergenceCriterion;
    model_.clock().mechanicalStepFactor = m.mechanicalTimestepFactor;
    model_.mechanics().latencyRadiusMultiplier = m.springFailureLatencyRadiusMultiplier;
    model_.mechanics().latencyStepMultiplier = m.springFailureLatencyTimeStepMultiplier;
    model_.clock().substepActive = m.substepActive;
    model_.clock().substepMaximum = m.substepMaxValue;
    model_.clock().substepFactor = m.substepFactor;
    model_.mechanics().gravity = si.gravity;
    model_.fluid().carterLeakoffOption = m.carterLeakOffOption;
}

// Collects the values from the model, not from the description, so the spring constants and the
// resolution must already be set when this is called.
void ModelBuild::applySpringModelProperties(const ModelData& model) {
    const double values[5] = {model_.springModel().springProperty1, model_.springModel().springProperty2,
                              model_.springModel().springProperty3, model_.springModel().anisotropyCoefficient,
                              model_.geometry().resolution};
    ISpringModel* springModel = SpringModelLookup::find(model.springModel);
    if (!springModel) return; // not loaded: the built-in law
    // Property numbers start at 1: array entry 0 goes to property 1 and entry 4, the resolution,
    // to property 5. Changing the order of the array changes which property gets which value.
    for (int i = 0; i < 5; ++i)
        springModel->setProperty(i + 1, QVariant(values[i]));
}

// Turns qualifying cluster segments into cylindrical domains around the well. The records stay in
// the units and coordinate system of the description, like the ones entered by the user.
void ModelBuild::addSegmentResolutionDomains(const ModelData& model,
                                             std::vector<ResolutionSpecification>& resolutions) const {
    for (const HfBorehole& well : model.boreholes) {
        for (const Segment& segment : well.segments) {
            // A cluster segment with a liner resolution of its own finer
            // than the model's (compared as stored).
            if (segment.type != Segment::ClusterSegment) continue;
            // Zero means not given: a segment needs both a liner thickness and a liner resolution
            // to get a domain.
            if (segment.linerThickness == 0.0 || segment.linerResolution == 0.0) continue;
            // With a model resolution of 50, a liner resolution of 20 adds a domain and one of 50
            // does not. The negated form also passes over an undefined value, which a plain test
            // for not finer would let through.
            if (!(segment.linerResolution < model.modelResolution)) continue;

            const DVect3 d = segment.end - segment.start;
            const double length = d.mag();
            // A segment of zero length keeps the zero vector as its direction, which avoids a
            // division by zero.
            const DVect3 u = length != 0.0 ? d / length : d;

            ResolutionSpecification spec;
            spec.origin = segment.start;
            // The cylinder's axis is the segment's direction. Orientation3 gives radians, while
            // the record holds degrees, as a seam does.
            spec.dip = Orientation3::getPlungeFromNorm(u) * radiansToDegrees;
            spec.dipDirection = Orientation3::getAzimuthFromNorm(u) * radiansToDegrees;
            // the radius in inches in field units, the thickness in feet
            spec.thickness = ModelInSI::wellDiameterAsEntered(model, well);
            spec.length = length;
            spec.width = 360.0;
            spec.shape = ResolutionSpecification::Cylinder;
            spec.seamType = ResolutionSpecification::ClosedVolume;
            spec.localResolution = segment.linerResolution;
            spec.usesGlobalCoordinate = well.usesGlobalCoordinate;
            spec.usesFlatJointModel = model.flatJointModelActive;
            // With the flat joint model off, the record gets the fixed values 0.5 and 3 instead of
            // whatever the description holds.
            spec.flatJointDiskRadiusMultiplier = model.flatJointModelActive ? model.flatJointDiskRadiusMultiplier : 0.5;
            spec.flatJointNumberOfContactPoints = model.flatJointModelActive ? model.flatJointContactPoints : 3;
            resolutions.push_back(spec);
        }
    }
}

// The order matters: the network must exist before its fluid table and joints, and initializeFluid
// needs the list that createFJoints fills.
void ModelBuild::setupFluidNetwork(ModelData& model) {
    fluidnetwork::createFluidNetwork(model_);
    FluidJoint* network = model_.fluidNetwork();
    if (!network) throw Exception("Global::setupFluidNetwork: the fluid network was not created");
    fluidnetwork::buildFluidTable(*network, model);
    // Carries springs from createFJoints to initializeFluid. The list holds plain pointers, does
    // not own the springs and ends with this function.
    std::vector<SpringML*> creationList;
    fluidnetwork::createFJoints(*network, model, creationList);
    // The entered fluid resolution is a multiple of the lattice resolution: 0.5 on a 2 m lattice
    // gives 1 m. It is stored before initializeFluid is given the model.
    model_.fluid().fluidResolution = model_.geometry().resolution * model.fluid.fluidResolution;
    model_.fluid().cavitationPressure = ModelInSI::RunParameters::of(model).cavitationPressure;
    qDebug("The fluid resolution is %13.4e and the cavitation pressure is %13.4e", model_.fluid().fluidResolution,
           model_.fluid().cavitationPressure);
    network->initializeFluid(model_, model, creationList);
    // An empty table calibrates by 0: the pipes of full flow carry nothing.
    if (model.flowCalibrationFactors.empty() && model_.output())
        model_.output()->information(QStringLiteral("The flow calibration table is empty: its factor is 0 and no pipe "
                                                    "conducts fluid in full flow.\n"));
}

// Gives the definitions their history columns in the order of the description. Node kinds are
// handled here and the rest go to HistoryPlacement; a definition that adds no column gets a
// placeholder, so the numbering stays aligned.
void ModelBuild::setupHistories(ModelData& model) {
    Lattice* lattice = model_.L();
    if (!lattice) throw Exception("Global::setupHistories: Global::instance()->L() returns null!");
    qDebug(" Setting up histories ...");
    const DVect3 reference = ModelInSI::Frame::of(model).referencePoint;

    for (size_t index = 0; index < model.histories.size(); ++index) {
        const History& definition = model.histories[index];
        DVect3 p = ModelInSI::length(model, definition.location);
        // The location is converted to metres first because the reference point is in metres too.
        if (definition.usesGlobalCoordinate) p -= reference;

        // Finds the node closest to p and records that node, so the history belongs to a node near
        // the entered location and not to the exact point.
        auto nodeHistory = [&](history::NodeHistoryKind kind, int32_t classCode) {
            const int64_t node = mechanics::findClosestNode(*lattice, p, definition);
            history::addNodeHistory(*model_.histories(), kind, classCode, *lattice, node);
        };
        const int32_t type = definition.type;
        // The column count before the definition is handled; if it is unchanged afterwards,
        // nothing was added and the placeholder is put in.
        const int32_t columns = model_.histories()->numPerRecord();
        switch (type) {
        case 1:
        case 2:
        case 3:
            nodeHistory(history::NodeHistoryKind::Velocity, type);
            break;
        case 4:
        case 5:
        case 6:
            nodeHistory(history::NodeHistoryKind::Displacement, type);
            break;
        case 27:
        case 28:
        case 29:
            // The class code differs from the definition's number: 27, 28 and 29 become 29, 30 and
            // 31. Likewise 56 becomes 58 and 57 becomes 59 below, while 1 to 6 are passed on
            // unchanged.
            nodeHistory(history::NodeHistoryKind::TotalDisplacement, type + 2);
            break;
        case 56:
            nodeHistory(history::NodeHistoryKind::Velocity, 58);
            break;
        case 57:
            nodeHistory(history::NodeHistoryKind::Displacement, 59);
            break;
        case 14:
        case 15:
        case 18:
        case 24:
        case 45:
        case 46:
            break; // no kind of that number
        default:
            // A kind may end up without a column here as well; the check below covers that the
            // same way.
            HistoryPlacement::createHistory(model_, static_cast<uint32_t>(index), definition, model);
            break;
        }
        // Readers take definition k from column k + 1.
        if (model_.histories()->numPerRecord() == columns) history::addPlaceholder(*model_.histories(), model_);
    }
    // Comes after the loop, once the columns of all definitions are in place.
    mechanics::prepareSeamHistories(*lattice, model_, model);
}

// Starts from the model's own stresses and lets a seam with its own stress lower the result,
// provided a well segment starts or ends in it. The override is subtracted in entered units, and
// the result is stored in SI.
void ModelBuild::computeReferenceMinimumStress(const ModelData& model) {
    const double a = model.overrideMinStressReference;
    const double f = ModelInSI::StressUnits::of(model).stress;

    double m = lowestPrincipal(model.sigma1, model.sigma2, model.sigma3, a, f);
    for (const Seam* seam : model.seams) {
        // Null entries are passed over, as are seams without a stress of their own.
        if (!seam || !seam->stressActive()) continue;
        const double seamMinimum = lowestPrincipal(seam->sigma1(), seam->sigma2(), seam->sigma3(), a, f);
        // Comparing first spares the geometry tests for a seam that could not lower the result.
        // From 15, a seam of 12 that holds a well gives 12; a later one of 13 is then passed over,
        // and one of 10 without a well leaves 12.
        if (seamMinimum > m) continue; // an undefined value counts as not larger
        bool holdsWell = false;
        for (const HfBorehole& well : model.boreholes) {
            for (const Segment& segment : well.segments) {
                // The two ends of the segment are what is tested, converted to metres as seamHolds
                // expects.
                holdsWell = seamHolds(model, *seam, ModelInSI::length(model, segment.start)) ||
                            seamHolds(model, *seam, ModelInSI::length(model, segment.end));
                // One hit is enough; this break and the one after the inner loop leave both loops
                // and keep holdsWell true.
                if (holdsWell) break;
            }
            if (holdsWell) break;
        }
        if (holdsWell) m = seamMinimum;
    }
    model_.mechanics().referenceMinimumStress = m;
}

} // namespace morvellattice
