#pragma once
// The lattice library's debug trace: texts of the model build that help to
// follow a generation run (replica and block counts, node and spring
// totals, regions and layers that were skipped). Off by default, so a run
// shows only its progress lines; while on, each text goes to the kernel
// output it is given (the model's, the one its progress lines go to) as one
// information line, without its trailing newline. A null output drops it.
//
// The switch is process-wide and may be flipped from any thread; the texts
// are written from the model-building thread.

#include <QString>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class DebugTrace {
public:
    static void setEnabled(bool on);
    static bool enabled();
    static void print(morvel::IKernelOutput* output, const QString& text);

    // Turns the trace on or off for a scope and restores the previous state.
    class Scope {
    public:
        explicit Scope(bool on);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool previous_;
    };
};

} // namespace morvellattice
