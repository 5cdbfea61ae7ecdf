// The microcrack and fluid element exports under several processes, each
// holding the same model and owning every element: rank 0 alone writes, the
// fluid rows gathered from all ranks appear once per global id, in order;
// a walk that stops on one rank stops the export on all.

#include "../core/KernelTestSupport.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/ISpring.h"
#include "core/Node.h"
#include "fluid/IFJoint.h"
#include "fluid/IFJointContainer.h"
#include "model/Seam.h"

#include <QFile>
#include <QObject>

#include <gtest/gtest.h>

#include <mpi.h>

using namespace morvellattice;

namespace {

// Empty parts are dropped, so the newline at the end adds no line. A file that can't be opened
// gives an empty list. A line break inside a quoted label splits its row in two.
QStringList linesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(ExportsRanks, rankZeroWritesEachRowOnce) {
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    kerneltest::KernelScope s;
    ModelData model;
    facadetest::describeCubeWithWell(model);
    s.kernel->setModelData(&model);
    ASSERT_EQ(QString(), s.kernel->init(&model, false, {}));
    IGlobal* global = const_cast<IGlobal*>(s.kernel->getGlobal());
    ILattice* lattice = global->getLattice();
    const IFJointContainer* joints = global->getFluidJoints();
    ASSERT_NE(nullptr, joints);
    // every spring with a fluid element cracks at 1 s
    int cracked = 0;
    for (int i = 0; i < lattice->springCount(); ++i) {
        ISpring* sp = const_cast<ISpring*>(lattice->spring(i));
        // Springs without a fluid element are set to unbroken, because a single broken one stops
        // the microcrack export, as the last part of this test shows.
        sp->setBrokenState(sp->fluidElement() ? 1 : 0);
        if (sp->fluidElement()) {
            sp->setBreakTime(1.0);
            ++cracked;
        }
    }
    ASSERT_GT(cracked, 0);
    int open = 0;
    for (uint64_t i = 0; i < joints->getNumberFJoints(); ++i) {
        const IFJoint* e = joints->getFJoint(i);
        // The break time was set from the same literal 1.0, so comparing with == is exact.
        if (e->isOpen() && e->getSpring() && e->getSpring()->breakTime() == 1.0) ++open;
    }
    // At least two rows are needed for the check of their order to compare anything.
    ASSERT_GT(open, 1);

    // The domain is set after init, so each process has built the whole model by itself. The
    // kernel scope is declared earlier and outlives this object, which is why the domain is taken
    // off again at the end of the test.
    kerneltest::RankDomain domain(rank);
    s.facade().setMPIDomain(&domain);
    QString last;
    QObject::connect(s.kernel.get(), &Kernel::updateStatus, [&](const QString& text, int) { last = text; });

    bool cancel = false;
    const QString cracks = s.path("cracks.csv");
    s.kernel->exportMicrocrackTable(cracks, {}, &cancel);
    // Each rank reports the count of one model, not the sum over the ranks.
    EXPECT_EQ(QStringLiteral("Finished exporting microcracks. %1 microcracks exported").arg(cracked), last);
    EXPECT_EQ(rank == 0, QFile::exists(cracks));
    if (rank == 0) {
        EXPECT_EQ(cracked + 1, linesOf(cracks).size());
    }

    // a layer label holding a line break travels whole to rank 0
    Seam* seam = new Seam;
    seam->setMaterial("sand\nshale");
    model.seams.push_back(seam);
    // An end node of a spring with a fluid element, since only those springs are cracked and have
    // a row in the table.
    Node* layeredNode = nullptr;
    for (int i = 0; i < lattice->springCount() && !layeredNode; ++i)
        if (lattice->spring(i)->fluidElement())
            layeredNode = const_cast<INode*>(lattice->node(lattice->spring(i)->end1()))->node();
    ASSERT_NE(nullptr, layeredNode);
    // Region 0 is written as "Layer 1" followed by the seam's material.
    layeredNode->regionNumber_ = 0;
    const QString layered = s.path("layered.csv");
    s.kernel->exportMicrocrackTable(layered, {}, &cancel);
    EXPECT_EQ(QStringLiteral("Finished exporting microcracks. %1 microcracks exported").arg(cracked), last);
    if (rank == 0) {
        QFile f(layered);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        // Read as one text, because linesOf would cut the row at the line break in its label.
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.contains(", \"Layer 1-sand\nshale\",")) << text.toStdString();
        EXPECT_EQ(cracked + 2, text.count('\n')); // header, rows, one line break inside a label
    }
    layeredNode->regionNumber_ = -1;

    // Emptied so that the text of the microcrack export can't pass for one of this export.
    last.clear();
    const QString elements = s.path("elements.csv");
    s.kernel->exportFluidElementTable(elements, {-1.0, 1.0, 1.0, false}, &cancel);
    EXPECT_EQ(rank == 0, QFile::exists(elements));
    if (rank == 0) {
        EXPECT_EQ(QStringLiteral("Finished exporting pre-existing joints. %1 fluid joints exported").arg(open), last);
        const QStringList rows = linesOf(elements);
        // Each rank sends all of its open elements: with 2 ranks and 5 of them, 10 rows reach rank
        // 0 and 5 must remain, plus the header.
        ASSERT_EQ(open + 1, rows.size());
        qlonglong previous = -1;
        for (int i = 1; i < rows.size(); ++i) {
            const qlonglong id = rows[i].section(QStringLiteral(", "), 0, 0).toLongLong();
            // Strictly rising ids show the order and also that no id comes twice.
            EXPECT_LT(previous, id);
            previous = id;
        }
    } else {
        EXPECT_EQ("Start exporting fluid nodes...", last); // rank 0 alone reports the end
    }

