#pragma once
// A model with a lattice holding hand-made perforation clusters and a model
// description with wells, for the stage table and the stage activation.
// Clusters are ready to be activated (inside count 1, first activation
// done), so no fluid network is needed.

#include "../cycle/FacadeScope.h"
#include "cycle/LatticeParts.h"
#include "fluid/PerforationClusters.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "fluid/Clust.h"
#include "model/ModelData.h"

#include <QString>

namespace stagetest {

using namespace morvellattice;

// A lattice facade that counts its simulationAborted(true) signals while it
// lives (abortCalls); model runs with the facade's run control meanwhile
// (and outlives the watch).
inline int abortCalls = 0;
struct AbortWatch {
    explicit AbortWatch(Global& model) : model_(model) {
        abortCalls = 0;
        QObject::connect(&scope.facade, &LatticeInterface::simulationAborted, [](bool aborted) {
            if (aborted) ++abortCalls;
        });
        model_.attachRunControl(scope.facade.runControl());
    }
    ~AbortWatch() { model_.detachRunControl(); }
    AbortWatch(const AbortWatch&) = delete;
    AbortWatch& operator=(const AbortWatch&) = delete;
    facadetest::FacadeScope scope;

private:
    Global& model_;
};

struct StageModel {
    StageModel() : global(nullptr) {
        lattice = newLattice(nullptr);
        global.adoptLattice(lattice);
        lattice->bindModelData(&model);
    }
    // A derived fixture's output is gone before the global reports its teardown.
    ~StageModel() {
        lattice->bindModelData(nullptr);
        global.setOutput(nullptr);
    }

    // A cluster with the 0-based key (well, segment, cluster).
    Clust& cluster(int32_t well, int32_t segment, int32_t index) {
        Clust* c = lattice->perforationClusters().addCluster(
            nullptr, DVect3(well, segment, index), 1.0, int32_t(lattice->clusters().size()) + 1, false, 0, 0.0, 0.0,
            0.0, Clust::ClusterRecord, 0, DVect3(), DVect3(), QString());
        c->wellIndex_ = well;
        c->segmentIndex_ = segment;
        c->clusterIndex_ = index;
        c->globalFluidJointCount_ = 1;
        c->firstActivation_ = false;
        return *c;
    }
    // Well w (0-based, wells added up to it) with radius r.
    HfBorehole& well(size_t w, double radius = 0.1) {
        if (model.boreholes.size() <= w) model.boreholes.resize(w + 1);
        model.boreholes[w].radius = radius;
        return model.boreholes[w];
    }
    // A cased segment from start to end with one cluster specification per
    // stage-name text.
    static Segment casedSegment(const DVect3& start, const DVect3& end, std::initializer_list<const char*> stageNames) {
        Segment s;
        s.type = Segment::ClusterSegment;
        s.start = start;
        s.end = end;
        for (const char* name : stageNames) {
            ClusterSpecification spec;
            spec.stageName = QString::fromLatin1(name);
            s.clusters.push_back(spec);
        }
        return s;
    }
    static InjectionRate row(double start, double end, double q0, double q1, const char* stage,
                             int32_t kind = InjectionRate::Rate) {
        InjectionRate r;
        r.startTime = start;
        r.finishTime = end;
        r.initialValue = q0;
        r.finalValue = q1;
        r.boundaryConditionType = kind;
        r.stageName = QString::fromLatin1(stage);
        return r;
    }

    ModelData model;
    Global global;
    Lattice* lattice = nullptr;
};

} // namespace stagetest
