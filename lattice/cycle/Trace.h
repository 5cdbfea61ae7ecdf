#pragma once
// Trace output settings of the time loop: a step interval (0 or less: no
// trace) and a start time (s). At most one exists per process; the lattice
// facade owns it.

namespace morvellattice {

class Trace {
public:
    // Throws Exception "Trace is a singleton class, cannot be instanciated
    // more than once!" while another one exists.
    Trace();
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // The live settings; null when there are none.
    static Trace* instance() { return instance_; }

    int interval = 0;
    double startTime = 0.0;

private:
    static Trace* instance_;
};

} // namespace morvellattice
