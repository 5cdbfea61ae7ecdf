// The model's exclusion regions.

#include "generation/ExclusionRegions.h"

#include "generation/Exclude.h"
#include "generation/ExcludeContainer.h"
#include "generation/InfiniteRollerExclude.h"
#include "model/DomainRecords.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include <algorithm>

namespace morvellattice {

namespace {

// May create the list and so needs a mutable model; isExcluded reads excludes() itself and takes a
// missing list as empty.
ExcludeContainer& container(Global& model) {
    if (!model.excludes()) model.adoptExcludes(new ExcludeContainer(model.output()));
    return *model.excludes();
}

} // namespace

bool ExclusionRegions::isExcluded(const Global& model, const DVect3& point, uint64_t& bits, double scale,
                                  const void* owner, bool useModelBox) {
    if (const ExcludeContainer* list = model.excludes()) {
        for (Exclude* region = list->head(); region; region = region->next) {
            // A fresh b for each region: the ownLattice test below must see this region's bits
            // alone, not a bit that an earlier region left in bits.
            uint64_t b = 0;
            const bool excluded = region->testPoint(point, b, scale, useModelBox);
            bits |= b;
            if (excluded) return true;
            // A region with a lattice of its own keeps out every other lattice.
            if ((b & Exclude::ownLattice) && (!owner || region->owner != owner)) return true;
        }
    }
    const Global::Range* box = model.geometry().exclusionBox;
    for (int i = 0; i < 3; ++i)
        if (point[i] < box[i].min || point[i] > box[i].max) return true;
    return false;
}

void ExclusionRegions::createRollerExcludes(Global& model, double length, double height, double width,
                                            bool rollerFarField) {
    Global::Geometry& geometry = model.geometry();
    struct Face {
        int32_t axis;
        double position;
        bool upperSide;
    };
    // x and z end at 0 and y is centred: length 4, width 2 and height 3 give x -4 to 0, y -1 to 1,
    // z -3 to 0.
    const Face faces[6] = {{0, -length, false},    {0, 0.0, true},      {1, -width / 2.0, false},
                           {1, width / 2.0, true}, {2, -height, false}, {2, 0.0, true}};
    // Drops the pointers only: rollers already linked belong to the list, and deleting them here
    // would leave it with dangling links.
    geometry.rollerExcludes.clear();
    for (const Face& f : faces) {
        auto* roller = new InfiniteRollerExclude(model);
        roller->axis = f.axis;
        roller->position = f.position;
        roller->upperSide = f.upperSide;
        // Copied now, like calibrationMode below; a resolution set later does not reach the band
        // of a roller already made.
        roller->bandWidth = geometry.resolution;
        roller->calibrationMode = model.calibration().calibrationMode;
        roller->rollerFarField = rollerFarField;
        geometry.rollerExcludes.push_back(roller);
    }
}

// Call once per set of rollers: pushing the same ones again would link the first back to the head
// and make the list endless. The upper z face, pushed last, is tested first.
void ExclusionRegions::linkRollerExcludes(Global& model) {
    ExcludeContainer& list = container(model);
    for (Exclude* roller : model.geometry().rollerExcludes)
        list.pushFront(roller);
}

void ExclusionRegions::addResolutionExcludes(Global& model, const ModelData& description,
                                             const std::vector<ResolutionSpecification>& specifications) {
    for (const ResolutionSpecification& spec : specifications) {
        // Both values are compared as stored, so they must share a unit. Against a model
        // resolution of 10, a specification of 5 gets a region; 10 and 20 do not.
        if (!(spec.localResolution < description.modelResolution)) continue;
        if (Exclude* region = Exclude::createFromResolution(description, spec)) container(model).pushFront(region);
    }
}

void ExclusionRegions::buildExclusionRegions(Global& model, const ModelData& description,
                                             std::vector<ResolutionSpecification>& working) {
    Global::Geometry& geometry = model.geometry();
    if (description.modelType == 1) {
        const ModelInSI::Frame frame = ModelInSI::Frame::of(description);
        const double L = frame.length, W = frame.width, H = frame.height;
        geometry.modelMin = DVect3(-L, -W / 2.0, -H);
        geometry.modelMax = DVect3(0.0, W / 2.0, 0.0);
        // The outer box lies 2 % of each dimension beyond the model box: L = 100 gives x from -102
        // to 2, W = 100 gives y from -52 to 52.
        geometry.outerMin = DVect3(-1.02 * L, -0.52 * W, -1.02 * H);
        geometry.outerMax = DVect3(0.02 * L, 0.52 * W, 0.02 * H);
        const double resolution = ModelInSI::modelResolution(description);
        // With Voronoi and a resolution of 0.5 m the exclusion box reaches 1.5 m past the outer
        // box, so x from -102 to 2 becomes -103.5 to 3.5.
        const double margin = description.useVoronoi ? 3.0 * resolution : 0.0;
        for (int i = 0; i < 3; ++i) {
            geometry.exclusionBox[i].min = geometry.outerMin[i] - margin;
            geometry.exclusionBox[i].max = geometry.outerMax[i] + margin;
        }
        createRollerExcludes(model, L, H, W, description.rollerFarFieldBoundary);
        linkRollerExcludes(model);
    }
    // Sort before the regions are made: each keeps the address of its specification as owner, and
    // sorting afterwards would put another record at that address. Pushing in ascending order
    // leaves the coarsest added region at the head, ahead of the rollers.
    std::sort(working.begin(), working.end(), [](const ResolutionSpecification& a, const ResolutionSpecification& b) {
        return a.localResolution < b.localResolution;
    });
    addResolutionExcludes(model, description, working);
}

} // namespace morvellattice
