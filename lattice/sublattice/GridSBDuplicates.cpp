// Consistency reports of the sub-lattice: springs that join the same two
// nodes more than once, inside one zone and between two zones. A spring's
// key is "end1-end2"; its reversed key "end2-end1". The reports read the
// springs without locks, so they run only while no cycle does.

#include "sublattice/GridSB.h"
#include "sublattice/ZoneSB.h"

#include "core/ISpring.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace morvellattice {

namespace {

// Duplicate lines listed per test before only the count goes on.
constexpr int listedDuplicates = 29;
// Test 4 stops once its count passes this.
constexpr int pairLimit = 30;

struct Keyed {
    int64_t id;
    QString key;
    QString reversed;
};

std::vector<Keyed> keyed(const IZone* zone) {
    std::vector<Keyed> out;
    if (!zone) return out;
    out.reserve(zone->springs().size());
    for (const ISpring* s : zone->springs())
        out.push_back({s->id(), QStringLiteral("%1-%2").arg(s->end1()).arg(s->end2()),
                       QStringLiteral("%1-%2").arg(s->end2()).arg(s->end1())});
    return out;
}

} // namespace

QStringList ZoneSB::report() const {
    return {QStringLiteral("Zone index=%1").arg(index_),
            QStringLiteral(" %1").arg(active_ ? QStringLiteral("active") : QStringLiteral("not active")),
            QStringLiteral("No. of springs %1").arg(springs_.size()),
            QStringLiteral("No. of nodes %1").arg(nodeIndices_.size()),
            QStringLiteral("No strained springs %1").arg(strainedSprings_.load()),
            QStringLiteral("No total springs %1").arg(totalSprings_)};
}

QString ZoneSB::checkDuplicates() const {
    QStringList lines = report();
    const std::vector<Keyed> springs = keyed(this);
    QSet<QString> reversedKeys;
    reversedKeys.reserve(int(springs.size()));

    // Test 1: a reversed key seen before belongs to an earlier spring with
    // the same ends in the same order.
    int count = 0;
    for (const Keyed& s : springs) {
        if (!reversedKeys.contains(s.reversed)) {
            reversedKeys.insert(s.reversed);
            continue;
        }
        if (count < listedDuplicates)
            lines << QStringLiteral("Test(1) Spring %1 Nodes %2 is duplicate").arg(s.id).arg(s.key);
        ++count;
    }
    lines << QStringLiteral("Test (1) Number of duplicates in for zone %1 is %2").arg(index_).arg(count);

    // Test 2: a key among the reversed keys: some spring of the zone joins
    // the same nodes in the opposite order (or the spring joins a node to
    // itself).
    count = 0;
    for (const Keyed& s : springs) {
        if (!reversedKeys.contains(s.key)) continue;
        if (count < listedDuplicates)
            lines << QStringLiteral("(Test (2) Spring %1 Nodes %2 is duplicate").arg(s.id).arg(s.key);
        ++count;
    }
    lines << QStringLiteral("Test (2) Number of duplicates in for zone %1 is %2").arg(index_).arg(count);
    return lines.join(QLatin1Char('\n'));
}

QString GridSB::checkConnectivity(const IZone* zoneA, const IZone* zoneB) const {
    const std::vector<Keyed> a = keyed(zoneA);
    const std::vector<Keyed> b = keyed(zoneB);
    QSet<QString> reversedB;
    reversedB.reserve(int(b.size()));
    for (const Keyed& s : b)
        reversedB.insert(s.reversed);

    QStringList lines;
    // Test 3: a spring of zoneA whose ends zoneB joins in the opposite order.
    int count = 0;
    for (const Keyed& s : a) {
        if (!reversedB.contains(s.key)) continue;
        if (count < listedDuplicates)
            lines << QStringLiteral("Test (3) Spring %1 Nodes %2 is duplicate").arg(s.id).arg(s.key);
        ++count;
    }
    lines << QStringLiteral("Test (3): Number of duplicates in these zones: %1").arg(count);

    // Test 4: every pair over the same two nodes in either order, until the
    // count passes the limit.
    count = 0;
    for (const Keyed& s1 : a) {
        for (const Keyed& s2 : b) {
            if (s1.key != s2.key && s1.key != s2.reversed) continue;
            lines << QStringLiteral("Test (4) Spring %1 is duplicate of spring %2 Nodes %3, %4 %5")
                         .arg(s1.id)
                         .arg(s2.id)
                         .arg(s1.key, s2.key, s2.reversed);
            if (++count > pairLimit) break;
        }
        if (count > pairLimit) break;
    }
    lines << QStringLiteral("Test (4): Number of duplicates in these zones: %1").arg(count);
    return lines.join(QLatin1Char('\n'));
}

} // namespace morvellattice
