// Seams in the lattice: the nodes of each seam take its material, index and
// marks, and its springs its own in-situ stress; and a node's material by
// name.

#include "mechanics/SetupPasses.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/IMPIDomain.h"
#include "core/MaterialRecord.h"
#include "core/Node.h"
#include "generation/Exclude.h"
#include "geometry/StlFacet.h"
#include "geometry/Util.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "model/Seam.h"
#include "model/SeamDXF.h"
#include "model/UnitFactors.h"
#include "sublattice/ZoneSB.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <QList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace morvellattice {

namespace {

// Marks the lattice nodes lying in the seams of the model description and then hands active seam
// stresses on to the springs. applySeams walks the seams in order; applySeamShape picks the plane,
// closed volume or DXF test and leaves a centre, which applySeamStress takes as input, so marking
// comes before stress. Planes and volumes test node after node in markNodes, while a DXF surface
// is tested by worker threads through DxfPass and markDxfNodes. Where seams overlap, the later one
// in the list sets material and index.
constexpr uint64_t inSeam = Node::bit(Node::InSeam);
constexpr uint64_t carterLeakoff = Node::bit(25); // leak-off by the seam material's Carter coefficient
constexpr uint32_t inlineWorkers = 32;

// What marking a node of one seam writes.
struct SeamMark {
    int32_t material = 0;
    int32_t seamIndex = 0;
    uint64_t bits = inSeam;
};

SeamMark seamMark(int32_t material, const Seam& seam, int32_t seamIndex) {
    SeamMark m;
    m.material = material;
    m.seamIndex = seamIndex;
    if (seam.carterLeakoffActive()) m.bits |= carterLeakoff;
    return m;
}

// Unit normal of a plane of dip and dip direction (radians).
DVect3 planeNormalFromDip(double dip, double dipDirection) {
    // Dip 0 gives (0, 0, 1), a horizontal plane. Dip pi/2 with dip direction pi/2 gives (1, 0, 0)
    // up to rounding, so dip direction turns from +y towards +x.
    const double sd = std::sin(dip);
    return {sd * std::sin(dipDirection), sd * std::cos(dipDirection), std::cos(dip)};
}

// The bits are added to the node's state, while material and region number replace what an earlier
// seam wrote.
inline void mark(Node& n, const SeamMark& m) {
    n.state() |= m.bits;
    n.material() = m.material;
    n.regionNumber_ = m.seamIndex;
}

const ModelData& descriptionOf(const Lattice& lattice) {
    if (!lattice.runSettings().modelData) throw Exception("Lattice::applySeams needs the lattice's model description");
    return *lattice.runSettings().modelData;
}

// Marks the nodes for which inside holds; centre = the centre of their box,
// 0 when none was marked; the seam's lowest elevation follows the marks.
template <typename Inside>
void markNodes(Seam& seam, const SeamMark& m, DVect3& centre, NodeArray& nodes, Inside inside) {
    // Starts empty and grows only with marked nodes, so an empty box after the loop means that no
    // node was inside.
    DCube box;
    for (Node* n : nodes) {
        if (!n || !inside(n->pos())) continue;
        mark(*n, m);
        seam.lowerDepthOffset(n->pos().z());
        box.expand(n->pos());
    }
    centre = box.isEmpty() ? DVect3() : box.centre();
}

// Input of one threaded DXF pass, shared by its workers. They only read it; their results go to
// the nodes and to the array behind lowest.
struct DxfPass {
    NodeArray::Iterator begin;
    Node* const* nodes = nullptr;
    int64_t ownNodes = 0;
    SeamMark mark;
    bool everyNode = false;
    DCube box; // of the facets
    const QList<StlFacet>* facets = nullptr;
    double* lowest = nullptr; // per worker
};

void markDxfNodes(NodeArray::Iterator& first, NodeArray::Iterator& last, uint32_t worker, uint32_t, void* data) {
    const DxfPass& p = *static_cast<const DxfPass*>(data);
    const int64_t begin = first - p.begin;
    // Cuts the chunk at the end of the process's own nodes. With 950 own nodes, a chunk 900 to
    // 1000 handles 900 to 949, and a chunk starting at 950 or later does nothing.
    const int64_t end = std::min<int64_t>(last - p.begin, p.ownNodes);
    Node* const* nodes = p.nodes;
    // Each worker lowers its own entry, so no lock is needed; applyDxfSeam takes the minimum over
    // the entries afterwards.
    double& lowest = p.lowest[worker];
    for (int64_t i = begin; i < end; ++i) {
        Node& n = *nodes[i];
        if (!p.everyNode && !Util::IsInVolume(p.box, *p.facets, n.pos())) continue;
        mark(n, p.mark);
        lowest = std::min(lowest, n.pos().z());
    }
}

} // namespace

