/*
 * Measures a run by difference: one call starts the wall clock, another takes a snapshot of the
 * totals once the model stands, and the last one measures again and formats the text. The calls
 * belong in that order, since volumes, steps and speed are all counted from the snapshot.
 */
#include "RunEndReport.h"

void RunEndReport::start() { wall_.start(); }

void RunEndReport::modelReady() { before_ = morvellattice::RunTotals::measure(true); }

QStringList RunEndReport::lines(const QString& name, const QString& failure, bool stopped, int threads,
                                bool fluid) const {
    // The timer counts milliseconds, so 2500 becomes 2.5 s; a clock that was never started gives
    // 0.
    const double seconds = wall_.isValid() ? wall_.elapsed() * 1e-3 : 0.0;
    const morvellattice::RunTotals now = morvellattice::RunTotals::measure(true);
    // without flow the volumes stand as they stood
    morvellattice::RunTotals t = now;
    // Copying the starting volumes over the new ones makes every difference below zero, while time
    // and steps still come from the new measurement.
    if (!fluid) {
        t.taken = before_.taken;
        t.stored = before_.stored;
        t.drawn = before_.drawn;
        t.leakedOff = before_.leakedOff;
        t.unbalanced = before_.unbalanced;
    }
    const QString run = name.isEmpty() ? QStringLiteral("Run") : QStringLiteral("Run of %1").arg(name);
    // The counts are unsigned, so a plain subtraction would wrap if the total were below the
    // snapshot; such a total is reported whole. From 1500 to 4000 gives 2500, from 1500 to 400
    // gives 400.
    const unsigned long long steps = t.steps >= before_.steps ? t.steps - before_.steps : t.steps;
    QStringList out;
    if (!failure.isEmpty())
        out << QStringLiteral("%1 failed at simulated time %2 s after %3 mechanical steps: %4")
                   .arg(run)
                   .arg(t.time, 0, 'g', 6)
                   .arg(steps)
                   .arg(failure);
    else
        out << QStringLiteral("%1 %2: %3 mechanical steps, simulated time %4 s")
                   .arg(run, stopped ? QStringLiteral("stopped") : QStringLiteral("finished"))
                   .arg(steps)
                   .arg(t.time, 0, 'g', 6);
    // The speed uses the simulated time gained since the snapshot: from 2 s to 12 s in 4 wall
    // seconds is 2.5. With no wall time it is 0 instead of a division by zero.
    out << QStringLiteral("  wall time %1 s on %2 threads, %3 simulated s per wall s")
               .arg(seconds, 0, 'g', 3)
               .arg(threads)
               .arg(seconds > 0.0 ? (t.time - before_.time) / seconds : 0.0, 0, 'g', 4);
    const morvellattice::RunTotals::Counts counts = morvellattice::RunTotals::counts();
    out << QStringLiteral("  %1 nodes, %2 springs, %3 broken springs")
               .arg(counts.nodes, 0, 'f', 0)
               .arg(counts.springs, 0, 'f', 0)
               .arg(counts.brokenSprings, 0, 'f', 0);
    // over this run: what the joints (or the stages) took in, what they hold
    // beyond their start, what new cracks drew from the matrix
    const double taken = t.taken - before_.taken;
    const double stored = t.stored - before_.stored;
    const double drawn = t.drawn - before_.drawn;
    const double leakedOff = t.leakedOff - before_.leakedOff;
    const double unbalanced = t.unbalanced - before_.unbalanced;
    out << QStringLiteral("  fluid: injected %1 m3, stored %2 m3, leaked off %3 m3")
               .arg(taken, 0, 'g', 9)
               .arg(stored, 0, 'g', 9)
               .arg(leakedOff, 0, 'g', 9);
    if (t.stageBooks) out << QStringLiteral("  unbalanced stage volume: %1 m3").arg(unbalanced, 0, 'g', 9);
    out << QStringLiteral("  pore fluid drawn from the matrix: %1 m3").arg(drawn, 0, 'g', 9);
    // What came in less what is accounted for: 10 taken and 1 drawn, with 8 stored, 0.5 unbalanced
    // and 2 leaked off, leaves 0.5.
    out << QStringLiteral("  fluid balance: unaccounted %1 m3")
               .arg(taken + drawn - stored - unbalanced - leakedOff, 0, 'g', 9);
    return out;
}
