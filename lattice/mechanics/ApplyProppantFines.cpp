// Proppant fines shared out over the clusters that still take fluid, in
// proportion to the volume each took since its old volume was kept (in
// equal parts when none grew), then placed by the fluid network.

#include "mechanics/FluidNodeLoads.h"

#include "assembly/Global.h"
#include "fluid/Clust.h"
#include "fluid/FluidJoint.h"
#include "fluid/StagePumping.h"
#include "model/ModelInSI.h"
#include "model/UnitFactors.h"

#include <cmath>

namespace morvellattice {

bool FluidNodeLoads::applyProppantFines(const std::vector<Clust*>& clusters, Global* model,
                                        const ModelData* description, double volume, QString& text) const {
    FluidJoint* network = model ? model->fluidNetwork() : nullptr;
    if (!network) {
        text = QStringLiteral("Fluid mode not initialized.");
        return false;
    }
    const bool feet = description && ModelInSI::reportsInFieldUnits(*description);
    if (!(volume >= 0.0) || !std::isfinite(volume)) {
        text = QStringLiteral("Fines volume %1 must be a finite value of at least 0; nothing was changed")
                   .arg(units::shown(volume, feet, units::cubicFeetPerCubicMetre));
        return false;
    }
    const double V = volume; // m3
    network->updateClusterVolumes(0.0);

    int64_t open = 0;
    double grown = 0.0; // S = sum of (volume - old volume) over the open clusters, m3
    for (const Clust* c : clusters) {
        if (!c || c->isFullyPlugged()) continue;
        ++open;
        grown += c->volume_ - c->oldVolume_;
    }
    for (Clust* c : clusters) {
        if (!c || c->isFullyPlugged()) continue;
        if (grown > 0.0) {
            const double D = c->volume_ - c->oldVolume_;
            if (D > 0.0) c->finesVolume_ += D * V / grown;
        } else {
            c->finesVolume_ += V / double(open);
        }
    }
    text = proppantFinesText(feet, volume, network->applyProppantFines(volume));
    model->stagePumping().updateStageVolumes(model->L(), model->fluidNetwork(), false, false);
    return true;
}

} // namespace morvellattice
