// The two pages that describe the rock block: "mainrock" (model kind, MPI
// classes, reference point, rock, dimensions) and "stress" (the stress
// profile and the principal stresses), read through their tables
// (PageSchemas.h). Values are stored in the file's units.

#include "project/DataBase.h"

#include "project/ItemValue.h"
#include "project/PageSchemas.h"

#include "model/ModelData.h"

namespace morvellattice {

QString DataBase::populateMainrockPage(ModelData* model) {
    reset();
    if (!enter(QStringLiteral("data"))) return QStringLiteral("Unable to obtain model from XML data");
    if (!enter(QStringLiteral("mainrock"))) return QStringLiteral("Unable to find 'mainrock' node in XML data");
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return QStringLiteral("Unable to find 'mainrock/properties' node in XML data");
    }
    for (const Data& d : currentNode()->children)
        if (!item::isAttribute(d)) schema::mainrockPageItems().read(*model, d);
    if (model->mpiDomain.isEmpty()) model->mpiDomain = QLatin1String(ModelData::defaultMpiDomain);
    if (model->mpiDomainCommunicator.isEmpty())
        model->mpiDomainCommunicator = QLatin1String(ModelData::defaultMpiDomainCommunicator);
    leave();
    leave();
    return QString();
}

QString DataBase::populateStressPage(ModelData* model) {
    if (!enter(QStringLiteral("stress"))) return QStringLiteral("Unable to find 'stress' node in XML data");
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return QStringLiteral("Unable to find 'stress/properties' node in XML data");
    }
    if (!enter(QStringLiteral("Stress"))) {
        leave();
        leave();
        return QStringLiteral("Unable to find 'stress/properties/group name = Stress' node in XML data");
    }
    for (const Data& d : currentNode()->children)
        if (!item::isAttribute(d)) schema::stressGroupItems().read(*model, d);
    // The first joint-set reader climbs back from here to "data".
    next();
    return QString();
}

} // namespace morvellattice
