// History definitions: one page "histories" whose groups name their kind,
// or in version 1.0.0 files one page per kind.

#include "project/DataBase.h"
#include "project/HistoryTypeName.h"
#include "project/ItemValue.h"

#include "model/ModelData.h"

namespace morvellattice {

namespace {

const QString prototypeItem = QStringLiteral("prototype");

// The items both page forms share; true when n is one of them.
bool readPointItem(const Data& it, History& h) {
    const QString& n = it.name;
    if (n == QLatin1String("name"))
        h.name = it.value;
    else if (n == QLatin1String("reference point east"))
        h.location.x() = item::number(it);
    else if (n == QLatin1String("reference point north"))
        h.location.y() = item::number(it);
    else if (n == QLatin1String("reference point up"))
        h.location.z() = item::number(it);
    else
        return false;
    return true;
}

// False for the template's sample group.
bool readHistory(const Data& group, History& h) {
    for (const Data& it : group.children) {
        const QString& n = it.name;
        const QString& v = it.value;
        if (n == prototypeItem) return false;
        if (readPointItem(it, h)) continue;
        if (n == QLatin1String("type"))
            h.type = historyTypeFromName(v.toUtf8().constData());
        else if (n == QLatin1String("cluster index"))
            h.clusterIndex = v;
        else if (n == QLatin1String("stage name"))
            h.stageName = v;
        else if (n == QLatin1String("stimulated area type"))
            h.stimulatedAreaType = item::unsignedInteger(it);
        else if (n == QLatin1String("stimulated area layer"))
            h.stimulatedAreaLayer = item::integer(it);
        else if (n == QLatin1String("uses global coordinate"))
            h.usesGlobalCoordinate = item::flag(it);
        else if (n == QLatin1String("accumulate stimulated area by layer"))
            h.accumulateByLayer = item::flag(it);
        else if (n == QLatin1String("include pre-existing joints"))
            h.includePreexistingJoints = item::flag(it);
        else if (n == QLatin1String("macrocrack area method"))
            h.macrocrackAreaMethod = item::flag(it);
        else if (n == QLatin1String("from well trajectory build"))
            h.fromWellTrajectoryBuild = item::flag(it);
    }
    return true;
}

} // namespace

QStringList DataBase::populateHistoriesPage(ModelData* model) {
    if (!enter(QStringLiteral("histories"))) return {QStringLiteral("Unable to find 'histories' node in XML data")};
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return {QStringLiteral("Unable to find 'histories/properties' node in XML data")};
    }

    const Data* properties = currentNode();
    for (const Data& group : properties->children) {
        if (item::isAttribute(group) || !model) continue;
        History h;
        if (readHistory(group, h)) model->histories.push_back(h);
    }
    leave();
    leave();
    return {};
}

QStringList DataBase::populateNamedHistoryPage(const char* kind, ModelData* model) {
    const QString page = QString::fromUtf8(kind);
    if (!enter(page)) return {QStringLiteral("Unable to find '%1 history' node in XML data").arg(page)};
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return {QStringLiteral("Unable to find '%1 history/properties' node in XML data").arg(page)};
    }

    const History::HistType type = historyTypeFromName(kind);
    const Data* properties = currentNode();
    for (const Data& group : properties->children) {
        if (item::isAttribute(group) || !model) continue;
        History h;
        h.type = type;
        bool sample = false;
        for (const Data& it : group.children) {
            if (it.name == prototypeItem) {
                sample = true;
                break;
            }
            readPointItem(it, h);
        }
        if (!sample) model->histories.push_back(h);
    }
    leave();
    leave();
    return {};
}

} // namespace morvellattice
