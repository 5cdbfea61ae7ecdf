#pragma once
// What a run from the interface did, told when it ends as the console engine
// tells it: how it ended (finished, stopped or failed with the kernel's
// text), the simulated time and the mechanical steps of the run, the wall
// time, the model's nodes, springs and broken springs, and the fluid the
// joints took in, hold and leaked off over the run with the balance of what
// is not accounted for (m3). Taken before the run (start) and after it
// (lines); nothing here waits for the user.

#include "engine/RunTotals.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

class RunEndReport {
public:
    // The wall clock from here.
    void start();
    // The model's figures now, once it is built: the run's volumes and
    // steps are counted from here.
    void modelReady();
    // name: the dataset's file name (may be empty); failure: the kernel's
    // text (empty when the run ended without an error); stopped: the user
    // stopped it; threads: the run's worker threads; fluid: the fluid flowed
    // (a run with the fluid off moves the joints' volumes without any flow
    // and books nothing, as the console engine's summary does).
    QStringList lines(const QString& name, const QString& failure, bool stopped, int threads, bool fluid) const;

private:
    QElapsedTimer wall_;
    morvellattice::RunTotals before_;
};
