// Resolution and depletion domains of the model description.

#include "project/DataBase.h"
#include "project/ItemValue.h"

#include "model/ModelData.h"

namespace morvellattice {

namespace {

int32_t shapeCode(const QString& text) {
    for (int32_t code = 0; code < 3; ++code)
        if (text == QLatin1String(ResolutionSpecification::shapeNames[code])) return code;
    return ResolutionSpecification::Rectangular;
}

using item::holdsPrototype;

} // namespace

void DataBase::readResolutionSpecItem(const Data& item, ResolutionSpecification& spec, DVect3& origin, DVect3& point1,
                                      DVect3& point2) {
    const QString& n = item.name;
    const QString& v = item.value;
    if (n == QLatin1String("origin east"))
        origin.x() = item::number(item);
    else if (n == QLatin1String("origin north"))
        origin.y() = item::number(item);
    else if (n == QLatin1String("origin up"))
        origin.z() = item::number(item);
    else if (n == QLatin1String("point1 X"))
        point1.x() = item::number(item);
    else if (n == QLatin1String("point1 Y"))
        point1.y() = item::number(item);
    else if (n == QLatin1String("point1 Z"))
        point1.z() = item::number(item);
    else if (n == QLatin1String("point2 X"))
        point2.x() = item::number(item);
    else if (n == QLatin1String("point2 Y"))
        point2.y() = item::number(item);
    else if (n == QLatin1String("point2 Z"))
        point2.z() = item::number(item);
    else if (n == QLatin1String("dip"))
        spec.dip = item::number(item);
    else if (n == QLatin1String("dip direction"))
        spec.dipDirection = item::number(item);
    else if (n == QLatin1String("thickness"))
        spec.thickness = item::number(item);
    else if (n == QLatin1String("shape"))
        spec.shape = shapeCode(v);
    else if (n == QLatin1String("length"))
        spec.length = item::number(item);
    else if (n == QLatin1String("width"))
        spec.width = item::number(item);
    else if (n == QLatin1String("seam type"))
        spec.seamType = item::shortInteger(item);
    else if (n == QLatin1String("local resolution (cm)"))
        spec.localResolution = item::number(item);
    else if (n == QLatin1String("uses global coordinate"))
        spec.usesGlobalCoordinate = item::flag(item);
    else if (n == QLatin1String("uses flat joint model"))
        spec.usesFlatJointModel = item::flag(item);
    else if (n == QLatin1String("flat joint model disk radius multiplier"))
        spec.flatJointDiskRadiusMultiplier = item::number(item);
    else if (n == QLatin1String("flat joint model number of contact points"))
        spec.flatJointNumberOfContactPoints = item::integer(item);
    else if (n == QLatin1String("resolution name"))
        spec.resolutionName = v;
    else if (n == QLatin1String("from well trajectory build"))
        spec.fromWellTrajectoryBuild = item::flag(item);
}

QStringList DataBase::populateResolutionSpecPage(ModelData* model) {
    if (!enter(QStringLiteral("resolution specification page")))
        return {QStringLiteral("Unable to find 'Resolution Spec' node in XML data")};
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return {QStringLiteral("Unable to find 'Resolution Spec/properties' node in XML data")};
    }

    QStringList messages;
    bool flatJointReported = false;
    const Data* properties = currentNode();
    for (const Data& group : properties->children) {
        if (item::isAttribute(group) || holdsPrototype(group) || !model) continue;
        ResolutionSpecification spec;
        for (const Data& it : group.children)
            readResolutionSpecItem(it, spec, spec.origin, spec.point1, spec.point2);
        // Resolution domains are always built without the flat-joint model.
        if (spec.usesFlatJointModel && !flatJointReported) {
            messages << QStringLiteral("Flat joint model is not supported when specified in domain resolution");
            flatJointReported = true;
        }
        spec.usesFlatJointModel = false;
        if (spec.resolutionName.isEmpty())
            spec.resolutionName = QString::number(model->resolutionSpecifications.size() + 1);
        model->resolutionSpecifications.push_back(spec);
    }
    leave();
    leave();
    return messages;
}

QStringList DataBase::populateDepletionSpecPage(ModelData* model) {
    if (!enter(QStringLiteral("depletion specification page")))
        return {QStringLiteral("Unable to find 'Depletion Spec' node in XML data")};
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return {QStringLiteral("Unable to find 'Depletion Spec/properties' node in XML data")};
    }

    const Data* properties = currentNode();
    for (const Data& group : properties->children) {
        if (item::isAttribute(group) || holdsPrototype(group) || !model) continue;
        DepletionSpecification spec;
        for (const Data& it : group.children) {
            const QString& n = it.name;
            const QString& v = it.value;
            if (n == QLatin1String("layer name"))
                spec.layerName = v;
            else if (n == QLatin1String("origin east"))
                spec.origin.x() = item::number(it);
            else if (n == QLatin1String("origin north"))
                spec.origin.y() = item::number(it);
            else if (n == QLatin1String("origin up"))
                spec.origin.z() = item::number(it);
            else if (n == QLatin1String("height"))
                spec.height = item::number(it);
            else if (n == QLatin1String("radius1"))
                spec.radius1 = item::number(it);
            else if (n == QLatin1String("radius2"))
                spec.radius2 = item::number(it);
            else if (n == QLatin1String("pressure drop"))
                spec.pressureDrop = item::number(it);
            else if (n == QLatin1String("uses global coordinate"))
                spec.usesGlobalCoordinate = item::flag(it);
            else if (n == QLatin1String("name"))
                spec.name = v;
        }
        if (spec.name.isEmpty()) spec.name = QString::number(model->depletionSpecifications.size() + 1);
        model->depletionSpecifications.push_back(spec);
    }
    leave();
    leave();
    return {};
}

} // namespace morvellattice
