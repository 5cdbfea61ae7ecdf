// The seam pages: plain seams ("seams") and DXF seams ("dxf seams"). A seam
// with a resolution of its own is carried by a resolution domain of its
// geometry; the seam itself keeps the default resolution.

#include "project/DataBase.h"

#include "project/ItemValue.h"
#include "project/PageValues.h"

#include "model/DomainRecords.h"
#include "model/ModelData.h"
#include "model/SeamDXF.h"

#include <memory>

namespace morvellattice {

namespace {

bool is(const Data& d, const char* name) { return d.name == QLatin1String(name); }

// Sets component i of one of the seam's points.
void setComponent(Seam& s, const DVect3& (Seam::*get)() const, void (Seam::*set)(const DVect3&), int i, double v) {
    DVect3 p = (s.*get)();
    p[i] = v;
    (s.*set)(p);
}

// Items of the DXF surface; false for any other name.
bool readDxfItem(SeamDXF& seam, const Data& it) {
    if (is(it, "filename")) {
        seam.filename = it.value;
    } else if (is(it, "rotation")) {
        seam.rotation = item::number(it);
    } else if (is(it, "translation x")) {
        seam.translation.x() = item::number(it);
    } else if (is(it, "translation y")) {
        seam.translation.y() = item::number(it);
    } else if (is(it, "translation z")) {
        seam.translation.z() = item::number(it);
    } else if (is(it, "triangles")) {
        // Each "triangles" item replaces the surface.
        seam.surface.clear();
        seam.surface.resetBox();
        readTriangleFaces(seam.surface, it);
    } else {
        return false;
    }
    return true;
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
            const QString& n = it.name;
            // Converted only for the items that are numbers.
            auto v = [&it] { return item::number(it); };
            if (n == QLatin1String("origin east"))
                setComponent(s, &Seam::origin, &Seam::setOrigin, 0, v());
            else if (n == QLatin1String("origin north"))
                setComponent(s, &Seam::origin, &Seam::setOrigin, 1, v());
            else if (n == QLatin1String("origin up"))
                setComponent(s, &Seam::origin, &Seam::setOrigin, 2, v());
            else if (n == QLatin1String("point1 X"))
                setComponent(s, &Seam::point1, &Seam::setPoint1, 0, v());
            else if (n == QLatin1String("point1 Y"))
                setComponent(s, &Seam::point1, &Seam::setPoint1, 1, v());
            else if (n == QLatin1String("point1 Z"))
                setComponent(s, &Seam::point1, &Seam::setPoint1, 2, v());
            else if (n == QLatin1String("point2 X"))
                setComponent(s, &Seam::point2, &Seam::setPoint2, 0, v());
            else if (n == QLatin1String("point2 Y"))
                setComponent(s, &Seam::point2, &Seam::setPoint2, 1, v());
            else if (n == QLatin1String("point2 Z"))
                setComponent(s, &Seam::point2, &Seam::setPoint2, 2, v());
            else if (n == QLatin1String("material"))
                s.setMaterial(item::text8(it.value));
            else if (n == QLatin1String("spring model"))
                s.setSpringModel(it.value);
            else if (n == QLatin1String("uses flat joint model")) {
                if (item::flag(it)) s.setSpringModel(QLatin1String(Seam::flatJointModelName));
            } else if (n == QLatin1String("dip"))
                s.setDip(v());
            else if (n == QLatin1String("dip direction"))
                s.setDipDirection(v());
            else if (n == QLatin1String("thickness"))
                s.setThickness(v());
            else if (n == QLatin1String("width"))
                s.setWidth(v());
            else if (n == QLatin1String("length"))
                s.setLength(v());
            else if (n == QLatin1String("shape"))
                s.setShape(seamShapeCode(it.value));
            else if (n == QLatin1String("uses default resolution"))
                usesDefaultResolution = item::flag(it);
            else if (n == QLatin1String("seam resolution (cm)"))
                resolution = v();
            else if (n == QLatin1String("uses global coordinate"))
                s.setUsesGlobalCoordinate(item::flag(it));
            else if (n == QLatin1String("flat joint model number of contact points"))
                s.setFlatJointNumberOfContactPoints(item::integer(it));
            else if (n == QLatin1String("flat joint model disk radius multiplier"))
                s.setFlatJointDiskRadiusMultiplier(v());
            else if (n == QLatin1String("initialize pressure active"))
                s.setInitializePressureActive(item::flag(it));
            else if (n == QLatin1String("initialize pressure type"))
                s.setInitializePressureType(item::integer(it));
            else if (n == QLatin1String("constant pressure"))
                s.setConstantPressure(v());
            else if (n == QLatin1String("apply pressure gradient"))
                s.setApplyPressureGradient(item::flag(it));
            else if (n == QLatin1String("pressure gradient"))
                s.setPressureGradient(v());
            else if (n == QLatin1String("pressure grad elevation"))
                s.setPressureGradElevation(v());
            else if (n == QLatin1String("carter leakoff active"))
                s.setCarterLeakoffActive(item::flag(it));
            else if (n == QLatin1String("excavation"))
                s.setSeamType(item::flag(it) ? Seam::Excavation : Seam::InfinitePlane);
            else if (n == QLatin1String("seam type"))
                s.setSeamType(item::shortInteger(it));
            else if (n == QLatin1String("excavation state"))
                s.setExcavationState(item::shortInteger(it));
            else if (n == QLatin1String("stress active"))
                s.setStressActive(item::flag(it));
            else if (n == QLatin1String("seam label"))
                s.setLabel(it.value);
            else if (n == QLatin1String("Sigma1"))
                s.setSigma1(readPrincipalStress(&it, s.stressGradients()[0], unusedDeviation));
            else if (n == QLatin1String("Sigma2"))
                s.setSigma2(readPrincipalStress(&it, s.stressGradients()[1], unusedDeviation));
            else if (n == QLatin1String("Sigma3"))
                s.setSigma3(readPrincipalStress(&it, s.stressGradients()[2], unusedDeviation));
            else if (dxf)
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
