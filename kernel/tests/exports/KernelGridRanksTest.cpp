// Under mpirun (1, 2 and 4 processes): every process builds the same cube
// with broken, open fluid springs and the model box is cut into slabs along
// x, one per rank. Rank 0 writes the same microcrack grid table as one
// process does, also for zones that straddle the slab boundaries and whose
// springs lie on several ranks; a grid file is written once, by rank 0, and
// every rank gets the same closing text.

#include "../core/KernelTestSupport.h"
#include "RankTestSupport.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/IMPIDomain.h"
#include "core/ISpring.h"
#include "fluid/IFJoint.h"
#include "fluid/IFJointContainer.h"

#include <QFile>
#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <mpi.h>

using namespace morvellattice;

namespace {

using ranktest::worldRank;
using ranktest::worldSize;

// The slab of this rank, [lower, upper] in x.
void slab(double& lower, double& upper) {
    lower = -1.0 + double(worldRank()) / worldSize();
    upper = -1.0 + double(worldRank() + 1) / worldSize();
}

// The cube's fluid springs broken and their fluid elements opened.
void breakFluidSprings(IGlobal& global) {
    ILattice* lattice = global.getLattice();
    for (int64_t i = 0; i < lattice->springCount(); ++i) {
        ISpring* sp = const_cast<ISpring*>(lattice->spring(i));
        sp->setBrokenState(sp->fluidElement() ? 1 : 0);
    }
    const IFJointContainer* joints = global.getFluidJoints();
    ASSERT_NE(nullptr, joints);
    for (uint64_t i = 0; i < joints->getNumberFJoints(); ++i)
        const_cast<IFJoint*>(joints->getFJoint(i))->setAperture(1e-4);
}

QByteArray content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(GridExportsRanks, rowsOfAllRanksMatchOneProcess) {
    kerneltest::KernelScope s;
    ModelData model;
    facadetest::describeCubeWithWell(model);
    model.gridEdge = 0.5;
    s.kernel->setModelData(&model);
    ASSERT_EQ(QString(), s.kernel->init(&model, false, {}));
    breakFluidSprings(*const_cast<IGlobal*>(s.kernel->getGlobal()));

    // the centres of 4 x 2 x 2 cells of 0.25 x 0.5 x 0.5 m, and one cell outside
    Kernel::ExportGridCells cells;
    for (int k = 1; k <= 2; ++k)
        for (int j = 1; j <= 2; ++j)
            for (int i = 1; i <= 4; ++i)
                cells.push_back(qMakePair(DVect3(-1.125 + 0.25 * i, 0.75 - 0.5 * j, 0.25 - 0.5 * k), IVect3(i, j, k)));
    cells.push_back(qMakePair(DVect3(3.0, 0.0, -0.5), IVect3(9, 9, 9)));

    QString last;
    QObject::connect(s.kernel.get(), &Kernel::updateStatus, [&](const QString& text, int) {
        if (!text.isEmpty()) last = text;
    });
    bool cancel = false;
    const QString one = s.path("one.csv"), split = s.path("split.csv");
    s.kernel->exportMicrocrackGridTable(one, cells, {false, -1.0, false, 0.0, true, true, false}, &cancel);
    const QString oneSummary = last;
    ASSERT_TRUE(oneSummary.endsWith(QStringLiteral("Finished exporting microcracks\n")));

    ranktest::SlabDomain domain(1.0, worldSize());
    s.facade().setMPIDomain(&domain);
    last.clear();
    s.kernel->exportMicrocrackGridTable(split, cells, {false, -1.0, false, 0.0, true, true, false}, &cancel);
    EXPECT_EQ(worldRank() == 0, QFile::exists(split));
    if (worldRank() == 0) {
        EXPECT_EQ(content(one), content(split));
        EXPECT_EQ(17, content(split).count('\n')); // header and 16 located cells
    }
    EXPECT_EQ(oneSummary, last);

    DCube extent({-1.0, -0.5, -1.0}, {0.0, 0.5, 0.0});
    const QString made = s.path("grid.txt");
    EXPECT_EQ(QStringLiteral("\nFinished creating grid file"),
              s.kernel->createGridFile(made, extent, GridFileSettings{0.5}, &cancel));
    EXPECT_EQ(worldRank() == 0, QFile::exists(made));
    if (worldRank() == 0) {
        EXPECT_EQ(8 * 5, content(made).count('\n'));
    }
    s.facade().setMPIDomain(nullptr);
}

// The crack springs of the cube cross its joint at x = -0.9, -0.7, ..., -0.1.
// Zones of 1/3 m straddle the slab boundaries of 4 ranks, a single zone
// those of 2 and 4. A rank holds only the springs whose midpoint lies in
// its slab widened by a thin ghost layer (the others stay intact here, so
// they count nowhere on that rank); springs in the ghost layers are held by
// two ranks and must be counted once.
TEST(GridExportsRanks, zonesAcrossRankBoxesAddTheSpringsOfEveryRank) {
    kerneltest::KernelScope s;
    ModelData model;
    facadetest::describeCubeWithWell(model);
    s.kernel->setModelData(&model);
    ASSERT_EQ(QString(), s.kernel->init(&model, false, {}));
    IGlobal* global = const_cast<IGlobal*>(s.kernel->getGlobal());
    ILattice* lattice = global->getLattice();

    // two cells per 1/3 m along x, 2 x 2 across, and one cell outside
    Kernel::ExportGridCells cells;
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 6; ++i)
                cells.push_back(qMakePair(DVect3(-1.0 + (i + 0.5) / 6.0, 0.25 - 0.5 * j, -0.5 + 0.3 * k),
                                          IVect3(i + 1, j + 1, k + 1)));
    cells.push_back(qMakePair(DVect3(3.0, 0.0, -0.5), IVect3(9, 9, 9)));
    double lower = 0.0, upper = 0.0;
    slab(lower, upper);
    const double ghostLayer = 0.05;
    ranktest::SlabDomain domain(1.0, worldSize());
    QString last;
    QObject::connect(s.kernel.get(), &Kernel::updateStatus, [&](const QString& text, int) {
        if (!text.isEmpty()) last = text;
    });
    bool cancel = false;

