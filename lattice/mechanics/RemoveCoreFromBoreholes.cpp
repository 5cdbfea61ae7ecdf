// Core removal along the cluster segments of every borehole: the rock
// inside the hole (inside the casing of a lined segment) goes, the liner
// springs met on the way are disabled.

#include "mechanics/Excavation.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "cells/SpringCandidates.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/PerforationClusters.h"
#include "geometry/Util.h"
#include "mechanics/CoreCutting.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <unordered_set>

namespace morvellattice {

namespace {
// Util::checkInsideCylinder: 1 inside between the end caps, 0 outside.
constexpr int inside = 1;
constexpr int outside = 0;
// State bit 24 is also what setSegmentTemperatures tests to find the springs on a hole wall, so
// the two must keep to the same bit.
constexpr uint64_t cavityWall = Node::bit(24); // the node across the wall of a removed volume
} // namespace

// Works segment by segment: the springs of one segment are flagged CORE or disabled, then
// removeExcavatedElements deletes the flagged ones and refills the spring cells before the next
// segment is searched. The two removed sets grow over all segments and go to
// rebuildAfterExcavation once, at the end.
void Excavation::removeCoreFromBoreholes(Lattice& lattice, Global* model, ModelData* description) const {
    if (!model) throw Exception("ILattice::removeCoreFromBoreholes needs a current model");
    if (!description) throw Exception("ILattice::removeCoreFromBoreholes needs the model description");
    CoreCutting::ReadyFlag ready(*model);
    CoreCutting cut(lattice.nodeArray());
    const std::vector<HfBorehole> wells = ModelInSI::wellsOf(*description);
    const uint64_t boreholeCore = Node::bit(Node::BoreholeCore);
    const uint64_t linerZones = Node::bit(Node::LinerNode) | Node::bit(Node::CementNode);

    if (lattice.runSettings().output)
        lattice.runSettings().output->progress(-1, QStringLiteral("Removing core from boreholes..."));
    RemovedSprings removedSprings;
    RemovedFluidJoints removedFluidJoints;
    const size_t n = description->boreholes.size();
    int percent = -1;
    bool cancelled = false;
    for (size_t i = 0; i < n && !cancelled; ++i) {
        // With 8 boreholes the second one (i = 1) gives 100 / 8 = 12. Starting percent at -1 lets
        // the first borehole report 0.
        const int p = int(100 * i / n);
        if (p > percent) {
            percent = p;
            if (lattice.runSettings().output) lattice.runSettings().output->progress(p, QString());
            lattice.runControl().pollEvents();
        }
        // The index comes from description->boreholes, so wellsOf must give one well per borehole
        // in the same order.
        const HfBorehole& well = wells[i];
        for (const Segment& segment : well.segments) {
            if (segment.type != Segment::ClusterSegment) continue;
            DVect3 start = segment.start;
            DVect3 end = segment.end;
            model->fromModelCoordinates(start, description, well.usesGlobalCoordinate);
            model->fromModelCoordinates(end, description, well.usesGlobalCoordinate);
            const double holeRadius = well.radius;
            double coreRadius = holeRadius;
            // A hole of radius 0.108 m with 0.010 m of liner and 0.020 m of cement leaves a core
            // of 0.078 m. With a liner thickness of 0 the cement thickness is ignored and the core
            // fills the hole.
            if (segment.linerThickness > 0.0) coreRadius -= segment.linerThickness + segment.linerCementThickness;

            std::unordered_set<int> cells;
            // The search takes the hole radius, not the smaller core radius, because the liner
            // springs outside the core must be met as well.
            lattice.springCellsNearSegment(cells, holeRadius, start, end);
            if (const SpringBucket* bucket = lattice.springCells())
                for (SpringML* s : springsInCells(*bucket, cells)) {
                    const auto ends = cut.ends(*s);
                    if (s->hasFlag(Spring::LINER_SPRING)) {
                        // Liner springs do not get CORE, so the removal below keeps them in the
                        // lattice: they stay as inactive springs without force, and just their
                        // fluid elements are taken away.
                        s->addFlags(Spring::INACTIVE);
                        s->normalForceRef() = DVect3();
                        for (Node* e : ends)
                            CoreCutting::cutOut(*e, boreholeCore);
                    } else if (s->hasFlag(Spring::BOUNDARY_LINER)) {
                        s->addFlags(Spring::INACTIVE);
                        s->normalForceRef() = DVect3();
                        // A boundary spring may join liner or cement to rock. The state test keeps
                        // an end that is neither liner nor cement from being cut out with the
                        // liner.
                        for (Node* e : ends)
                            if (e->state() & linerZones) CoreCutting::cutOut(*e, boreholeCore);
                    } else if (!removedSprings.count(static_cast<const ISpring*>(s))) {
                        int in[2];
                        for (int k = 0; k < 2; ++k)
                            in[k] = Util::checkInsideCylinder(ends[size_t(k)]->pos(), start, end, coreRadius, 0.0);
                        // One end inside the core is enough to remove the spring. For in = {1, 0}
                        // end 0 is cut out and end 1 becomes the wall; for {1, 1} both are cut out
                        // and no wall is marked. An outer end with a result other than 0 is not
                        // marked as wall either.
                        if (in[0] != inside && in[1] != inside) continue;
                        s->addFlags(Spring::CORE);
                        for (int k = 0; k < 2; ++k)
                            if (in[k] == inside) CoreCutting::cutOut(*ends[size_t(k)], CoreCutting::removedCore);
                        // The node across the hole wall becomes the wall.
                        for (int k = 0; k < 2; ++k)
                            if (in[k] == inside && in[1 - k] == outside) ends[size_t(1 - k)]->state() |= cavityWall;
                    }
                }
            // Has to run before the next segment: it deletes the springs flagged above and refills
            // the cells, so the next search does not meet deleted springs.
            removeExcavatedElements(lattice, model, model->fluidNetwork(), model->histories(), true, removedSprings,
                                    removedFluidJoints);
            // A cancel is honoured once the lattice is whole again.
            if (!lattice.runControl().pollEvents()) {
                // The break leaves the segment loop and the flag ends the borehole loop. The
                // rebuild below still runs for what has been removed so far.
                cancelled = true;
                break;
            }
        }
    }
    if (lattice.runSettings().output) lattice.runSettings().output->progress(101, QString());
    rebuildAfterExcavation(lattice, model, removedSprings, removedFluidJoints);
    lattice.perforationClusters().initializeConnectivityPath(lattice.clusters(), lattice.nodeArray(),
                                                             lattice.runSettings().output);
    // Stays last, so that a cancel noticed in the loop takes effect after the rebuild and the
    // cluster paths are done.
    CoreCutting::honourCancel(lattice.runControl());
}

} // namespace morvellattice
