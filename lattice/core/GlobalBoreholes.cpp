// Borehole flow set-up: wells of the model description become flow
// boreholes, each cluster location along a well a flow node attached to the
// lattice's cluster there, whose fluid elements get their starting values.

#include "core/BoreholeFlowPass.h"
#include "core/Global.h"
#include "core/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBorehole.h"
#include "fluid/IBoreholeFlowServices.h"
#include "model/ModelData.h"
#include "model/PerfTunnelDesign.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QLocale>
#include <stdexcept>
#include <utility>

namespace morvellattice {

namespace {

using units::metresPerInch;
// A rate of 10 bbl/min becomes 0.026497882 m^3/s.
constexpr double cubicMetresPerSecondPerBblPerMin = 0.0026497882;

// Kinds of cluster fed through their boundary (open hole, perforation
// tunnel) rather than through the fluid joints inside them.
bool fedThroughBoundary(int32_t kind) { return kind == 1 || kind == 2; }
constexpr size_t minimumBoundarySprings = 11; // more than 10
constexpr int32_t minimumInsideFluidJoints = 3;

// 'g' format at the shortest precision that reads back the same value.
QString shortest(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

} // namespace

FluidBHContainer* Global::setupBoreholes(ModelData* model, IBoreholeFlowServices& services) {
    if (!model) throw Exception("The borehole flow set-up needs a model description");
    const bool field = model->useFieldUnits;
    BoreholeFlowPass pass(*model, services);
    pass.fieldUnits = field;

    // A model position of the well (in the model's length unit) in metres,
    // in the model frame.
    auto modelPoint = [&](DVect3 p, const HfBorehole& well, bool scale) {
        // Scaling comes before the frame change, and only for points still in feet: 10 ft becomes
        // 3.048 m, and a point already in metres scaled again would shrink to 0.929.
        if (scale && field) p *= units::metresPerFoot;
        fromModelCoordinates(p, model, well.usesGlobalCoordinate);
        return p;
    };

    for (const HfBorehole& well : model->boreholes) {
        const double pressure = field ? well.pipingRate * units::pascalPerPsi : well.pipingRate;
        const double radius = field ? well.radius * metresPerInch : well.radius;
        const double rate = field ? well.injectionRate * cubicMetresPerSecondPerBblPerMin : well.injectionRate;
        const bool scheduled = !well.injectionRates.empty();
        // Conversion only multiplies, so testing the converted values for zero is the same as
        // testing the inputs. A well needs a radius and at least one drive: a pressure, a rate or
        // a schedule.
        if (radius == 0.0 || !(pressure != 0.0 || rate != 0.0 || scheduled)) continue;

        // Created at the first well that passes the test above, so a model without one gets no
        // empty network.
        if (!boreholeNetwork_) {
            auto network = std::make_unique<FluidBHContainer>(services.currentFluidDensity());
            network->setup(*model);
            adoptBoreholeNetwork(network.release());
        }
        FluidBHContainer& network = *boreholeNetwork_.get();
        pass.container = &network;
        network.addBorehole(well.name);
        // Cleared so that this well's locations cannot be chained to the last node of the previous
        // well. A well without segments keeps its name in the network but gets no node.
        pass.current = nullptr;
        if (well.segments.empty()) continue;

        const DVect3 head = modelPoint(well.segments.front().start, well, true);
        // Head height and head pressure are the datum from which addClusterNode works out the
        // pressure at every location of this well.
        pass.headHeight = head.z();
        pass.headPressure = pressure;
        // One drive is chosen, in the order pressure, constant rate, schedule: a well that gives
        // both a pressure and a rate is held at the pressure and its rate is not passed on.
        if (pressure != 0.0)
            pass.current = network.createNode(field, head, true, well.name, pressure, 0.0, nullptr, nullptr);
        else if (rate != 0.0)
            pass.current = network.createNode(field, head, false, well.name, 0.0, rate, nullptr, nullptr);
        else
            pass.current = network.createNode(field, head, false, well.name, 0.0, 0.0, &well.injectionRates, nullptr);

        for (const Segment& segment : well.segments) {
            switch (segment.type) {
            case Segment::PerforationTunnel:
                // One location per shot station: its first tunnel's root (already in metres).
                for (const PerfTunnelGeo& tunnel : PerfTunnelDesign().calculatePerforatedTunnels(&segment, field))
                    if (tunnel.type() == PerfTunnelGeo::FirstInPlane)
                        addClusterNode(pass, modelPoint(tunnel.start(), well, false));
                break;
            // An open hole counts as one location at its midpoint: ends at heights -100 and -120
            // give a node at -110.
            case Segment::OpenHole:
                addClusterNode(pass,
                               (modelPoint(segment.start, well, true) + modelPoint(segment.end, well, true)) * 0.5);
                break;
            case Segment::ClusterSegment:
                for (const ClusterSpecification& c : segment.clusters)
                    addClusterNode(pass, modelPoint(DVect3(c.originEast, c.originNorth, c.originUp), well, true));
                break;
            default:
                break;
            }
        }
    }

    if (!pass.underResourced.empty() && output_) {
        QString text = QStringLiteral("Invalid number of fluid nodes inside clusters\n"
                                      "The following cluster(s) have less than 3 internal fluid nodes:\n");
        for (const FluidBHNode* node : pass.underResourced) {
            const Clust* cluster = node->getKey();
            if (!cluster) continue;
            const DVect3 at = services.clusterPosition(*cluster, field);
            text +=
                QStringLiteral("Cluster %1 located at (%2,%3,%4) has %5 internal fluid node(s).\n")
                    .arg(model->clusterLabel(services.printableIndex(*cluster), false), shortest(at.x()),
                         shortest(at.y()), shortest(at.z()), QString::number(services.insideFluidJointCount(*cluster)));
        }
        text += QStringLiteral("\n\nNote that if you continue you may get spurious values for the cluster pressure.\n"
                               "We recommend to increase the cluster size or to create a domain with finer "
                               "resolution around the borehole and clusters.\n");
        output_->warning(text);
    }

    FluidBHContainer* network = boreholeNetwork_.get();
    // Runs once after the last well, when all nodes and segments are in place, and also for a
    // network that was there before and gained nothing.
    if (network) network->finishSetup();
    return network;
}

// A point where no cluster is found is skipped: it adds no node, and the next location is joined
// directly to the one before it.
void Global::addClusterNode(BoreholeFlowPass& pass, const DVect3& point) {
    Clust* cluster = pass.services.findCluster(point);
    if (!cluster) return;
    const double reference =
        pass.model.overrideMinStressReference * (pass.fieldUnits ? units::pascalPerPsi : units::pascalPerMegapascal);
    // Static fluid column below the head, without friction, relative to the reference stress. With
    // density 1000, gravity 9.81, a point 1000 m below the head, 2 MPa at the head and a reference
    // of 1 MPa: 9.81 + 2 - 1 = 10.81 MPa. For a well driven by rate the head pressure is 0.
    const double pressure = (pass.headHeight - point.z()) * state.gravity * pass.services.currentFluidDensity() +
                            pass.headPressure - reference;
    // pass.current must be read after the call, which has by then moved it to the node of this
    // cluster.
    if (!attachClusterNode(pass, point, *cluster, pressure)) pass.underResourced.push_back(pass.current);
}

// Returns whether the cluster has enough fluid connections; false only leads to a warning, and the
// node stays attached.
bool Global::attachClusterNode(BoreholeFlowPass& pass, const DVect3& point, Clust& cluster, double pressure) {
    FluidBHNode* current = pass.current;
    if (!pass.container || !current || !current->borehole())
        throw Exception("A cluster location needs the head node of its borehole");
    IBoreholeFlowServices& services = pass.services;

    const DVect3& at = current->position_;
    // Exact comparison with the chain's last node: a location that coincides with it reuses that
    // node, which avoids a segment of zero length.
    if (point.x() != at.x() || point.y() != at.y() || point.z() != at.z()) {
        FluidBHNode* node = pass.container->createNode(pass.fieldUnits, point, false, services.printableIndex(cluster),
                                                       pressure, 0.0, nullptr, &cluster);
        // The segment needs the previous node, so it is added before pass.current moves on; the
        // nodes are thus linked in the order in which the locations are visited.
        current->borehole()->addSegment(current, node);
        pass.current = node;
    } else if (current->getKey()) {
        // The same point visited again: the node keeps the cluster it has, and true avoids a
        // second entry in the warning list.
        return true;
    } else {
        current->bind(&cluster);
    }

    // A second location in the same cluster must not register its joints again.
    if (pass.marked.insert(&cluster).second) {
        markClusterFluidNodes(pressure, cluster, services.clusterSprings(cluster, false), false, services);
        markClusterFluidNodes(pressure, cluster, services.clusterSprings(cluster, true), true, services);
    }

    if (fedThroughBoundary(services.clusterKind(cluster)))
        return services.clusterSprings(cluster, true).size() >= minimumBoundarySprings;
    // Counted after the marking above has registered the joints.
    return services.insideFluidJointCount(cluster) >= minimumInsideFluidJoints;
}

void Global::markClusterFluidNodes(double pressure, Clust& cluster, const std::vector<SpringML*>& elements,
                                   bool crossing, IBoreholeFlowServices& services) {
    // For these kinds neither the joints and nodes nor the unbreakable flag below are touched.
    if (fedThroughBoundary(services.clusterKind(cluster))) return;

    // Resolve every end node first so that a bad list changes nothing.
    std::vector<std::pair<Node*, Node*>> ends(elements.size(), {nullptr, nullptr});
    for (size_t i = 0; i < elements.size(); ++i) {
        const SpringML* spring = elements[i];
        if (!spring) throw Exception("Cluster %1 lists a null spring", services.printableIndex(cluster));
        // The pair stays null here; the second loop skips the same springs by the same test and
        // never dereferences it.
        if (!spring->getFluidElement()) continue;
        Lattice* lattice = L();
        if (!lattice)
            throw Exception("Marking the fluid nodes of cluster %1 needs a lattice", services.printableIndex(cluster));
        try {
            ends[i] = {&lattice->nodeAt(spring->end1_), &lattice->nodeAt(spring->end2_)};
        } catch (const std::out_of_range&) {
            throw Exception("Spring %1 of cluster %2 names an end node outside the lattice (%3, %4 of %5 nodes)",
                            spring->id_, services.printableIndex(cluster), spring->end1_, spring->end2_,
                            lattice->nodeCount());
        }
    }

    for (size_t i = 0; i < elements.size(); ++i) {
        SpringML* spring = elements[i];
        if (FJoint* joint = spring->getFluidElement()) {
            services.registerFluidJoint(cluster, *joint, crossing);
            services.setFluidJointValues(*joint, 1.0, pressure, 1, 0.0);
            // Springs that share an end node set the same mark and link again, harmlessly; a node
            // reached from two clusters keeps the link of the one marked last.
            for (Node* node : {ends[i].first, ends[i].second}) {
                node->lock_.acquire();
                node->mark_ = 1;
                node->lock_.release();
                node->boreholeLink_ = &cluster;
            }
        }
        // Applies to every listed spring, with or without a fluid joint, hence outside the test
        // above.
        if (state.keepClusterSprings) spring->flags_ |= Spring::UNBREAKABLE;
    }
}

} // namespace morvellattice