// A node's material is looked up in the model's table here, above the nodes.
void Node::setMaterialByName(const QString& name) {
    const Global* model = Global::instance();
    if (!model) throw Exception("Node::setMaterialByName: Global::instance() returns null!");
    const Lattice* lattice = model->L();
    if (!lattice) throw Exception("Node::setMaterialByName: Global::instance()->L() returns null!");
    // The index comes from the lattice of the current global model, so that model and its lattice
    // must be in place before a node is given a material by name.
    material() = lattice->materialIndex(name.toStdString());
}

// The spring arguments serve the stress step only; marking works on the nodes alone. The six
// limits become the box that a DXF surface is compared with.
void SetupPasses::applySeams(Lattice& lattice, const Global* model, SpringList* springVector,
                             const std::vector<Spring*>* springList, NodeArray& nodes, double xMin, double xMax,
                             double yMin, double yMax, double zMin, double zMax, ZoneSB* zone) const {
    if (!model) throw Exception("Lattice::applySeams needs a current model");
    const ModelData& description = descriptionOf(lattice);
    const DCube box(DVect3(xMin, yMin, zMin), DVect3(xMax, yMax, zMax));
    const std::vector<Seam*> seams(description.seams.begin(), description.seams.end());
    for (size_t i = 0; i < seams.size(); ++i) {
        Seam* seam = seams[i];
        // A null entry is skipped but still counts, so the index written to the nodes stays the
        // seam's position in the description.
        if (!seam) continue;
        lattice.runControl().pollEvents();
        const int32_t index = int32_t(i);
        DVect3 centre;
        applySeamShape(lattice, model, *seam, index, centre, nodes, box, zone);
        // Uses the centre that applySeamShape has just set, which is not the same point for each
        // kind of seam: the box centre of the marked nodes for a plane or volume, zero for a DXF
        // surface marked here, the zone's centre when a zone is given. Calibration mode leaves the
        // seam stress out.
        if (seam->stressActive() && !model->calibration().calibrationMode)
            applySeamStress(lattice.runSettings().modelData, model, springVector, springList, nodes, seam->sigma1(),
                            seam->sigma2(), seam->sigma3(), centre, index, seam->stressGradients());
    }
}

void SetupPasses::applySeamShape(Lattice& lattice, const Global* model, Seam& seam, int32_t seamIndex, DVect3& centre,
                                 NodeArray& nodes, const DCube& box, ZoneSB* zone) const {
    const ModelData& description = descriptionOf(lattice);
    // The seam's origin goes in through centre. A plane needs it as a point on the plane, and
    // kinds that mark nothing leave it as the result.
    centre = ModelInSI::SeamShape::of(description, seam).origin;
    // Global coordinates are counted from elsewhere, so the reference point is taken off to reach
    // the model frame.
    if (seam.usesGlobalCoordinate()) centre -= ModelInSI::Frame::of(description).referencePoint;
    switch (seam.seamType()) {
    case Seam::InfinitePlane:
        applyPlaneSeam(description, lattice.materialIndex(seam.material()), seam, seamIndex, centre, nodes);
        break;
    case Seam::ClosedVolume:
        applyVolumeSeam(description, lattice.materialIndex(seam.material()), seam, seamIndex, centre, nodes);
        break;
    case Seam::DxfSeam: {
        if (zone) {
            // The main lattice already holds the surface's marks.
            zone->copyFromMainLattice();
            centre = zone->extent().centre();
            break;
        }
        auto* dxf = dynamic_cast<SeamDXF*>(&seam);
        // The message counts seams from 1, while seamIndex counts from 0.
        if (!dxf) throw Exception("Seam %1 is a DXF seam without a surface", seamIndex + 1);
        if (!model) throw Exception("Lattice::applySeams needs a current model");
        applyDxfSeam(description, model, lattice.materialIndex(seam.material()), *dxf, seamIndex, centre, nodes, box);
        break;
    }
    default:
        break; // excavations and unknown kinds mark nothing
    }
}

