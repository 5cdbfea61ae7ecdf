// The sub-lattice's entry points for the model (assembly/ModelBuildStages.h).

#include "assembly/ModelBuildStages.h"

#include "sublattice/GridSB.h"
#include "sublattice/SBLattice.h"

#include "assembly/Global.h"
#include "core/Archive.h"

#include <memory>

namespace morvellattice {

namespace sublattice {

void create(Global& global, ModelData& model, const QString& programDirectory, LatticePartsMaker makeParts) {
    auto sub = std::make_unique<SBLattice>(global.output(), &global);
    makeParts(*sub);
    // Bound before it is built: its zones reach the model through it.
    sub->bindModel(&global);
    sub->create(model, global, programDirectory);
    global.adoptSubLattice(sub.release());
}

bool isActive(const SBLattice& subLattice) { return subLattice.active_; }

double criticalTimeStep(SBLattice& subLattice, const Global& model) { return subLattice.computeTimestep(model); }

void setStepRatio(double ratio) { SBLattice::massScale = ratio; }

const double& resolution(const SBLattice& subLattice) { return subLattice.resolution_; }

bool activateZonesInBox(SBLattice& subLattice, Global& global, bool active, const DCube& box) {
    const DCube& bounds = subLattice.grid().boundingBox();
    for (int a = 0; a < 3; ++a)
        if (!(box.lower()[a] >= bounds.lower()[a] && box.upper()[a] <= bounds.upper()[a])) return false;
    return subLattice.activateZonesInBox(box, active, global);
}

void setZonesActive(SBLattice& subLattice, bool active) { subLattice.setZonesActive(active); }

void buildZoneExport(SBLattice& subLattice, Grid& grid, Global& global, const ModelData& model) {
    subLattice.buildZoneExport(grid, global, model);
}

void archiveSection(Global& global, ModelData* model, Archive& ar, LatticePartsMaker makeParts) {
    if (SBLattice* sub = global.subLattice()) {
        sub->archive(model, ar, global);
        return;
    }
    if (ar.isStore()) {
        // No sub-lattice: an inactive one without joint properties.
        double resolution = 0.0;
        double massScale = SBLattice::massScale;
        bool active = false;
        int32_t joints = 0;
        ar.archiveDouble(resolution);
        ar.archiveDouble(massScale);
        ar.archiveBool(active);
        ar.archiveInt32(joints);
        return;
    }
    // Read into a quiet one: an inactive sub-lattice without joints is what
    // a model without one saves, and it goes again without a word. The model
    // holds it while it is read: the grid's completion measures its face
    // nodes by the model's finest resolution, the sub-lattice's own.
    auto* sub = new SBLattice(nullptr, &global);
    makeParts(*sub);
    sub->runSettings().modelData = model;
    global.adoptSubLattice(sub);
    try {
        sub->archive(model, ar, global);
    } catch (...) {
        global.adoptSubLattice(static_cast<SBLattice*>(nullptr));
        throw;
    }
    if (!sub->active_ && sub->jointProps().isEmpty()) {
        global.adoptSubLattice(static_cast<SBLattice*>(nullptr));
        return;
    }
    sub->runSettings().output = global.output();
}

JointProp* findOrCreateJointProp(SBLattice& subLattice, int32_t jointNumber, int32_t jid, int32_t& index) {
    return subLattice.findOrCreateJointProp(uint32_t(jointNumber), jid, index);
}

void requestZones(SBLattice& subLattice, const DVect3& centre, double halfEdge) {
    subLattice.requestZones(centre, halfEdge);
}

} // namespace sublattice

} // namespace morvellattice
