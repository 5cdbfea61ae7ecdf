// The model section of the state file: the model's own settings, the
// lattice section, and the sections of the fluid network, histories,
// material table, borehole flow network and sub-lattice, in that order.
// Items marked "from major n" exist only in files of major version n or
// later; while saving the restored versions equal the current ones, so
// every item is written.

#include "cycle/ModelArchive.h"

#include "assembly/AccumulatorSettings.h"
#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "cells/NodeBucket.h"
#include "core/Archive.h"
#include "core/BuildHeap.h"
#include "core/IMPIDomain.h"
#include "core/Node.h"
#include "core/ProcessDomain.h"
#include "core/StateVersion.h"
#include "cycle/LatticeParts.h"
#include "cycle/LatticeSection.h"
#include "cycle/ModelBuild.h"
#include "fluid/Clust.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidJoint.h"
#include "fluid/PerforationClusters.h"
#include "fluid/PumpingState.h"
#include "fluid/SimplifiedLogic.h"
#include "history/HistContainer.h"
#include "mechanics/LawOfMotion.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "core/MpiReduce.h"
#include "gorsk/Exception.h"
#include "gorsk/Random.h"
#include "morvel/IKernelOutput.h"

#include <mpi.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace morvellattice {

namespace {

constexpr int32_t highestMajor = 50;
constexpr int32_t runStateMinor = 37;
// Name (empty), 16 doubles, flag, 3 doubles, normal, tensor, 4 doubles: the
// shortest material item of any version.
constexpr uint64_t minMaterialBytes = (8 + 1) + 16 * 8 + 1 + 3 * 8 + 3 * 8 + 6 * 8 + 4 * 8;

// Clears the model-ready flag and sets it again however the routine is left.
class ReadyAgain {
public:
    explicit ReadyAgain(Global& model) : model_(model) { model_.setModelReady(false); }
    ~ReadyAgain() { model_.setModelReady(true); }
    ReadyAgain(const ReadyAgain&) = delete;
    ReadyAgain& operator=(const ReadyAgain&) = delete;

private:
    Global& model_;
};

void archiveMaterial(Archive& ar, MaterialRecord& m, int32_t minor) {
    std::string name = m.name() ? m.name() : "";
    ar.archiveStdString(name);
    if (!ar.isStore()) m.setName(name.c_str());
    for (double* v : {&m.density, &m.bulkModulus(), &m.shearModulus(), &m.setupConstant, &m.extraValue, &m.ucs,
                      &m.tensileStrength, &m.storedValueA, &m.storedValueB, &m.damping, &m.porosity, &m.permeability,
                      &m.specificHeat, &m.thermalConductivity, &m.thermalExpansion, &m.fractureToughness})
        ar.archiveDouble(*v);
    ar.archiveBool(m.anisotropic);
    ar.archiveDouble(m.biotCoefficient);
    ar.archiveDouble(m.stiffnessAnisotropyRatio);
    ar.archiveDouble(m.strengthAnisotropyRatio);
    ar.archiveVector3(m.anisotropyNormal);
    ar.archiveSymTensor(m.permeabilityTensor);
    ar.archiveDouble(m.youngsModulusVariability);
    ar.archiveDouble(m.tensileStrengthVariability);
    ar.archiveDouble(m.ucsVariability);
    ar.archiveDouble(m.toughnessVariability);
    if (minor >= 7) {
        ar.archiveDouble(m.carterLeakoffCoefficient);
        ar.archiveDouble(m.carterSpurtLossCoefficient);
    }
    if (minor >= 18) ar.archiveDouble(m.toughnessAnisotropyRatio);
    if (minor >= 24) {
        double reserved = 0.0;
        ar.archiveDouble(reserved);
    }
    // The distribution the springs' variability factors are drawn from,
    // which springs still without factors need in a continued run.
    if (minor >= runStateMinor) ar.archiveStdString(m.variabilityDistribution);
}

// The lattice resolution is the brick's node spacing scaled to the model
// resolution, which a sound brick keeps within a factor of 2; a cube
// model's box follows from its length, width and height. A restored state
// that disagrees is refused before anything is sized from it.
void checkAgainstDescription(const Global::Geometry& s, const ModelData& model) {
    const double nominal = ModelInSI::modelResolution(model);
    if (!(s.resolution >= 0.5 * nominal && s.resolution <= 2.0 * nominal) || !std::isfinite(s.resolution))
        throw Exception("%1: its lattice resolution %2 m does not fit the model resolution of %3 m",
                        Archive::damagedFile, s.resolution, nominal);
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite(s.modelMin[a]) || !std::isfinite(s.modelMax[a]) || !(s.modelMin[a] <= s.modelMax[a]))
            throw Exception("%1: its model box from (%2, %3, %4) to (%5, %6, %7) is not a box", Archive::damagedFile,
                            s.modelMin.x(), s.modelMin.y(), s.modelMin.z(), s.modelMax.x(), s.modelMax.y(),
                            s.modelMax.z());
    if (model.modelType != 1) return;
    const ModelInSI::Frame frame = ModelInSI::Frame::of(model);
    const double L = frame.length, W = frame.width, H = frame.height;
    const DVect3 lo(-L, -W / 2.0, -H), hi(0.0, W / 2.0, 0.0);
    const double tolerance = 1e-9 * std::max({std::fabs(L), std::fabs(W), std::fabs(H), 1e-300});
    for (int a = 0; a < 3; ++a)
        if (!(std::fabs(s.modelMin[a] - lo[a]) <= tolerance && std::fabs(s.modelMax[a] - hi[a]) <= tolerance))
            throw Exception("%1: its model box from (%2, %3, %4) to (%5, %6, %7) is not the box of the %8 x %9 x %10 m "
                            "cube model",
                            Archive::damagedFile, s.modelMin.x(), s.modelMin.y(), s.modelMin.z(), s.modelMax.x(),
                            s.modelMax.y(), s.modelMax.z(), L, W, H);
}

} // namespace

