// Loose-node removal on a running model (the cube with a well,
// cycle/FacadeModelSupport.h): a node left without intact springs goes with
// its springs, their fluid joints and those joints' pipes, and nothing the
// lattice, the network or the histories hold keeps pointing at them; the
// model cycles on afterwards.

#include "../cycle/FacadeModelSupport.h"
#include "LatticeConsistency.h"

#include "assembly/Global.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "cycle/SimulationOptions.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/Pipe.h"
#include "history/FlowRateHist.h"
#include "history/HistContainer.h"
#include "history/NodeHistories.h"
#include "history/SpringHistories.h"
#include "mechanics/SetupPasses.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace morvellattice;

namespace {

// The cube with a temperature history on a spring near the joint and a
// flow-rate history, its fluid joints 0.2 m apart joined by pipes.
struct Running : facadetest::FacadeModel {
    Running() {
        History temperature;
        temperature.type = History::Temperature;
        temperature.location = watched;
        model.histories.push_back(temperature);
        History flow;
        flow.type = History::FlowRate;
        flow.location = watched;
        model.histories.push_back(flow);
        model.fluid.fluidResolution = 1.2;
    }
    Lattice& lattice() { return *global().L(); }
    FluidJoint& network() { return *global().fluidNetwork(); }
    const char* run(double duration) {
        SimulationOptions o;
        o.mechanical = o.fluid = o.thermal = true;
        o.duration = duration;
        return facade.cycle(1.0, false, o);
    }
    template <typename H> H* history() {
        for (Hist_base* h = global().histories()->firstHistory(); h; h = h->next())
            if (auto* x = dynamic_cast<H*>(h)) return x;
        return nullptr;
    }
    // Every spring of node breaks, so that it holds by none.
    void loosen(int64_t node) {
        for (SpringML* s : lattice().springs())
            if (s->end1() == node || s->end2() == node) s->setBrokenState(1);
    }

    DVect3 watched{-0.12, 0.28, -0.4};
};

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

} // namespace

TEST(LooseNodeRemoval, aNodeLoosenedInARunningModelTakesEveryReferenceToItsSpringsAndFluidElementsWithIt) {
    struct Case {
        const char* name;
        // The node to loosen; checks after the removal.
        std::function<int64_t(Running&)> pick;
        std::function<void(Running&)> check;
    };
    const Case cases[] = {
        {"an end of the watched spring", [](Running& m) { return m.history<latTemperatureHist>()->spring()->end1(); },
         [](Running& m) {
             const SpringHist* h = m.history<latTemperatureHist>();
             EXPECT_EQ(nullptr, h->spring());
             EXPECT_FALSE(h->isActive());
         }},
        {"an end of a fluid joint of the watched pipe",
         [](Running& m) { return m.history<FlowRateHist>()->pipe()->fjoint1_->spring_->end1(); },
         [](Running& m) {
             const FlowRateHist* h = m.history<FlowRateHist>();
             EXPECT_EQ(nullptr, h->pipe());
             EXPECT_TRUE(h->isActive());
         }},
        {"an end of a spring inside the cluster",
         [](Running& m) {
             const Clust* c = m.lattice().clusters().at(0);
             EXPECT_FALSE(c->springsIn_.isEmpty());
             return static_cast<const SpringML*>(c->springsIn_.at(0))->end1();
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Running m;
        ASSERT_EQ(nullptr, m.init());
        const double dt = m.facade.getFluidTimeStep();
        // Pipes join the fluid joints in the first fluid step.
        ASSERT_EQ(nullptr, m.run(1.5 * dt));
        FlowRateHist* flow = m.history<FlowRateHist>();
        ASSERT_NE(nullptr, flow);
        flow->bindPipe(m.network().findClosestPipe(m.watched));
        ASSERT_NE(nullptr, flow->pipe());
        ASSERT_NE(nullptr, m.history<latTemperatureHist>()->spring());
        Lattice& L = m.lattice();
        // Every spring keeps the neighbourhood of its local value.
        for (const SpringML* s : L.springs())
            L.localSpringTensor(1.0, s, 0.5);

        const int64_t node = c.pick(m);
        m.loosen(node);
        // Where each node history looks, to be found again after the renumbering.
        std::vector<std::pair<NodeHist*, DVect3>> nodeHistories;
        for (Hist_base* h = m.global().histories()->firstHistory(); h; h = h->next())
            if (auto* n = dynamic_cast<NodeHist*>(h))
                if (n->isActive()) nodeHistories.emplace_back(n, L.nodeAt(n->nodeIndex()).pos());
        ASSERT_FALSE(nodeHistories.empty());
        const size_t nodes = L.nodeArray().size(), springs = L.springs().size();
        const size_t joints = m.network().joints().size();
        for (Node* n : L.nodeArray())
            n->connectionCount() = 0;
        L.setupPasses().removeLooseNodes(L, Global::instance(), true);

        EXPECT_LT(L.nodeArray().size(), nodes);
        EXPECT_LT(L.springs().size(), springs);
        if (c.check) {
            c.check(m);
            EXPECT_LT(m.network().joints().size(), joints);
        }
        for (const SpringML* s : L.springs())
            EXPECT_EQ(nullptr, s->neighbourhood()) << "the node numbers changed under spring " << s->id_;
        for (const auto& [h, at] : nodeHistories)
            if (h->isActive()) {
                EXPECT_EQ(0.0, (L.nodeAt(h->nodeIndex()).pos() - at).mag()) << h->code();
            }
        EXPECT_EQ(joined(consistency::latticeFaults(m.global(), false)), "");

        ASSERT_EQ(nullptr, m.run(2.0 * dt));
        for (const SpringML* s : L.springs())
            L.localSpringTensor(1.0, s, 0.5);
        EXPECT_EQ(joined(consistency::latticeFaults(m.global(), false)), "");
    }
}
