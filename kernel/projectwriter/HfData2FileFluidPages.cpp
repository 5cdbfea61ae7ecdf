// The pages "fluids" (fluids in use, initial and boundary pressures, the
// pressure gradient, the reset codes and the sink) and "proppant page"
// (particle and packing properties and two value tables), item by item
// through the pages' tables (project/PageSchemas.h). Values are written as
// the model holds them; "uniform pressure checkbox" and "initialize matrix
// flow" keep the template's text.
#include "projectwriter/HfData2File.h"

#include "project/PageSchemas.h"
#include "projectwriter/PageGroups.h"

#include "model/ModelData.h"

namespace morvellattice {

bool HfData2File::writeFluidsPage() {
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("fluids"))) return false;
    pagegroups::setNamedItems(*this, properties, schema::fluidsPageItems(), data_->fluid);
    return true;
}

bool HfData2File::writeProppantPage() {
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("proppant page"))) return false;
    const ProppantSettings& p = data_->proppant;
    pagegroups::setNamedItems(*this, properties, schema::proppantPageItems(), p);
    for (QDomElement e = properties.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString n = e.attribute(QStringLiteral("name"));
        auto is = [&n](const char* name) { return n == QLatin1String(name); };
        if (is("conductivity versus stress table")) {
            if (!writeValueTableGroup(e, QStringLiteral("conductivity versus stress table group"),
                                      QStringLiteral("conductivity"), QStringLiteral("stress"), QString(),
                                      p.conductivityVsStress))
                return false;
        } else if (is("settling velocity vs concentration table")) {
            if (!writeValueTableGroup(e, QStringLiteral("settling velocity vs concentration group"),
                                      QStringLiteral("settling velocity"), QStringLiteral("concentration"), QString(),
                                      p.settlingVelocityVsConcentration))
                return false;
        }
    }
    return true;
}

bool HfData2File::writeValueTableGroup(QDomElement tableGroup, const QString& prototypeName, const QString& firstName,
                                       const QString& secondName, const QString& thirdName,
                                       const std::vector<DVect3>& rows) {
    // The prototype is the group's first element, known by its name alone.
    const QDomElement prototype = tableGroup.firstChildElement();
    if (prototype.isNull() || prototype.attribute(QStringLiteral("name")) != prototypeName) {
        error_ = QStringLiteral("Invalid config file. Unable to retrieve prototype node from "
                                "'proppant\\Conductivity Vs Stress Group'.");
        return false;
    }
    int number = 0;
    for (const DVect3& row : rows) {
        QDomElement copy = prototype.cloneNode(true).toElement();
        copy.removeAttribute(QStringLiteral("name"));
        copy.removeAttribute(QStringLiteral("prototype"));
        copy.setAttribute(QStringLiteral("name"), QStringLiteral("%1 %2").arg(prototypeName).arg(++number));
        for (QDomElement e = copy.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString n = e.attribute(QStringLiteral("name"));
            if (n == firstName)
                setItemDouble(e, row.x());
            else if (n == secondName)
                setItemDouble(e, row.y());
            else if (n == thirdName)
                setItemDouble(e, row.z());
        }
        tableGroup.appendChild(copy);
    }
    return true;
}

} // namespace morvellattice
