#pragma once
// The joint normal-displacement table: one line per open fluid element
// with a spring (PEJ or MC, pressure, normal displacement across it,
// aperture, midpoint of its spring); a split run gathers the lines to rank
// 0, which writes them in the order one process holds its fluid elements
// (FluidJoint::splitJointOrder). The outcome is kept
// for Kernel::exportFailure.

#include "exports/ExportSession.h"

namespace morvellattice {

class JointDisplacementExport {
public:
    explicit JointDisplacementExport(IExportKernel& kernel) : session_(kernel) {}
    // Writes the table to fileName (UTF-8).
    void write(const char* fileName) const;

private:
    ExportSession session_;
};

} // namespace morvellattice
