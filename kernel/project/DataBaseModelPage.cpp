// The two pages that describe the rock block: "mainrock" (model kind, MPI
// classes, reference point, rock, dimensions) and "stress" (the stress
// profile and the principal stresses). Values are stored in the file's
// units.

#include "project/DataBase.h"

#include "project/ItemValue.h"

#include "model/ModelData.h"

namespace morvellattice {

namespace {

int modelTypeCode(const QString& text) {
    if (text.compare(QLatin1String("cube"), Qt::CaseInsensitive) == 0) return 1;
    if (text.compare(QLatin1String("lop bench"), Qt::CaseInsensitive) == 0) return 2;
    return 0;
}

void readMainrockItem(ModelData& m, const Data& d) {
    const QString& n = d.name;
    auto is = [&n](const char* name) { return n == QLatin1String(name); };
    if (is("reference point"))
        m.referencePoint = item::numbers(d);
    else if (is("azimuth"))
        m.azimuth = item::number(d);
    else if (is("modeltype"))
        m.modelType = modelTypeCode(d.value);
    else if (is("mpi domain"))
        m.mpiDomain = d.value;
    else if (is("mpi domain communicator"))
        m.mpiDomainCommunicator = d.value;
    else if (is("material"))
        m.material = item::text8(d.value);
    else if (is("spring model"))
        m.springModel = d.value;
    else if (is("length (L)"))
        m.length = item::number(d);
    else if (is("width (W)"))
        m.width = item::number(d);
    else if (is("height (H)"))
        m.height = item::number(d);
}

void readStressItem(ModelData& m, const Data& d) {
    const QString& n = d.name;
    auto is = [&n](const char* name) { return n == QLatin1String(name); };
    double unusedDeviation = 0.0;
    if (is("xx-Stress"))
        m.stress.x() = item::number(d);
    else if (is("yy-Stress"))
        m.stress.y() = item::number(d);
    else if (is("zz-Stress"))
        m.stress.z() = item::number(d);
    else if (is("xx-Stress Top"))
        m.stressTop.x() = item::number(d);
    else if (is("yy-Stress Top"))
        m.stressTop.y() = item::number(d);
    else if (is("zz-Stress Top"))
        m.stressTop.z() = item::number(d);
    else if (is("Sigma1"))
        m.sigma1 = DataBase::readPrincipalStress(&d, m.sigma1Gradient, unusedDeviation);
    else if (is("Sigma2"))
        m.sigma2 = DataBase::readPrincipalStress(&d, m.sigma2Gradient, unusedDeviation);
    else if (is("Sigma3"))
        m.sigma3 = DataBase::readPrincipalStress(&d, m.sigma3Gradient, unusedDeviation);
}

} // namespace

QString DataBase::populateMainrockPage(ModelData* model) {
    reset();
    if (!enter(QStringLiteral("data"))) return QStringLiteral("Unable to obtain model from XML data");
    if (!enter(QStringLiteral("mainrock"))) return QStringLiteral("Unable to find 'mainrock' node in XML data");
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return QStringLiteral("Unable to find 'mainrock/properties' node in XML data");
    }
    for (const Data& d : currentNode()->children)
        if (!item::isAttribute(d)) readMainrockItem(*model, d);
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
        if (!item::isAttribute(d)) readStressItem(*model, d);
    // The first joint-set reader climbs back from here to "data".
    next();
    return QString();
}

} // namespace morvellattice
