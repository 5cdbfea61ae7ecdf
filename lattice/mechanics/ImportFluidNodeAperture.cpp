// Cracks of an earlier run mapped onto the lattice: the spring nearest to
// each imported fluid node opens (breaking first when it has no fluid
// element) by the node's aperture.

#include "mechanics/FluidNodeLoads.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "cells/SpringBucket.h"
#include "core/FlatJoint.h"
#include "core/SpringML.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/ImportedFJoint.h"
#include "mechanics/SpringWorkRecord.h"

namespace morvellattice {

QString FluidNodeLoads::importFluidNodeAperture(Lattice& lattice, Global* model,
                                                const std::vector<ImportedFJoint>& records, int32_t crackCounter,
                                                double creationTime) const {
    const SpringBucket* cells = lattice.springCells();
    if (!cells || cells->cellCount() == 0) return QStringLiteral("Spring cell space is empty");
    if (!model) return QStringLiteral("You must initialize your model before running this option");
    if (crackCounter >= 0) lattice.statistics().changeCounter = crackCounter;

    int64_t mapped = 0, added = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        if (i % importedRecordsPerEventCheck == 0) lattice.runControl().pollEvents();
        const ImportedFJoint& record = records[i];
        SpringML* s = lattice.findClosestSpring(DVect3(record.x, record.y, record.z), 0);
        if (!s) continue;

        // The work record as the force workers start it.
        SpringWorkRecord r;
        r.spring = s;
        r.workerIndex = 0;
        r.fluidActive = true;
        r.halfStiffnessMultiplier = 0.5 * model->constants().latticeConstantJ;
        r.areaScale = model->constants().latticeConstantG * model->geometry().resolution * model->geometry().resolution;
        ForcePass::prepareSpring(lattice.nodeArray(), lattice.runSettings(), r, *model);

        if (!s->getFluidElement()) {
            lattice.forcePass().breakSpring(lattice, r, *model);
            if (!s->getFluidElement()) {
                ++mapped; // the break was refused: nothing to open
                continue;
            }
            ++added;
        }
        if (s->brokenState() != 0) {
            if (crackCounter >= 0) s->setBreakStamp(uint32_t(lattice.statistics().changeCounter), false);
            if (creationTime >= 0.0) s->setBreakTime(creationTime);
        }
        if (record.aperture != 0.0) {
            // Opening a takes e = 0.4 a kn off the force along the normal.
            const double e = 0.4 * record.aperture * r.normalStiffness;
            s->normalForceRef() -= r.normal * e;
            if (FlatJoint* fj = s->getFlatJoint(); fj && fj->contactCount_ > 0) {
                const DVect3 share = s->normalForceRef() / double(fj->contactCount_);
                for (int32_t k = 0; k < fj->contactCount_; ++k)
                    fj->contacts_[k].force_ = share;
            }
        }
        ++mapped;
    }
    return QStringList{QStringLiteral("Total Fluid elements read %1.").arg(records.size()),
                       importedShareLine(mapped, records.size()),
                       QStringLiteral("New fluid elements added %1.").arg(added)}
        .join(QLatin1Char('\n'));
}

} // namespace morvellattice
