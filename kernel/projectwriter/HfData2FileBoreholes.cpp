// The page "boreholes": one numbered group per borehole, holding numbered
// groups of its segments (each with its clusters) and of its injection-rate
// rows, each container keeping its prototype first. Values are written as
// the model holds them.

#include "projectwriter/HfData2File.h"

#include "model/ModelData.h"

namespace morvellattice {

namespace {

// The first child of container when it is the element named name.
QDomElement firstNamedChild(const QDomNode& container, const QString& name) {
    if (container.isNull()) return QDomElement();
    const QDomNode first = container.firstChild();
    if (first.isNull() || !first.isElement() || first.toElement().attribute(QStringLiteral("name")) != name)
        return QDomElement();
    return first.toElement();
}

QDomElement numberedCopy(const QDomElement& prototype, const QString& word, std::size_t n) {
    QDomElement copy = prototype.cloneNode(true).toElement();
    copy.removeAttribute(QStringLiteral("name"));
    copy.removeAttribute(QStringLiteral("prototype"));
    copy.setAttribute(QStringLiteral("name"), QStringLiteral("%1 %2").arg(word).arg(n));
    return copy;
}

QString jointSetIds(const std::set<uint32_t>& ids) {
    QString text;
    for (uint32_t id : ids) {
        if (id == 0) continue;
        if (!text.isEmpty()) text += QLatin1Char(',');
        text += QString::number(id);
    }
    return text;
}

} // namespace

bool HfData2File::writeBoreholesPage() {
    const std::vector<HfBorehole>& boreholes = data_->boreholes;
    if (boreholes.empty()) return true;
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("boreholes"))) return false;
    const QDomElement prototype = firstNamedChild(properties, QStringLiteral("borehole"));
    if (prototype.isNull()) {
        error_ = QStringLiteral("Invalid config file. Unable to retrieve prototype node from 'borehole'.");
        return false;
    }

    for (std::size_t n = 0; n < boreholes.size(); ++n) {
        const HfBorehole& b = boreholes[n];
        QDomElement copy = numberedCopy(prototype, QStringLiteral("borehole"), n + 1);
        for (QDomElement e = copy.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString name = e.attribute(QStringLiteral("name"));
            if (name == QLatin1String("name")) {
                setItemText(e, b.name);
            } else if (name == QLatin1String("radius")) {
                setItemDouble(e, b.radius);
            } else if (name == QLatin1String("piping rate")) {
                setItemDouble(e, b.pipingRate);
            } else if (name == QLatin1String("injection rate")) {
                setItemDouble(e, b.injectionRate);
            } else if (name == QLatin1String("uses global coordinate")) {
                setItemText(e, boolText(b.usesGlobalCoordinate));
            } else if (name == QLatin1String("apply propprnt into clusters")) {
                setItemText(e, boolText(b.applyProppantIntoClusters));
            } else if (name == QLatin1String("segments")) {
                const QDomElement segProto = firstNamedChild(e, QStringLiteral("segment"));
                if (segProto.isNull()) {
                    error_ = QStringLiteral(
                        "Invalid config file. Unable to retrieve prototype node from 'borehole\\segment'.");
                    return false;
                }
                for (std::size_t m = 0; m < b.segments.size(); ++m) {
                    const Segment& s = b.segments[m];
                    QDomElement seg = numberedCopy(segProto, QStringLiteral("segment"), m + 1);
                    QDomElement clusters;
                    for (QDomElement i = seg.firstChildElement(); !i.isNull(); i = i.nextSiblingElement()) {
                        const QString item = i.attribute(QStringLiteral("name"));
                        if (item == QLatin1String("start east"))
                            setItemDouble(i, s.start.x());
                        else if (item == QLatin1String("start north"))
                            setItemDouble(i, s.start.y());
                        else if (item == QLatin1String("start up"))
                            setItemDouble(i, s.start.z());
                        else if (item == QLatin1String("end east"))
                            setItemDouble(i, s.end.x());
                        else if (item == QLatin1String("end north"))
                            setItemDouble(i, s.end.y());
                        else if (item == QLatin1String("end up"))
                            setItemDouble(i, s.end.z());
                        else if (item == QLatin1String("type"))
                            setItemInt(i, s.type);
                        else if (item == QLatin1String("number of tunnels"))
                            setItemDouble(i, s.tunnelsPerLength);
                        else if (item == QLatin1String("tunnel length"))
                            setItemDouble(i, s.tunnelLength);
                        else if (item == QLatin1String("number of tunnels per plane"))
                            setItemInt(i, s.tunnelsPerPlane);
                        else if (item == QLatin1String("zedered active"))
                            setItemText(i, boolText(s.zedEredActive));
                        else if (item == QLatin1String("zedered distance central tunnel"))
                            setItemDouble(i, s.zedEredDistance);
                        else if (item == QLatin1String("zedered Radius inclined tunnels"))
                            setItemDouble(i, s.zedEredInclinedRadius);
                        else if (item == QLatin1String("zedered angle"))
                            setItemDouble(i, s.zedEredAngle);
                        else if (item == QLatin1String("zedered remove material between tunnels"))
                            setItemText(i, boolText(s.zedEredRemoveMaterial));
                        else if (item == QLatin1String("tunnel radius at tip"))
                            setItemDouble(i, s.tunnelRadiusAtTip);
                        else if (item == QLatin1String("tunnel pressure loss calculation active"))
                            setItemText(i, boolText(s.tunnelPressureLossActive));
                        else if (item == QLatin1String("tunnel discharge coefficient"))
                            setItemDouble(i, s.tunnelDischargeCoefficient);
                        else if (item == QLatin1String("tunnel perforation factor"))
                            setItemDouble(i, s.tunnelPerforationFactor);
                        else if (item == QLatin1String("tunnel radius"))
                            setItemDouble(i, s.tunnelRadius);
                        else if (item == QLatin1String("tunnel phasing"))
                            setItemDouble(i, s.tunnelPhasing);
                        else if (item == QLatin1String("tunnel initial orientation"))
                            setItemDouble(i, s.tunnelInitialOrientation);
                        else if (item == QLatin1String("tunnel stage name"))
                            setItemText(i, s.tunnelStageName);
                        else if (item == QLatin1String("open-hole top radius"))
                            setItemDouble(i, s.openHoleTopRadius);
                        else if (item == QLatin1String("open-hole bottom radius"))
                            setItemDouble(i, s.openHoleBottomRadius);
                        else if (item == QLatin1String("measured depth"))
                            setItemDouble(i, s.measuredDepth);
                        else if (item == QLatin1String("liner install interface"))
                            setItemText(i, boolText(s.linerInstallInterface));
                        else if (item == QLatin1String("liner interface aperture"))
                            setItemDouble(i, s.linerInterfaceAperture);
                        else if (item == QLatin1String("liner thickness"))
                            setItemDouble(i, s.linerThickness);
                        else if (item == QLatin1String("liner resolution"))
                            setItemDouble(i, s.linerResolution);
                        else if (item == QLatin1String("liner install cement"))
                            setItemText(i, boolText(s.linerInstallCement));
                        else if (item == QLatin1String("liner cement thickness"))
                            setItemDouble(i, s.linerCementThickness);
                        else if (item == QLatin1String("clusters"))
                            clusters = i;
                    }
                    e.appendChild(seg);
                    if (!writeClusterGroups(clusters, s)) return false;
                }
            } else if (name == QLatin1String("injection rates")) {
                const QDomElement rateProto = firstNamedChild(e, QStringLiteral("injection rate"));
                if (rateProto.isNull()) {
                    error_ = QStringLiteral(
                        "Invalid config file. Unable to retrieve prototype node from 'borehole\\injection rate'.");
                    return false;
                }
                for (std::size_t k = 0; k < b.injectionRates.size(); ++k) {
                    const InjectionRate& r = b.injectionRates[k];
                    QDomElement row = numberedCopy(rateProto, QStringLiteral("injection rate"), k + 1);
                    for (QDomElement i = row.firstChildElement(); !i.isNull(); i = i.nextSiblingElement()) {
                        const QString item = i.attribute(QStringLiteral("name"));
                        if (item == QLatin1String("start time"))
                            setItemDouble(i, r.startTime);
                        else if (item == QLatin1String("finish time"))
                            setItemDouble(i, r.finishTime);
                        else if (item == QLatin1String("boundary condition type"))
                            setItemInt(i, r.boundaryConditionType);
                        else if (item == QLatin1String("initial injection rate"))
                            setItemDouble(i, r.initialValue);
                        else if (item == QLatin1String("final injection rate"))
                            setItemDouble(i, r.finalValue);
                        else if (item == QLatin1String("initial proppant concentration"))
                            setItemDouble(i, r.initialProppantConcentration);
                        else if (item == QLatin1String("final proppant concentration"))
                            setItemDouble(i, r.finalProppantConcentration);
                        else if (item == QLatin1String("fluid volume"))
                            setItemDouble(i, r.fluidVolume);
                        else if (item == QLatin1String("Fluid Type"))
                            setItemText(i, r.fluidType);
                        else if (item == QLatin1String("proppant type"))
                            setItemText(i, r.proppantType);
                        else if (item == QLatin1String("proppant size"))
                            setItemText(i, r.proppantSize);
                        else if (item == QLatin1String("stage name"))
                            setItemText(i, r.stageName);
                    }
                    e.appendChild(row);
                }
            }
        }
        properties.appendChild(copy);
    }
    return true;
}

