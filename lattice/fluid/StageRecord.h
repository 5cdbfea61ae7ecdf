#pragma once
// One stage: the perforation clusters of one well that are pumped together
// under one stage name. The model (Global) keeps the stage table, an ordered
// list of these records, rebuilt by Global::setupStages from the wells of
// the model description once the lattice and its clusters exist. Records
// are copied when the table grows; a pointer to a record stays valid until
// the table is rebuilt. All values SI (m3, m3/s, Pa).

#include <QString>
#include <vector>

namespace morvellattice {

class Clust;

struct StageRecord {
    std::vector<Clust*> clusters; // not owned (the lattice's)
    QString name;                 // key "W-name": 1-based well number and stage name
    double vol = 0.0;             // wellbore and perforation-tunnel volume, m3
    double incInjFluid = 0.0;     // fluid injected in the last step, m3
    double propVolInc = 0.0;      // proppant injected in the last step, m3
    double feVol = 0.0;           // fluid volume of the clusters (plugged ones frozen), m3
    double chFeVol = 0.0;         // volume change of the unplugged clusters in the last step, m3
    bool active = false;          // pumped now
    double pres = 0.0;            // stage pressure, Pa
    double unbalVol = 0.0;        // unbalanced volume of the simplified regime, m3
    double totInjVol = 0.0;       // total injected fluid, m3
    double totPropInjVol = 0.0;   // total injected proppant, m3
    double injRate = 0.0;         // current injection rate, m3/s
    double buktVol = 0.0;         // proppant bucket values of the simplified regime
    double propVolFrac = 0.0;
    double propBuktVol = 0.0;
    double activeVol = 0.0;         // fluid volume of the unplugged clusters, m3
    double pressureIncrement = 0.0; // pressure change of the last simplified balance, Pa
    // The simplified regime's books, m3: the fracture volume the stage's
    // clusters took up and its leak-off since the table was set up or
    // restored (not saved). Every pumped volume is accounted for once: from
    // any moment to another, the change of totInjVol is the change of
    // storedVol + unbalVol + leakedOffVol, to round-off.
    double storedVol = 0.0;
    double leakedOffVol = 0.0;
};

} // namespace morvellattice
