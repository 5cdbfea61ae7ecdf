#pragma once
// The engine's program object handed to the GUI framework: a thin adapter
// on the framework's program object. The engine runs in the interface
// process and is driven through morvellattice::Kernel, so the command
// operations do nothing and no DXF reader is offered.

#include "program/KernelFull.h"

namespace morvellattice {

class KernelLattice : public morvel3d::KernelFull {
public:
    // The one program object, null before its construction and after its
    // destruction.
    static KernelLattice* global_;
    static KernelLattice& instance() { return *global_; }

    KernelLattice();
    ~KernelLattice() override;

    morvel::IDXFReader* createIDXFReader() override { return nullptr; }
    // A line made of the context's own texts; nothing is read.
    morvel::InputLine getInput(const morvel::InputContext& context) override;
    // The framework set-up; a failure is reported through output (true then).
    bool initialize(morvel::IKernelInput* input, morvel::IKernelOutput* output, morvel::IPollster* pollster) override;
    void resetModel(bool) override {}
    void resetProject(bool) override {}
    void cleanModel() override {}
    void save(QIODevice*) override {}
    QString restore(QIODevice*, QTextStream*) override { return QString(); }
};

} // namespace morvellattice
