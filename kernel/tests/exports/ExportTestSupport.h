#pragma once
// The cube with a well built by a kernel for the export tests, the status
// texts the kernel sent, the same cube run with cluster histories for the
// post-processing, the lines of a written file, and golden files
// (DRAVO_WRITE_GOLDEN=1 rewrites them from the actual text).

#include "../core/KernelTestSupport.h"
#include "ExportGolden.h"

#include "assembly/Global.h"
#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/ISpring.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/IFJoint.h"
#include "fluid/IFJointContainer.h"
#include "fluid/Pipe.h"
#include "model/History.h"

#include <QFile>
#include <QObject>
#include <QVector>

#include <gtest/gtest.h>

#include <cstdlib>

namespace exporttest {

struct ExportModel : kerneltest::BasicKernelScope<kerneltest::ProbeKernel> {
    ExportModel() {
        facadetest::describeCubeWithWell(model);
        QObject::connect(kernel.get(), &morvellattice::Kernel::updateStatus,
                         [this](const QString& text, int value) { status << qMakePair(text, value); });
    }
    void build() {
        kernel->setModelData(&model);
        ASSERT_EQ(QString(), kernel->init(&model, false, {}));
        ASSERT_NE(nullptr, kernel->getGlobal());
    }
    morvellattice::IGlobal* global() { return const_cast<morvellattice::IGlobal*>(kernel->getGlobal()); }
    morvellattice::ILattice* lattice() { return global()->getLattice(); }
    const morvellattice::IFJointContainer* joints() { return global()->getFluidJoints(); }
    // Breaks the springs of the first count fluid elements (at 1 s), mends
    // every other spring; returns how many were broken.
    int openFluidSprings(int count) {
        morvellattice::ILattice* l = lattice();
        for (int64_t i = 0; i < l->springCount(); ++i)
            const_cast<morvellattice::ISpring*>(l->spring(i))->setBrokenState(0);
        int opened = 0;
        for (int64_t i = 0; i < l->springCount() && opened < count; ++i) {
            morvellattice::ISpring* s = const_cast<morvellattice::ISpring*>(l->spring(i));
            if (!s->fluidElement()) continue;
            s->setBrokenState(1);
            s->setBreakTime(1.0);
            ++opened;
        }
        return opened;
    }
    // A microcrack element (aperture 1 mm) on the first spring without a
    // joint and without an element; null when there is none.
    const morvellattice::IFJoint* addCrackElement() {
        using namespace morvellattice;
        Global& g = *Global::instance();
        ILattice* l = lattice();
        for (int64_t i = 0; i < l->springCount(); ++i) {
            ISpring* s = const_cast<ISpring*>(l->spring(i));
            if (s->hasJointProp() || s->fluidElement()) continue;
            return g.fluidNetwork()->createFJoint(*static_cast<SpringML*>(s->spring()), g, *g.L(), false, 1e-3);
        }
        return nullptr;
    }
    // Pipes between consecutive fluid elements of the network, with the
    // distance of their positions as length; elements get aperture 1 mm and
    // volume 1e-6 m3 times their place (1-based). At most `most` pipes;
    // returns the pipe count.
    int linkElements(int most = 1 << 30) {
        using namespace morvellattice;
        FluidJoint& network = *Global::instance()->fluidNetwork();
        const IFJointContainer* c = joints();
        const uint64_t n = c->getNumberFJoints();
        for (uint64_t i = 0; i < n; ++i) {
            FJoint* e = static_cast<FJoint*>(const_cast<IFJoint*>(c->getFJoint(i)));
            e->setAperture(1e-3);
            e->setVolume(1e-6 * double(i + 1));
        }
        int made = 0;
        for (uint64_t i = 0; i + 1 < n && made < most; ++i) {
            FJoint* a = static_cast<FJoint*>(const_cast<IFJoint*>(c->getFJoint(i)));
            FJoint* b = static_cast<FJoint*>(const_cast<IFJoint*>(c->getFJoint(i + 1)));
            Pipe* p = network.makePipe(*a, *b);
            p->length_ = (a->getPosition(false) - b->getPosition(false)).mag();
            p->aperture_ = 1e-3;
            ++made;
        }
        return made;
    }
    QString text(const QString& name) const {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return QString();
        return QString::fromUtf8(file.readAll());
    }
    QStringList lines(const QString& name) const { return text(name).split('\n', Qt::SkipEmptyParts); }
    QString lastStatus() const { return status.isEmpty() ? QString() : status.back().first; }

    morvellattice::ModelData model;
    QVector<QPair<QString, int>> status;
};

// The cube with a well sampling its cluster's pressure, fracture area and
// flow rate, after a short run; the files of a batch step's post-processing
// under folder().
struct PostProcessModel : ExportModel {
    PostProcessModel() {
        using morvellattice::History;
        for (History::HistType kind : {History::ClusterPressure, History::FractureArea, History::ClusterFlowRate}) {
            History h;
            h.type = kind;
            h.clusterIndex = QStringLiteral("1-1-1");
            model.histories.push_back(h);
        }
    }
    void run() {
        kernel->setModelData(&model);
        kernel->setHistSamplingInterval(1);
        ASSERT_EQ(QString(), kernel->run(&model, mechanical(2e-4), {}));
    }
    QString folder() const { return dir.filePath("batch"); }
    QString file(const QString& name) const { return folder() + "/post_process/" + name; }
};

// The first count lines of text, each with its line break.
inline QString head(const QString& text, int count) {
    const QStringList l = text.split('\n');
    return QStringList(l.mid(0, count)).join('\n') + '\n';
}

} // namespace exporttest
