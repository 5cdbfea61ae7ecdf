// The node export: one CSV row per lattice node with its position id,
// location, displacement and velocity. A split run gathers the nodes each
// rank owns to rank 0. Rows are ordered by position id, then by global node
// id: nodes sharing a position cell, or lying outside the model box (id -1),
// keep a row each.

#include "exports/NodeTableExport.h"

#include "exports/ExportFile.h"
#include "exports/RankGather.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/IMPIDomain.h"
#include "core/INode.h"
#include "cycle/LatticeInterface.h"
#include "events/PositionId.h"
#include "model/ModelData.h"

#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cstring>
#include <vector>

namespace morvellattice {

namespace {

// Output units; gID from the position in metres; globalId the node's
// global id (its index in one process).
struct NodeExportRecord {
    double position[3];
    double displacement[3];
    double velocity[3];
    int64_t gID;
    int64_t globalId;
};

void put(double* to, const DVect3& v) {
    to[0] = v.x();
    to[1] = v.y();
    to[2] = v.z();
}

} // namespace

void NodeTableExport::write(const char* fileName) const {
    const QString title = QStringLiteral("Export nodes");
    QSaveFile file(QString::fromUtf8(fileName ? fileName : ""));
    QString message;
    if (!session_.check(title, &file, message)) return;
    const IGlobal* model = session_.model();
    const ILattice* lattice = model ? const_cast<IGlobal*>(model)->getLattice() : nullptr;
    if (!lattice) return;
    const bool field = session_.fieldUnits();
    const RankGather ranks(session_.domain());
    const morvelxd::IMPIDomain* domain = session_.domain();

    const int64_t count = lattice->nodeCount();
    std::vector<NodeExportRecord> mine;
    mine.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        const INode* node = lattice->node(i);
        if (!node) continue;
        const DVect3 metres = node->position(false);
        if (ranks.split() && !ranks.ownsPoint(metres)) continue;
        NodeExportRecord r;
        put(r.position, field ? node->position(true) : metres);
        put(r.displacement, node->displacement(field));
        put(r.velocity, node->velocity(field));
        r.gID = PositionId::of(session_.data(), metres);
        r.globalId = ranks.split() ? domain->globalNodeId(i) : i;
        mine.push_back(r);
    }
    const QByteArray all = ranks.toRankZero(QByteArray::fromRawData(
        reinterpret_cast<const char*>(mine.data()), static_cast<int>(mine.size() * sizeof(NodeExportRecord))));
    bool ok = true;
    if (ranks.writer()) {
        std::vector<NodeExportRecord> rows(static_cast<size_t>(all.size()) / sizeof(NodeExportRecord));
        if (!rows.empty()) std::memcpy(rows.data(), all.constData(), rows.size() * sizeof(NodeExportRecord));
        // a node gathered twice (same global id) is written once, the later
        // copy; a node without a global id (negative) keeps its row
        std::stable_sort(rows.begin(), rows.end(), [](const NodeExportRecord& a, const NodeExportRecord& b) {
            return a.gID != b.gID ? a.gID < b.gID : a.globalId < b.globalId;
        });
        QTextStream out(&file);
        out << (field ? "gID, Location(ft), , ,Displacement(in), , ,Velocity(ft/s), , "
                      : "gID, Location(m), , ,Displacement(m), , ,Velocity(m/s), , ")
            << '\n'
            << "gID, x, y, z, x, y, z, x, y, z" << '\n';
        for (size_t k = 0; k < rows.size(); ++k) {
            const NodeExportRecord& r = rows[k];
            if (k + 1 < rows.size() && r.globalId >= 0 && rows[k + 1].gID == r.gID &&
                rows[k + 1].globalId == r.globalId)
                continue;
            out << r.gID;
            for (const double* v : {r.position, r.displacement, r.velocity})
                out << ", " << v[0] << ", " << v[1] << ", " << v[2];
            out << '\n';
        }
        ok = commitExport(out, file, message);
        if (!ok) session_.warning(title + QStringLiteral(". ") + message);
    }
    ranks.barrier();
}

} // namespace morvellattice
