// The library tables at the head of a project file: distributions, rocks,
// fluids, flow calibration factors, the history table's presence, joint
// conditions and proppant conductivity curves. Values are SI as stored; a
// field-unit model converts its tables once after all pages are read.

#include "project/DataBase.h"

#include "project/ItemValue.h"
#include "project/PageSchemas.h"
#include "project/TableSchemas.h"

#include "model/ModelData.h"

#include <exception>

namespace morvellattice {

namespace {

QString missingTable(const char* table) {
    return QStringLiteral("Unable to obtain '%1' static data from XML data").arg(QLatin1String(table));
}

// The items of a rock and of a fluid, by their tables (TableSchemas.h).
MaterialProperty readRock(const Data& group) {
    MaterialProperty m;
    m.name = item::text8(group.name);
    schema::rockItems().readAll(m, group);
    return m;
}

FluidProperty readFluid(const Data& group, double viscosityFloor) {
    FluidProperty f;
    f.name = item::text8(group.name);
    schema::fluidItems().readAll(f, group);
    // Viscosities are kept above a floor: flow through a joint goes as
    // 1/viscosity. A negative one, and a fluid viscosity of 0, is kept as
    // read, for the fluid table's check to refuse, not made a valid one.
    for (double* v : {&f.viscosity, &f.lowerBoundViscosity, &f.upperBoundViscosity})
        if ((*v > 0.0 || (*v == 0.0 && v != &f.viscosity)) && *v < viscosityFloor) *v = viscosityFloor;
    return f;
}

} // namespace

QString DataBase::populateStaticModelData(ModelData* model) {
    if (!model) return QStringLiteral("No model description to read the static tables into");
    QString result;
    try {
        result = [&]() -> QString {
            // The records of a table are its children other than attributes.
            auto enterTable = [this](const char* name) {
                reset();
                return enter(QLatin1String(name));
            };

            if (!enterTable("distribution")) return missingTable("distribution");
            model->distributions.clear();
            int position = 0;
            for (const Data& d : currentNode()->children)
                if (!item::isAttribute(d)) model->distributions[++position] = item::text8(d.name);

            if (!enterTable("rock")) return missingTable("material");
            model->materials.clear();
            for (const Data& d : currentNode()->children)
                if (!item::isAttribute(d)) model->materials.emplace(item::text8(d.name), readRock(d));

            const double viscosityFloor = model->useFieldUnits ? 1e-10 : 1e-13;
            if (!enterTable("fluid")) return missingTable("fluid");
            model->fluids.clear();
            for (const Data& d : currentNode()->children)
                if (!item::isAttribute(d)) model->fluids.emplace(item::text8(d.name), readFluid(d, viscosityFloor));

            if (!enterTable("flow calibration factor")) return missingTable("flow calibration factor");
            model->flowCalibrationFactors.clear();
            for (const Data& d : currentNode()->children)
                if (!item::isAttribute(d))
                    model->flowCalibrationFactors.emplace_back(item::number(d, d.name), item::number(d));

            if (!enterTable("history")) return missingTable("history");

            if (!enterTable("joint condition")) return missingTable("joint condition");
            model->jointConditions.clear();
            for (const Data& d : currentNode()->children)
                if (!item::isAttribute(d)) model->jointConditions.push_back(item::text8(d.name));

            readConductivityCurves(model);
            readDesignTables(model);
            return QString();
        }();
    } catch (const item::ValueError& e) {
        result = refusalText(e);
    } catch (const std::exception& e) {
        result = QString::fromLocal8Bit(e.what());
    } catch (...) {
        result = QStringLiteral("Kernel::run - Unknown fatal error.");
    }
    reset();
    return result;
}

QString DataBase::readConductivityCurves(ModelData* model) {
    reset();
    if (!model || !enter(QStringLiteral("conductivity curves"))) return QString();
    model->conductivityCurves.clear();
    for (const Data& proppant : currentNode()->children) {
        if (item::isAttribute(proppant)) continue;
        QVector<ConductivityCurve> curves;
        for (const Data& c : proppant.children) {
            if (item::isAttribute(c) || !c.name.contains(QLatin1String("conductivity curve"))) continue;
            ConductivityCurve curve;
            for (const Data& i : c.children) {
                if (item::isAttribute(i) || schema::conductivityCurveItems().read(curve, i)) continue;
                if (i.name.contains(QLatin1String("stress vs conductivity"))) {
                    ConductivityPoint point(0.0, 0.0);
                    schema::conductivityPointItems().readAll(point, i);
                    curve.stressConductivity.append(point);
                }
            }
            curves.append(curve);
        }
        model->conductivityCurves.insert(proppant.name, curves);
    }
    reset();
    return QString();
}

Vector3<double> DataBase::readPrincipalStress(const Data* group, double& gradient, double& deviation) {
    PrincipalStress p{DVect3(0.0, 0.0, 0.0), gradient, deviation};
    if (!group) return p.stress;
    schema::principalStressItems().readAll(p, *group);
    gradient = p.gradient;
    deviation = p.deviation;
    return p.stress;
}

} // namespace morvellattice
