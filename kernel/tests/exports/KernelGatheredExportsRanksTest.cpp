// Under mpirun (1, 2 and 4 processes): every process builds the same cube,
// the model box is cut into slabs along x, one per rank, and each rank owns
// what lies in its slab. The node, matrix, joint displacement, microcrack,
// FracMan and fluid element exports gathered to rank 0 hold the same rows
// as the same model exported by one process (the matrix, joint displacement
// and microcrack tables in its order); the pipe rows do not depend on
// how the box is cut. The sub-lattice files are those of one process (a
// spring across a cut is gathered from both its ranks and written once).

#include "ExportTestSupport.h"
#include "RankTestSupport.h"
#include "SubLatticeExportModel.h"

#include "core/IMPIDomain.h"
#include "core/INode.h"
#include "core/Node.h"
#include "model/Seam.h"

#include <mpi.h>

using namespace morvellattice;

namespace {

using ranktest::worldRank;
using ranktest::worldSize;

using ranktest::OwnedSlabs;

// Slabs whose tables name no node, spring or fluid element: no row can be
// matched to a copy from another rank, so every row is kept.
class UnnamedSlabs : public OwnedSlabs {
public:
    using OwnedSlabs::OwnedSlabs;
    int64_t globalNodeId(int64_t) const override { return -1; }
    int64_t globalSpringId(int64_t) const override { return -1; }
    int64_t globalFJointId(int64_t) const override { return -1; }
};

QStringList sortedRows(const QStringList& lines, int headerLines) {
    QStringList rows = lines.mid(headerLines);
    rows.sort();
    return rows;
}

} // namespace

TEST(GatheredExportsRanks, rowsOfAllRanksMatchOneProcess) {
    exporttest::ExportModel m;
    m.build();
    ASSERT_GT(m.openFluidSprings(6), 1);
    ASSERT_GT(m.linkElements(), 1);
    bool cancel = false;
    auto exportAll = [&](const QString& tag) {
        m.kernel->exportNodes(m.path(tag + "nodes.csv").toUtf8().constData());
        // written, on every rank: the console engine fails a run on any other answer
        m.kernel->exportMatrixCSVSprings(m.path(tag + "matrix.csv"), &cancel);
        EXPECT_EQ(QString(), m.kernel->exportFailure()) << tag.toStdString();
        m.kernel->exportJointDisplacement(m.path(tag + "joints.csv").toUtf8().constData());
        EXPECT_EQ(QString(), m.kernel->exportFailure()) << tag.toStdString();
        m.kernel->exportMicrocrackTable(m.path(tag + "cracks.csv"), {}, &cancel);
        m.kernel->exportMicrocrackFracmanFile(m.path(tag + "cracks.fab"), {}, &cancel);
        m.kernel->exportPipes(m.path(tag + "pipes.csv").toUtf8().constData());
        m.kernel->exportFluidElementTable(m.path(tag + "elements.csv"), {-1.0, -1e300, 1e300, false}, &cancel);
    };
    exportAll("one-");
    OwnedSlabs slabs(m.model.width, worldSize());
    // the slabs share the nodes out, none twice
    int64_t owned = 0;
    for (int64_t i = 0; i < m.lattice()->nodeCount(); ++i) {
        const DVect3 p = m.lattice()->nodePosition(i, false);
        const double point[3] = {p.x(), p.y(), p.z()};
        if (slabs.processOfPoint(point) == worldRank()) ++owned;
    }
    int64_t total = 0;
    MPI_Allreduce(&owned, &total, 1, MPI_INT64_T, MPI_SUM, MPI_COMM_WORLD);
    EXPECT_EQ(m.lattice()->nodeCount(), total);
    if (worldSize() > 1) {
        EXPECT_LT(owned, total);
    }

    OwnedSlabs whole(m.model.width, 1);
    m.facade().setMPIDomain(&whole);
    exportAll("whole-");
    m.facade().setMPIDomain(&slabs);
    exportAll("slabs-");
    UnnamedSlabs unnamed(m.model.width, worldSize());
    m.facade().setMPIDomain(&unnamed);
    exportAll("unnamed-");
    m.facade().setMPIDomain(nullptr);

    const bool rankZero = worldRank() == 0;
    for (const char* name :
         {"nodes.csv", "matrix.csv", "joints.csv", "cracks.csv", "cracks.fab", "pipes.csv", "elements.csv"})
        EXPECT_EQ(rankZero, QFile::exists(m.path(QStringLiteral("slabs-") + name))) << name;
    if (!rankZero) return;
    const QStringList nodes = m.lines("one-nodes.csv");
    ASSERT_EQ(m.lattice()->nodeCount() + 2, nodes.size());
    EXPECT_EQ(nodes, m.lines("slabs-nodes.csv"));
    EXPECT_EQ(m.text("one-cracks.fab"), m.text("slabs-cracks.fab"));
    struct Case {
        const char* name;
        int header;
    };
    for (const Case& c :
         {Case{"matrix.csv", 1}, Case{"joints.csv", 1}, Case{"cracks.csv", 1}, Case{"elements.csv", 1}}) {
        const QStringList one = sortedRows(m.lines(QStringLiteral("one-") + c.name), c.header);
        EXPECT_GT(one.size(), 0) << c.name;
        EXPECT_EQ(one, sortedRows(m.lines(QStringLiteral("slabs-") + c.name), c.header)) << c.name;
    }
    // the springs' and joints' tables in the one-process order, header included
    for (const char* name : {"matrix.csv", "joints.csv", "cracks.csv"})
        EXPECT_EQ(m.lines(QStringLiteral("one-") + name), m.lines(QStringLiteral("slabs-") + name)) << name;
    // rows without global ids: none folded into another (the matrix rows
    // name their end nodes by global id, so only their count is compared)
    for (const Case& c : {Case{"nodes.csv", 2}, Case{"matrix.csv", 1}, Case{"joints.csv", 1}, Case{"cracks.csv", 1},
                          Case{"elements.csv", 1}}) {
        const QStringList one = sortedRows(m.lines(QStringLiteral("one-") + c.name), c.header);
        const QStringList rows = sortedRows(m.lines(QStringLiteral("unnamed-") + c.name), c.header);
        EXPECT_EQ(one.size(), rows.size()) << c.name;
        if (QLatin1String(c.name) != QLatin1String("matrix.csv")) {
            EXPECT_EQ(one.join('\n').toStdString(), rows.join('\n').toStdString()) << c.name;
        }
    }
    EXPECT_EQ(m.lines("one-cracks.fab").filter("No_Fractures"), m.lines("unnamed-cracks.fab").filter("No_Fractures"));
    EXPECT_EQ(sortedRows(m.lines("whole-pipes.csv"), 1).join('\n').toStdString(),
              sortedRows(m.lines("unnamed-pipes.csv"), 1).join('\n').toStdString());
    const QStringList pipes = m.lines("whole-pipes.csv");
    EXPECT_GT(pipes.size(), 1);
    EXPECT_EQ("Cluster, x(m), y(m), z(m), Flow Rate(m3/s), Aperture(m)", pipes.value(0));
    EXPECT_EQ(pipes, m.lines("slabs-pipes.csv"));
}

