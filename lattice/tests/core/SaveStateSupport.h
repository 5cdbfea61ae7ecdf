#pragma once
// Fixtures for the model save-state tests: saving and restoring through a
// string stream, a loaded spring model with per-spring and model-wide
// state, and a hand-built model whose every saved part holds values that
// differ from their defaults.

#include "MaterialTerms.h"
#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "cells/NodeBucket.h"
#include "core/Archive.h"
#include "core/Borehole.h"
#include "core/FlatJoint.h"
#include "core/ISpringModel.h"
#include "core/JointProp.h"
#include "core/LatticeMaterial.h"
#include "core/MaterialRecord.h"
#include "core/Node.h"
#include "core/SourceElement.h"
#include "core/SpringML.h"
#include "core/SpringModelLookup.h"
#include "cycle/LatticeParts.h"
#include "cycle/ModelArchive.h"
#include "events/AEContainer.h"
#include "fluid/PerforationClusters.h"
#include "fluid/SimplifiedLogic.h"
#include "generation/Pbrick.h"
#include "model/ModelData.h"

#include <QString>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace savetest {

using namespace morvellattice;

inline std::string save(Global& global, ModelData* model, bool resultsFile = false) {
    std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&s, true, true, resultsFile);
    ModelArchive(global).archive(model, ar);
    return s.str();
}

struct Restored {
    std::unique_ptr<Global> global;
    uint32_t major = 0;
    int64_t bytesLeft = -1;
};

// Reads bytes front to back and cannot seek, so it cannot tell its length.
class OneWayBuffer : public std::streambuf {
public:
    explicit OneWayBuffer(const std::string& bytes) : bytes_(bytes) {
        char* p = const_cast<char*>(bytes_.data());
        setg(p, p, p + bytes_.size());
    }

private:
    std::string bytes_;
};

// A fresh model restored from bytes (there must be no other model), from a
// string stream or, oneWay, from a stream that cannot tell its length.
inline Restored restore(const std::string& bytes, ModelData* model, bool oneWay = false) {
    std::stringstream s(bytes, std::ios::in | std::ios::out | std::ios::binary);
    OneWayBuffer buffer(bytes);
    std::istream oneWayStream(&buffer);
    Restored r;
    r.global = std::make_unique<Global>(nullptr);
    Archive ar = oneWay ? Archive(&oneWayStream, nullptr, false, true, false) : Archive(&s, false, true, false);
    r.major = ModelArchive(*r.global).archive(model, ar);
    r.bytesLeft = ar.bytesRemaining();
    return r;
}

// A spring model with 12 bytes of state per spring and one model-wide value.
class TestSpringModel : public ISpringModel {
public:
    static constexpr const char* modelName = "test model";
    const char* name() const override { return modelName; }
    void* createSpringState() override { return new char[12](); }
    int32_t springStateSize() const override { return 12; }
    void releaseSpringState(void* state) override { delete[] static_cast<char*>(state); }
    void archive(Archive& ar) override { ar.archiveInt32(modelValue); }

    int32_t modelValue = 0;
};

inline TestSpringModel& testSpringModel() {
    static TestSpringModel model;
    return model;
}

// Loads the test model while the object lives.
struct SpringModelScope {
    SpringModelScope() {
        SpringModelLookup::models().insert(QString::fromLatin1(TestSpringModel::modelName), &testSpringModel());
    }
    ~SpringModelScope() { SpringModelLookup::models().clear(); }
};

// No accumulator limits: plain sums, as the hand-built models below make
// their nodes (a restore puts the description's limits in force).
inline void describePlainSums(ModelData& model) {
    model.deterministicBehaviorType = 0;
    for (double* limit : {&model.avgPipeLengthAccumulatorLimit, &model.unbalancedFlowRateAccumulatorLimit,
                          &model.maxFlowRateAccumulatorLimit, &model.flowRateAccumulatorLimit,
                          &model.proppantConcIncrementAccumulatorLimit, &model.nodalForcesAccumulatorLimit,
                          &model.momentAccumulatorLimit})
        *limit = 0.0;
}

// A 4 m cube at 50 cm: model box x in [-4, 0], y in [-2, 2], z in [-4, 0].
inline void describeModel(ModelData& model) {
    describePlainSums(model);
    model.modelType = 1;
    model.length = model.width = model.height = 4.0;
    model.modelResolution = 50.0;
    model.gridEdge = 2.0;
    model.springModel = TestSpringModel::modelName;
}

