// Boreholes of the model description: segments with their completion and
// clusters, and the boundary-condition intervals of the stages; item by
// item through the tables of project/PageSchemas.h.

#include "project/DataBase.h"
#include "project/ItemValue.h"
#include "project/PageSchemas.h"

#include "model/ModelData.h"
#include "model/WellRecords.h"

namespace morvellattice {

namespace {

using item::forEachRecord;
using item::isPrototype;

// False when the group is a template sample ("prototype" among its
// children). The group's attributes are read as items too.
template <class Record> bool readRecord(const Data& group, Record& record, const schema::Schema<Record>& items) {
    for (const Data& d : group.children) {
        if (isPrototype(d)) return false;
        items.read(record, d);
    }
    return true;
}

} // namespace

QStringList DataBase::readClusters(const Data& clusters, Segment& segment, const QString& defaultStageName) {
    QStringList messages;
    forEachRecord(clusters, [&](const Data& group) {
        ClusterSpecification c;
        if (!readRecord(group, c, schema::clusterItems())) return;
        if (!defaultStageName.isEmpty() && c.stageName.isEmpty()) {
            c.stageName = defaultStageName;
            messages << QStringLiteral("Please verify: assigned stage '%1' to cluster located at (%2,%3,%4)")
                            .arg(c.stageName, QString::number(c.originEast, 'g', 6),
                                 QString::number(c.originNorth, 'g', 6), QString::number(c.originUp, 'g', 6));
        }
        segment.clusters.push_back(c);
    });
    return messages;
}

QStringList DataBase::populateBoreholesPage(ModelData* model) {
    if (!enter(QStringLiteral("boreholes"))) return {QLatin1String(noBoreholesPageText)};
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return {QStringLiteral("Unable to find 'boreholes/properties' node in XML data")};
    }

    QStringList messages;
    const Data* properties = currentNode();
    forEachRecord(*properties, [&](const Data& entry) {
        if (!model) return;
        HfBorehole b;
        // Cluster notices count only for a borehole that is kept.
        QStringList notices;
        for (const Data& d : entry.children) {
            if (isPrototype(d)) return;
            if (d.name == QLatin1String("segments")) {
                forEachRecord(d, [&](const Data& group) {
                    Segment s;
                    QString stageName; // applies to the clusters groups after it
                    QStringList segmentNotices;
                    for (const Data& i : group.children) {
                        if (isPrototype(i)) return;
                        if (i.name == QLatin1String("stage name"))
                            stageName = i.value;
                        else if (i.name == QLatin1String("clusters"))
                            segmentNotices << readClusters(i, s, stageName);
                        else
                            schema::boreholeSegmentItems().read(s, i);
                    }
                    notices << segmentNotices;
                    b.segments.push_back(s);
                });
            } else if (d.name == QLatin1String("injection rates")) {
                forEachRecord(d, [&](const Data& group) {
                    InjectionRate r;
                    if (readRecord(group, r, schema::injectionRateItems())) b.injectionRates.push_back(r);
                });
            } else {
                // The group's name attribute too: it names a borehole
                // without a "name" item.
                schema::boreholeItems().read(b, d);
            }
        }
        if (b.name.isEmpty())
            b.name = QStringLiteral("%1-%2").arg(b.name, QString::number(model->boreholes.size() + 1));
        messages << notices;
        model->boreholes.push_back(b);
    });
    leave();
    leave();
    return messages;
}

} // namespace morvellattice
