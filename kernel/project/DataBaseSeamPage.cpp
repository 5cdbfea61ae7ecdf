// The seam pages: plain seams ("seams") and DXF seams ("dxf seams"). A seam
// with a resolution of its own is carried by a resolution domain of its
// geometry; the seam itself keeps the default resolution. Items are read
// through the seam tables (project/PageSchemas.h).

#include "project/DataBase.h"

#include "project/ItemValue.h"
#include "project/PageSchemas.h"
#include "project/PageValues.h"

#include "model/DomainRecords.h"
#include "model/ModelData.h"
#include "model/SeamDXF.h"

#include <memory>

namespace morvellattice {

namespace {

bool is(const Data& d, const char* name) { return d.name == QLatin1String(name); }

// A DXF seam's items; false for any other name.
bool readDxfItem(SeamDXF& seam, const Data& it) {
    if (is(it, "triangles")) {
        // Each "triangles" item replaces the surface.
        seam.surface.clear();
        seam.surface.resetBox();
        readTriangleFaces(seam.surface, it);
        return true;
    }
    return schema::dxfSeamItems().read(seam, it);
}

// The resolution domain that carries a seam's own resolution (cm).
ResolutionSpecification resolutionOf(const Seam& seam, double resolution) {
    ResolutionSpecification domain;
    domain.origin = seam.origin();
    domain.dip = seam.dip();
    domain.dipDirection = seam.dipDirection();
    domain.thickness = seam.thickness();
    domain.shape = seam.shape();
    domain.length = seam.length();
    domain.width = seam.width();
    domain.seamType = seam.seamType();
    domain.point1 = seam.point1();
    domain.point2 = seam.point2();
    domain.localResolution = resolution;
    domain.usesGlobalCoordinate = seam.usesGlobalCoordinate();
    domain.usesFlatJointModel = seam.springModel() == QLatin1String(Seam::flatJointModelName);
    domain.flatJointDiskRadiusMultiplier = seam.flatJointDiskRadiusMultiplier();
    domain.flatJointNumberOfContactPoints = seam.flatJointNumberOfContactPoints();
    domain.fromWellTrajectoryBuild = false;
    return domain;
}

} // namespace

QStringList DataBase::populateSeamPage(ModelData* model, const QString& pageName) {
    if (!enter(pageName)) return {QStringLiteral("Unable to find '%1' node in XML data").arg(pageName)};
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return {QStringLiteral("Unable to find '%1/properties' node in XML data").arg(pageName)};
    }

    const bool dxfPage = pageName.contains(QLatin1String("dxf"), Qt::CaseInsensitive);
    for (const Data& entry : currentNode()->children) {
        if (item::isAttribute(entry) || !model) continue;
        std::unique_ptr<Seam> seam(dxfPage ? new SeamDXF : new Seam);
        SeamDXF* dxf = dxfPage ? static_cast<SeamDXF*>(seam.get()) : nullptr;
        Seam& s = *seam;
        bool usesDefaultResolution = true;
        double resolution = 0.0;
        bool prototype = false;
        double unusedDeviation = 0.0;

        for (const Data& it : entry.children) {
            if (is(it, "prototype")) {
                prototype = true;
                break;
            }
            if (item::isAttribute(it)) continue;
            // The resolution and the principal stresses are the page's.
            const QString& n = it.name;
            if (n == QLatin1String("uses default resolution"))
                usesDefaultResolution = item::flag(it);
            else if (n == QLatin1String("seam resolution (cm)"))
                resolution = item::number(it);
            else if (n == QLatin1String("Sigma1"))
                s.setSigma1(readPrincipalStress(&it, s.stressGradients()[0], unusedDeviation));
            else if (n == QLatin1String("Sigma2"))
                s.setSigma2(readPrincipalStress(&it, s.stressGradients()[1], unusedDeviation));
            else if (n == QLatin1String("Sigma3"))
                s.setSigma3(readPrincipalStress(&it, s.stressGradients()[2], unusedDeviation));
            else if (!schema::seamItems().read(s, it) && dxf)
                readDxfItem(*dxf, it);
        }
        if (prototype) continue;

        model->seams.push_back(seam.get());
        seam.release();
        if (!usesDefaultResolution)
            model->resolutionSpecifications.push_back(resolutionOf(*model->seams.back(), resolution));
    }
    leave();
    leave();
    return {};
}

} // namespace morvellattice
