#pragma once
// Code 9: flow rate of one pipe of the fluid network (m3/s, positive into
// the pipe's first joint). Across processes the owner's value. attach moves
// an active history to the pipe of the new network nearest the midpoint of
// its old pipe's joints (inactive without a new network). Saved data: the
// active flag and the pipe's number (-1 for none).

#include "history/Hist_base.h"

namespace morvellattice {

class Pipe;

class FlowRateHist : public Hist_base {
public:
    explicit FlowRateHist(Global* model) : Hist_base(9), global_(model) {}
    // Binds pipe (null: none); active when not null.
    void bindPipe(Pipe* pipe);
    Pipe* pipe() const { return pipe_; }
    // Forgets a pipe that was deleted; the history stays as active as it
    // was and reads 0.
    void releasePipe() { pipe_ = nullptr; }
    double value() override;
    void attach(Global* model) override;
    void archive(Archive& ar, morvelxd::IMPIDomain* domain) override;

private:
    Pipe* pipe_ = nullptr;
    Global* global_;
};

} // namespace morvellattice