bool HfData2File::writeClusterGroups(QDomNode clusters, const Segment& segment) {
    if (segment.clusters.empty()) return true;
    const QDomElement prototype = firstNamedChild(clusters, QStringLiteral("cluster"));
    if (prototype.isNull()) {
        error_ = QStringLiteral("Invalid config file. Unable to retrieve prototype node from 'Cluster'.");
        return false;
    }
    for (std::size_t c = 0; c < segment.clusters.size(); ++c) {
        const ClusterSpecification& s = segment.clusters[c];
        QDomElement copy = numberedCopy(prototype, QStringLiteral("cluster"), c + 1);
        for (QDomElement i = copy.firstChildElement(); !i.isNull(); i = i.nextSiblingElement()) {
            const QString item = i.attribute(QStringLiteral("name"));
            if (item == QLatin1String("origin east")) {
                setItemDouble(i, s.originEast);
            } else if (item == QLatin1String("origin north")) {
                setItemDouble(i, s.originNorth);
            } else if (item == QLatin1String("origin up")) {
                setItemDouble(i, s.originUp);
            } else if (item == QLatin1String("radius")) {
                setItemDouble(i, s.radius);
            } else if (item == QLatin1String("distance from segment start")) {
                setItemDouble(i, s.distanceFromSegmentStart);
            } else if (item == QLatin1String("activate pressure loss calculation")) {
                setItemText(i, boolText(s.pressureLossActive));
            } else if (item == QLatin1String("number of perforations")) {
                setItemInt(i, s.numberOfPerforations);
            } else if (item == QLatin1String("diameter perforation")) {
                setItemDouble(i, s.perforationDiameter);
            } else if (item == QLatin1String("discharge coefficient")) {
                setItemDouble(i, s.dischargeCoefficient);
            } else if (item == QLatin1String("perforation factor")) {
                setItemDouble(i, s.perforationFactor);
            } else if (item == QLatin1String("shape")) {
                setItemInt(i, s.shape);
            } else if (item == QLatin1String("cylinder length")) {
                setItemDouble(i, s.cylinderLength);
            } else if (item == QLatin1String("select fluid nodes")) {
                setItemText(i, boolText(s.selectFluidNodes));
            } else if (item == QLatin1String("stage name")) {
                setItemText(i, s.stageName);
            } else if (item == QLatin1String("joint set include list")) {
                // Ascending ids; 0 is no joint set.
                const QString ids = jointSetIds(s.jointSetIncludeList);
                if (!ids.isEmpty()) setItemText(i, ids);
            }
        }
        clusters.appendChild(copy);
    }
    return true;
}

} // namespace morvellattice
