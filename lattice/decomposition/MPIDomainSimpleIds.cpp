// Global ids: the rank-tagged id, the pair id and the renumbering of a
// restored model by position.
#include "decomposition/MPIDomainSimple.h"

#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/NodeSB.h"
#include "core/SpringList.h"
#include "core/SpringML.h"
#include "core/SpringSB.h"
#include "fluid/FJoint.h"
#include "fluid/FluidElementArray.h"
#include "sublattice/GridSB.h"
#include "sublattice/ZoneSB.h"

#include "gorsk/Exception.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace morvelxd {

namespace {

// The local keys of a table in ascending order, so that a refusal names the
// same entities on every run.
std::vector<int64_t> sortedKeys(const QHash<int64_t, int64_t>& ids) {
    std::vector<int64_t> keys(ids.keyBegin(), ids.keyEnd());
    std::sort(keys.begin(), keys.end());
    return keys;
}

const morvellattice::Node& nodeAt(const morvellattice::NodeArray& nodes, int64_t index) {
    if (index < 0 || uint64_t(index) >= nodes.size() || !nodes[size_t(index)])
        throw std::out_of_range("invalid vector subscript");
    return *nodes[size_t(index)];
}

QString describe(int64_t local) { return QString::number(local); }
QString describe(const SpringSBLocation& l) { return QStringLiteral("%1 of zone %2").arg(l.index).arg(l.zone); }

// Adds (local, key) to a renumbered table; a key already taken by another
// entity is refused: two entities in one fine cell would share one id and
// the later would hide the earlier from every lookup.
template <typename Local> void addUnique(IdTable<Local>& table, const Local& local, int64_t key, const char* what) {
    const auto taken = table.indices.constFind(key);
    if (taken != table.indices.constEnd() && !(taken.value() == local))
        throw Exception(QStringLiteral(" %1 %2 and %3 lie in one fine cell (key %4): they would share one global id!")
                            .arg(QLatin1String(what), describe(taken.value()), describe(local))
                            .arg(key));
    table.add(local, key);
}

DVect3 midpoint(const DVect3& a, const DVect3& b) {
    return DVect3((a.x() + b.x()) / 2.0, (a.y() + b.y()) / 2.0, (a.z() + b.z()) / 2.0);
}

} // namespace

int64_t MPIDomainSimple::globalId(int64_t id) const {
    if (id < 0) return -1;
    return int64_t((uint64_t(uint32_t(getRank() + 1)) << 43) + uint64_t(id));
}

int64_t MPIDomainSimple::pairId(int64_t a, int64_t b) const {
    if (a < 0 || b < 0) return -1;
    uchar bytes[16];
    qToLittleEndian<qint64>(a, bytes);
    qToLittleEndian<qint64>(b, bytes + 8);
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(bytes), 16), QCryptographicHash::Sha1);
    return qFromLittleEndian<qint64>(digest.constData());
}

int64_t MPIDomainSimple::positionKey(const DVect3& p, const char* failure) const {
    const int64_t key = cellIndexOfPoint(p);
    if (key < 0) throw Exception(failure);
    return key;
}

void MPIDomainSimple::renumberLattice(const morvellattice::NodeArray& nodes, const morvellattice::SpringList& springs) {
    for (const int64_t n : sortedKeys(nodeTable_.ids))
        positionKey(nodeAt(nodes, n).pos(), " bad new global node ID!");
    IdTable<int64_t> renumbered;
    for (const int64_t s : sortedKeys(springTable_.ids)) {
        if (s < 0 || uint64_t(s) >= springs.size() || !springs[size_t(s)])
            throw std::out_of_range("invalid vector subscript");
        const morvellattice::SpringML& spring = *springs[size_t(s)];
        const DVect3 p = midpoint(nodeAt(nodes, spring.end1()).pos(), nodeAt(nodes, spring.end2()).pos());
        addUnique(renumbered, s, positionKey(p, " bad new global spring ID!"), "springs");
    }
    // the file's numbers keep the one-process order for the next save
    springFileIds_ = springTable_.ids;
    springTable_ = renumbered;
}

void MPIDomainSimple::renumberFJoints(const morvellattice::FJointArray& joints) {
    IdTable<int64_t> renumbered;
    for (const int64_t j : sortedKeys(fjointTable_.ids)) {
        if (j < 0 || uint64_t(j) >= joints.size() || !joints[size_t(j)])
            throw std::out_of_range("invalid vector subscript");
        addUnique(renumbered, j, positionKey(joints[size_t(j)]->getLocation(), " bad new global FJoint ID!"),
                  "fluid joints");
    }
    // the file's numbers keep the one-process order for the next save; the
    // restored pipes still carry theirs
    fjointFileIds_ = fjointTable_.ids;
    pipeFileIds_ = pipeTable_.ids;
    fjointTimes_.clear();
    fjointTable_ = renumbered;
}

void MPIDomainSimple::renumberSubLattice(morvellattice::GridSB& grid) {
    const morvellattice::NodeArray& nodes = grid.nodes();
    IdTable<int64_t> renumberedNodes;
    for (const int64_t n : sortedKeys(nodeSBTable_.ids))
        addUnique(renumberedNodes, n, positionKey(nodeAt(nodes, n).pos(), " node SB : bad new global node ID!"),
                  "sub-lattice nodes");
    IdTable<SpringSBLocation> renumberedSprings;
    for (int32_t z = 0; z < grid.zoneCount(); ++z) {
        const std::vector<const morvellattice::ISpring*>& list = grid.zoneSB(z)->springs();
        for (size_t j = 0; j < list.size(); ++j) {
            const auto* spring = static_cast<const morvellattice::SpringSB*>(list[j]);
            const DVect3 p = midpoint(nodeAt(nodes, spring->end1()).pos(), nodeAt(nodes, spring->end2()).pos());
            addUnique(renumberedSprings, SpringSBLocation{z, int32_t(j)},
                      positionKey(p, " bad new global spring SB ID!"), "sub-lattice springs");
        }
    }
    nodeSBTable_ = renumberedNodes;
    springSBTable_ = renumberedSprings;
}

} // namespace morvelxd
