// The pages "mainrock", "stress" and "file information page". Values are
// written as the model holds them, in its own unit system, through the
// pages' tables (project/PageSchemas.h): an element whose "name" a table
// names is set, every other element keeps the template's text and
// attributes.
#include "projectwriter/HfData2File.h"

#include "project/PageSchemas.h"
#include "projectwriter/PageGroups.h"

#include "model/ModelData.h"

namespace morvellattice {

bool HfData2File::writeMainrockPage() {
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("mainrock"))) return false;
    pagegroups::setNamedItems(*this, properties, schema::mainrockPageItems(), *data_);
    return true;
}

bool HfData2File::writeStressPage() {
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("stress"))) return false;
    if (properties.firstChild().isNull()) {
        error_ = QStringLiteral("Invalid config file. Unable to retrieve 'stress/properties/group' node from model ");
        return false;
    }
    // Each group of the page ("Stress", "Boundaries") by the groups' table.
    for (QDomElement g = properties.firstChildElement(); !g.isNull(); g = g.nextSiblingElement())
        pagegroups::setNamedItems(*this, g, schema::stressGroupItems(), *data_);
    return true;
}

void HfData2File::writeSigmaGroup(QDomElement group, const DVect3& stress, double gradient, double deviation) {
    const PrincipalStress p{stress, gradient, deviation};
    for (QDomElement e = group.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        pagegroups::setNamedItem(*this, e, schema::principalStressItems(), p);
}

bool HfData2File::writeFileInformationPage() {
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("file information page"))) return false;
    pagegroups::setNamedItems(*this, properties, schema::fileInformationPageItems(), *data_);
    return true;
}

} // namespace morvellattice