void SetupPasses::applyPlaneSeam(const ModelData& description, int32_t material, Seam& seam, int32_t seamIndex,
                                 DVect3& centre, NodeArray& nodes) const {
    const SeamMark m = seamMark(material, seam, seamIndex);
    double dipDirection = seam.dipDirection();
    // Turns a global bearing into the model frame: dip direction 90 with azimuth 30 becomes 60
    // degrees. Both are still in degrees here.
    if (seam.usesGlobalCoordinate()) dipDirection -= description.azimuth;
    const DVect3 n = planeNormalFromDip(seam.dip() * units::degreesToRadians, dipDirection * units::degreesToRadians);
    const double halfThickness = 0.5 * ModelInSI::SeamShape::of(description, seam).thickness;
    // Kept apart because centre has two roles: it arrives as a point on the plane, and markNodes
    // replaces it with the centre of the marked nodes. With thickness 1, a node 0.4 off the plane
    // is inside and one at exactly 0.5 is not.
    const DVect3 origin = centre;
    // |(origin - x) . n| < thickness / 2
    markNodes(seam, m, centre, nodes, [&](const DVect3& x) { return std::fabs((origin - x).dot(n)) < halfThickness; });
}

void SetupPasses::applyVolumeSeam(const ModelData& description, int32_t material, Seam& seam, int32_t seamIndex,
                                  DVect3& centre, NodeArray& nodes) const {
    const SeamMark m = seamMark(material, seam, seamIndex);
    const std::unique_ptr<Exclude> region(Exclude::createFromSeam(description, seam));
    // Without a region there is nothing to test: no node is marked and the centre is zero, as for
    // a volume that holds no node.
    if (!region) {
        centre = DVect3();
        return;
    }
    // Inside: the region gives the point its bits (excavated or own lattice).
    markNodes(seam, m, centre, nodes, [&](const DVect3& x) {
        // Must start from 0 for each point, since a nonzero value afterwards is what tells that
        // the region claimed it.
        uint64_t bits = 0;
        region->testPoint(x, bits, 1.0, false);
        return bits != 0;
    });
}

