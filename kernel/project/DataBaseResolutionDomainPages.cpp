// Resolution and depletion domains of the model description, item by item
// through their tables (project/PageSchemas.h).

#include "project/DataBase.h"
#include "project/ItemValue.h"
#include "project/PageSchemas.h"

#include "model/ModelData.h"

namespace morvellattice {

using item::holdsPrototype;

void DataBase::readResolutionSpecItem(const Data& item, ResolutionSpecification& spec, DVect3& origin, DVect3& point1,
                                      DVect3& point2) {
    // The points go to the vectors given (they may be the record's own);
    // a refused value changes nothing.
    ResolutionSpecification r = spec;
    r.origin = origin;
    r.point1 = point1;
    r.point2 = point2;
    schema::resolutionDomainItems().read(r, item);
    const DVect3 o = r.origin, a = r.point1, b = r.point2;
    r.origin = spec.origin;
    r.point1 = spec.point1;
    r.point2 = spec.point2;
    spec = std::move(r);
    origin = o;
    point1 = a;
    point2 = b;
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
        schema::resolutionDomainItems().readAll(spec, group);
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
        // The group's own attributes count too: without a "name" item the
        // group's name names the domain.
        for (const Data& it : group.children)
            schema::depletionDomainItems().read(spec, it);
        if (spec.name.isEmpty()) spec.name = QString::number(model->depletionSpecifications.size() + 1);
        model->depletionSpecifications.push_back(spec);
    }
    leave();
    leave();
    return {};
}

} // namespace morvellattice
