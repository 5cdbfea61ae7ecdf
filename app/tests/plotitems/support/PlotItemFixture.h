#pragma once
// The model the plot items' tests draw: the kernel tests' 1 m cube (SI, one
// rock at 20 cm, about 125 nodes and their springs) with one vertical well
// of one stage of two clusters, "1-1-1" at z = -0.6 m and "1-1-2" at
// z = -0.1 m (radius 0.35 m each), cut by horizontal DFN joints at z = -0.4
// and -0.2 m, between the node layers (water, 0.01 m3/s), heat on, and three
// history definitions: the z-velocity at (-0.5, 0, -0.5) and the two
// clusters' pressures. build() initialises it through the kernel; run()
// initialises it and cycles its mechanics so that the histories hold
// samples. Kernel::me_ is this fixture's kernel while it lives; one fixture
// at a time. The joints lie farther apart than the fluid network's reach,
// so the model makes no pipes: pipe() adds one; closeJoint() makes a
// joint's spring intact again (the joint no longer open).
//
// Usage:
//   plotitemtest::PlotItemFixture f;
//   f.run();                               // or f.build()
//   const morvellattice::IGlobal* g = f.global();

#include "core/KernelTestSupport.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/IGlobal.h"
#include "core/Spring.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/FluidNetworkBuilder.h"
#include "fluid/Pipe.h"
#include "history/IHistoryContainer.h"
#include "model/History.h"
#include "model/ImportedJointSets.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

namespace plotitemtest {

struct PlotItemFixture : kerneltest::BasicKernelScope<kerneltest::ProbeKernel> {
    PlotItemFixture() {
        using morvellattice::History;
        facadetest::describeCubeWithWell(model);
        auto& clusters = model.boreholes[0].segments[0].clusters;
        clusters[0].originUp = -0.6;
        morvellattice::ClusterSpecification second = clusters[0];
        second.originUp = -0.1;
        clusters.push_back(second);
        // the second cluster's joint, a copy of the first at z = -0.2 m
        auto* upper = new morvellattice::JointSetDFN(*static_cast<morvellattice::JointSetDFN*>(model.jointSets[0]));
        upper->referencePoint.z() = -0.2;
        for (morvellattice::JointTriangle& t : upper->triangles)
            t.point1.z() = t.point2.z() = -0.2;
        model.jointSets.push_back(upper);
        model.histories.resize(1); // the z-velocity at the first cluster
        for (const char* key : {"1-1-1", "1-1-2"}) {
            History h;
            h.type = History::ClusterPressure;
            h.clusterIndex = QString::fromLatin1(key);
            model.histories.push_back(h);
        }
    }

    // Initialises the model; fails the test when the kernel refuses.
    void build() {
        kernel->setModelData(&model);
        ASSERT_EQ(std::string(), kernel->init(&model, false, {}).toStdString());
        ASSERT_NE(nullptr, kernel->getGlobal());
    }

    // Initialises and cycles the mechanics for duration simulated seconds
    // (about 6 steps by default), a history sample every step. The fluid
    // network is built but not stepped: tests set the joints' values they
    // draw.
    void run(double duration = 2e-4) {
        kernel->setModelData(&model);
        kernel->setHistSamplingInterval(1);
        ASSERT_EQ(std::string(), kernel->run(&model, mechanical(duration), {}).toStdString());
        ASSERT_NE(nullptr, kernel->getGlobal());
    }

    morvellattice::IGlobal* global() { return const_cast<morvellattice::IGlobal*>(kernel->getGlobal()); }

    // The fluid joint at index i of the network.
    morvellattice::FJoint& joint(uint64_t i) {
        return *morvellattice::Global::instance()->fluidNetwork()->joints().at(size_t(i));
    }
    // A pipe from joint first to joint second, in both joints' pipe sets.
    morvellattice::Pipe& pipe(uint64_t first, uint64_t second) {
        morvellattice::FJoint& a = joint(first);
        morvellattice::FJoint& b = joint(second);
        return morvellattice::FluidNetworkBuilder(*morvellattice::Global::instance()->fluidNetwork()).connect(a, b);
    }
    // The spring of joint i counts as intact again: the joint is closed.
    void closeJoint(uint64_t i) {
        morvellattice::FJoint& j = joint(i);
        const_cast<morvellattice::Spring*>(j.getSpring()->spring())->addFlags(morvellattice::Spring::INACTIVE);
        j.refreshSpringState();
    }

    morvellattice::ModelData model;
};

} // namespace plotitemtest