void SetupPasses::applyDxfSeam(const ModelData& description, const Global* model, int32_t material, SeamDXF& seam,
                               int32_t seamIndex, DVect3& centre, NodeArray& nodes, const DCube& box) const {
    if (!model) throw Exception("Lattice::applySeams needs a current model");
    const SeamMark m = seamMark(material, seam, seamIndex);
    // Stays zero whatever gets marked: this method, unlike markNodes, does not gather a box of its
    // nodes.
    centre = DVect3();

    // The surface in m, in the model frame.
    const double scale = ModelInSI::length(description, 1.0);
    QList<StlFacet> facets;
    facets.reserve(seam.surface.faces.size());
    // The stored box alternates lower and upper limits: entries 0, 2, 4 are the lower corner and
    // 1, 3, 5 the upper one.
    DCube surfaceBox(DVect3(seam.surface.box[0], seam.surface.box[2], seam.surface.box[4]) * scale,
                     DVect3(seam.surface.box[1], seam.surface.box[3], seam.surface.box[5]) * scale);
    const bool global = seam.usesGlobalCoordinate();
    // The stored box does not bound the surface once its vertices are moved to the model frame, so
    // it is emptied and grown again from the converted vertices.
    if (global) surfaceBox = DCube();
    for (const StlFacet& f : seam.surface.faces) {
        DVect3 t[3] = {f.t1 * scale, f.t2 * scale, f.t3 * scale};
        if (global)
            for (DVect3& v : t) {
                // Comes after the scaling to metres and before the facet is built, so facets and
                // box share one frame with the node positions.
                model->fromModelCoordinates(v, &description, true);
                surfaceBox.expand(v);
            }
        facets.append(StlFacet(t[0], t[1], t[2]));
    }

    DxfPass pass;
    if (box.lower().x() >= surfaceBox.lower().x() && box.upper().x() <= surfaceBox.upper().x() &&
        box.lower().y() >= surfaceBox.lower().y() && box.upper().y() <= surfaceBox.upper().y() &&
        box.lower().z() >= surfaceBox.lower().z() && box.upper().z() <= surfaceBox.upper().z())
        pass.everyNode = true;
    else if (surfaceBox.isEmpty() || !box.intersects(surfaceBox))
        return;

    morvel::ThreadPool* pool = morvel::ThreadPool::global_;
    // One entry for each pool thread and one for the calling thread: a pool of 8 gives 9, no pool
    // gives 1. Above 32 the entries move to the heap.
    const uint32_t workers = (pool ? pool->getNumberOfThreads() : 0) + 1;
    double inlineLowest[inlineWorkers];
    std::vector<double> heapLowest;
    double* lowest = inlineLowest;
    if (workers > inlineWorkers) {
        heapLowest.resize(workers);
        lowest = heapLowest.data();
    }
    // Infinity stands for no mark by this worker, and it never wins the minimum against a real
    // elevation.
    std::fill(lowest, lowest + workers, std::numeric_limits<double>::infinity());

    int64_t own = int64_t(nodes.size());
    // In a split run only the nodes this process owns are marked; the clamp keeps the count within
    // the array.
    if (const morvelxd::IMPIDomain* domain = nodes.domain(); domain && domain->isInitialized())
        own = std::clamp<int64_t>(domain->ownNodeCount(), 0, own);
    pass.begin = nodes.begin();
    pass.nodes = nodes.data();
    pass.ownNodes = own;
    pass.mark = m;
    pass.box = surfaceBox;
    pass.facets = &facets;
    pass.lowest = lowest;
    // The workers use pass, facets and lowest from this stack frame, so the run has to be over
    // before the minimum is read.
    nodes.run(&markDxfNodes, &pass, true, pool);

    // The seam's lowest elevation: the minimum over the workers' marks.
    const double z = *std::min_element(lowest, lowest + workers);
    // Still infinity when no worker marked a node; the seam's elevation is then left alone. The
    // seam is updated here once, outside the threaded part.
    if (z < std::numeric_limits<double>::infinity()) seam.lowerDepthOffset(z);
}

namespace mechanics {

// The seams of the model's lattice: the build's seam stage (its springs, no
// filter, the model box).
void applyJointSetsToSprings(Lattice& lattice, const Global& global, SpringList& springs, const SpringFilter* filter,
                             NodeArray& nodes, double xMin, double xMax, double yMin, double yMax, double zMin,
                             double zMax, const JointSet* onlySet) {
    // A single joint set is refused, as going on would apply all seams instead.
    if (onlySet) throw Exception("Lattice::applySeams applies every seam of the model; a single joint set was given");
    // The null zone makes DXF seams mark nodes from their surface instead of copying marks from
    // the main lattice.
    lattice.setupPasses().applySeams(lattice, &global, &springs, filter, nodes, xMin, xMax, yMin, yMax, zMin, zMax,
                                     nullptr);
}

} // namespace mechanics

} // namespace morvellattice