    // a broken spring without a fluid element on the last rank alone: every
    // rank stops together and none reports the export finished
    int ranks = 1;
    MPI_Comm_size(MPI_COMM_WORLD, &ranks);
    ISpring* dry = nullptr;
    for (int i = 0; i < lattice->springCount() && !dry; ++i)
        if (!lattice->spring(i)->fluidElement()) dry = const_cast<ISpring*>(lattice->spring(i));
    ASSERT_NE(nullptr, dry);
    // The last rank rather than rank 0, so that the stop has to travel to the rank that writes.
    // The others hold the same spring unbroken and would finish if they were alone.
    if (rank == ranks - 1) dry->setBrokenState(1);
    s.kernel->exportMicrocrackTable(s.path("stopped.csv"), {}, &cancel);
    // With a single process rank 0 is also the last rank and gets the error of the spring itself,
    // so this case is asked first.
    if (rank == ranks - 1) {
        EXPECT_TRUE(last.startsWith("Error: Unable to find fluid joint for spring ID")) << last.toStdString();
    } else if (rank == 0) {
        EXPECT_EQ("Error: the export stopped on another process: a broken spring without a fluid joint", last);
    }
    EXPECT_FALSE(last.startsWith("Finished")) << rank;
    dry->setBrokenState(0);
    s.facade().setMPIDomain(nullptr);
}

// The last rank builds its model without fluid flow, the others with it. Each export must find
// this out on all ranks before it announces a start or gathers anything.
TEST(ExportsRanks, aModelWithoutFluidNetworkOnOneRankStopsEveryRank) {
    int rank = 0, ranks = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &ranks);
    kerneltest::KernelScope s;
    ModelData model;
    facadetest::describeCubeWithWell(model);
    const bool dry = rank == ranks - 1;
    model.fluidFlowOption = !dry;
    s.kernel->setModelData(&model);
    ASSERT_EQ(QString(), s.kernel->init(&model, false, {}));
    kerneltest::RankDomain domain(rank);
    s.facade().setMPIDomain(&domain);
    QStringList texts;
    QObject::connect(s.kernel.get(), &Kernel::updateStatus, [&](const QString& text, int) { texts << text; });
    bool cancel = false;
    // each would wait forever in a gather if one rank returned alone
    s.kernel->exportJointDisplacement(s.path("joints.csv").toUtf8().constData());
    // Every rank has to make these calls in the same order, as MPI matches collective calls by
    // their order.
    s.kernel->exportPipes(s.path("pipes.csv").toUtf8().constData());
    s.kernel->exportMatrixCSVGrid(s.path("grid.csv"), Kernel::ExportGridCells(), &cancel);
    s.kernel->exportMicrocrackTable(s.path("cracks.csv"), {}, &cancel);
    s.kernel->exportMicrocrackFracmanFile(s.path("cracks.fab"), {}, &cancel);
    for (const QString& t : texts)
        EXPECT_FALSE(t.startsWith("Finished") || t.startsWith("Start")) << t.toStdString();
    // Only the rank without the network names the cause; the others stop without this text and
    // without a warning.
    EXPECT_EQ(dry, texts.contains("Unable to find 'Fluid Joint Container'.\nMake sure that you have Fluid Option ON."));
    EXPECT_EQ(dry ? 2 : 0, s.output.warnings.size()) << s.output.warnings.join('|').toStdString();
    EXPECT_FALSE(QFile::exists(s.path("cracks.csv")));
    s.facade().setMPIDomain(nullptr);
}

TEST(ExportsRanks, aRankWithoutAModelStopsEveryRankInTheCheck) {
    int rank = 0, ranks = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &ranks);
    kerneltest::KernelScope s;
    ModelData model;
    facadetest::describeCubeWithWell(model);
    s.kernel->setModelData(&model);
    // This rank skips init and so has no global model, but it still gets a domain and calls the
    // export, as the other ranks need its answer in the check.
    const bool bare = rank == ranks - 1;
    if (!bare) {
        ASSERT_EQ(QString(), s.kernel->init(&model, false, {}));
    }
    kerneltest::RankDomain domain(rank);
    s.facade().setMPIDomain(&domain);
    // rank 0 would wait forever for the others' answer
    s.kernel->exportNodes(s.path("nodes.csv").toUtf8().constData());
    // Rank 0 has a complete model, yet it must not write a file without the last rank's share.
    EXPECT_FALSE(QFile::exists(s.path("nodes.csv")));
    if (bare) {
        ASSERT_EQ(1, s.output.warnings.size());
        EXPECT_EQ("Export nodes. Unable to find 'Global Model Data'.\nDid you run a simulation?", s.output.warnings[0]);
    }
    s.facade().setMPIDomain(nullptr);
}
