// The pages "resolution specification page" and "depletion specification
// page": one numbered copy of the page's prototype group per domain of the
// model, in list order. Values are written as the model holds them.

#include "projectwriter/HfData2File.h"

#include "model/ModelData.h"

namespace morvellattice {

namespace {

// The prototype is the first child of properties, identified by its name.
QDomElement prototypeGroup(const QDomNode& properties, const QString& name) {
    const QDomNode first = properties.firstChild();
    if (first.isNull() || !first.isElement() || first.toElement().attribute(QStringLiteral("name")) != name)
        return QDomElement();
    return first.toElement();
}

QDomElement numberedCopy(const QDomElement& prototype, const QString& baseName, std::size_t n) {
    QDomElement copy = prototype.cloneNode(true).toElement();
    copy.removeAttribute(QStringLiteral("name"));
    copy.removeAttribute(QStringLiteral("prototype"));
    copy.setAttribute(QStringLiteral("name"), QStringLiteral("%1 %2").arg(baseName).arg(n));
    return copy;
}

} // namespace

void HfData2File::writeResolutionGroup(const QString& name, QDomElement item, const ResolutionSpecification& spec) {
    if (name == QLatin1String("resolution name"))
        setItemText(item, spec.resolutionName);
    else if (name == QLatin1String("origin east"))
        setItemDouble(item, spec.origin.x());
    else if (name == QLatin1String("origin north"))
        setItemDouble(item, spec.origin.y());
    else if (name == QLatin1String("origin up"))
        setItemDouble(item, spec.origin.z());
    else if (name == QLatin1String("uses global coordinate"))
        setItemText(item, boolText(spec.usesGlobalCoordinate));
    else if (name == QLatin1String("dip"))
        setItemDouble(item, spec.dip);
    else if (name == QLatin1String("dip direction"))
        setItemDouble(item, spec.dipDirection);
    else if (name == QLatin1String("thickness"))
        setItemDouble(item, spec.thickness);
    else if (name == QLatin1String("width"))
        setItemDouble(item, spec.width);
    else if (name == QLatin1String("length"))
        setItemDouble(item, spec.length);
    else if (name == QLatin1String("shape"))
        setItemText(item, shapeName(spec.shape));
    else if (name == QLatin1String("seam type"))
        setItemInt(item, spec.seamType);
    else if (name == QLatin1String("point1 X"))
        setItemDouble(item, spec.point1.x());
    else if (name == QLatin1String("point1 Y"))
        setItemDouble(item, spec.point1.y());
    else if (name == QLatin1String("point1 Z"))
        setItemDouble(item, spec.point1.z());
    else if (name == QLatin1String("point2 X"))
        setItemDouble(item, spec.point2.x());
    else if (name == QLatin1String("point2 Y"))
        setItemDouble(item, spec.point2.y());
    else if (name == QLatin1String("point2 Z"))
        setItemDouble(item, spec.point2.z());
    else if (name == QLatin1String("local resolution (cm)"))
        setItemDouble(item, spec.localResolution);
    else if (name == QLatin1String("uses flat joint model"))
        setItemText(item, boolText(spec.usesFlatJointModel));
    else if (name == QLatin1String("flat joint model number of contact points"))
        setItemInt(item, spec.flatJointNumberOfContactPoints);
    else if (name == QLatin1String("flat joint model disk radius multiplier"))
        setItemDouble(item, spec.flatJointDiskRadiusMultiplier);
    else if (name == QLatin1String("from well trajectory build"))
        setItemText(item, boolText(spec.fromWellTrajectoryBuild));
}

bool HfData2File::writeResolutionPage() {
    const std::vector<ResolutionSpecification>& domains = data_->resolutionSpecifications;
    if (domains.empty()) return true;
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("resolution specification page"))) return false;
    const QString groupName = QStringLiteral("resolution specification");
    const QDomElement prototype = prototypeGroup(properties, groupName);
    if (prototype.isNull()) {
        error_ = QStringLiteral(
            "Invalid config file. Unable to retrieve prototype node from 'Resolution Specification page'.");
        return false;
    }
    for (std::size_t i = 0; i < domains.size(); ++i) {
        QDomElement copy = numberedCopy(prototype, groupName, i + 1);
        for (QDomNode c = copy.firstChild(); !c.isNull(); c = c.nextSibling()) {
            if (!c.isElement()) continue;
            QDomElement item = c.toElement();
            writeResolutionGroup(item.attribute(QStringLiteral("name")), item, domains[i]);
        }
        properties.appendChild(copy);
    }
    return true;
}

bool HfData2File::writeDepletionPage() {
    const std::vector<DepletionSpecification>& domains = data_->depletionSpecifications;
    if (domains.empty()) return true;
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("depletion specification page"))) return false;
    const QString groupName = QStringLiteral("depletion specification");
    const QDomElement prototype = prototypeGroup(properties, groupName);
    if (prototype.isNull()) {
        error_ = QStringLiteral(
            "Invalid config file. Unable to retrieve prototype node from 'Depletion Specification page'.");
        return false;
    }
    for (std::size_t i = 0; i < domains.size(); ++i) {
        const DepletionSpecification& d = domains[i];
        QDomElement copy = numberedCopy(prototype, groupName, i + 1);
        for (QDomElement item = copy.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
            const QString name = item.attribute(QStringLiteral("name"));
            if (name == QLatin1String("name"))
                setItemText(item, d.name);
            else if (name == QLatin1String("origin east"))
                setItemDouble(item, d.origin.x());
            else if (name == QLatin1String("origin north"))
                setItemDouble(item, d.origin.y());
            else if (name == QLatin1String("origin up"))
                setItemDouble(item, d.origin.z());
            else if (name == QLatin1String("uses global coordinate"))
                setItemText(item, boolText(d.usesGlobalCoordinate));
            else if (name == QLatin1String("height"))
                setItemDouble(item, d.height);
            else if (name == QLatin1String("radius2"))
                setItemDouble(item, d.radius2);
            else if (name == QLatin1String("radius1"))
                setItemDouble(item, d.radius1);
            else if (name == QLatin1String("pressure drop"))
                setItemDouble(item, d.pressureDrop);
            else if (name == QLatin1String("layer name"))
                setItemText(item, d.layerName);
        }
        properties.appendChild(copy);
    }
    return true;
}

} // namespace morvellattice
