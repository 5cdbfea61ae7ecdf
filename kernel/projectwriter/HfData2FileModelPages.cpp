// The pages "mainrock", "stress" and "file information page". Values are
// written as the model holds them, in its own unit system. Each page is
// walked child by child: an element whose "name" a page knows is set, every
// other element keeps the template's text and attributes.
#include "projectwriter/HfData2File.h"

#include "model/ModelData.h"

namespace morvellattice {

namespace {

QString modelTypeText(int code) {
    switch (code) {
    case 1:
        return QStringLiteral("cube");
    case 2:
        return QStringLiteral("lop bench");
    default:
        return QStringLiteral("Invalid Model");
    }
}

// Calls fill(element, name) for every element child of parent.
template <typename Fill> void walkChildren(const QDomNode& parent, Fill fill) {
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        fill(e, e.attribute(QStringLiteral("name")));
}

} // namespace

bool HfData2File::writeMainrockPage() {
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("mainrock"))) return false;
    const ModelData& m = *data_;
    walkChildren(properties, [&](QDomElement e, const QString& name) {
        if (name == QLatin1String("modeltype")) setItemText(e, modelTypeText(m.modelType));
        // Empty class names are written as the reader takes them, so that
        // the file reads back as written.
        else if (name == QLatin1String("mpi domain"))
            setItemText(e, m.mpiDomain.isEmpty() ? QLatin1String(ModelData::defaultMpiDomain) : m.mpiDomain);
        else if (name == QLatin1String("mpi domain communicator"))
            setItemText(e, m.mpiDomainCommunicator.isEmpty() ? QLatin1String(ModelData::defaultMpiDomainCommunicator)
                                                             : m.mpiDomainCommunicator);
        else if (name == QLatin1String("reference point"))
            setItemVector(e, m.referencePoint.x(), m.referencePoint.y(), m.referencePoint.z());
        else if (name == QLatin1String("azimuth"))
            setItemDouble(e, m.azimuth);
        else if (name == QLatin1String("spring model"))
            setItemText(e, m.springModel);
        else if (name == QLatin1String("material"))
            setItemString(e, m.material.c_str());
        else if (name == QLatin1String("length (L)"))
            setItemDouble(e, m.length);
        else if (name == QLatin1String("height (H)"))
            setItemDouble(e, m.height);
        else if (name == QLatin1String("width (W)"))
            setItemDouble(e, m.width);
    });
    return true;
}

bool HfData2File::writeStressPage() {
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("stress"))) return false;
    if (properties.firstChild().isNull()) {
        error_ = QStringLiteral("Invalid config file. Unable to retrieve 'stress/properties/group' node from model ");
        return false;
    }
    walkChildren(properties, [&](QDomElement e, const QString&) { writeStressGroup(e); });
    return true;
}

void HfData2File::writeStressGroup(QDomElement group) {
    const ModelData& m = *data_;
    walkChildren(group, [&](QDomElement e, const QString& name) {
        if (name == QLatin1String("xx-Stress"))
            setItemDouble(e, m.stress.x());
        else if (name == QLatin1String("yy-Stress"))
            setItemDouble(e, m.stress.y());
        else if (name == QLatin1String("zz-Stress"))
            setItemDouble(e, m.stress.z());
        else if (name == QLatin1String("xx-Stress Top"))
            setItemDouble(e, m.stressTop.x());
        else if (name == QLatin1String("yy-Stress Top"))
            setItemDouble(e, m.stressTop.y());
        else if (name == QLatin1String("zz-Stress Top"))
            setItemDouble(e, m.stressTop.z());
        else if (name == QLatin1String("Sigma1"))
            writeSigmaGroup(e, m.sigma1, m.sigma1Gradient, 0.0);
        else if (name == QLatin1String("Sigma2"))
            writeSigmaGroup(e, m.sigma2, m.sigma2Gradient, 0.0);
        else if (name == QLatin1String("Sigma3"))
            writeSigmaGroup(e, m.sigma3, m.sigma3Gradient, 0.0);
    });
}

void HfData2File::writeSigmaGroup(QDomElement group, const DVect3& stress, double gradient, double deviation) {
    walkChildren(group, [&](QDomElement e, const QString& name) {
        if (name == QLatin1String("magnitude"))
            setItemDouble(e, stress.x());
        else if (name == QLatin1String("dip angle"))
            setItemDouble(e, stress.z());
        else if (name == QLatin1String("dip direction"))
            setItemDouble(e, stress.y());
        else if (name == QLatin1String("gradient"))
            setItemDouble(e, gradient);
        else if (name == QLatin1String("std deviation"))
            setItemDouble(e, deviation);
    });
}

bool HfData2File::writeFileInformationPage() {
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("file information page"))) return false;
    walkChildren(properties, [&](QDomElement e, const QString& name) {
        if (name == QLatin1String("user notes"))
            setItemText(e, data_->userNotes);
        else if (name == QLatin1String("file information"))
            setItemText(e, data_->fileInformation);
    });
    return true;
}

} // namespace morvellattice
