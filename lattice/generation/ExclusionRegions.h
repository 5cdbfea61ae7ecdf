#pragma once
// The model's exclusion regions: the list of regions (ExcludeContainer,
// created on first use and owned by the model), the six rollers of a cube
// model and the boxes of the model's geometry record. Every operation is
// handed the model whose regions it reads or builds.

#include "assembly/Global.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

class ModelData;
struct ResolutionSpecification;

class ExclusionRegions {
public:
    // Global::isExcluded: may a node stand at point? Walks model's exclusion
    // list from the head, ORing every consulted region's bits into bits
    // (never cleared here), and stops at the first decisive region: without
    // owner, one that excludes or gives 0x8000000000; with owner, one that
    // excludes, or gives 0x8000000000 while owned by another record. Past the
    // last region the point is excluded exactly when it lies outside the
    // closed exclusion box. No list: only the box test.
    static bool isExcluded(const Global& model, const DVect3& point, uint64_t& bits, double scale, const void* owner,
                           bool useModelBox);
    // Global::createRollerExcludes: six new rollers bounding x in
    // [-length, 0], y in [-width/2, width/2], z in [-height, 0] (m), band
    // width = resolution, into geometry().rollerExcludes (emptied first
    // without deleting).
    static void createRollerExcludes(Global& model, double length, double height, double width, bool rollerFarField);
    // Global::linkRollerExcludes: pushes the rollers in vector order in front
    // of the list (created on first use), which owns them from then on.
    static void linkRollerExcludes(Global& model);
    // Global::addResolutionExcludes: pushes the region of every
    // specification whose local resolution is below the description's (as
    // stored) in vector order; the resolution specifications are the
    // regions' owners and must not move while the regions exist.
    static void addResolutionExcludes(Global& model, const ModelData& description,
                                      const std::vector<ResolutionSpecification>& specifications);
    // Global::buildExclusionRegions: the cube-model exclusion step of
    // initialisation: for a cube model the model, outer and exclusion boxes
    // and the linked rollers; then, for every model, sorts working by
    // ascending local resolution and adds its finer regions. Needs
    // geometry().resolution and calibration().calibrationMode set.
    static void buildExclusionRegions(Global& model, const ModelData& description,
                                      std::vector<ResolutionSpecification>& working);
    // Global::createCADExclude (CADExclusion.cpp): a CADExclude built from
    // the description's CAD layers and drawing is pushed in front of the
    // list; the model box becomes the drawing's bounds widened by 1.55 x
    // resolution on every side, the outer box the bounds themselves; the
    // exclusion box is not changed. Needs geometry().resolution set. Throws
    // Exception without a drawing or for an invalid layer kind, changing
    // nothing.
    static void createCADExclude(Global& model, const ModelData& description);
};

} // namespace morvellattice
