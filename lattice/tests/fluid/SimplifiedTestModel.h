#pragma once
// A model for the simplified toughness-dominated regime: the hand-placed
// joints and pipes of flowtest::FlowModel (water, 1000 kg/m3, 1 mPa s),
// perforation clusters ready to be activated (inside count 1, first
// activation done) and a stage table filled by hand. The regime is active
// with E = 20 GPa.

#include "FlowNetworkSupport.h"
#include "fluid/PerforationClusters.h"

#include "fluid/Clust.h"
#include "fluid/SimplifiedLogic.h"
#include "fluid/StageRecord.h"

#include <initializer_list>

namespace simplifiedtest {

using namespace morvellattice;

struct SimplifiedModel : flowtest::FlowModel {
    SimplifiedModel() {
        logic().active = true;
        logic().youngsModulus = 2e10;
    }

    SimplifiedLogic& logic() { return global.simplifiedLogic(); }

    // A cluster with perforations perforations (0: no perforation data) and
    // friction coefficient k.
    Clust& cluster(int32_t perforations = 0, double k = 0.0) {
        const int32_t id = int32_t(lattice->clusters().size()) + 1;
        Clust* c =
            lattice->perforationClusters().addCluster(nullptr, DVect3(id, 0, 0), 0.5, id, false, perforations, 0.0, 0.0,
                                                      0.0, Clust::ClusterRecord, 0, DVect3(), DVect3(), QString());
        c->globalFluidJointCount_ = 1;
        c->firstActivation_ = false;
        c->perfFrictionCoefficient_ = k;
        return *c;
    }

    // Appends an active stage of clusters; returns its index in the table.
    size_t stage(std::initializer_list<Clust*> clusters, bool active = true) {
        StageRecord s;
        s.clusters.assign(clusters.begin(), clusters.end());
        s.name = QStringLiteral("1-S%1").arg(global.stages().size() + 1);
        s.active = active;
        global.stages().push_back(s);
        return global.stages().size() - 1;
    }
    StageRecord& stageAt(size_t i) { return global.stages()[i]; }

    // A saturated joint of cluster c, in its path set when inPathSet.
    FJoint& clusterJoint(Clust& c, const DVect3& at, double aperture, double pressure, bool inPathSet) {
        FJoint& j = addJoint(at, aperture, pressure);
        j.cluster_ = &c;
        if (inPathSet) c.fluidJointSet_.insert(&j);
        return j;
    }
};

} // namespace simplifiedtest
