#pragma once
// The framework's standard program object: the program interface with a
// registry of named interfaces, the kernel settings, and the set-up of the
// notice manager and the range lists. The engine's program object derives
// from it (KernelLattice). Its QObject is the framework kernel part.

#include "program/Kernel.h"

#include <QMap>

namespace morvel3d {

class KernelFull : public morvel::IProgram, public Kernel {
public:
    static KernelFull* global_;
    // Creates the kernel settings (Settings::global_) and the empty registry.
    KernelFull();
    // Deletes the range lists, the notice manager and the settings.
    ~KernelFull() override;

    QString programName() const override { return QStringLiteral("dravo"); }
    morvel::Extent3 emptyExtent() const override { return morvel::Extent3(); }
    morvel::IKernel* kernel() override { return this; }
    void* findInterface(const QString& name) const override;
    void registerInterface(const QString& name, void* pointer, bool throwIfPresent) override;
    QStringList interfaceNames() const override { return registry_.keys(); }
    morvel::IKernel* getKernel() override { return this; }
    const morvel::IKernel* getKernel() const override { return this; }
    // The program object keeps no step count of its own.
    qint64 getCurrentStep() const override { return -1; }
    void destroySelf() override { delete this; }

    // Creates the notice manager and both range lists and registers the
    // kernel, the notice manager, the named range list, the project range
    // list ("RangeListProject") and the settings; a name registered already
    // throws Exception.
    bool initialize(morvel::IKernelInput* input, morvel::IKernelOutput* output, morvel::IPollster* pollster) override;

private:
    QMap<QString, void*> registry_;
    Settings* settings_;
};

} // namespace morvel3d
