// Proppant of an earlier run mapped onto the lattice: the fluid element of
// the spring nearest to each imported fluid node takes the node's proppant
// as a volume fraction of its aperture, never lowering what it holds.

#include "mechanics/FluidNodeLoads.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "cells/SpringBucket.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"
#include "mechanics/ImportedFJoint.h"

namespace morvellattice {

QString FluidNodeLoads::importFluidNodePropConc(Lattice& lattice, const Global* model,
                                                const std::vector<ImportedFJoint>& records, int32_t crackCounter,
                                                double creationTime) const {
    const SpringBucket* cells = lattice.springCells();
    if (!cells || cells->cellCount() == 0) return QStringLiteral("Spring cell space is empty");
    if (!model) return QStringLiteral("You must initialize your model before running this option");
    const double rho = model->fluidDensity(false); // proppant particle density, kg/m3
    if (!(rho > 0.0))
        return QStringLiteral("Unable to import proppant: the proppant density is %1 kg/m3, it must be positive")
            .arg(rho);
    if (crackCounter >= 0) lattice.statistics().changeCounter = crackCounter;

    int64_t mapped = 0, propped = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        if (i % importedRecordsPerEventCheck == 0) lattice.runControl().pollEvents();
        const ImportedFJoint& record = records[i];
        SpringML* s = lattice.findClosestSpring(DVect3(record.x, record.y, record.z), 0);
        if (!s) continue;
        ++mapped;
        FJoint* e = s->getFluidElement();
        if (!e) continue;
        if (crackCounter >= 0) s->setBreakStamp(uint32_t(lattice.statistics().changeCounter), false);
        if (creationTime >= 0.0) s->setBreakTime(creationTime);
        // Volume fraction = (mass per area / density) / aperture; a closed
        // element takes none.
        const double a = e->aperture_;
        if (!(a > 0.0)) continue;
        const double fraction = record.proppantConcentration / rho / a;
        if (e->proppantConcentration_ < fraction) e->proppantConcentration_ = fraction;
        ++propped;
    }
    return QStringList{QStringLiteral("Total Fluid elements %1.").arg(records.size()),
                       importedShareLine(mapped, records.size()),
                       QStringLiteral("Added proppnat to %1 fluid elements.").arg(propped)}
        .join(QLatin1Char('\n'));
}

} // namespace morvellattice
