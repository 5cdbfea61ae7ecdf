#pragma once
// Simulation sequences turned into batch steps (VAR-, EQU2-, gap, SIM-,
// EQU4- steps), and the injection entries of their pumping schedules
// written to the model's boreholes on one clock: each injection's rows
// start at its start time and end with its pumping time, and the schedule
// is padded with zero-valued entries to the latest end of the sequence.
// Times are in the sequences' unit (s, or min in field units).

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace morvellattice {

class BatchSimulation;
class ModelData;
struct InjectionSequence;
struct SimSequence;

class SimulationSequenceBuilder {
public:
    // Appends the batch steps of every sequence (phases 1 to 4) to batch and
    // the injection entries of their pumping schedules to the model's
    // boreholes, naming the boreholes that received entries in wells. An
    // invalid injection list stops before anything is appended (text in
    // log); schedule and borehole problems go to messages. True when every
    // sequence passed and messages is empty at the end.
    static bool build(ModelData* model, BatchSimulation& batch, QSet<QString>& wells, bool fieldUnits, QStringList& log,
                      QStringList& messages, const QVector<SimSequence>& sequences);
    // -1 when every entry starts no earlier than the end of the one before
    // it (1e-6 slack), else the 0-based position of the first entry whose
    // successor starts too early.
    static int validate(const QVector<InjectionSequence>& sequence);
};

} // namespace morvellattice
