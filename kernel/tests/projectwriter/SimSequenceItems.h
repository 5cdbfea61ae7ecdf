/*
 * Ties the item names of a simulation sequence to pointers to the SimSequence members behind them,
 * with flags in one array and floating-point numbers in the other. An entry holds no value: a test
 * walks an array and applies the pointer to a SimSequence object to set or read the member, and
 * can name the item when a check fails. The arrays are inline, so several test sources can include
 * them without clashing definitions.
 */
#pragma once
// The flag and number items of a simulation sequence, listed apart from the
// reader's table so that a whole-project round trip checks each member.

#include "model/SimSequence.h"
#include "project/ItemValue.h"

namespace morvellattice {

// The name does not always show the phase. "reset sub-grid flag" without a number belongs to phase
// 3, whereas "equilibrate model active" and "reset node displacement" without one belong to phase
// 2. The spacing varies too, "phase 4" beside "phase4", so a new entry needs its exact spelling
// and not one built from a pattern.
inline const item::Member<SimSequence, bool> sequenceFlagItems[] = {
    {"reset sub-grid flag", &SimSequence::resetSubGridPhase3},
    {"resolution group active", &SimSequence::resolutionGroupActive},
    {"increment crack counter", &SimSequence::incrementCrackCounter},
    {"save state phase 1", &SimSequence::saveStatePhase1},
    {"save state using project name phase 1", &SimSequence::saveStateProjectNamePhase1},
    {"save state results file phase 1", &SimSequence::saveStateResultsFilePhase1},
    {"equilibrate model active", &SimSequence::equilibrateActivePhase2},
    {"elastic mode phase 2", &SimSequence::elasticModePhase2},
    {"reset node displacement", &SimSequence::resetNodeDisplacementPhase2},
    {"save state phase 2", &SimSequence::saveStatePhase2},
    {"save state using project name phase 2", &SimSequence::saveStateProjectNamePhase2},
    {"save state results file phase 2", &SimSequence::saveStateResultsFilePhase2},
    {"reset sub-grid flag phase2", &SimSequence::resetSubGridPhase2},
    {"save state phase 3", &SimSequence::saveStatePhase3},
    {"save state using project name phase 3", &SimSequence::saveStateProjectNamePhase3},
    {"save state results file phase 3", &SimSequence::saveStateResultsFilePhase3},
    {"equilibrate model active phase4", &SimSequence::equilibrateActivePhase4},
    {"elastic mode phase 4", &SimSequence::elasticModePhase4},
    {"reset node displacement phase4", &SimSequence::resetNodeDisplacementPhase4},
    {"reset pressure", &SimSequence::resetPressure},
    {"save state phase 4", &SimSequence::saveStatePhase4},
    {"save state using project name phase 4", &SimSequence::saveStateProjectNamePhase4},
    {"save state results file phase 4", &SimSequence::saveStateResultsFilePhase4},
    {"allow aperture change", &SimSequence::allowApertureChange},
    {"reset sub-grid flag phase4", &SimSequence::resetSubGridPhase4},
};

// As with the flags, the equilibrate time without a number is that of phase 2.
inline const item::Member<SimSequence, double> sequenceNumberItems[] = {
    {"equilibrate model simulation time", &SimSequence::equilibrateTimePhase2},
    {"equilibrate model simulation time phase4", &SimSequence::equilibrateTimePhase4},
    {"uniform pressure value", &SimSequence::uniformPressureValue},
};

} // namespace morvellattice
