// The sub-lattice exports. Spring rows are keyed by the position id of the
// spring's midpoint (always formed in metres, so one spring has one id in
// every unit system); a spring listed by two zones, or gathered from the
// two ranks its ends lie on, is written once, its last copy. Node rows are
// keyed by the grid node index in one process and by the node's global id
// in a split run. Rows without an id (a midpoint outside the model box, a
// node missing from the domain's table) keep a row each, first.

#include "exports/SubLatticeExport.h"

#include "exports/ExportFile.h"
#include "exports/RankGather.h"

#include "core/IMPIDomain.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "events/PositionId.h"
#include "model/ModelData.h"
#include "sublattice/GridSB.h"
#include "sublattice/ZoneSB.h"

#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace morvellattice {

namespace {

// The 80-byte records a split run gathers; padding zeroed before filling.
struct SpringRecord {
    int32_t zone;
    double midpoint[3];
    double pressure;
    double force[3];
    uint8_t broken;
    uint8_t hasJoint;
    int64_t id;
};
static_assert(sizeof(SpringRecord) == 80, "the gathered spring record is 80 bytes");

struct NodeRecord {
    double position[3];
    double displacement[3];
    double velocity[3];
    int64_t id;
};
static_assert(sizeof(NodeRecord) == 80, "the gathered node record is 80 bytes");

void put(double* to, const DVect3& v) {
    to[0] = v.x();
    to[1] = v.y();
    to[2] = v.z();
}

bool subLatticeActive(const ExportSession& session) {
    return session.kernel().latticeInterface()->isSubLatticeActive();
}

// The kernel's sub-lattice grid is always the sub-lattice's GridSB.
const GridSB* subLatticeGrid(const ExportSession& session) {
    return static_cast<const GridSB*>(session.kernel().getSubLatticeGrid());
}

template <typename Record> QByteArray bytesOf(const std::vector<Record>& records) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(records.data()),
                                   static_cast<int>(records.size() * sizeof(Record)));
}

template <typename Record> std::vector<Record> recordsOf(const QByteArray& bytes) {
    std::vector<Record> records(static_cast<size_t>(bytes.size()) / sizeof(Record));
    if (!records.empty()) std::memcpy(records.data(), bytes.constData(), records.size() * sizeof(Record));
    return records;
}

// The records by id, ascending, a later copy replacing an earlier one;
// records without an id (negative) first, each kept, in gathered order.
template <typename Record> std::vector<Record> rowsById(const QByteArray& gathered) {
    std::vector<Record> rows;
    std::map<int64_t, Record> byId;
    for (const Record& r : recordsOf<Record>(gathered)) {
        if (r.id < 0)
            rows.push_back(r);
        else
            byId[r.id] = r;
    }
    for (const auto& entry : byId)
        rows.push_back(entry.second);
    return rows;
}

QString e14(double value) { return QString::number(value, 'E', 14); }

// Writes through the file the check opened and warns a failed write.
void finish(const ExportSession& session, const QString& title, QTextStream& out, QSaveFile& file) {
    QString message;
    if (!commitExport(out, file, message)) session.warning(title + QStringLiteral(". ") + message);
}

} // namespace

