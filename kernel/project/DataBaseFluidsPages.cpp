// The model-wide fluid settings and the proppant settings of a project file.

#include "project/DataBase.h"
#include "project/ItemValue.h"

#include "model/ModelData.h"

namespace morvellattice {

namespace {

const QString prototypeItem = QStringLiteral("prototype");

// Key under which the curves of the old in-page form are stored.
const QString legacyCurvesName = QStringLiteral("For backwards compatility");

void readFluidItem(FluidSettings& f, const Data& d) {
    const QString& n = d.name;
    if (n == QLatin1String("Fluid Type"))
        f.fluidType = d.value;
    else if (n == QLatin1String("base fluid type"))
        f.baseFluidType = d.value;
    else if (n == QLatin1String("high viscosity fluid type"))
        f.highViscosityFluidType = d.value;
    else if (n == QLatin1String("fluid resolution dsb"))
        f.fluidResolution = item::number(d);
    else if (n == QLatin1String("fluid cavitation pressure"))
        f.cavitationPressure = item::number(d);
    else if (n == QLatin1String("uniform pressure dsb"))
        f.uniformPressure = item::number(d);
    else if (n == QLatin1String("north checkbox"))
        f.pressureBoundaryNorth = item::flag(d);
    else if (n == QLatin1String("south checkbox"))
        f.pressureBoundarySouth = item::flag(d);
    else if (n == QLatin1String("east checkbox"))
        f.pressureBoundaryEast = item::flag(d);
    else if (n == QLatin1String("west checkbox"))
        f.pressureBoundaryWest = item::flag(d);
    else if (n == QLatin1String("top checkbox"))
        f.pressureBoundaryTop = item::flag(d);
    else if (n == QLatin1String("bottom checkbox"))
        f.pressureBoundaryBottom = item::flag(d);
    else if (n == QLatin1String("north dsb"))
        f.boundaryPressureNorth = item::number(d);
    else if (n == QLatin1String("south dsb"))
        f.boundaryPressureSouth = item::number(d);
    else if (n == QLatin1String("east dsb"))
        f.boundaryPressureEast = item::number(d);
    else if (n == QLatin1String("west dsb"))
        f.boundaryPressureWest = item::number(d);
    else if (n == QLatin1String("top dsb"))
        f.boundaryPressureTop = item::number(d);
    else if (n == QLatin1String("bottom dsb"))
        f.boundaryPressureBottom = item::number(d);
    else if (n == QLatin1String("apply pressure gradient"))
        f.applyPressureGradient = item::flag(d);
    else if (n == QLatin1String("gradient pressure"))
        f.pressureGradient = item::number(d);
    else if (n == QLatin1String("pressure gradient elevation"))
        f.pressureGradientElevation = item::number(d);
    else if (n == QLatin1String("reset pressure type"))
        f.resetPressureType = item::integer(d);
    else if (n == QLatin1String("reset boundary condition pressure type"))
        f.resetBoundaryPressureType = item::integer(d);
    else if (n == QLatin1String("sink active"))
        f.sinkActive = item::flag(d);
    else if (n == QLatin1String("sink set fixed boundary"))
        f.sinkFixedBoundary = item::flag(d);
    else if (n == QLatin1String("sink constant pressure active"))
        f.sinkConstantPressureActive = item::flag(d);
    else if (n == QLatin1String("sink constant pressure"))
        f.sinkConstantPressure = item::number(d);
    else if (n == QLatin1String("sink pressure gradient Z coordinate"))
        f.sinkPressureGradientZ = item::number(d);
    else if (n == QLatin1String("sink uses global coordinates"))
        f.sinkUsesGlobalCoordinates = item::flag(d);
    else if (n == QLatin1String("sink radius"))
        f.sinkRadius = item::number(d);
    else if (n == QLatin1String("sink length"))
        f.sinkLength = item::number(d);
    else if (n == QLatin1String("sink dip"))
        f.sinkDip = item::number(d);
    else if (n == QLatin1String("sink dip direction"))
        f.sinkDipDirection = item::number(d);
    else if (n == QLatin1String("sink coordinate"))
        f.sinkCoordinate = item::numbers(d);
}

// One row per item group: (first, second, 0) from the two named items; a
// group holding "prototype" is the template's row and adds nothing.
void readRows(std::vector<DVect3>& rows, const Data& table, const QString& first, const QString& second) {
    for (const Data& row : table.children) {
        if (item::isAttribute(row)) continue;
        DVect3 r(0.0);
        bool prototype = false;
        for (const Data& d : row.children) {
            if (d.name == prototypeItem) {
                prototype = true;
                break;
            }
            if (d.name == first)
                r.x() = item::number(d);
            else if (d.name == second)
                r.y() = item::number(d);
        }
        if (!prototype) rows.push_back(r);
    }
}

// The old in-page form: one curve per group, its points in the groups whose
// name contains "conductivity table".
QVector<ConductivityCurve> readLegacyCurves(const Data& group) {
    QVector<ConductivityCurve> curves;
    for (const Data& c : group.children) {
        if (item::isAttribute(c)) continue;
        ConductivityCurve curve;
        for (const Data& d : c.children) {
            if (d.name == QLatin1String("concentration")) {
                curve.concentration = item::number(d);
            } else if (d.name.contains(QLatin1String("conductivity table"))) {
                double stress = 0.0;
                double conductivity = 0.0;
                for (const Data& p : d.children) {
                    if (p.name == QLatin1String("stress"))
                        stress = item::number(p);
                    else if (p.name == QLatin1String("conductivity"))
                        conductivity = item::number(p);
                }
                curve.stressConductivity.push_back(qMakePair(stress, conductivity));
            }
        }
        curves.push_back(curve);
    }
    return curves;
}

} // namespace

QStringList DataBase::populateFluidsPage(ModelData* model) {
    if (!enter(QStringLiteral("fluids"))) return {QStringLiteral("Unable to find 'fluids' node in XML data")};
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return {QStringLiteral("Unable to find 'fluids/properties' node in XML data")};
    }
    if (model) {
        FluidSettings& f = model->fluid;
        for (const Data& d : currentNode()->children)
            readFluidItem(f, d);
        // A sink given by its radius alone is as long as it is wide.
        if (f.sinkRadius != 0.0 && f.sinkLength < 1e-6) f.sinkLength = f.sinkRadius;
    }
    leave();
    leave();
    return {};
}

