// The pages "fluids" (fluids in use, initial and boundary pressures, the
// pressure gradient, the reset codes and the sink) and "proppant page"
// (particle and packing properties and two value tables). Values are written
// as the model holds them; "uniform pressure checkbox" and "initialize
// matrix flow" keep the template's text.
#include "projectwriter/HfData2File.h"

#include "model/ModelData.h"

namespace morvellattice {

bool HfData2File::writeFluidsPage() {
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("fluids"))) return false;
    const FluidSettings& f = data_->fluid;
    for (QDomElement e = properties.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString n = e.attribute(QStringLiteral("name"));
        auto is = [&n](const char* name) { return n == QLatin1String(name); };
        auto flag = [&](bool v) { setItemText(e, boolText(v)); };
        if (is("Fluid Type"))
            setItemText(e, f.fluidType);
        else if (is("base fluid type"))
            setItemText(e, f.baseFluidType);
        else if (is("high viscosity fluid type"))
            setItemText(e, f.highViscosityFluidType);
        else if (is("uniform pressure dsb"))
            setItemDouble(e, f.uniformPressure);
        else if (is("fluid cavitation pressure"))
            setItemDouble(e, f.cavitationPressure);
        else if (is("fluid resolution dsb"))
            setItemDouble(e, f.fluidResolution);
        else if (is("north checkbox"))
            flag(f.pressureBoundaryNorth);
        else if (is("north dsb"))
            setItemDouble(e, f.boundaryPressureNorth);
        else if (is("south checkbox"))
            flag(f.pressureBoundarySouth);
        else if (is("south dsb"))
            setItemDouble(e, f.boundaryPressureSouth);
        else if (is("east checkbox"))
            flag(f.pressureBoundaryEast);
        else if (is("east dsb"))
            setItemDouble(e, f.boundaryPressureEast);
        else if (is("west checkbox"))
            flag(f.pressureBoundaryWest);
        else if (is("west dsb"))
            setItemDouble(e, f.boundaryPressureWest);
        else if (is("top checkbox"))
            flag(f.pressureBoundaryTop);
        else if (is("top dsb"))
            setItemDouble(e, f.boundaryPressureTop);
        else if (is("bottom checkbox"))
            flag(f.pressureBoundaryBottom);
        else if (is("bottom dsb"))
            setItemDouble(e, f.boundaryPressureBottom);
        else if (is("apply pressure gradient")) // twice in the template: both get the flag
            flag(f.applyPressureGradient);
        else if (is("gradient pressure"))
            setItemDouble(e, f.pressureGradient);
        else if (is("pressure gradient elevation"))
            setItemDouble(e, f.pressureGradientElevation);
        else if (is("reset pressure type"))
            setItemInt(e, f.resetPressureType);
        else if (is("reset boundary condition pressure type"))
            setItemInt(e, f.resetBoundaryPressureType);
        else if (is("sink active"))
            flag(f.sinkActive);
        else if (is("sink set fixed boundary"))
            flag(f.sinkFixedBoundary);
        else if (is("sink constant pressure"))
            setItemDouble(e, f.sinkConstantPressure);
        else if (is("sink constant pressure active"))
            flag(f.sinkConstantPressureActive);
        else if (is("sink pressure gradient Z coordinate"))
            setItemDouble(e, f.sinkPressureGradientZ);
        else if (is("sink uses global coordinates"))
            flag(f.sinkUsesGlobalCoordinates);
        else if (is("sink radius"))
            setItemDouble(e, f.sinkRadius);
        else if (is("sink length"))
            setItemDouble(e, f.sinkLength);
        else if (is("sink dip"))
            setItemDouble(e, f.sinkDip);
        else if (is("sink dip direction"))
            setItemDouble(e, f.sinkDipDirection);
        else if (is("sink coordinate"))
            setItemVector(e, f.sinkCoordinate.x(), f.sinkCoordinate.y(), f.sinkCoordinate.z());
    }
    return true;
}

bool HfData2File::writeProppantPage() {
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("proppant page"))) return false;
    const ProppantSettings& p = data_->proppant;
    for (QDomElement e = properties.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString n = e.attribute(QStringLiteral("name"));
        auto is = [&n](const char* name) { return n == QLatin1String(name); };
        if (is("particle diameter"))
            setItemDouble(e, p.particleDiameter);
        else if (is("particle density"))
            setItemDouble(e, p.particleDensity);
        else if (is("volume fraction at max no-load packing"))
            setItemDouble(e, p.maxNoLoadPackingFraction);
        else if (is("confined modulus of packed proppant"))
            setItemDouble(e, p.packConfinedModulus);
        else if (is("screen out ratio"))
            setItemDouble(e, p.screenOutRatio);
        else if (is("allow screen out"))
            setItemText(e, boolText(p.allowScreenOut));
        else if (is("proppant concentration max. fraction for viscosity calcalculation"))
            setItemDouble(e, p.viscosityMaxConcentrationFraction);
        else if (is("effect of prop on slurry viscosity"))
            setItemInt(e, p.slurryViscosityEffect);
        else if (is("conductivity function of stress and concentration table name"))
            setItemText(e, p.conductivityTableName);
        else if (is("permeability calculation method"))
            setItemInt(e, p.permeabilityMethod);
        else if (is("conductivity versus stress table")) {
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