    for (const double edge : {0.3, 1.0}) {
        SCOPED_TRACE(edge);
        model.gridEdge = edge;
        global->buildZoneGrid(&model);
        breakFluidSprings(*global);
        for (const bool ijk : {true, false}) {
            const QString one = s.path(ijk ? "one-ijk.csv" : "one.csv");
            s.kernel->exportMicrocrackGridTable(one, cells, {false, -1.0, false, -1.0, true, ijk, false}, &cancel);
            if (ijk) { // zones with cracks
                ASSERT_TRUE(content(one).contains("\"YES\""));
            }
        }

        int64_t held = 0, broken = 0, ghosts = 0;
        for (int64_t i = 0; i < lattice->springCount(); ++i) {
            ISpring* sp = const_cast<ISpring*>(lattice->spring(i));
            if (sp->brokenState() == 0) continue;
            ++broken;
            const double x =
                0.5 * (lattice->nodePosition(sp->end1(), false).x() + lattice->nodePosition(sp->end2(), false).x());
            if (x >= lower - ghostLayer && x <= upper + ghostLayer) {
                ++held;
                if (x < lower || x > upper) ++ghosts;
            } else {
                sp->setBrokenState(0);
            }
        }
        int64_t allGhosts = 0;
        MPI_Allreduce(&ghosts, &allGhosts, 1, MPI_INT64_T, MPI_SUM, MPI_COMM_WORLD);
        if (worldSize() > 1) {
            ASSERT_LT(held, broken);
            ASSERT_GT(allGhosts, 0);
        }

        s.facade().setMPIDomain(&domain);
        for (const bool ijk : {true, false}) {
            SCOPED_TRACE(ijk ? "i, j, k layout" : "centroid layout");
            const QString split = s.path(ijk ? "split-ijk.csv" : "split.csv");
            last.clear();
            s.kernel->exportMicrocrackGridTable(split, cells, {false, -1.0, false, -1.0, true, ijk, false}, &cancel);
            EXPECT_TRUE(last.contains(QStringLiteral("Points mapped         24.\n\tPoints Missed:        1.")))
                << last.toStdString();
            if (worldRank() == 0) {
                EXPECT_EQ(content(s.path(ijk ? "one-ijk.csv" : "one.csv")), content(split));
            }
        }
        s.facade().setMPIDomain(nullptr);
    }
}

// A cancel on the last rank alone stops every rank with the error text;
// rank 0 keeps the header only.
TEST(GridExportsRanks, cancelOnOneRankStopsEveryRank) {
    kerneltest::KernelScope s;
    ModelData model;
    facadetest::describeCubeWithWell(model);
    model.gridEdge = 0.5;
    s.kernel->setModelData(&model);
    ASSERT_EQ(QString(), s.kernel->init(&model, false, {}));
    breakFluidSprings(*const_cast<IGlobal*>(s.kernel->getGlobal()));
    Kernel::ExportGridCells cells;
    cells.push_back(qMakePair(DVect3(-0.25, -0.25, -0.25), IVect3(1, 1, 1)));

    ranktest::SlabDomain domain(1.0, worldSize());
    s.facade().setMPIDomain(&domain);
    QString last;
    QObject::connect(s.kernel.get(), &Kernel::updateStatus, [&](const QString& text, int) {
        if (!text.isEmpty()) last = text;
    });
    bool cancel = worldRank() == worldSize() - 1;
    const QString path = s.path("cancelled.csv");
    s.kernel->exportMicrocrackGridTable(path, cells, {false, -1.0, false, -1.0, true, true, false}, &cancel);
    EXPECT_EQ(QStringLiteral("Error processing sub-lattice microcrack export"), last);
    if (worldRank() == 0) {
        EXPECT_EQ(1, content(path).count('\n'));
    }
    s.facade().setMPIDomain(nullptr);
}
