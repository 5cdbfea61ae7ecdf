// Springs of the refined nodes: after the seam and resolution-region nodes
// exist, every refined node is joined to the refined and base nodes around
// it, with search radii that follow each node's own resolution.

#include "generation/SpringGeneration.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "cells/NodeBucket.h"
#include "cells/SpringBucket.h"
#include "core/DebugTrace.h"
#include "core/ISpringModel.h"
#include "core/SpringModelLookup.h"
#include "generation/SpaceFillingOrder.h"
#include "model/DomainRecords.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "model/Seam.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace morvellattice {

namespace {

// A search that reports this many candidates or more is refused, so at most 9999 are usable per
// node.
constexpr int candidateCapacity = 10000;
constexpr double coincidenceDistance = 1e-10; // m
// Slightly below 2, so the limit across regions lies a little above the plain mean: two radii of 1
// m average to about 1.053 m.
constexpr double averagingDivisor = 1.9;
constexpr int64_t candidatesPerEventCheck = 10000;

enum class Pass { Seams, Regions };

// Region numbers form two families with -1 for base nodes: from 0 up to secondRegionFamily they
// index the seams directly, and from secondRegionFamily on they index the resolution
// specifications after that offset is taken off.
bool inSeam(int32_t region) { return region >= 0 && region < Node::secondRegionFamily; }
bool inSpecification(int32_t region) { return region >= Node::secondRegionFamily; }

// Search radius (m) of every node from its region number; a number that
// names no region of the lists, or a region without a resolution, is
// refused before anything is made.
std::vector<double> searchRadii(const NodeArray& nodes, double baseRadius, const std::vector<double>& seamRadius,
                                const std::vector<double>& specificationRadius) {
    const size_t count = nodes.size();
    std::vector<double> radius(count);
    for (size_t a = 0; a < count; ++a) {
        const int32_t region = nodes[a]->regionNumber_;
        double w = baseRadius;
        if (inSeam(region)) {
            if (size_t(region) >= seamRadius.size())
                throw Exception("Node %1 lies in seam %2, but the model has %3 seams", int64_t(a), region + 1,
                                int64_t(seamRadius.size()));
            w = seamRadius[size_t(region)];
            // Seams that are null or use the default resolution keep the radius 0.0 set by
            // joinRefinedNodes, so a node numbered into one ends here. The negated test also
            // catches NaN.
            if (!(w > 0.0 && std::isfinite(w)))
                throw Exception("Node %1 lies in seam %2, which has no resolution of its own", int64_t(a), region + 1);
        } else if (inSpecification(region)) {
            // The difference is the position in the specification list, so that list must keep the
            // order in which the regions were numbered.
            const int64_t k = int64_t(region) - Node::secondRegionFamily;
            if (size_t(k) >= specificationRadius.size())
                throw Exception("Node %1 lies in resolution region %2, but there are %3 resolution regions", int64_t(a),
                                k + 1, int64_t(specificationRadius.size()));
            w = specificationRadius[size_t(k)];
            if (!(w > 0.0 && std::isfinite(w)))
                throw Exception("Node %1 lies in resolution region %2, which has no positive resolution", int64_t(a),
                                k + 1);
        } else if (region != -1) {
            // Reached by numbers below -1, as -1 itself keeps the base radius.
            throw Exception("Node %1 has the invalid region number %2", int64_t(a), region);
        }
        radius[a] = w;
    }
    return radius;
}

// The pass of both kinds; specificationResolutions (m) by specification index.
bool joinRefinedNodes(const SpringGeneration::Target& target, const Global& global, const ModelData& model,
                      const std::vector<double>& specificationResolutions, Pass pass) {
    // The cell space is dereferenced for the neighbour search further down, so its absence has to
    // be caught first.
    if (!target.nodeCells) throw Exception("Refined springs need the node cell space to be set up first");

    const double factor = global.springModel().springSearchFactor;
    const double modelResolution = ModelInSI::Resolutions::of(model).modelResolution;
    // Spring lengths scale with the lattice's node spacing per model resolution.
    const double K = global.geometry().resolution / modelResolution;
    // A zero model resolution gives infinity or NaN, and both are refused along with zero and
    // negative ratios. Otherwise every length limit below would be meaningless.
    if (!(std::isfinite(K) && K > 0.0))
        throw Exception("Refined springs need positive lattice and model resolutions, not %1 and %2 m",
                        global.geometry().resolution, modelResolution);

    const size_t seamCount = model.seams.size();
    // Both lists keep one slot per seam, null seams included, so that a node's region number can
    // index them directly.
    std::vector<double> seamRadius(seamCount, 0.0);
    std::vector<ISpringModel*> seamModel(seamCount, nullptr);
    for (size_t i = 0; i < seamCount; ++i) {
        const Seam* seam = model.seams[i];
        if (!seam) continue;
        if (!seam->usesDefaultResolution())
            seamRadius[i] = ModelInSI::RefinedRegion::of(model, *seam).resolution * factor;
        // Only the seam pass picks a spring model by seam; in the region pass these entries stay
        // null and are not read.
        if (pass == Pass::Seams) seamModel[i] = SpringModelLookup::find(seam->springModel());
    }
    std::vector<double> specificationRadius;
    for (double r : specificationResolutions)
        specificationRadius.push_back(r * factor);
    ISpringModel* const modelSpring = SpringModelLookup::find(model.springModel);

    const NodeArray& nodeArray = target.nodes;
    // All radii are worked out before the spring list is touched, so a bad region number leaves
    // the springs as they were.
    const std::vector<double> radius =
        searchRadii(nodeArray, global.geometry().resolution * factor, seamRadius, specificationRadius);
    const int64_t count = int64_t(nodeArray.size());

    const bool seams = pass == Pass::Seams;
    target.springs.resetChunks();
    if (target.output)
        target.output->progress(-1, seams ? QStringLiteral("Making lattice array: Adding springs in "
                                                           "variable-resolution seams .. ")
                                          : QStringLiteral("Making lattice array: Adding springs in "
                                                           "variable-resolution regions.. "));

    const NodeBucket& cells = *target.nodeCells;
    // May be null; the springs are then made without being entered in a spring cell space.
    SpringBucket* springCells = target.springCells.get();
    Node* const* nodes = nodeArray.data();
    std::vector<int> candidates(candidateCapacity);
    int* const found = candidates.data();
    int64_t made = 0;
    int32_t lastPercent = 0;
    int64_t seen = 0;
    int maxFound = 0; // largest candidate count, for the trace

    for (int64_t a = 0; a < count; ++a) {
        // The product is formed in 64 bits. With 250 nodes, a = 2 gives 300 / 250 = 1, the first
        // percent reported, and the last node gives 100. An empty lattice skips the loop, so count
        // is not zero here.
        const int32_t percent = int32_t((100 * (a + 1)) / count);
        if (percent > lastPercent) {
            // A cancel or any exception from inside this loop leaves the springs made so far in
            // target.springs; nothing here takes them out again.
            if (!target.run.pollEvents()) throw InterruptException("Cancel by user");
            if (target.output) target.output->progress(percent, QString());
            lastPercent = percent;
            seen = 0;
        }

        const Node& na = *nodes[a];
        const int32_t ra = na.regionNumber_;
        const bool refinedA = ra != -1;
        // The neighbour search uses the radius of the lower-indexed node, while the length test
        // further down also takes the other node's radius into account.
        const double w = radius[size_t(a)];
        const int n = cells.findNodesInRange(nodeArray, -1.0, na.pos(), w, found, candidateCapacity);
        // A count equal to the capacity is refused as well as a larger one, so found is read only
        // while n is below its size.
        if (n > candidateCapacity - 1)
            throw Exception(seams ? "addSeamSprings() buffer overflow!" : "addVarResSprings() buffer overflow!");
        if (n > maxFound) maxFound = n;

        for (int c = 0; c < n; ++c) {
            // Counts candidates that are skipped below too. Nodes with many neighbours can make
            // one percent last long, and this check keeps a cancel possible in between; pollEvents
            // is reached only at multiples of 10000.
            if (++seen % candidatesPerEventCheck == 0 && !target.run.pollEvents())
                throw InterruptException("Cancel by user");
            const int64_t o = found[c];
            // This also drops the node itself, which its own search may return, and any negative
            // index.
            if (o <= a) continue; // each pair once, from its lower index
            // The cell space holds indices, so one that does not match the node array must be
            // stopped before nodes[o] is read.
            if (o >= count) throw Exception("A model corruption has occurred!");
            const Node& nb = *nodes[o];
            const int32_t ro = nb.regionNumber_;
            const bool refinedO = ro != -1;
            // At least one end has to be refined for a spring to be made in either pass.
            if (!refinedA && !refinedO) continue; // base pairs are joined already

            const double d = (nb.pos() - na.pos()).mag();
            // Checked before the length limit, so a pair at practically the same place stops the
            // build instead of getting a spring of no length.
            if (d < coincidenceDistance) throw Exception("Coincident nodes!");
            // Within one region: K w; across regions or to the base: K (w + G) / 1.9.
            const double limit = refinedO && ro == ra ? K * w : K * (radius[size_t(o)] + w) / averagingDivisor;
            // With K = 0.8 and radii 1.2 and 0.75 m in different regions the limit is 0.8 * 1.95 /
            // 1.9, about 0.821 m; two nodes of the region with radius 1.2 m are joined below 0.96
            // m. A length equal to the limit gets no spring, nor does a NaN.
            if (!(d < limit)) continue;

            // The region pass gives every spring the model-wide spring model, if the lookup found
            // one.
            ISpringModel* springModel = modelSpring;
            if (seams) {
                springModel = nullptr;
                // The order sets the priority: the seam of the lower-indexed node, then the seam
                // of the other node, then the model-wide choice if either end lies in a resolution
                // region. A pair of a base node and a seam without a spring model matches none of
                // these and stays without one.
                if (inSeam(ra)) springModel = seamModel[size_t(ra)];
                if (!springModel && inSeam(ro)) springModel = seamModel[size_t(ro)];
                if (!springModel && (inSpecification(ra) || inSpecification(ro))) springModel = modelSpring;
            }
            // Tested before the spring is allocated. The counter cannot overflow, and the largest
            // id handed out is 2147483646.
            if (target.nextSpringId == INT32_MAX) throw Exception("The lattice cannot number more springs");

            SpringML* spring = new SpringML;
            spring->id_ = target.nextSpringId++;
            // Since o > a, end 1 is the lower node index.
            spring->setEnd1(a);
            spring->setEnd2(o);
            if (springModel) {
                spring->setSpringModel(springModel);
                // The state comes from the same model that was just set, so the two must change
                // together. A spring without a model gets neither here.
                spring->setModelState(springModel->createSpringState());
            }
            target.springs.push_back(spring);
            // Inserted only after both ends are set, since the spring is entered together with the
            // node array its ends index.
            if (springCells) springCells->insert(spring, nodeArray);
            ++made;
        }
    }
    target.springs.resetChunks();
    DebugTrace::print(target.output,
                      QString::asprintf(" Number of variable-res springs added = %lld max cell-found = %i\n",
                                        (long long)made, maxFound));
    if (seams)
        DebugTrace::print(target.output, QString::asprintf("2) Spring count = %d  Node count = %llu\n",
                                                           target.nextSpringId, (unsigned long long)count));
    if (target.output) target.output->progress(101, QString());
    // False means that no pair qualified; the functions in namespace generation turn that into an
    // exception.
    return made > 0;
}

} // namespace

