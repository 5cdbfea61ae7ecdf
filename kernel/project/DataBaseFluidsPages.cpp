// The model-wide fluid settings and the proppant settings of a project file.

#include "project/DataBase.h"
#include "project/ItemValue.h"
#include "project/PageSchemas.h"

#include "model/ModelData.h"

namespace morvellattice {

namespace {

const QString prototypeItem = QStringLiteral("prototype");

// Key under which the curves of the old in-page form are stored.
const QString legacyCurvesName = QStringLiteral("For backwards compatility");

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
            schema::fluidsPageItems().read(f, d);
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
            if (schema::proppantPageItems().read(p, d)) continue;
            const QString& n = d.name;
            if (n == QLatin1String("conductivity versus stress table"))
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
