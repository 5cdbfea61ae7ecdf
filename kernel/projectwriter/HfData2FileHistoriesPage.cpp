// The page "histories": one numbered group per history definition of the
// model, in list order, each naming its kind by the project name of its
// type code. Values are written as the model holds them.

#include "projectwriter/HfData2File.h"

#include "projectwriter/PageGroups.h"

#include "model/History.h"
#include "model/ModelData.h"

namespace morvellattice {

using pagegroups::Field;
using pagegroups::writeFrom;

namespace {

using H = History;

const Field<H, QString> historyTexts[] = {
    {"name", &H::name},
    {"cluster index", &H::clusterIndex},
    {"stage name", &H::stageName},
};
const Field<H, int32_t> historyIntegers[] = {
    {"stimulated area layer", &H::stimulatedAreaLayer},
};
const Field<H, bool> historyFlags[] = {
    {"uses global coordinate", &H::usesGlobalCoordinate},
    {"accumulate stimulated area by layer", &H::accumulateByLayer},
    {"include pre-existing joints", &H::includePreexistingJoints},
    {"macrocrack area method", &H::macrocrackAreaMethod},
    {"from well trajectory build", &H::fromWellTrajectoryBuild},
};

} // namespace

const char* HfData2File::historyTypeName(const History& history) {
    const char* name = History::typeName(history.type);
    return name ? name : "Invalid History type";
}

bool HfData2File::writeHistoriesPage() {
    const std::vector<History>& histories = data_->histories;
    if (histories.empty()) return true;
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("histories"))) return false;
    const QString word = QStringLiteral("history");
    const QDomElement prototype = pagegroups::firstChildNamed(properties, word);
    if (prototype.isNull()) {
        error_ = QStringLiteral("Invalid config file. Unable to retrieve prototype node from 'History'.");
        return false;
    }
    for (std::size_t n = 0; n < histories.size(); ++n) {
        const History& h = histories[n];
        QDomElement copy = pagegroups::numberedCopy(prototype, word, int(n) + 1);
        for (QDomElement e = copy.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString name = pagegroups::itemName(e);
            if (writeFrom(historyTexts, *this, e, name, h) || writeFrom(historyIntegers, *this, e, name, h) ||
                writeFrom(historyFlags, *this, e, name, h))
                continue;
            if (name == QLatin1String("type"))
                setItemString(e, historyTypeName(h));
            else if (name == QLatin1String("reference point east"))
                setItemDouble(e, h.location.x());
            else if (name == QLatin1String("reference point north"))
                setItemDouble(e, h.location.y());
            else if (name == QLatin1String("reference point up"))
                setItemDouble(e, h.location.z());
            else if (name == QLatin1String("stimulated area type"))
                setItemUInt(e, h.stimulatedAreaType); // the reader takes it unsigned
        }
        properties.appendChild(copy);
    }
    return true;
}

} // namespace morvellattice
