// The model section of the state file: the model's own settings, the
// lattice section, and the sections of the fluid network, histories,
// material table, borehole flow network and sub-lattice, in that order.
// Items marked "from major n" exist only in files of major version n or
// later; while saving the restored versions equal the current ones, so
// every item is written.

#include "assembly/AccumulatorSettings.h"
#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "cells/NodeBucket.h"
#include "core/Archive.h"
#include "core/IMPIDomain.h"
#include "core/Node.h"
#include "core/ProcessDomain.h"
#include "core/StateVersion.h"
#include "cycle/LatticeSection.h"
#include "fluid/Clust.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidJoint.h"
#include "fluid/PerforationClusters.h"
#include "fluid/PumpingState.h"
#include "fluid/SimplifiedLogic.h"
#include "history/HistContainer.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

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

// Sets the flag again however the routine is left.
class ReadyAgain {
public:
    explicit ReadyAgain(bool& flag) : flag_(flag) { flag_ = false; }
    ~ReadyAgain() { flag_ = true; }
    ReadyAgain(const ReadyAgain&) = delete;
    ReadyAgain& operator=(const ReadyAgain&) = delete;

private:
    bool& flag_;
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
    const bool fu = model.useFieldUnits;
    const double nominal = units::toSI(model.modelResolution, fu, units::metresPerFoot, units::metresPerCentimetre);
    if (!(s.resolution >= 0.5 * nominal && s.resolution <= 2.0 * nominal) || !std::isfinite(s.resolution))
        throw Exception("%1: its lattice resolution %2 m does not fit the model resolution of %3 m",
                        Archive::damagedFile, s.resolution, nominal);
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite(s.modelMin[a]) || !std::isfinite(s.modelMax[a]) || !(s.modelMin[a] <= s.modelMax[a]))
            throw Exception("%1: its model box from (%2, %3, %4) to (%5, %6, %7) is not a box", Archive::damagedFile,
                            s.modelMin.x(), s.modelMin.y(), s.modelMin.z(), s.modelMax.x(), s.modelMax.y(),
                            s.modelMax.z());
    if (model.modelType != 1) return;
    const double f = units::factorFor(fu, units::metresPerFoot);
    const double L = model.length * f, W = model.width * f, H = model.height * f;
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

void Global::archiveRunState(Archive& ar) {
    CycleRecord& c = lastCycle_;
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
    ar.archiveDouble(clock_.sinceEquilibrium);
    ar.archiveDouble(clock_.massScaleFactor);
    ar.archiveInt32(clock_.carriedCount);
    ar.archiveDouble(pumping().cycleStartTime);
    ar.archiveInt32(pumping().lastActiveStep);
    ar.archiveBool(pumping().stageChanged);
    ar.archiveDouble(pumping().currentRate);
    ar.archiveDouble(pumping().currentFraction);
    ar.archiveInt32(run_.runFluidMode);
    for (bool& b : run_.runOptionFlags)
        ar.archiveBool(b);
    ar.archiveDouble(run_.runOptionValue);
    ar.archiveInt32(fluidSettings_.implicitIterations);
    ar.archiveDouble(fluidSettings_.implicitRelativeChange);
    ar.archiveBool(thermal_.steadyStateFirstStep);
    double critical = tdelIntrinsic_.load();
    ar.archiveDouble(critical);
    if (ar.isStore()) return;
    tdelIntrinsic_.store(critical);
    // The next cycle may go on with the one this state was saved after.
    c.resume = c.ran;
}