void ModelArchive::archiveRunState(Archive& ar) {
    Global::CycleRecord& c = model_.lastCycle();
    ar.archiveBool(c.ran);
    ar.archiveBool(c.reachedEnd);
    ar.archiveDouble(c.end);
    for (bool* b : {&c.mechanical, &c.elastic, &c.preventMicroCracking, &c.reduceMatrixStiffness, &c.fluid,
                    &c.approximatePressureGradient, &c.thermal, &c.matrixFlow})
        ar.archiveBool(*b);
    ar.archiveInt32(c.fluidMode);
    for (double* v : {&c.stiffnessValue, &c.equilibriumFrequency, &c.mechanicalEquilibriumTime, &c.fluidSteadyStateTime,
                      &c.equilibriumFluidTimeStepFactor, &c.convergenceFactor})
        ar.archiveDouble(*v);
    ar.archiveDouble(model_.clock().sinceEquilibrium);
    ar.archiveDouble(model_.clock().massScaleFactor);
    ar.archiveInt32(model_.clock().carriedCount);
    ar.archiveDouble(model_.pumping().cycleStartTime);
    ar.archiveInt32(model_.pumping().lastActiveStep);
    ar.archiveBool(model_.pumping().stageChanged);
    ar.archiveDouble(model_.pumping().currentRate);
    ar.archiveDouble(model_.pumping().currentFraction);
    ar.archiveInt32(model_.run().runFluidMode);
    for (bool& b : model_.run().runOptionFlags)
        ar.archiveBool(b);
    ar.archiveDouble(model_.run().runOptionValue);
    ar.archiveInt32(model_.fluid().implicitIterations);
    ar.archiveDouble(model_.fluid().implicitRelativeChange);
    ar.archiveBool(model_.thermal().steadyStateFirstStep);
    double critical = model_.tdelIntrinsic();
    ar.archiveDouble(critical);
    if (ar.isStore()) return;
    model_.setTdelIntrinsic(critical);
    // The next cycle may go on with the one this state was saved after.
    c.resume = c.ran;
}

namespace {

struct SavedSpringIdsRelease {
    LatticeSection& section;
    ~SavedSpringIdsRelease() { section.releaseSavedSpringIds(); }
};

} // namespace