QStringList DataBase::populateProppantPage(ModelData* model) {
    if (!enter(QStringLiteral("proppant page"))) return {QStringLiteral("Unable to find 'proppant' page in XML data")};
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return {QStringLiteral("Unable to find 'proppant/properties' node in XML data")};
    }
    if (model) {
        ProppantSettings& p = model->proppant;
        for (const Data& d : currentNode()->children) {
            const QString& n = d.name;
            if (n == QLatin1String("particle diameter"))
                p.particleDiameter = item::number(d);
            else if (n == QLatin1String("particle density"))
                p.particleDensity = item::number(d);
            else if (n == QLatin1String("volume fraction at max no-load packing"))
                p.maxNoLoadPackingFraction = item::number(d);
            else if (n == QLatin1String("confined modulus of packed proppant"))
                p.packConfinedModulus = item::number(d);
            else if (n == QLatin1String("screen out ratio"))
                p.screenOutRatio = item::number(d);
            else if (n == QLatin1String("allow screen out"))
                p.allowScreenOut = item::flag(d);
            else if (n == QLatin1String("proppant concentration max. fraction for viscosity calcalculation"))
                p.viscosityMaxConcentrationFraction = item::number(d);
            else if (n == QLatin1String("effect of prop on slurry viscosity"))
                p.slurryViscosityEffect = item::integer(d);
            else if (n == QLatin1String("conductivity function of stress and concentration table name"))
                p.conductivityTableName = d.value;
            else if (n == QLatin1String("permeability calculation method"))
                p.permeabilityMethod = item::integer(d);
            else if (n == QLatin1String("conductivity versus stress table"))
                readRows(p.conductivityVsStress, d, QStringLiteral("conductivity"), QStringLiteral("stress"));
            else if (n == QLatin1String("settling velocity vs concentration table"))
                readRows(p.settlingVelocityVsConcentration, d, QStringLiteral("settling velocity"),
                         QStringLiteral("concentration"));
            else if (n == QLatin1String("conductivity curves")) {
                model->conductivityCurves.insert(legacyCurvesName, readLegacyCurves(d));
                p.conductivityTableName = legacyCurvesName;
            }
        }
    }
    leave();
    leave();
    return {};
}

} // namespace morvellattice
