// Borehole flow set-up: wells of the model description become flow
// boreholes, each cluster location along a well a flow node attached to the
// lattice's cluster there, whose fluid elements get their starting values.

#include "fluid/BoreholeFlowSetup.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/BoreholeFlowPass.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBorehole.h"
#include "fluid/FluidJoint.h"
#include "fluid/FluidTable.h"
#include "fluid/PerforationClusters.h"
#include "fluid/StagePumping.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "model/PerfTunnelDesign.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QLocale>
#include <memory>
#include <stdexcept>
#include <vector>

namespace morvellattice {

namespace {

// Kinds of cluster fed through their boundary (open hole, perforation
// tunnel) rather than through the fluid joints inside them.
bool fedThroughBoundary(int32_t kind) { return kind == 1 || kind == 2; }
// attachClusterNode tests both bounds with >=. A boundary-fed cluster passes with 11 crossing
// springs and fails with 10; any other passes with 3 inside joints and fails with 2.
constexpr size_t minimumBoundarySprings = 11; // more than 10
// The warning text in setupBoreholes spells out this 3 in words of its own, so a new value needs
// that text changed as well.
constexpr int32_t minimumInsideFluidJoints = 3;

// 'g' format at the shortest precision that reads back the same value.
QString shortest(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

} // namespace

// The first qualifying well creates the shared pass, so a model without one needs neither lattice
// nor fluid network and gives no warning. A borehole network that already exists is extended
// rather than replaced, and it is initialized and returned even when no well of this call
// qualifies.
FluidBHContainer* BoreholeFlowSetup::setupBoreholes(ModelData* model) {
    if (!model) throw Exception("The borehole flow set-up needs a model description");
    model_.stagePumping().readSchedule(*model); // the heads' schedules are the model's SI rows
    Lattice* lattice = model_.L();
    std::unique_ptr<BoreholeFlowPass> pass;

    // A position of the well (m) in the model frame.
    auto modelPoint = [&](DVect3 p, const HfBorehole& well) {
        // fromModelCoordinates changes its argument in place, so p is taken by value and the
        // caller's segment keeps its own coordinates.
        model_.fromModelCoordinates(p, model, well.usesGlobalCoordinate);
        return p;
    };

    // The SI list and the model's own list are read side by side with the same w. The qualifying
    // test looks at the model's record, the numbers below come from the SI copy, so both must keep
    // the same order.
    const std::vector<HfBorehole> wells = ModelInSI::wellsOf(*model);
    for (size_t w = 0; w < wells.size(); ++w) {
        const HfBorehole& well = wells[w];
        if (!FluidBHContainer::buildsFlowBorehole(model->boreholes[w])) continue;
        // pipingRate serves as the head pressure here: not 0, it fixes the head node's pressure
        // and enters the starting pressure of the well's clusters.
        const double pressure = well.pipingRate;
        const double radius = well.radius;
        const double rate = well.injectionRate;

        if (!pass) {
            // What every qualifying well needs, checked before anything is built.
            if (!lattice) throw Exception("The borehole flow set-up of well %1 needs the lattice", well.name);
            if (!model_.fluidNetwork())
                throw Exception("The borehole flow set-up of well %1 needs the fluid network", well.name);
            pass = std::make_unique<BoreholeFlowPass>(*model, *lattice);
            pass->fluidDensity = model_.fluidNetwork()->fluidTable_.current().density;
        }
        if (!model_.boreholeNetwork()) {
            // The unique_ptr owns the network until the proppant properties are set, so an
            // exception there frees it; release then hands the ownership to the model.
            auto network = std::make_unique<FluidBHContainer>(pass->fluidDensity);
            network->setProppantProperties(*model);
            model_.adoptBoreholeNetwork(network.release());
        }
        FluidBHContainer& network = *model_.boreholeNetwork();
        pass->container = &network;
        pass->borehole = network.createBorehole(radius, well.applyProppantIntoClusters, well.name, int32_t(w));
        // Without this reset the first node of this well would be joined to the last node of the
        // well before it.
        pass->current = nullptr;
        // A well without segments keeps its flow borehole but gets no head node and no cluster
        // nodes.
        if (well.segments.empty()) continue;

        const DVect3 head = modelPoint(well.segments.front().start, well);
        pass->headHeight = head.z();
        pass->headPressure = pressure;
        FluidBorehole& borehole = *pass->borehole;
        // Pressure wins over rate, and rate over the schedule. A well with a pressure of 2e7 and a
        // rate of 0.1 gets a pressure head and its rate is not used; the schedule rows are handed
        // over only when both are 0.
        if (pressure != 0.0)
            pass->current = borehole.createNode(head, true, QString(), pressure, 0.0, nullptr, nullptr, model);
        else if (rate != 0.0)
            pass->current = borehole.createNode(head, false, QString(), 0.0, rate, nullptr, nullptr, model);
        else
            pass->current =
                borehole.createNode(head, false, QString(), 0.0, 0.0, &model_.scheduleRows(w), nullptr, model);

        // Every new node is joined to the one before it, so the order of the segments, and of the
        // locations within each, decides how the flow nodes are chained from the head.
        for (const Segment& segment : well.segments) {
            switch (segment.type) {
            case Segment::PerforationTunnel:
                // One location per shot station: its first tunnel's root.
                for (const PerfTunnelGeo& tunnel : PerfTunnelDesign().calculatePerforatedTunnels(&segment, false))
                    if (tunnel.type() == PerfTunnelGeo::FirstInPlane)
                        addClusterNode(*pass, modelPoint(tunnel.start(), well));
                break;
            case Segment::OpenHole:
                // Both ends are converted before the mean is taken: ends at z = -100 and z = -120
                // in the model frame give a node at z = -110.
                addClusterNode(*pass, (modelPoint(segment.start, well) + modelPoint(segment.end, well)) * 0.5);
                break;
            case Segment::ClusterSegment:
                for (const ClusterSpecification& c : segment.clusters)
                    addClusterNode(*pass, modelPoint(DVect3(c.originEast, c.originNorth, c.originUp), well));
                break;
            default:
                break;
            }
        }
    }

    // This waits until all wells are done so that the user gets one message for the whole pass.
    // The list holds nodes, so a cluster with two separate locations can be named twice.
    if (pass && !pass->underResourced.empty() && model_.output()) {
        QString text = QStringLiteral("Invalid number of fluid nodes inside clusters\n"
                                      "The following cluster(s) have less than 3 internal fluid nodes:\n");
        for (const FluidBHNode* node : pass->underResourced) {
            const Clust* cluster = node->cluster_;
            if (!cluster) continue;
            const DVect3 at = cluster->getPosition(ModelInSI::reportsInFieldUnits(*model));
            text += QStringLiteral("Cluster %1 located at (%2,%3,%4) has %5 internal fluid node(s).\n")
                        .arg(model->clusterLabel(cluster->getPrintableIndex(), false), shortest(at.x()),
                             shortest(at.y()), shortest(at.z()), QString::number(cluster->globalFluidJointCount_));
        }
        text += QStringLiteral("\n\nNote that if you continue you may get spurious values for the cluster pressure.\n"
                               "We recommend to increase the cluster size or to create a domain with finer "
                               "resolution around the borehole and clusters.\n");
        model_.output()->warning(text);
    }

    // The network is asked for again because it may come from this call or from an earlier one,
    // and is null when neither made it.
    FluidBHContainer* network = model_.boreholeNetwork();
    if (network) network->initializeFlow();
    return network;
}

void BoreholeFlowSetup::addClusterNode(BoreholeFlowPass& pass, const DVect3& point) {
    Clust* cluster = pass.lattice.perforationClusters().findCluster(point);
    // The current node stays as it is for a point in no cluster, so the next location that has one
    // is joined straight to the node before the gap.
    if (!cluster) return;
    // With gravity 10, density 1000 and a point 100 m below the head, the column adds 1e6 Pa to
    // the head pressure before the reference stress is taken off. A well without a fixed pressure
    // enters with a head pressure of 0.
    const double reference = ModelInSI::Sink::of(pass.model).minStressReference;
    // p = (z_head - z) g rho + P - sigma_ref
    const double pressure =
        (pass.headHeight - point.z()) * model_.mechanics().gravity * pass.fluidDensity + pass.headPressure - reference;
    // Whenever the answer is false, attachClusterNode has left pass.current at the node bound to
    // this cluster, so that is the node to list.
    if (!attachClusterNode(pass, point, *cluster, pressure)) pass.underResourced.push_back(pass.current);
}

bool BoreholeFlowSetup::attachClusterNode(BoreholeFlowPass& pass, const DVect3& point, Clust& cluster,
                                          double pressure) {
    FluidBHNode* current = pass.current;
    // The head node must exist before the first cluster location, since a segment needs a node to
    // start from.
    if (!pass.borehole || !current) throw Exception("A cluster location needs the head node of its borehole");

    const DVect3& at = current->position_;
    // The comparison is exact, so a point that differs from the current node by rounding alone
    // gets its own node and segment.
    if (point.x() != at.x() || point.y() != at.y() || point.z() != at.z()) {
        FluidBHNode* node =
            pass.borehole->createNode(point, false, cluster.stageName_, pressure, 0.0, nullptr, &cluster, &pass.model);
        // The segment has to be made while current is still the old node; pass.current moves on
        // only afterwards.
        pass.borehole->createSegment(current, node);
        pass.current = node;
    } else if (current->cluster_) {
        // This node was already judged when it got its cluster, so returning true keeps it from
        // being listed a second time.
        return true;
    } else {
        current->cluster_ = &cluster;
        // The node was created without a cluster and becomes an active one only through this
        // binding, so it is counted here.
        ++pass.borehole->activeNodeCount_;
    }

    // A second location in the same cluster must not register its joints again.
    if (pass.marked.insert(&cluster).second) {
        markClusterFluidNodes(pressure, cluster, cluster.springsIn_, false);
        markClusterFluidNodes(pressure, cluster, cluster.springsIntersect_, true);
    }

    if (fedThroughBoundary(cluster.kind())) return size_t(cluster.springsIntersect_.size()) >= minimumBoundarySprings;
    // This test must follow the marking, because addFJointIn sets the count it reads. A location
    // in a cluster marked earlier is judged by the count from that time.
    return cluster.globalFluidJointCount_ >= minimumInsideFluidJoints;
}

void BoreholeFlowSetup::markClusterFluidNodes(double pressure, Clust& cluster, const QVector<ISpring*>& elements,
                                              bool crossing) {
    if (fedThroughBoundary(cluster.kind())) return;

    // Resolve every spring and end node first so that a bad list changes nothing.
    struct Element {
        SpringML* spring;
        Node* ends[2];
    };
    std::vector<Element> resolved(size_t(elements.size()), Element{nullptr, {nullptr, nullptr}});
    for (int i = 0; i < elements.size(); ++i) {
        auto* spring = dynamic_cast<SpringML*>(elements[i]);
        if (!spring)
            throw Exception("Cluster %1 lists an element that is not a lattice spring", cluster.getPrintableIndex());
        Element& e = resolved[size_t(i)];
        e.spring = spring;
        // A spring without a fluid element keeps null end nodes; the second loop touches end nodes
        // only behind the same test.
        if (!spring->getFluidElement()) continue;
        Lattice* lattice = model_.L();
        if (!lattice)
            throw Exception("Marking the fluid nodes of cluster %1 needs a lattice", cluster.getPrintableIndex());
        try {
            e.ends[0] = &lattice->nodeAt(spring->end1());
            e.ends[1] = &lattice->nodeAt(spring->end2());
        } catch (const std::out_of_range&) {
            throw Exception("Spring %1 of cluster %2 names an end node outside the lattice (%3, %4 of %5 nodes)",
                            spring->id_, cluster.getPrintableIndex(), spring->end1(), spring->end2(),
                            lattice->nodeCount());
        }
    }

    // Nothing in the first loop has changed a joint, node or cluster, so a list that failed there
    // leaves no half-marked cluster behind.
    for (const Element& e : resolved) {
        if (FJoint* joint = e.spring->getFluidElement()) {
            if (crossing)
                cluster.addFJointInOut(*joint);
            else
                cluster.addFJointIn(*joint);
            // The injection point starts saturated at the well's pressure.
            joint->setSaturation(1.0);
            joint->setInitialPressure(pressure);
            joint->setPressureFree(true);
            joint->setInjectionRate(0.0);
            for (Node* node : e.ends) {
                node->lock_.acquire();
                node->mark_ = 1;
                node->lock_.release();
                node->boreholeLink_ = &cluster;
            }
        }
        if (model_.mechanics().keepClusterSprings) e.spring->addFlags(Spring::UNBREAKABLE);
    }
}

} // namespace morvellattice