uint32_t ModelArchive::archive(ModelData* model, Archive& ar) {
    const char* const callerSection = ar.section();
    // A count that survives the checks can still ask for more memory than
    // there is: on restore that is a damaged file too, as is a short read
    // reported by a routine without the section at hand.
    try {
        ReadyAgain ready(model_);
        const bool store = ar.isStore();
        if (!store && !model) throw Exception("Restoring the model state needs the model description");
        // The restored nodes and fluid joints sum as those of the saved run.
        if (!store) applyAccumulatorSettings(*model);
        // Packed records follow the version in force: the written one for a
        // save, the file's once the lattice section has read it.
        StateVersion::Scope versionScope(store ? StateVersion::writtenMinor() : StateVersion::current);

        // a: major version.
        ar.setSection("model settings");
        StateVersion::setRestoredMajor(StateVersion::writtenMajor());
        int32_t major = StateVersion::writtenMajor();
        ar.archiveInt32(major);
        if (!store) {
            StateVersion::setRestoredMajor(major);
            if (major < 1) throw Exception("%1: its major version is %2", ar.damagedText(), major);
            if (major > highestMajor)
                throw Exception(
                    "Unable to restore model state: you trying to load an invalid version of the save (.sav) file");
        }

        // b, c: results flag, then the settings, starting with the material count.
        bool resultsFile = store ? ar.resultsFile() : false;
        ar.archiveBool(resultsFile);
        if (!store) {
            model_.run().resultsFile = resultsFile;
            ar.setResultsFile(resultsFile);
        }
        int32_t materialCount = model_.materialCount();
        ar.archiveCount(materialCount, minMaterialBytes);

        ar.archiveDouble(model_.clock().timeStep);
        ar.archiveDouble(model_.clock().time);
        ar.archiveBool(model_.saved().motionFlag);
        ar.archiveBool(model_.run().runStarted);
        ar.archiveVector3(model_.geometry().modelMin);
        ar.archiveVector3(model_.geometry().modelMax);
        ar.archiveVector3(model_.geometry().outerMin);
        ar.archiveVector3(model_.geometry().outerMax);
        ar.archiveVector3(model_.saved().reservedVector);
        for (double* v : {&model_.saved().cubeValue, &model_.geometry().resolution,
                          &model_.springModel().springProperty1, &model_.constants().latticeConstantF,
                          &model_.springModel().springProperty2, &model_.constants().latticeConstantG,
                          &model_.springModel().springSearchFactor, &model_.constants().latticeConstantC,
                          &model_.constants().latticeConstantB, &model_.constants().latticeConstantD,
                          &model_.constants().latticeConstantJ, &model_.constants().latticeConstantE})
            ar.archiveDouble(*v);
        ar.archiveBool(model_.saved().reservedFlag);
        for (double* v : {&model_.constants().latticeConstantK, &model_.constants().latticeConstantI,
                          &model_.fluid().fluidResolution, &model_.fluid().cavitationPressure,
                          &model_.springModel().anisotropyCoefficient, &model_.springModel().permeabilityCoefficient})
            ar.archiveDouble(*v);
        ar.archiveBool(model_.fluid().allowApertureChange);
        ar.archiveDouble(model_.fluid().fixedApertureCap);
        ar.archiveDouble(model_.fluid().clusterCapFactor);
        ar.archiveInt32(model_.fluid().clusterAverageInterval);
        ar.archiveInt32(model_.fluid().apertureCapMode);
        ar.archiveInt32(model_.fluid().apertureCapEffect);
        ar.archiveInt32(model_.fluid().pressureDropInterval);
        ar.archiveDouble(model_.clock().loopFactor);
        ar.archiveDouble(model_.clock().computedTimeStep);
        ar.archiveBool(model_.calibration().calibrationMode);
        ar.archiveInt32(model_.calibration().calibrationSetting);
        ar.archiveDouble(model_.calibration().calibrationVelocity);
        ar.archiveDouble(model_.calibration().calibrationConfinement);
        for (double& v : model_.calibration().calibrationState)
            ar.archiveDouble(v);
        ar.archiveBool(model_.calibration().calibrationSymmetry);
        ar.archiveDouble(model_.thermal().rockTemperature);
        ar.archiveDouble(model_.thermal().injectedFluidTemperature);
        ar.archiveBool(model_.thermal().thermalActive);
        ar.archiveInt32(model_.fluid().fluidStepUpdateInterval);
        ar.archiveDouble(model_.thermal().advectionTimeStepFactor);
        bool reservedFlag = false;
        ar.archiveBool(reservedFlag);
        ar.archiveDouble(model_.fluid().fluidTimeStepFactor);
        ar.archiveBool(model_.run().fluidInitialised);
        ar.archiveDouble(model_.clock().carriedValue);
        ar.archiveDouble(model_.fluid().shearVolumeThreshold);
        int32_t reservedCount = 5;
        ar.archiveInt32(reservedCount);
        ar.archiveDouble(model_.mechanics().stimulatedAreaThreshold);
        ar.archiveBool(model_.mechanics().trackStimulatedArea);
        ar.archiveBool(model_.mechanics().trackClusterMicrocrackArea);
        ar.archiveBool(model_.springModel().flatJointActive);
        ar.archiveInt32(model_.springModel().flatJointContactPoints);
        ar.archiveDouble(model_.springModel().flatJointDiskRadiusMultiplier);
        ar.archiveInt32(model_.mechanics().looseNodeCriterion);
        for (double* v : {&model_.mechanics().gravity, &model_.fluid().fluidVolumeFactor,
                          &model_.mechanics().latencyRadiusMultiplier, &model_.mechanics().latencyStepMultiplier})
            ar.archiveDouble(*v);
        ar.archiveBool(model_.clock().substepActive);
        ar.archiveInt32(model_.clock().substepMaximum);
        for (double* v :
             {&model_.clock().substepState, &model_.clock().substepFactor, &model_.proppant().particleDensity,
              &model_.proppant().packedModulus, &model_.proppant().maxPackingFraction,
              &model_.proppant().particleDiameter, &model_.proppant().screenOutRatio,
              &model_.mechanics().referenceMinimumStress, &model_.springModel().jointLengthFactor})
            ar.archiveDouble(*v);
        ar.archiveBool(model_.fluid().carterLeakoffOption);
        ar.archiveInt32(model_.run().simplifiedRegime);
        ar.archiveBool(model_.mechanics().stimulatedAreaOwnCap);
        ar.archiveDouble(model_.mechanics().stimulatedAreaCap);
        ar.archiveInt32(model_.proppant().permeabilityMethod);
        ar.archiveInt32(model_.proppant().slurryViscosityEffect);
        for (double& v : model_.fluid().fluidValues)
            ar.archiveDouble(v);
        ar.archiveUInt32(model_.clock().stepCount);
        ar.archiveUInt32(model_.saved().savedCount);
        if (!store) checkAgainstDescription(model_.geometry(), *model);

        // The later major versions' items.
        if (major >= 2) ar.archiveDouble(model_.fluid().pressureDropRelaxation);
        if (major >= 3) {
            // Four of these were read above already; these readings stand.
            for (double* v : {&model_.constants().latticeConstantF, &model_.springModel().springProperty1,
                              &model_.springModel().springProperty2, &model_.springModel().springProperty3,
                              &model_.fluid().fluidVolumeFactor})
                ar.archiveDouble(*v);
        }
        if (major >= 4) ar.archiveDouble(model_.mechanics().looseNodeApertureLimit);
        if (major >= 5) {
            ar.archiveBool(model_.proppant().allowScreenOut);
            ar.archiveDouble(model_.proppant().viscosityConcentrationLimit);
        }
        if (major >= 6) ar.archiveDouble(model_.thermal().fluidStepsPerConduction);
        if (major >= 7) ar.archiveInt32(model_.run().injectionState);
        if (major >= 8) ar.archiveDouble(model_.clock().mechanicalStepFactor);
        if (major >= 9) ar.archiveDouble(model_.clock().secondCarriedValue);
        if (major >= 10) ar.archiveInt32(model_.thermal().advectionSteps);
        if (major >= 11) {
            ar.archiveInt32(model_.fluid().minIterations);
            ar.archiveInt32(model_.fluid().maxIterations);
            ar.archiveDouble(model_.fluid().convergenceCriterion);
        }

        // d: the lattice; a restore always fills a new one, whose node cell
        // space then holds every node at its restored position.
        if (morvel::IKernelOutput* output = model_.output()) output->progress(2, QString());
        ar.setSection("lattice");
        if (!model_.L() || !store) model_.adoptLattice(newLattice(model_.output()));
        Lattice& lattice = *model_.L();
        // A split save's spring numbers serve this save's sections (the
        // lattice's spring lists, events and latency list, the fluid joints)
        // and are freed when it ends, however it ends.
        const SavedSpringIdsRelease releaseNumbers{lattice.section()};
        lattice.section().archive(lattice, model, ar, &model_);
        if (!store && lattice.nodeCells()) {
            NodeBucket& cells = *lattice.nodeCells();
            cells.emptyCells();
            for (size_t i = 0; i < lattice.nodeArray().size(); ++i)
                if (const Node* node = lattice.nodeArray()[i]) cells.addNode(int(i), node->pos());
        }
        if (morvel::IKernelOutput* output = model_.output()) output->progress(75, QString());

        // e: fluid network; its joints by sequence number serve the cluster
        // relinks below.
        ar.setSection("fluid network");
        int32_t fluidPresent = model_.fluidNetwork() ? 1 : 0;
        ar.archiveInt32(fluidPresent);
        if (!store && fluidPresent != 0 && fluidPresent != 1) throw Exception(ar.damagedText());
        QHash<int64_t, FJoint*> fluidJointsBySeq;
        if (!store) model_.adoptFluidNetwork(fluidPresent != 0 ? new FluidJoint : static_cast<FluidJoint*>(nullptr));
        if (model_.fluidNetwork()) {
            const ModelData* description = model ? model : lattice.runSettings().modelData;
            if (!description) throw Exception("Saving the fluid network needs the model description");
            model_.fluidNetwork()->archive(ar, model_, *description, fluidJointsBySeq);
        }

        // f: histories.
        ar.setSection("history");
        if (!model_.histories()) throw Exception(" ERROR - history container missing");
        if (!store) model_.adoptHistories(new HistContainer);
        model_.histories()->archive(ar, &model_);

        // g: material table.
        ar.setSection("material table");
        const int32_t minor = StateVersion::inForce();
        if (store) {
            for (int32_t i = 0; i < model_.materialCount(); ++i)
                archiveMaterial(ar, model_.material(i), minor);
        } else {
            // Grown as the records are read: a count from a stream that cannot
            // tell its length allocates nothing ahead of its data.
            model_.resetMaterialTable(0);
            for (int32_t i = 0; i < materialCount; ++i) {
                MaterialRecord m;
                archiveMaterial(ar, m, minor);
                model_.appendMaterial(std::move(m));
            }
            lattice.fillFacetTerms(model_);
        }

        // The zone grid and the driver's relaxation grid follow the
        // description, not the file.
        if (!store) {
            model_.buildZoneGrid(model);
            model_.runControl().zoneGridRebuilt(model_, model);
        }

        // h: borehole flow network, built on the fluid network.
        ar.setSection("borehole flow");
        bool boreholesPresent = model_.boreholeNetwork() != nullptr;
        ar.archiveBool(boreholesPresent);
        if (!store) model_.adoptBoreholeNetwork(static_cast<FluidBHContainer*>(nullptr));
        if (boreholesPresent) {
            if (!store && !model_.fluidNetwork())
                throw Exception("%1: it has a borehole flow network but no fluid network", ar.damagedText());
            // A restore reads the fluid pressure gradient with the rest.
            if (!store) model_.adoptBoreholeNetwork(new FluidBHContainer(0.0));
            model_.boreholeNetwork()->archive(ar, lattice.clusters());
            if (!store && model) model_.boreholeNetwork()->assignWellIndices(*model);
        }

        if (!store) {
            if (model_.fluidNetwork()) {
                model_.fluidNetwork()->relinkPipeClusters(lattice.clusters());
                model_.fluidNetwork()->relinkFJointClusters(lattice.clusters());
            }
            lattice.perforationClusters().relinkNodeClusters(lattice.nodeArray());
            if (model_.fluidNetwork()) {
                // The clusters' averages come back with their records:
                // recomputing them here would replace what the run had.
                lattice.perforationClusters().relinkClusterFluidElements(fluidJointsBySeq);
            }
            model_.histories()->relinkAll();
            ModelBuild(model_).applySpringModelProperties(*model);
            // A spring's variability factors come from a stream of its id
            // and the model's seed (mechanics/SpringVariability.h), as at
            // the model's initialisation.
            Random::Seed(model->seedValue);
        }

        // i: sub-lattice.
        ar.setSection("sub-lattice");
        sublattice::archiveSection(model_, model, ar, &createLatticeParts);

        // j, from minor 37: the run state.
        if (StateVersion::inForce() >= runStateMinor) {
            ar.setSection("run state");
            archiveRunState(ar);
        }

        if (defaultProcessDomain()) mpiCheck(MPI_Barrier(MPI_COMM_WORLD), "MPI_Barrier");
        if (!store) {
            lattice.bindModelData(model);
            // The state holds no platen list: the platen comes back from
            // the restored nodes (collective in a split run).
            if (model_.calibration().calibrationMode)
                lattice.motion().restoreCalibration(lattice.nodeArray(), model, model_);
            // The file's spring references are resolved: the index by id
            // (about 8 bytes a spring) goes with them, and the whole free
            // pages of the read buffers and the index, which the records
            // made meanwhile would pin, go back to the system.
            lattice.springIndex().clear();
            BuildHeap::releaseFreePages();
        }
        ar.setSection(callerSection);
        return uint32_t(StateVersion::restoredMajor());
    } catch (const std::bad_alloc&) {
        const std::string text = ar.damagedText();
        ar.setSection(callerSection);
        if (ar.isStore()) throw;
        throw Exception(text);
    } catch (const std::length_error&) {
        const std::string text = ar.damagedText();
        ar.setSection(callerSection);
        if (ar.isStore()) throw;
        throw Exception(text);
    } catch (const Exception& e) {
        const std::string text = ar.damagedText();
        ar.setSection(callerSection);
        if (!ar.isStore() && std::strcmp(e.what(), Archive::damagedFile) == 0) throw Exception(text);
        throw;
    }
}

} // namespace morvellattice
