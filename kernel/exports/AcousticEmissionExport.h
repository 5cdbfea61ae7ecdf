#pragma once
// The microseismicity table and the cluster table.
//
// Events: "X, Y, Z, Layer, Time, Type, Moment, Energy, Magnitude, Labels",
// then one row per slip event ("Split Joint", x, y, z with three decimals,
// its joint names quoted last) and one per tension event ("Broken
// spring"), in event order, then an empty line. A tension event carries no
// seismic moment: its Moment field is empty, and so is its Magnitude unless
// it holds an accumulated value V > 0 ((2/3) log10(0.01 V) - 3.2). Springs
// broken in a run accumulate none, so their events give position and time
// only; the magnitudes of the table are the slip events'. Positions in m or ft, in
// global coordinates when asked (the layer is that of the model-frame
// point). The caller may set cancel while events are processed (every
// 10000): the rows written so far stay, without the closing empty line,
// never "Finished".
//
// Clusters: "Borehole logic:" with one block per flow borehole (its
// number, then a row per flow node after the head: position, pressure,
// injection rate, proppant concentration), when the model has flow
// boreholes; then "Lattice clusters:" with the clusters' own table.
//
// In a run spread over several processes every process takes part in the
// event export: the events whose centre lies in a process's box are that
// process's rows, and rank 0 writes the slip rows, then the tension rows,
// each in the order one process holds its events (AE::HeldOrder, then the
// event's id). The cluster export is refused there, as each
// process holds only its own clusters.

#include "exports/ExportSession.h"

namespace morvellattice {

class AcousticEmissionExport {
public:
    explicit AcousticEmissionExport(IExportKernel& kernel) : session_(kernel) {}
    void writeEvents(const char* fileName, bool globalCoordinates, bool* cancel) const;
    void writeClusters(const char* fileName) const;

private:
    ExportSession session_;
};

} // namespace morvellattice
