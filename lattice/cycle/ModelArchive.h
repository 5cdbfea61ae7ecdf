#pragma once
// The model section of the state file (ModelArchive.cpp): the model's own
// settings, the lattice section, and the sections of the fluid network,
// histories, material table, borehole flow network and sub-lattice. Works
// on the model it is handed.

#include <cstdint>

namespace morvellattice {

class Archive;
class Global;
class ModelData;

class ModelArchive {
public:
    explicit ModelArchive(Global& model) : model_(model) {}

    // Global::archive: saves or restores the model; returns the restored
    // major version. The model-ready flag is false throughout and set again
    // on every exit.
    uint32_t archive(ModelData* model, Archive& archive);
    // Global::archiveRunState: the model section's last item (from minor
    // 37): what a continued run needs beyond the settings: the last cycle
    // (Global::CycleRecord), the clock's equilibrium time, mass scale and
    // carried count, the stage logic's cycle start, idle step, change flag
    // and interpolated rate and fraction, the run's fluid mode and option
    // copies, the implicit solver's last figures, the steady-state flag and
    // the critical time step. A restore lets the next cycle resume the saved
    // one.
    void archiveRunState(Archive& archive);

private:
    Global& model_;
};

} // namespace morvellattice