bool SpringGeneration::addSeamSprings(const Target& target, const Global& global, const ModelData& model,
                                      const std::vector<double>& specificationResolutions) const {
    // The specification resolutions are needed in the seam pass as well, because searchRadii wants
    // a radius for every node, including those in resolution regions.
    return joinRefinedNodes(target, global, model, specificationResolutions, Pass::Seams);
}

bool SpringGeneration::addVarResSprings(const Target& target, const Global& global, const ModelData& model,
                                        const std::vector<ResolutionSpecification>& specifications) const {
    std::vector<double> resolutions;
    resolutions.reserve(specifications.size());
    // The list order is kept, as the position of a specification here is what a node's region
    // number refers to.
    for (const ResolutionSpecification& spec : specifications)
        resolutions.push_back(ModelInSI::RefinedRegion::of(model, spec).resolution);
    return joinRefinedNodes(target, global, model, resolutions, Pass::Regions);
}

namespace generation {

void addSeamSprings(Lattice& lattice, const Global& global, const ModelData& model) {
    // Ordering follows only if at least one spring was made. The resolutions come from the
    // lattice's run settings here, while addVarResSprings derives them from its specifications.
    if (!SpringGeneration().addSeamSprings(SpringGeneration::Target::of(lattice), global, model,
                                           lattice.runSettings().specificationResolutions))
        throw Exception("No springs created!");
    // The refined lattice is complete once its springs exist: it goes into
    // curve order before any later stage numbers or marks its elements.
    SpaceFillingOrder::orderLattice(lattice.nodeArray(), lattice.springs(), lattice.nodeCells(), global);
}

void addVarResSprings(Lattice& lattice, const Global& global, const ModelData& model,
                      const std::vector<ResolutionSpecification>& specifications) {
    if (!SpringGeneration().addVarResSprings(SpringGeneration::Target::of(lattice), global, model, specifications))
        throw Exception("No springs created!");
    // The new springs sit at the end of the list until this call. It changes node indices and
    // reassigns spring ids, so an index or id remembered from before may name another element
    // afterwards.
    SpaceFillingOrder::orderLattice(lattice.nodeArray(), lattice.springs(), lattice.nodeCells(), global);
}

} // namespace generation

} // namespace morvellattice
