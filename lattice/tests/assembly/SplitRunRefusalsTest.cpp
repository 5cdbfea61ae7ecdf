// What a run split over processes cannot do refuses with its own message
// instead of answering with one process's part.

#include "../cycle/DomainScope.h"
#include "cycle/LatticeParts.h"
#include "cycle/LatticeSection.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/Archive.h"
#include "core/IMPIDomain.h"
#include "core/JointProp.h"
#include "core/ProcessDomain.h"
#include "core/RunControl.h"
#include "fluid/FluidJoint.h"
#include "history/HistoryCodes.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace morvellattice;

namespace {

struct SplitDomain : morvelxd::IMPIDomain {
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return 0; }
};

SplitDomain splitProcesses;

} // namespace

// Partial node sums of a split run must not pass for whole ones.
TEST(SplitRunRefusals, nodeSumsOfASplitRunNeedTheCommunicator) {
    RunControl run;                           // a model without a driver: no communicator
    EXPECT_NO_THROW(run.exchangeNodeSums(1)); // one process: nothing to exchange

    facadetest::DomainScope domainScope(&splitProcesses);
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        try {
            run.exchangeNodeSums(kind);
            ADD_FAILURE() << "a split run went on with partial sums";
        } catch (const Exception& e) {
            EXPECT_STREQ("A run split over processes has no ghost communicator for its node sums", e.what());
        }
    }
}

// What needs the decomposition's own records refuses in a split run.
TEST(SplitRunRefusals, aSplitRunRefusesWhatOnlyTheDecompositionKnows) {
    Global global(nullptr);
    auto* lattice = newLattice(nullptr);
    global.adoptLattice(lattice);
    ModelData model;
    std::stringstream bytes(std::ios::in | std::ios::out | std::ios::binary);

    struct Case {
        std::string message;
        std::function<void()> call;
    } cases[] = {
        // The split save is built on the rectangular process boxes alone.
        {"Unable to save model state: a run split over processes needs rectangular process boxes",
         [&] {
             Archive store(&bytes, true, true, false);
             lattice->section().archive(*lattice, &model, store, &global);
         }},
    };
    facadetest::DomainScope domainScope(&splitProcesses);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            c.call();
            ADD_FAILURE() << "answered instead of refusing";
        } catch (const Exception& e) {
            EXPECT_EQ(c.message, e.what());
        }
    }
}
