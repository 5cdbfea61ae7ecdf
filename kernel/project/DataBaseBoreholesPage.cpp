// Boreholes of the model description: segments with their completion and
// clusters, and the boundary-condition intervals of the stages.

#include "project/DataBase.h"
#include "project/ItemValue.h"

#include "model/ModelData.h"
#include "model/WellRecords.h"

namespace morvellattice {

namespace {

using item::forEachRecord;
using item::isPrototype;

void readBoreholeItem(const Data& d, HfBorehole& b) {
    const QString& n = d.name;
    if (n == QLatin1String("radius"))
        b.radius = item::number(d);
    else if (n == QLatin1String("piping rate"))
        b.pipingRate = item::number(d);
    else if (n == QLatin1String("injection rate"))
        b.injectionRate = item::number(d);
    else if (n == QLatin1String("uses global coordinate"))
        b.usesGlobalCoordinate = item::flag(d);
    else if (n == QLatin1String("apply propprnt into clusters"))
        b.applyProppantIntoClusters = item::flag(d);
    else if (n == QLatin1String("name"))
        b.name = d.value;
}

void readSegmentItem(const Data& d, Segment& s) {
    const QString& n = d.name;
    if (n == QLatin1String("start east"))
        s.start.x() = item::number(d);
    else if (n == QLatin1String("start north"))
        s.start.y() = item::number(d);
    else if (n == QLatin1String("start up"))
        s.start.z() = item::number(d);
    else if (n == QLatin1String("end east"))
        s.end.x() = item::number(d);
    else if (n == QLatin1String("end north"))
        s.end.y() = item::number(d);
    else if (n == QLatin1String("end up"))
        s.end.z() = item::number(d);
    else if (n == QLatin1String("type"))
        s.type = item::integer(d);
    else if (n == QLatin1String("number of tunnels"))
        s.tunnelsPerLength = item::number(d);
    else if (n == QLatin1String("tunnel length"))
        s.tunnelLength = item::number(d);
    else if (n == QLatin1String("tunnel phasing"))
        s.tunnelPhasing = item::number(d);
    else if (n == QLatin1String("tunnel initial orientation"))
        s.tunnelInitialOrientation = item::number(d);
    else if (n == QLatin1String("tunnel radius"))
        s.tunnelRadius = item::number(d);
    else if (n == QLatin1String("number of tunnels per plane"))
        s.tunnelsPerPlane = item::integer(d);
    else if (n == QLatin1String("zedered active"))
        s.zedEredActive = item::flag(d);
    else if (n == QLatin1String("zedered remove material between tunnels"))
        s.zedEredRemoveMaterial = item::flag(d);
    else if (n == QLatin1String("zedered distance central tunnel"))
        s.zedEredDistance = item::number(d);
    else if (n == QLatin1String("zedered Radius inclined tunnels"))
        s.zedEredInclinedRadius = item::number(d);
    else if (n == QLatin1String("tunnel radius at tip"))
        s.tunnelRadiusAtTip = item::number(d);
    else if (n == QLatin1String("zedered angle"))
        s.zedEredAngle = item::number(d);
    else if (n == QLatin1String("tunnel stage name"))
        s.tunnelStageName = d.value;
    else if (n == QLatin1String("open-hole top radius"))
        s.openHoleTopRadius = item::number(d);
    else if (n == QLatin1String("open-hole bottom radius"))
        s.openHoleBottomRadius = item::number(d);
    else if (n == QLatin1String("measured depth"))
        s.measuredDepth = item::number(d);
    else if (n == QLatin1String("liner install interface"))
        s.linerInstallInterface = item::flag(d);
    else if (n == QLatin1String("liner interface aperture"))
        s.linerInterfaceAperture = item::number(d);
    else if (n == QLatin1String("liner thickness"))
        s.linerThickness = item::number(d);
    else if (n == QLatin1String("liner resolution"))
        s.linerResolution = item::number(d);
    else if (n == QLatin1String("liner install cement"))
        s.linerInstallCement = item::flag(d);
    else if (n == QLatin1String("liner cement thickness"))
        s.linerCementThickness = item::number(d);
    else if (n == QLatin1String("tunnel pressure loss calculation active"))
        s.tunnelPressureLossActive = item::flag(d);
    else if (n == QLatin1String("tunnel perforation factor"))
        s.tunnelPerforationFactor = item::number(d);
    else if (n == QLatin1String("tunnel discharge coefficient"))
        s.tunnelDischargeCoefficient = item::number(d);
}

void readIntervalItem(const Data& d, InjectionRate& r) {
    const QString& n = d.name;
    if (n == QLatin1String("start time"))
        r.startTime = item::number(d);
    else if (n == QLatin1String("finish time"))
        r.finishTime = item::number(d);
    else if (n == QLatin1String("boundary condition type"))
        r.boundaryConditionType = item::integer(d);
    else if (n == QLatin1String("initial injection rate"))
        r.initialValue = item::number(d);
    else if (n == QLatin1String("final injection rate"))
        r.finalValue = item::number(d);
    else if (n == QLatin1String("initial proppant concentration"))
        r.initialProppantConcentration = item::number(d);
    else if (n == QLatin1String("final proppant concentration"))
        r.finalProppantConcentration = item::number(d);
    else if (n == QLatin1String("fluid volume"))
        r.fluidVolume = item::number(d);
    else if (n == QLatin1String("Fluid Type"))
        r.fluidType = d.value;
    else if (n == QLatin1String("proppant type"))
        r.proppantType = d.value;
    else if (n == QLatin1String("proppant size"))
        r.proppantSize = d.value;
    else if (n == QLatin1String("stage name"))
        r.stageName = d.value;
}

// Comma-separated joint-set ids; empty and zero parts are left out,
// repeats held once.
std::set<uint32_t> jointSetIds(const Data& d) {
    std::set<uint32_t> ids;
    for (uint32_t id : item::unsignedIntegers(d))
        if (id != 0) ids.insert(id);
    return ids;
}

void readClusterItem(const Data& d, ClusterSpecification& c) {
    const QString& n = d.name;
    if (n == QLatin1String("origin east"))
        c.originEast = item::number(d);
    else if (n == QLatin1String("origin north"))
        c.originNorth = item::number(d);
    else if (n == QLatin1String("origin up"))
        c.originUp = item::number(d);
    else if (n == QLatin1String("radius"))
        c.radius = item::number(d);
    else if (n == QLatin1String("distance from segment start"))
        c.distanceFromSegmentStart = item::number(d);
    else if (n == QLatin1String("activate pressure loss calculation"))
        c.pressureLossActive = item::flag(d);
    else if (n == QLatin1String("number of perforations"))
        c.numberOfPerforations = item::integer(d);
    else if (n == QLatin1String("diameter perforation"))
        c.perforationDiameter = item::number(d);
    else if (n == QLatin1String("perforation factor"))
        c.perforationFactor = item::number(d);
    else if (n == QLatin1String("discharge coefficient"))
        c.dischargeCoefficient = item::number(d);
    else if (n == QLatin1String("shape"))
        c.shape = item::integer(d);
    else if (n == QLatin1String("cylinder length"))
        c.cylinderLength = item::number(d);
    else if (n == QLatin1String("select fluid nodes"))
        c.selectFluidNodes = item::flag(d);
    else if (n == QLatin1String("joint set include list"))
        c.jointSetIncludeList = jointSetIds(d);
    else if (n == QLatin1String("stage name"))
        c.stageName = d.value;
}

// False when the group is a template sample ("prototype" among its children).
template <class Record, class ReadItem> bool readRecord(const Data& group, Record& record, ReadItem readItem) {
    for (const Data& d : group.children) {
        if (isPrototype(d)) return false;
        readItem(d, record);
    }
    return true;
}

} // namespace

QStringList DataBase::readClusters(const Data& clusters, Segment& segment, const QString& defaultStageName) {
    QStringList messages;
    forEachRecord(clusters, [&](const Data& group) {
        ClusterSpecification c;
        if (!readRecord(group, c, readClusterItem)) return;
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
    if (!enter(QStringLiteral("boreholes"))) return {QStringLiteral("Unable to find 'boreholes' node in XML data")};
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
                            readSegmentItem(i, s);
                    }
                    notices << segmentNotices;
                    b.segments.push_back(s);
                });
            } else if (d.name == QLatin1String("injection rates")) {
                forEachRecord(d, [&](const Data& group) {
                    InjectionRate r;
                    if (readRecord(group, r, readIntervalItem)) b.injectionRates.push_back(r);
                });
            } else {
                readBoreholeItem(d, b);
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
