// The page "well trajectory page": one numbered group per trajectory in name
// order, holding numbered groups of its survey stations and one group per
// stage named by the stage. Values are written as the model holds them.

#include "projectwriter/HfData2File.h"

#include "model/ModelData.h"

namespace morvellattice {

namespace {

QDomElement firstNamedChild(const QDomNode& container, const QString& name) {
    const QDomNode first = container.firstChild();
    if (first.isNull() || !first.isElement() || first.toElement().attribute(QStringLiteral("name")) != name)
        return QDomElement();
    return first.toElement();
}

QDomElement renamedCopy(const QDomElement& prototype, const QString& name) {
    QDomElement copy = prototype.cloneNode(true).toElement();
    copy.removeAttribute(QStringLiteral("name"));
    copy.removeAttribute(QStringLiteral("prototype"));
    copy.setAttribute(QStringLiteral("name"), name);
    return copy;
}

QString numbered(const char* word, std::size_t n) { return QStringLiteral("%1 %2").arg(QLatin1String(word)).arg(n); }

} // namespace

bool HfData2File::writeWellTrajectoryPage() {
    if (data_->wellGeometries.empty()) return true;
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("well trajectory page"))) return false;
    const QDomElement prototype = firstNamedChild(properties, QStringLiteral("well trajectory"));
    if (prototype.isNull()) {
        error_ = QStringLiteral("Invalid config file. Unable to retrieve prototype node from 'well trajectory'.");
        return false;
    }

    std::size_t n = 0;
    for (const auto& entry : data_->wellGeometries) {
        const WellGeometry& w = entry.second;
        QDomElement copy = renamedCopy(prototype, numbered("well trajectory", ++n));
        for (QDomElement e = copy.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString name = e.attribute(QStringLiteral("name"));
            if (name == QLatin1String("name")) {
                setItemString(e, w.name.c_str());
            } else if (name == QLatin1String("radius")) {
                setItemDouble(e, w.radius);
            } else if (name == QLatin1String("uses global coordinate")) {
                setItemText(e, boolText(w.usesGlobalCoordinate));
            } else if (name == QLatin1String("built")) {
                setItemText(e, boolText(w.built));
            } else if (name == QLatin1String("location east")) {
                setItemDouble(e, w.locationEast);
            } else if (name == QLatin1String("location north")) {
                setItemDouble(e, w.locationNorth);
            } else if (name == QLatin1String("location top")) {
                setItemDouble(e, w.locationTop);
            } else if (name == QLatin1String("segments")) {
                const QDomElement stationProto = firstNamedChild(e, QStringLiteral("segment"));
                if (stationProto.isNull()) {
                    error_ = QStringLiteral(
                        "Invalid config file. Unable to retrieve prototype node from 'well trajectory\\segment'.");
                    return false;
                }
                for (std::size_t m = 0; m < w.surveyStations.size(); ++m) {
                    const SurveyStation& s = w.surveyStations[m];
                    QDomElement station = renamedCopy(stationProto, numbered("segment", m + 1));
                    for (QDomElement i = station.firstChildElement(); !i.isNull(); i = i.nextSiblingElement()) {
                        const QString item = i.attribute(QStringLiteral("name"));
                        if (item == QLatin1String("measured depth"))
                            setItemDouble(i, s.measuredDepth);
                        else if (item == QLatin1String("true vertical depth"))
                            setItemDouble(i, s.trueVerticalDepth);
                        else if (item == QLatin1String("azimuth"))
                            setItemDouble(i, s.azimuth);
                        else if (item == QLatin1String("inclination"))
                            setItemDouble(i, s.inclination);
                        else if (item == QLatin1String("northing"))
                            setItemDouble(i, s.northing);
                        else if (item == QLatin1String("easting"))
                            setItemDouble(i, s.easting);
                    }
                    e.appendChild(station);
                }
            } else if (name == QLatin1String("stages")) {
                const QDomElement stageProto = firstNamedChild(e, QStringLiteral("stage"));
                if (stageProto.isNull()) {
                    error_ = QStringLiteral(
                        "Invalid config file. Unable to retrieve prototype node from 'well trajectory\\stage'.");
                    return false;
                }
                for (const StageMeasureDepth& s : w.stages) {
                    QDomElement stage = renamedCopy(stageProto, s.stageName);
                    for (QDomElement i = stage.firstChildElement(); !i.isNull(); i = i.nextSiblingElement()) {
                        const QString item = i.attribute(QStringLiteral("name"));
                        if (item == QLatin1String("stage name"))
                            setItemText(i, s.stageName);
                        else if (item == QLatin1String("name"))
                            setItemText(i, s.stageDesignName);
                        else if (item == QLatin1String("top"))
                            setItemDouble(i, s.measuredDepth);
                    }
                    e.appendChild(stage);
                }
            }
        }
        properties.appendChild(copy);
    }
    return true;
}

} // namespace morvellattice
