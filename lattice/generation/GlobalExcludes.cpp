// Global: the model's exclusion regions.

#include "assembly/Global.h"

#include "generation/Exclude.h"
#include "generation/ExcludeContainer.h"
#include "generation/InfiniteRollerExclude.h"
#include "model/DomainRecords.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include <algorithm>

namespace morvellattice {

namespace {

// Dereferences the list after making sure that it exists, so callers need no null check of their
// own.
ExcludeContainer& container(Global& model) {
    if (!model.excludes()) model.adoptExcludes(new ExcludeContainer(model.output()));
    return *model.excludes();
}

} // namespace

bool Global::isExcluded(const DVect3& point, uint64_t& bits, double scale, const void* owner, bool useModelBox) const {
    if (const ExcludeContainer* list = excludes()) {
        for (Exclude* region = list->head(); region; region = region->next) {
            uint64_t b = 0;
            const bool excluded = region->testPoint(point, b, scale, useModelBox);
            // Merged before the exclusion test, so the caller also receives the bits of the region
            // that turns the point away.
            bits |= b;
            if (excluded) return true;
            // A region with a lattice of its own keeps out every other lattice.
            if ((b & Exclude::ownLattice) && (!owner || region->owner != owner)) return true;
        }
    }
    // Reached only when no region was decisive. The comparisons are strict, so a point exactly on
    // a face of the box stays allowed.
    const Range* box = geometry_.exclusionBox;
    for (int i = 0; i < 3; ++i)
        if (point[i] < box[i].min || point[i] > box[i].max) return true;
    return false;
}

void Global::createRollerExcludes(double length, double height, double width, bool rollerFarField) {
    struct Face {
        int32_t axis;
        double position;
        bool upperSide;
    };
    // Each axis has a lower face (upperSide false) and an upper one. A width of 6 puts the y faces
    // at -3 and 3, whereas a length of 6 puts the x faces at -6 and 0.
    const Face faces[6] = {{0, -length, false},    {0, 0.0, true},      {1, -width / 2.0, false},
                           {1, width / 2.0, true}, {2, -height, false}, {2, 0.0, true}};
    geometry_.rollerExcludes.clear();
    for (const Face& f : faces) {
        auto* roller = new InfiniteRollerExclude(*this);
        roller->axis = f.axis;
        roller->position = f.position;
        roller->upperSide = f.upperSide;
        roller->bandWidth = geometry_.resolution;
        roller->calibrationMode = calibration_.calibrationMode;
        roller->rollerFarField = rollerFarField;
        // The vector does not delete its rollers; they get an owner only when linkRollerExcludes
        // hands them to the list.
        geometry_.rollerExcludes.push_back(roller);
    }
}

// Must follow createRollerExcludes, and only once for the same rollers, since a second push would
// overwrite their next pointers and close the list into a ring.
void Global::linkRollerExcludes() {
    ExcludeContainer& list = container(*this);
    for (Exclude* roller : geometry_.rollerExcludes)
        list.pushFront(roller);
}

void Global::addResolutionExcludes(const ModelData& model, const std::vector<ResolutionSpecification>& specifications) {
    for (const ResolutionSpecification& spec : specifications) {
        if (!(spec.localResolution < model.modelResolution)) continue;
        // container is called only for a region that exists, so specifications that yield null do
        // not create an empty list.
        if (Exclude* region = Exclude::createFromResolution(model, spec)) container(*this).pushFront(region);
    }
}

void Global::buildExclusionRegions(const ModelData& model, std::vector<ResolutionSpecification>& working) {
    if (model.modelType == 1) {
        const double f = units::factorFor(model.useFieldUnits, units::metresPerFoot);
        const double L = model.length * f, W = model.width * f, H = model.height * f;
        geometry_.modelMin = DVect3(-L, -W / 2.0, -H);
        geometry_.modelMax = DVect3(0.0, W / 2.0, 0.0);
        geometry_.outerMin = DVect3(-1.02 * L, -0.52 * W, -1.02 * H);
        geometry_.outerMax = DVect3(0.02 * L, 0.52 * W, 0.02 * H);
        // The resolution has its own factor, with a centimetre argument that f lacks, so f cannot
        // stand in for it.
        const double resolution = model.modelResolution * units::factorFor(model.useFieldUnits, units::metresPerFoot,
                                                                           units::metresPerCentimetre);
        // The margin is added to the outer box, not the model box: H = 50 gives an outer z of -51
        // to 1, and a 0.2 m resolution with Voronoi widens that to -51.6 to 1.6.
        const double margin = model.useVoronoi ? 3.0 * resolution : 0.0;
        for (int i = 0; i < 3; ++i) {
            geometry_.exclusionBox[i].min = geometry_.outerMin[i] - margin;
            geometry_.exclusionBox[i].max = geometry_.outerMax[i] + margin;
        }
        createRollerExcludes(L, H, W, model.rollerFarFieldBoundary);
        linkRollerExcludes();
    }
    // Reorders the caller's vector, and has to precede addResolutionExcludes because regions point
    // at its elements. With a model resolution of 6, entries 5, 8, 2 become 2, 5, 8; 2 and then 5
    // are pushed, so 5 is tested first.
    std::sort(working.begin(), working.end(), [](const ResolutionSpecification& a, const ResolutionSpecification& b) {
        return a.localResolution < b.localResolution;
    });
    addResolutionExcludes(model, working);
}

} // namespace morvellattice