uint32_t Global::archive(ModelData* model, Archive& ar) {
    const char* const callerSection = ar.section();
    // A count that survives the checks can still ask for more memory than
    // there is: on restore that is a damaged file too, as is a short read
    // reported by a routine without the section at hand.
    try {
        ReadyAgain ready(modelReady_);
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
            run_.resultsFile = resultsFile;
            ar.setResultsFile(resultsFile);
        }
        int32_t materialCount = int32_t(materials_.size());
        ar.archiveCount(materialCount, minMaterialBytes);

        ar.archiveDouble(clock_.timeStep);
        ar.archiveDouble(clock_.time);
        ar.archiveBool(saved_.motionFlag);
        ar.archiveBool(run_.runStarted);
        ar.archiveVector3(geometry_.modelMin);
        ar.archiveVector3(geometry_.modelMax);
        ar.archiveVector3(geometry_.outerMin);
        ar.archiveVector3(geometry_.outerMax);
        ar.archiveVector3(saved_.reservedVector);
        for (double* v : {&saved_.cubeValue, &geometry_.resolution, &springModel_.springProperty1,
                          &constants_.latticeConstantF, &springModel_.springProperty2, &constants_.latticeConstantG,
                          &springModel_.springSearchFactor, &constants_.latticeConstantC, &constants_.latticeConstantB,
                          &constants_.latticeConstantD, &constants_.latticeConstantJ, &constants_.latticeConstantE})
            ar.archiveDouble(*v);
        ar.archiveBool(saved_.reservedFlag);
        for (double* v : {&constants_.latticeConstantK, &constants_.latticeConstantI, &fluidSettings_.fluidResolution,
                          &fluidSettings_.cavitationPressure, &springModel_.anisotropyCoefficient,
                          &springModel_.permeabilityCoefficient})
            ar.archiveDouble(*v);
        ar.archiveBool(fluidSettings_.allowApertureChange);
        ar.archiveDouble(fluidSettings_.fixedApertureCap);
        ar.archiveDouble(fluidSettings_.clusterCapFactor);
        ar.archiveInt32(fluidSettings_.clusterAverageInterval);
        ar.archiveInt32(fluidSettings_.apertureCapMode);
        ar.archiveInt32(fluidSettings_.apertureCapEffect);
        ar.archiveInt32(fluidSettings_.pressureDropInterval);
        ar.archiveDouble(clock_.loopFactor);
        ar.archiveDouble(clock_.computedTimeStep);
        ar.archiveBool(calibration_.calibrationMode);
        ar.archiveInt32(calibration_.calibrationSetting);
        ar.archiveDouble(calibration_.calibrationVelocity);
        ar.archiveDouble(calibration_.calibrationConfinement);
        for (double& v : calibration_.calibrationState)
            ar.archiveDouble(v);
        ar.archiveBool(calibration_.calibrationSymmetry);
        ar.archiveDouble(thermal_.rockTemperature);
        ar.archiveDouble(thermal_.injectedFluidTemperature);
        ar.archiveBool(thermal_.thermalActive);
        ar.archiveInt32(fluidSettings_.fluidStepUpdateInterval);
        ar.archiveDouble(thermal_.advectionTimeStepFactor);
        bool reservedFlag = false;
        ar.archiveBool(reservedFlag);
        ar.archiveDouble(fluidSettings_.fluidTimeStepFactor);
        ar.archiveBool(run_.fluidInitialised);
        ar.archiveDouble(clock_.carriedValue);
        ar.archiveDouble(fluidSettings_.shearVolumeThreshold);
        int32_t reservedCount = 5;
        ar.archiveInt32(reservedCount);
        ar.archiveDouble(mechanics_.stimulatedAreaThreshold);
        ar.archiveBool(mechanics_.trackStimulatedArea);
        ar.archiveBool(mechanics_.trackClusterMicrocrackArea);
        ar.archiveBool(springModel_.flatJointActive);
        ar.archiveInt32(springModel_.flatJointContactPoints);
        ar.archiveDouble(springModel_.flatJointDiskRadiusMultiplier);
        ar.archiveInt32(mechanics_.looseNodeCriterion);
        for (double* v : {&mechanics_.gravity, &fluidSettings_.fluidVolumeFactor, &mechanics_.latencyRadiusMultiplier,
                          &mechanics_.latencyStepMultiplier})
            ar.archiveDouble(*v);
        ar.archiveBool(clock_.substepActive);
        ar.archiveInt32(clock_.substepMaximum);
        for (double* v :
             {&clock_.substepState, &clock_.substepFactor, &proppant_.particleDensity, &proppant_.packedModulus,
              &proppant_.maxPackingFraction, &proppant_.particleDiameter, &proppant_.screenOutRatio,
              &mechanics_.referenceMinimumStress, &springModel_.jointLengthFactor})
            ar.archiveDouble(*v);
        ar.archiveBool(fluidSettings_.carterLeakoffOption);
        ar.archiveInt32(run_.simplifiedRegime);
        ar.archiveBool(mechanics_.stimulatedAreaOwnCap);
        ar.archiveDouble(mechanics_.stimulatedAreaCap);
        ar.archiveInt32(proppant_.permeabilityMethod);
        ar.archiveInt32(proppant_.slurryViscosityEffect);
        for (double& v : fluidSettings_.fluidValues)
            ar.archiveDouble(v);
        ar.archiveUInt32(clock_.stepCount);
        ar.archiveUInt32(saved_.savedCount);
        if (!store) checkAgainstDescription(geometry_, *model);

        // The later major versions' items.
        if (major >= 2) ar.archiveDouble(fluidSettings_.pressureDropRelaxation);
        if (major >= 3) {
            // Four of these were read above already; these readings stand.
            for (double* v :
                 {&constants_.latticeConstantF, &springModel_.springProperty1, &springModel_.springProperty2,
                  &springModel_.springProperty3, &fluidSettings_.fluidVolumeFactor})
                ar.archiveDouble(*v);
        }
        if (major >= 4) ar.archiveDouble(mechanics_.looseNodeApertureLimit);
        if (major >= 5) {
            ar.archiveBool(proppant_.allowScreenOut);
            ar.archiveDouble(proppant_.viscosityConcentrationLimit);
        }
        if (major >= 6) ar.archiveDouble(thermal_.fluidStepsPerConduction);
        if (major >= 7) ar.archiveInt32(run_.injectionState);
        if (major >= 8) ar.archiveDouble(clock_.mechanicalStepFactor);
        if (major >= 9) ar.archiveDouble(clock_.secondCarriedValue);
        if (major >= 10) ar.archiveInt32(thermal_.advectionSteps);
        if (major >= 11) {
            ar.archiveInt32(fluidSettings_.minIterations);
            ar.archiveInt32(fluidSettings_.maxIterations);
            ar.archiveDouble(fluidSettings_.convergenceCriterion);
        }

        // d: the lattice; a restore always fills a new one, whose node cell
        // space then holds every node at its restored position.
        progress(2, QString());
        ar.setSection("lattice");
        if (!lattice_ || !store) adoptLattice(new Lattice(output_));
        Lattice& lattice = *lattice_.get();
        lattice.section().archive(lattice, model, ar, this);
        if (!store && lattice.stores().nodeCells) {
            NodeBucket& cells = *lattice.stores().nodeCells.get();
            cells.emptyCells();
            for (size_t i = 0; i < lattice.nodeArray().size(); ++i)
                if (const Node* node = lattice.nodeArray()[i]) cells.addNode(int(i), node->pos());
        }
        progress(75, QString());

        // e: fluid network; its joints by sequence number serve the cluster
        // relinks below.
        ar.setSection("fluid network");
        int32_t fluidPresent = fluid_ ? 1 : 0;
        ar.archiveInt32(fluidPresent);
        if (!store && fluidPresent != 0 && fluidPresent != 1) throw Exception(ar.damagedText());
        QHash<int64_t, FJoint*> fluidJointsBySeq;
        if (!store) adoptFluidNetwork(fluidPresent != 0 ? new FluidJoint : static_cast<FluidJoint*>(nullptr));
        if (fluid_) {
            const ModelData* description = model ? model : lattice.runSettings().modelData;
            if (!description) throw Exception("Saving the fluid network needs the model description");
            fluid_.get()->archive(ar, *this, *description, fluidJointsBySeq);
        }

        // f: histories.
        ar.setSection("history");
        if (!histories_) throw Exception(" ERROR - history container missing");
        if (!store) histories_.reset(new HistContainer);
        histories_.get()->archive(ar, this);

        // g: material table.
        ar.setSection("material table");
        const int32_t minor = StateVersion::inForce();
        if (store) {
            for (MaterialRecord& m : materials_)
                archiveMaterial(ar, m, minor);
        } else {
            // Grown as the records are read: a count from a stream that cannot
            // tell its length allocates nothing ahead of its data.
            resetMaterialTable(0);
            for (int32_t i = 0; i < materialCount; ++i) {
                MaterialRecord m;
                archiveMaterial(ar, m, minor);
                materials_.push_back(std::move(m));
            }
            materialCount_ = materialCount;
        }

        // The zone grid and the driver's relaxation grid follow the
        // description, not the file.
        if (!store) {
            buildZoneGrid(model);
            runControl_->zoneGridRebuilt(*this, model);
        }

        // h: borehole flow network, built on the fluid network.
        ar.setSection("borehole flow");
        bool boreholesPresent = bool(boreholeNetwork_);
        ar.archiveBool(boreholesPresent);
        if (!store) adoptBoreholeNetwork(static_cast<FluidBHContainer*>(nullptr));
        if (boreholesPresent) {
            if (!store && !fluid_)
                throw Exception("%1: it has a borehole flow network but no fluid network", ar.damagedText());
            // A restore reads the fluid pressure gradient with the rest.
            if (!store) adoptBoreholeNetwork(new FluidBHContainer(0.0));
            boreholeNetwork_.get()->archive(ar, lattice);
            if (!store && model) boreholeNetwork_.get()->assignWellIndices(*model);
        }

        if (!store) {
            if (fluid_) {
                fluid_.get()->relinkPipeClusters(lattice.clusters());
                fluid_.get()->relinkFJointClusters(lattice.clusters());
            }
            lattice.perforationClusters().relinkNodeClusters(lattice);
            if (fluid_) {
                // The clusters' averages come back with their records:
                // recomputing them here would replace what the run had.
                lattice.perforationClusters().relinkClusterFluidElements(lattice, fluidJointsBySeq);
            }
            histories_.get()->relinkAll();
            applySpringModelProperties(*model);
            // A spring's variability factors come from a stream of its id
            // and the model's seed (mechanics/SpringVariability.h), as at
            // the model's initialisation.
            Random::Seed(model->seedValue);
        }

        // i: sub-lattice.
        ar.setSection("sub-lattice");
        sublattice::archiveSection(*this, model, ar);

        // j, from minor 37: the run state.
        if (StateVersion::inForce() >= runStateMinor) {
            ar.setSection("run state");
            archiveRunState(ar);
        }

        if (defaultProcessDomain()) mpiCheck(MPI_Barrier(MPI_COMM_WORLD), "MPI_Barrier");
        if (!store) lattice.runSettings().modelData = model;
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
