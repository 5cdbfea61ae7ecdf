// The joint-set pass of model initialisation: every joint set of the model
// description cut into the springs, then the "Exclude Joint" CAD layers.

#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/DebugTrace.h"
#include "dxf/DXFData.h"
#include "generation/JointCutting.h"
#include "generation/JointPass.h"
#include "generation/JointSets.h"
#include "geometry/SurfaceSet.h"
#include "geometry/Util.h"
#include "model/CADLayer.h"
#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"

#include <vector>

namespace morvellattice {

namespace {
// Walks the model's joint sets in list order and cuts each into the springs through the routine
// for its type, then takes the joint off springs whose midpoint lies in an "Exclude Joint" layer.
// The exclusion has to come last, as it can only strip joints already assigned. Springs come
// either as the whole list (springVector) or as a plain subset (springList). A null springVector
// marks the subset pass, which reports no progress and hands no generated joints to the model.
constexpr size_t candidatesInPlace = 32;

// Joints a set contributes to the progress denominator.
int32_t jointCount(const JointSet& set) {
    if (const auto* s = dynamic_cast<const JointSetStat*>(&set)) return s->number + int32_t(s->singleJoints.size());
    if (const auto* s = dynamic_cast<const JointSetDFN*>(&set)) return int32_t(s->triangles.size());
    if (const auto* s = dynamic_cast<const JointSetFracman*>(&set)) return int32_t(s->fractures.size());
    if (const auto* s = dynamic_cast<const JointSetRect*>(&set)) return int32_t(s->fractures.size());
    if (const auto* s = dynamic_cast<const JointSetDXF*>(&set)) return int32_t(s->surface.faces.size());
    // A set of another type counts 0 here and matches no branch in applyJointSets either, so a new
    // type has to be added to both chains.
    return 0;
}
} // namespace

void JointCutting::applyJointSets(const JointCuttingTarget& target, SpringList* springVector,
                                  const std::vector<Spring*>* springList, SpringBucket& cells, NodeArray& nodes) const {
    const JointPass pass(target, nodes, "Lattice::applyJointSets");
    ModelData& model = pass.model;
    const std::vector<JointSet*> sets(model.jointSets.begin(), model.jointSets.end());
    // Without joint sets the CAD layers below are not read either.
    if (sets.empty()) return;

    int32_t total = 0;
    for (const JointSet* set : sets)
        if (set) total += jointCount(*set);

    const bool showProgress = springVector && JointPass::worldRank() == 0;
    const bool noSpringVector = !springVector;
    if (showProgress) JointPass::progress(target.output, -1, QStringLiteral("Adding joints sets..."));

    // One buffer serves the disk joints of all statistical sets: applyDiskJoint empties it with
    // clear(), which keeps the capacity, so later joints reuse the memory.
    std::vector<JointCandidate> candidates;
    candidates.reserve(candidatesInPlace);
    std::vector<JointSetStat> generated;
    for (size_t j = 0; j < sets.size(); ++j) {
        const JointSet* set = sets[j];
        if (!set) continue;
        // The number is the position in model.jointSets with null entries counted, because
        // setApertureMean uses it to index that list: in [A, null, C] set C gets 2, shown to the
        // user as 3.
        const int32_t number = int32_t(j);
        if (showProgress)
            JointPass::progress(target.output, -1, QStringLiteral("Processing joint set %1 ...").arg(number + 1));
        if (const auto* s = dynamic_cast<const JointSetStat*>(set)) {
            // Serves as the joint id only when the set places one joint by its number; larger sets
            // count theirs from 0.
            const int32_t itemId = s->itemId;
            applyStatisticalJointSet(target, springVector, springList, nodes, candidates, *s, total, number, generated,
                                     itemId);
        } else if (const auto* s = dynamic_cast<const JointSetDFN*>(set)) {
            applyTriangleJointSet(target, cells, nodes, *s, total, number, showProgress, noSpringVector);
        } else if (const auto* s = dynamic_cast<const JointSetFracman*>(set)) {
            applyFracmanJointSet(target, cells, nodes, *s, total, number, showProgress, noSpringVector);
        } else if (const auto* s = dynamic_cast<const JointSetRect*>(set)) {
            applyRectangularJointSet(target, cells, nodes, *s, total, number, showProgress, noSpringVector);
        } else if (const auto* s = dynamic_cast<const JointSetDXF*>(set)) {
            applyDxfJointSet(target, cells, nodes, *s, total, number, showProgress, noSpringVector);
        }
    }

    // The model keeps the joints that were actually placed.
    if (springVector) handOverGeneratedJoints(model, generated, target.run);

    if (hasCadData(model)) {
        for (const CADLayer& layer : model.cadData.layers) {
            if (layer.kind != CADLayer::ExcludeJoint) continue;
            SurfaceSet surface;
            // A layer without faces excludes nothing.
            if (surface.buildFromDxfLayer(layer.name, *model.dxfData) == 0) {
                DebugTrace::print(target.output,
                                  QStringLiteral("Exclude Joint layer '%1' does not have facets!").arg(layer.name));
                continue;
            }
            const DCube box = surface.boundingBox();
            pass.forEachSpring(springVector, springList, [&](SpringData& s) {
                // This cheap test comes first so that the point-in-volume test runs only for
                // springs that carry a joint.
                if (!s.getJointProp()) return;
                const DVect3 midpoint = (pass.position(s.end1()) + pass.position(s.end2())) * 0.5;
                // Only the spring's link is cleared; the record stays in the joint list, as other
                // springs may still point to it.
                if (Util::IsInVolume(box, surface.faces, midpoint)) s.setJointProp(nullptr);
            });
            surface.clear();
        }
    }

    if (showProgress) JointPass::progress(target.output, 101, QString());
}

namespace generation {

// Hands over exactly one spring source, since applyJointSets tells the two passes apart by whether
// springVector is null.
void addLayerJointSets(Lattice& lattice, SpringList& springs, const SpringFilter* filter, SpringBucket& springCells,
                       NodeArray& nodes) {
    // A filter limits the pass to its springs, as for the sub-lattice.
    if (filter)
        lattice.jointCutting().applyJointSets(lattice.jointCuttingTarget(), nullptr, filter, springCells, nodes);
    else
        lattice.jointCutting().applyJointSets(lattice.jointCuttingTarget(), &springs, nullptr, springCells, nodes);
}

} // namespace generation

} // namespace morvellattice