void SubLatticeExport::writeSprings(const char* fileName, unsigned first, unsigned end) const {
    if (!subLatticeActive(session_)) return;
    const GridSB* grid = subLatticeGrid(session_);
    const QString title = QStringLiteral("Export sub-lattice springs");
    const RankGather ranks(session_.domain());
    QString error;
    if (first >= end) {
        if (!ranks.split()) {
            session_.warning(
                QStringLiteral("2)Start Zone Index %1 must be less than End Zone Index %2").arg(first).arg(end));
            return;
        }
        // a split run goes on with the (normally empty) selection below
        error = QStringLiteral("1)Start Zone Index %1 must be less than End Zone Index %2, on rank %3")
                    .arg(first)
                    .arg(end)
                    .arg(ranks.rank());
        session_.warning(error);
    }
    QSaveFile file(QString::fromUtf8(fileName ? fileName : ""));
    if (!ranks.split() && !session_.check(title, &file, error)) return;
    if (!session_.data()) return;
    if (!grid) {
        if (ranks.split()) session_.warning(error + QStringLiteral("IGrid *grid is null!"));
        return;
    }
    const bool field = session_.fieldUnits();
    const unsigned zones = unsigned(std::max(0, grid->zoneCount()));
    const unsigned start = zones >= first ? first : 0;
    const unsigned stop = std::min(end, zones);

    std::vector<SpringRecord> mine;
    for (unsigned z = start; z < stop; ++z) {
        const ZoneSB* zone = grid->zoneSB(int32_t(z));
        if (!zone || !zone->isActive()) continue;
        for (const ISpring* s : zone->springs()) {
            if (s->hasFlag100000()) continue;
            const INode* a = zone->getNode(uint32_t(s->end1()));
            const INode* b = zone->getNode(uint32_t(s->end2()));
            const DVect3 metres = (a->position(false) + b->position(false)) * 0.5;
            if (ranks.split() && !ranks.ownsPoint(a->position(false)) && !ranks.ownsPoint(b->position(false))) continue;
            SpringRecord r;
            std::memset(&r, 0, sizeof r);
            r.zone = int32_t(z);
            put(r.midpoint, field ? (a->position(true) + b->position(true)) * 0.5 : metres);
            r.pressure = s->matrixPressure(field);
            put(r.force, s->normalForce(field));
            r.broken = s->brokenState();
            r.hasJoint = s->hasJointProp() ? 1 : 0;
            r.id = PositionId::of(session_.data(), metres);
            mine.push_back(r);
        }
    }
    const QByteArray all = ranks.toRankZero(bytesOf(mine));
    if (ranks.split() && !session_.check(title, &file, error)) return;
    if (!ranks.writer()) return;
    QTextStream out(&file);
    out << (field ? "Zone index, (x(ft), y(ft), z(ft)),  (fx, fy, fz), Pressure (psi), Is broken, Has Joint, pos ID"
                  : "Zone index, (x(m), y(m), z(m)), (fx, fy, fz), Pressure (Pa), Is broken, Has Joint, pos ID")
        << '\n';
    for (const SpringRecord& r : rowsById<SpringRecord>(all)) {
        out << r.zone << ", (" << r.midpoint[0] << ", " << r.midpoint[1] << ", " << r.midpoint[2] << "), ("
            << e14(r.force[0]) << ", " << e14(r.force[1]) << ", " << e14(r.force[2]) << "), " << r.pressure << ", "
            << int(r.broken) << ", " << int(r.hasJoint) << ", " << r.id << '\n';
    }
    finish(session_, title, out, file);
}

void SubLatticeExport::writeNodes(const char* fileName) const {
    if (!subLatticeActive(session_)) return;
    const GridSB* grid = subLatticeGrid(session_);
    const QString title = QStringLiteral("Export sub-lattice nodes");
    const RankGather ranks(session_.domain());
    QSaveFile file(QString::fromUtf8(fileName ? fileName : ""));
    QString error;
    if (!ranks.split() && !session_.check(title, &file, error)) return;
    if (!session_.data() || !grid) return;
    const bool field = session_.fieldUnits();
    const morvelxd::IMPIDomain* domain = session_.domain();

    std::vector<NodeRecord> mine;
    for (int32_t z = 0; z < grid->zoneCount(); ++z) {
        const ZoneSB* zone = grid->zoneSB(z);
        if (!zone || !zone->isActive()) continue;
        for (int32_t k = 0; k < zone->getNumberNodes(); ++k) {
            const int32_t index = zone->getNodeIndex(k);
            const INode* node = grid->node(index);
            if (!node || (ranks.split() && !ranks.ownsPoint(node->position(false)))) continue;
            NodeRecord r;
            std::memset(&r, 0, sizeof r);
            put(r.position, node->position(field));
            put(r.displacement, node->displacement(field));
            put(r.velocity, node->velocity(field));
            r.id = ranks.split() ? domain->nodeSBGlobalId(index) : index;
            mine.push_back(r);
        }
    }
    const QByteArray all = ranks.toRankZero(bytesOf(mine));
    if (ranks.split() && !session_.check(title, &file, error)) return;
    if (!ranks.writer()) return;
    QTextStream out(&file);
    out << (field ? "Location(ft), , ,Displacement(in), , ,Velocity(ft/s), , "
                  : "Location(m), , ,Displacement(m), , ,Velocity(m/s), , ")
        << '\n'
        << "x, y, z, x, y, z, x, y, z, id" << '\n';
    for (const NodeRecord& r : rowsById<NodeRecord>(all)) {
        for (const double* v : {r.position, r.displacement, r.velocity})
            out << v[0] << ", " << v[1] << ", " << v[2] << ", ";
        out << r.id << '\n';
    }
    finish(session_, title, out, file);
}

} // namespace morvellattice