// Layer labels are user text: a label holding a record separator and
// numbers stays inside its own gathered row, under the row's own key.
TEST(GatheredExportsRanks, layerLabelWithARecordSeparatorKeepsItsRow) {
    exporttest::ExportModel m;
    m.build();
    ASSERT_GT(m.openFluidSprings(6), 1);
    Seam* seam = new Seam;
    seam->setMaterial("sand\x1e"
                      "7 8 tight shale");
    m.model.seams.push_back(seam);
    for (int64_t i = 0; i < m.lattice()->nodeCount(); ++i)
        const_cast<INode*>(m.lattice()->node(i))->node()->regionNumber_ = 0;
    bool cancel = false;
    MicrocrackTableSettings settings;
    settings.quoteTexts = true;
    m.kernel->exportMicrocrackTable(m.path("one-cracks.csv"), settings, &cancel);
    OwnedSlabs slabs(m.model.width, worldSize());
    m.facade().setMPIDomain(&slabs);
    m.kernel->exportMicrocrackTable(m.path("slabs-cracks.csv"), settings, &cancel);
    m.facade().setMPIDomain(nullptr);
    if (worldRank() != 0) return;
    const QStringList one = sortedRows(m.lines("one-cracks.csv"), 1);
    ASSERT_GT(one.size(), 1);
    EXPECT_TRUE(one.join('\n').contains(QStringLiteral("Layer 1-sand\x1e"
                                                       "7 8 tight shale")));
    EXPECT_EQ(one.join('\n').toStdString(), sortedRows(m.lines("slabs-cracks.csv"), 1).join('\n').toStdString());
}

TEST(GatheredExportsRanks, subLatticeFilesMatchOneProcess) {
    exporttest::SubLatticeExportModel m;
    m.attach();
    m.springs("one-springs.csv", 0, 3);
    m.nodes("one-nodes.csv");
    OwnedSlabs slabs(m.model.width, worldSize());
    m.facade().setMPIDomain(&slabs);
    m.springs("slabs-springs.csv", 0, 3);
    m.nodes("slabs-nodes.csv");
    m.facade().setMPIDomain(nullptr);
    if (worldRank() == 0) {
        EXPECT_EQ(m.text("one-springs.csv"), m.text("slabs-springs.csv"));
        EXPECT_EQ(m.text("one-nodes.csv"), m.text("slabs-nodes.csv"));
        EXPECT_EQ(4, m.lines("slabs-springs.csv").size());
    }
    EXPECT_EQ(QStringList(), m.output.warnings);
}
