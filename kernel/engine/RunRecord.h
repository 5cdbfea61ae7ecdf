#pragma once
// What a run stopped by its scheduler's time limit (SIGTERM) leaves in the
// state file for the next run over the same project: the batch step to go
// on with and where that step ends. Kept in the state file's trailer
// (core/StateFileTrailer.h); a state without a record was saved at the end
// of a run, and the next run runs every step again from it.
//
//   8 bytes  "dvrun 1\n"
//   int32    the step to go on with (0-based)
//   int32    the batch steps of the run
//   uint8    1: that step had begun (its reset done; it cycles on to its
//            end); 0: it starts afresh, reset and all
//   float64  the step's end: the simulated time its cycle runs to, s
//   float64  the simulated time at which the run stopped, s
//   float64  the step's start: the time its cycle began at, s
//   uint32   the steps its cycle had made when the run stopped
//
// little-endian, 45 bytes.

#include <QByteArray>

#include <cstdint>

namespace morvellattice {

struct RunRecord {
    int32_t step = 0;
    int32_t steps = 0;
    bool begun = false;
    double stepEnd = 0.0;
    double stoppedAt = 0.0;
    double stepStart = 0.0;
    uint32_t stepsDone = 0;

    QByteArray encode() const;
    // False, out untouched, for bytes that are not a record of this layout.
    static bool decode(const QByteArray& bytes, RunRecord& out);

    // The duration that takes a cycle starting at now to end exactly: the
    // cycle runs while time < now + duration, so now + duration must round
    // to the very double end, as it did for the run that was stopped. 0
    // when end is not after now.
    static double remaining(double now, double end);
};

} // namespace morvellattice