// The sub-lattice box of the tiny model's states that hold an active
// sub-lattice: two 1 m zones along x over (-2, -1, -2)-(0, 0, -1), the main
// brick's edge 2.5 at a sub-lattice resolution of 8 cm.
inline void describeSubLattice(ModelData& model) {
    model.subgridResolution = 8.0;
    model.subgridExtent = DCube(DVect3(-2, -1, -2), DVect3(0, 0, -1));
}

// Fills global (no lattice yet) with a 3 x 3 x 3 lattice of nodes 0.5 m
// apart, springs along x, joints, a flat joint, spring-model states, a
// borehole with a liner record, a velocity source, a failure record and
// settings that all differ from their defaults.
inline void buildModel(Global& global, ModelData& model) {
    global.geometry().resolution = 0.5;
    global.geometry().modelMin = DVect3(-4.0, -2.0, -4.0);
    global.geometry().modelMax = DVect3(0.0, 2.0, 0.0);
    global.geometry().outerMin = DVect3(-4.5, -2.5, -4.5);
    global.geometry().outerMax = DVect3(0.5, 2.5, 0.5);
    global.clock().timeStep = 2.5e-6;
    global.clock().time = 12.75;
    global.saved().motionFlag = true;
    global.springModel().springProperty3 = 1.9;
    global.mechanics().looseNodeApertureLimit = 0.05;
    global.fluid().minIterations = 7;
    global.fluid().convergenceCriterion = 2e-3;
    global.calibration().calibrationState[2] = -3.5;
    global.fluid().fluidValues[3] = 1.25;
    global.clock().stepCount = 41;
    global.run().injectionState = 2;
    global.thermal().advectionSteps = 6;
    global.proppant().allowScreenOut = false;
    global.simplifiedLogic().maxMechanicalSteps = 9;
    global.simplifiedLogic().hydraulicallyConnected = true;

    global.resetMaterialTable(2);
    global.material(0).setName("granite");
    global.material(0).density = 2650.0;
    global.material(0).permeabilityTensor = SymTensor(1, 2, 3, 4, 5, 6);
    global.material(1).setName("shale");
    global.material(1).carterLeakoffCoefficient = 3e-5;
    global.material(1).toughnessAnisotropyRatio = 0.7;

    auto* lattice = newLattice(nullptr);
    global.adoptLattice(lattice);
    lattice->bindModelData(&model);
    materialterms::resize(*lattice, 2);
    materialterms::edit(*lattice, 1, [&](LatticeMaterial& row) {
        row.mass = 330.0;
        row.permeabilityTensor = SymTensor(0, 0, 0, 0, 1.5, -2.5);
        row.thermalTerm = 4.5;
    });
    lattice->setMechanicalTimeStep(3e-6);
    lattice->statistics().stepClocks[4] = 8.5;
    lattice->setSectionVectors(lattice->runSettings().vectorA, DVect3(1, 2, 3));
    lattice->nodeBrick().header.numb = 3049;
    lattice->nodeBrick().header.boxMax[2] = 2.5;
    lattice->statistics().brokenSpringCount = 2;
    lattice->setSpin(false);
    lattice->statistics().changeCounter = 9;
    lattice->acousticEmission().active_ = true;
    lattice->acousticEmission().mode_ = 2;
    lattice->statistics().layerSums[1].values = {1.0, 2.0, 3.0};

    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) {
                Node* n = new Node;
                const int index = int(lattice->nodeArray().size());
                n->pos() = DVect3(-0.5 - 0.5 * i, -0.5 + 0.5 * j, -0.5 - 0.5 * k);
                n->vel() = DVect3(0.001 * index, 0.0, -0.002);
                n->forceSum()[1].fromDouble(10.0 + index);
                n->momentSum()[2].fromDouble(-0.25 * index);
                n->state() = Node::bit(Node::InCluster) | uint64_t(index);
                n->material() = index % 2;
                n->disp() = DVect3(1e-6, 0, index * 1e-7);
                n->angularVelocity() = DVect3(0, 0.5, 0);
                n->regionNumber_ = index == 4 ? 1000003 : -1;
                n->sizeFactor() = index == 4 ? 0.5 : 1.0;
                n->regionFlag_ = index == 4 ? 1 : 0;
                n->mark_ = index % 3 == 0 ? 1 : 0;
                n->springCount_ = 6;
                n->loose() = index == 26 ? 1 : 0;
                n->stiffnessSum_ = 1e9 + index;
                n->totalDisp() = DVect3(0, 0, -1e-5 * index);
                n->connectionCount() = index % 7;
                lattice->nodeArray().push_back(n);
            }

    for (int j = 0; j < 2; ++j) {
        auto* joint = new JointProp;
        joint->normal_ = DVect3(0, j, 1 - j);
        joint->friction_ = 0.6 + j;
        joint->tensileStrength_ = 1e6;
        joint->listIndex_ = j;
        joint->jointNumber_ = 3 + j;
        joint->jointId_ = 11 + j;
        joint->areaFactor_ = -1.0;
        joint->aperture_ = 1e-4;
        joint->name_ = j == 0 ? "set A" : "";
        joint->jointIndex_ = 20 + j;
        lattice->jointProps().push_back(joint);
    }

    // Springs between x neighbours: node (i, j, k) is 9 i + 3 j + k.
    for (int i = 0; i < 2; ++i)
        for (int jk = 0; jk < 9; ++jk) {
            auto* spring = new SpringML;
            spring->id_ = int64_t(lattice->springs().size()) + 100;
            spring->setEnd1(9 * i + jk);
            spring->setEnd2(9 * (i + 1) + jk);
            spring->setFlags(Spring::JOINT_OPEN);
            spring->setArea(0.2);
            spring->normalForceRef() = DVect3(0, 0, -50.0 * jk);
            spring->setAperture(1e-5 * jk);
            spring->setBreakStampValue(uint32_t(jk));
            spring->setAuxValue2(0.125);
            if (jk == 2) spring->setJointProp(lattice->jointProps()[1]);
            if (jk == 3) spring->setRestoredFluidLinkId(77);
            if (jk == 5) {
                spring->setFlatJoint(new FlatJoint);
                spring->getFlatJoint()->diskRadius_ = 0.2;
                spring->getFlatJoint()->createContacts(3);
                spring->getFlatJoint()->contacts_[1].force_ = DVect3(1, 2, 3);
            }
            if (jk % 4 == 1) {
                spring->setSpringModel(&testSpringModel());
                spring->setModelState(testSpringModel().createSpringState());
                static_cast<char*>(spring->modelState())[11] = char(40 + jk);
            }
            lattice->springs().push_back(spring);
        }
    lattice->statistics().nextSpringId = int32_t(lattice->springs().size());
    lattice->springIndex().clear();
    for (SpringML* spring : lattice->springs())
        lattice->springIndex().insert(spring->id_, spring);

    Borehole* borehole = lattice->perforationClusters().createBorehole(10.0, 2e6, 0.01);
    Borehole::LinerRecord liner;
    liner.installInterface = true;
    liner.interfaceAperture = 0.25;
    liner.innerSprings = {lattice->springs()[0], lattice->springs()[1]};
    liner.intersectingSprings = {lattice->springs()[7]};
    borehole->linerRecords_.append(liner);
    lattice->perforationClusters().createBorehole(5.0, 0.0, 0.0);

    auto* source = new SourceElement;
    source->axis = 2;
    source->corner2 = DVect3(1, 1, 1);
    source->amplitude = 0.3;
    source->nodes = {0, 5};
    lattice->setSourceElement(source);

    Lattice::FailureRecord failure;
    failure.time = 0.75;
    failure.spring = lattice->springs()[3];
    lattice->failures().failureLatencyList.records.append(failure);

    // The node cell space as model initialisation sizes it: edge
    // min(resolution, 3 x smallest resolution) = 0.5 m over the model box.
    auto* cells = new NodeBucket;
    cells->setup(0.125, global.geometry().modelMin, global.geometry().modelMax);
    for (size_t i = 0; i < lattice->nodeArray().size(); ++i)
        cells->addNode(int(i), lattice->nodeArray()[i]->pos());
    lattice->nodeCellsSlot().reset(cells);

    testSpringModel().modelValue = 1234;
}

// The state file of the described model after buildModel, saved by a Global
// that is gone when this returns.
inline std::string savedModel(ModelData& model) {
    describeModel(model);
    Global global(nullptr);
    buildModel(global, model);
    return save(global, &model);
}

} // namespace savetest
