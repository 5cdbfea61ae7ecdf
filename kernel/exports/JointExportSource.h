#pragma once
// What an export of the fluid joints reads: the sub-lattice when asked for
// one, and the model's fluid-joint container.

#include "core/IGlobal.h"
#include "core/ILattice.h"

#include <QString>

namespace morvellattice {

// sub is the sub-lattice of grid when subLattice is asked for. False when the
// model cannot serve the export; refusal then holds the text to show (empty
// when there is no sub-lattice grid at all).
inline bool jointExportSource(IGlobal* model, bool subLattice, const IGrid* grid, const ILattice*& sub,
                              QString& refusal) {
    sub = nullptr;
    if (subLattice) {
        sub = grid ? model->getSubLattice() : nullptr;
        if (!sub) {
            if (grid)
                refusal = QStringLiteral("Unable to find 'Sub-Lattice'.\nMake sure that you have activated "
                                         "Sub-Lattice checkbox on Solution/Mechanical Tab.");
            return false;
        }
    }
    if (!model->getFluidJoints()) {
        refusal = QStringLiteral("Unable to find 'Fluid Joint Container'.\nMake sure that you have Fluid Option ON.");
        return false;
    }
    return true;
}

} // namespace morvellattice
