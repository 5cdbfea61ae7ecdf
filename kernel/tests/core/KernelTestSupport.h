#pragma once
// A kernel for the life of a test, with an output that records every
// message (and can throw on a chosen text, as lattice code may), the brick
// the cube models are generated from, and a probe that shows the kernel's
// members. One kernel per process: one scope at a time.
//
// Usage:
//   kerneltest::KernelScope s;               // kernel, output, brick
//   morvellattice::ModelData model;
//   facadetest::describeCubeWithWell(model);
//   EXPECT_EQ(QString(), s.kernel->run(&model, s.mechanical(1e-4), {}));

#include "cycle/FacadeModelSupport.h"

#include "core/IMPIDomain.h"
#include "core/Kernel.h"
#include "cycle/LatticeInterface.h"
#include "cycle/SimulationOptions.h"
#include "model/ModelData.h"

#include "morvel/IKernelOutput.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace kerneltest {

// Records what the kernel shows; throwOn runs first on every text,
// throwOnProgress on every progress percentage.
class Output : public morvel::IKernelOutput {
public:
    void information(const QString& text) override { record(informations, text); }
    void warning(const QString& text) override { record(warnings, text); }
    void error(const QString& text) override { record(errors, text); }
    void progress(int percent, const QString& text) override {
        if (throwOnProgress) throwOnProgress(percent);
        if (percent <= 100) record(progressLines, text);
    }
    void waitNotice(const QString& text) override { record(notices, text); }

    std::function<void(const QString&)> throwOn;
    std::function<void(int percent)> throwOnProgress;
    QStringList informations, warnings, errors, progressLines, notices;

private:
    void record(QStringList& list, const QString& text) {
        if (throwOn) throwOn(text);
        list << text;
    }
};

// The kernel's members, readable by tests.
class ProbeKernel : public morvellattice::Kernel {
public:
    using Kernel::canceled_;
    using Kernel::modelData_;
    using Kernel::plotTimer_;
    using Kernel::safeState_;
    using Kernel::writeState;
};

// A process box of a split run as seen by the rank it answers.
class RankDomain : public morvelxd::IMPIDomain {
public:
    explicit RankDomain(int rank) : rank_(rank) {}
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return 0; }
    int32_t getRank() const override { return rank_; }

private:
    int rank_;
};

template <typename K = ProbeKernel> struct BasicKernelScope {
    BasicKernelScope() {
        facadetest::ensureApplication();
        QFile brick(dir.filePath("pbrick.bin"));
        if (brick.open(QIODevice::WriteOnly)) brick.write(rockcube::oneNodeBrick());
        brick.close();
        kernel = std::make_unique<K>();
        kernel->setEngineFilePath(dir.path());
        kernel->setOutput(&output);
    }
    ~BasicKernelScope() {
        if (kernel) facade().setMPIDomain(nullptr);
        kernel.reset();
    }

    morvellattice::LatticeInterface& facade() { return *kernel->latticeInterface(); }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Mechanics only, for the given simulated time (s).
    static SimulationOptions mechanical(double duration) {
        SimulationOptions o;
        o.mechanical = true;
        o.duration = duration;
        return o;
    }

    QTemporaryDir dir;
    Output output;
    std::unique_ptr<K> kernel;
};

using KernelScope = BasicKernelScope<ProbeKernel>;

} // namespace kerneltest
