// The node export on the cube with a well: the two header lines of each
// unit system (golden), one row per node in position-id order with the
// node's own values, nodes outside the model box kept apart, and the
// refusals of the export check.

#include "ExportTestSupport.h"

#include "core/INode.h"
#include "events/PositionId.h"

#include <QRegularExpression>

#include <set>

using namespace morvellattice;

namespace {

void exportNodes(exporttest::ExportModel& m, const char* name) {
    m.kernel->exportNodes(m.path(name).toUtf8().constData());
}

} // namespace

TEST(NodeExport, headersAndOneRowPerNodeInPositionIdOrder) {
    exporttest::ExportModel m;
    m.build();
    const int64_t nodes = m.lattice()->nodeCount();
    ASSERT_GT(nodes, 10);
    const ModelData si = m.model;
    for (bool field : {false, true}) {
        // the same box described in feet
        m.model.useFieldUnits = field;
        const double scale = field ? 1.0 / 0.3048 : 1.0;
        m.model.length = si.length * scale;
        m.model.width = si.width * scale;
        m.model.height = si.height * scale;
        exportNodes(m, "nodes.csv");
        const QString text = m.text("nodes.csv");
        EXPECT_TRUE(exporttest::matchesGolden(field ? "nodes-header-field.csv" : "nodes-header-si.csv",
                                              exporttest::head(text, 2)));
        const QStringList rows = m.lines("nodes.csv").mid(2);
        ASSERT_EQ(nodes, rows.size());
        qlonglong previous = -2;
        for (const QString& row : rows) {
            const QStringList cols = row.split(", ");
            ASSERT_EQ(10, cols.size()) << row.toStdString();
            EXPECT_LE(previous, cols[0].toLongLong());
            previous = cols[0].toLongLong();
        }
        // node 0's row, found by its position id, carries its converted values
        const INode* node = m.lattice()->node(0);
        const QString id = QString::number(PositionId::of(&m.model, node->position(false)));
        const QStringList mine = rows.filter(QRegularExpression("^" + id + ", "));
        ASSERT_EQ(1, mine.size()) << id.toStdString();
        const QStringList cols = mine[0].split(", ");
        const DVect3 p = node->position(field);
        const DVect3 d = node->displacement(field);
        const DVect3 v = node->velocity(field);
        const double expected[9] = {p.x(), p.y(), p.z(), d.x(), d.y(), d.z(), v.x(), v.y(), v.z()};
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(QString::number(expected[k], 'g', 6), cols[k + 1]) << k;
    }
}

TEST(NodeExport, nodesSharingAnIdOrOutsideTheBoxKeepARowEach) {
    exporttest::ExportModel m;
    m.build();
    const int64_t nodes = m.lattice()->nodeCount();
    struct Case {
        double height; // model box height seen by the position id
        bool allOutside;
    };
    const double height = m.model.height;
    for (const Case c : {Case{height, false}, Case{0.0, true}}) {
        m.model.height = c.height;
        exportNodes(m, "nodes.csv");
        const QStringList rows = m.lines("nodes.csv").mid(2);
        ASSERT_EQ(nodes, rows.size()) << c.height;
        std::set<QString> ids;
        for (const QString& row : rows)
            ids.insert(row.section(", ", 0, 0));
        if (c.allOutside)
            EXPECT_EQ(std::set<QString>{"-1"}, ids);
        else
            EXPECT_EQ(static_cast<size_t>(nodes), ids.size());
    }
}

TEST(NodeExport, refusalsGoToTheWarningOutput) {
    exporttest::ExportModel m;
    exportNodes(m, "none.csv");
    ASSERT_EQ(1, m.output.warnings.size());
    EXPECT_EQ("Export nodes. Unable to find 'Global Model Data'.\nDid you run a simulation?", m.output.warnings[0]);
    EXPECT_FALSE(QFile::exists(m.path("none.csv")));

    m.build();
    m.kernel->exportNodes(m.path("missing/dir/nodes.csv").toUtf8().constData());
    ASSERT_EQ(2, m.output.warnings.size());
    EXPECT_TRUE(m.output.warnings[1].startsWith("Export nodes. Failed to open file "))
        << m.output.warnings[1].toStdString();
}
