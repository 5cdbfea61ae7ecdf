#pragma once
// What a model initialisation (Global::initialize) reached, stage by stage
// in call order, and whether it may run past stages whose subsystem is not
// in this build.
//
// Without continuePastMissing the first such stage ends the initialisation
// with its StageUnavailable. With it, the stage is recorded as waiting and
// skipped, every later stage still runs on what exists, and initialisation
// ends with an Exception naming the waiting stages: a model built this way
// is never reported as ready. Any other failure ends the initialisation at
// once in both modes.

#include <QString>
#include <QStringList>
#include <vector>

namespace morvellattice {

struct InitializationReport {
    struct Stage {
        QString name;         // "Lattice::createNodesFromBricks", "IGlobal::buildZoneGrid", ...
        QString missing;      // the operation not in this build; empty when the stage ran
        QString subsystem;    // what the stage waits for; empty when it ran
        double seconds = 0.0; // wall time of the stage's body, s
        bool ran() const { return missing.isEmpty(); }
    };

    bool continuePastMissing = false;
    std::vector<Stage> stages;

    QStringList ranStages() const {
        QStringList out;
        for (const Stage& s : stages)
            if (s.ran()) out << s.name;
        return out;
    }
    // "<stage> (<subsystem>)" of every waiting stage.
    QStringList waitingStages() const {
        QStringList out;
        for (const Stage& s : stages)
            if (!s.ran()) out << QStringLiteral("%1 (%2)").arg(s.name, s.subsystem);
        return out;
    }
};

} // namespace morvellattice
