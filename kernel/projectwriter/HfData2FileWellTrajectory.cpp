// The page "well trajectory page": one numbered group per trajectory in name
// order, holding numbered groups of its survey stations and one group per
// stage named by the stage, item by item through the trajectory, station
// and stage tables (project/PageSchemas.h). Values are written as the
// model holds them.

#include "projectwriter/HfData2File.h"

#include "project/PageSchemas.h"
#include "projectwriter/PageGroups.h"

#include "model/ModelData.h"

namespace morvellattice {

namespace {

using pagegroups::firstChildNamed;
using pagegroups::renamedCopy;
using pagegroups::setNamedItem;

// Gives "segment 3" for ("segment", 3); callers pass positions counted from 1.
QString numbered(const char* word, std::size_t n) { return QStringLiteral("%1 %2").arg(QLatin1String(word)).arg(n); }

} // namespace

// Fills the page by cloning the template's prototype groups: the outer loop makes one copy per
// trajectory, and inside it the "segments" and "stages" groups clone prototypes of their own. A
// failed page lookup or a missing prototype returns false, and trajectories appended before that
// stay in the document.
bool HfData2File::writeWellTrajectoryPage() {
    // Returns before the lookup, so a template without this page is no error for a model without
    // trajectories.
    if (data_->wellGeometries.empty()) return true;
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("well trajectory page"))) return false;
    const QDomElement prototype = firstChildNamed(properties, QStringLiteral("well trajectory"));
    if (prototype.isNull()) {
        error_ = QStringLiteral("Invalid config file. Unable to retrieve prototype node from 'well trajectory'.");
        return false;
    }

    std::size_t n = 0;
    for (const auto& entry : data_->wellGeometries) {
        const WellGeometry& w = entry.second;
        QDomElement copy = renamedCopy(prototype, numbered("well trajectory", ++n));
        for (QDomElement e = copy.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            // An item the table writes is done here. What it does not write falls through: the two
            // group names are handled below, and other children keep the template's text.
            if (setNamedItem(*this, e, schema::trajectoryItems(), w)) continue;
            const QString name = e.attribute(QStringLiteral("name"));
            if (name == QLatin1String("segments")) {
                // The prototype must be the group's first child, and its absence fails the page
                // even when the trajectory has no stations.
                const QDomElement stationProto = firstChildNamed(e, QStringLiteral("segment"));
                if (stationProto.isNull()) {
                    error_ = QStringLiteral(
                        "Invalid config file. Unable to retrieve prototype node from 'well trajectory\\segment'.");
                    return false;
                }
                for (std::size_t m = 0; m < w.surveyStations.size(); ++m) {
                    const SurveyStation& s = w.surveyStations[m];
                    QDomElement station = renamedCopy(stationProto, numbered("segment", m + 1));
                    for (QDomElement i = station.firstChildElement(); !i.isNull(); i = i.nextSiblingElement())
                        setNamedItem(*this, i, schema::surveyStationItems(), s);
                    // Appending leaves the prototype first in the group, with the stations after
                    // it in model order.
                    e.appendChild(station);
                }
            } else if (name == QLatin1String("stages")) {
                const QDomElement stageProto = firstChildNamed(e, QStringLiteral("stage"));
                if (stageProto.isNull()) {
                    error_ = QStringLiteral(
                        "Invalid config file. Unable to retrieve prototype node from 'well trajectory\\stage'.");
                    return false;
                }
                for (const StageMeasureDepth& s : w.stages) {
                    // Stages are not numbered, so two stages of one name give two groups of that
                    // name.
                    QDomElement stage = renamedCopy(stageProto, s.stageName);
                    for (QDomElement i = stage.firstChildElement(); !i.isNull(); i = i.nextSiblingElement())
                        setNamedItem(*this, i, schema::trajectoryStageItems(), s);
                    e.appendChild(stage);
                }
            }
        }
        // Added only once filled, so a failure inside the copy leaves no half-written trajectory
        // on the page.
        properties.appendChild(copy);
    }
    return true;
}

} // namespace morvellattice
