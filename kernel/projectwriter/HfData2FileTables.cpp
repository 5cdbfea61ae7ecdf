// The eight model tables regenerated from the model's libraries. Each table
// is emptied and refilled: one group per record in ascending key order, its
// items in a fixed order, nested groups after the items. The three lists a
// load reads (distributions, flow calibration factors, joint conditions)
// are refilled from the model when it holds them.
#include "projectwriter/HfData2File.h"

#include "model/ModelData.h"

#include <algorithm>

namespace morvellattice {

namespace {

const QString kItem = QStringLiteral("item");
const QString kGroup = QStringLiteral("group");
const QString kName = QStringLiteral("name");

// Appends items to one group; the short calls keep each table readable as
// its list of items.
class GroupFiller {
public:
    GroupFiller(HfData2File& w, QDomElement group) : w_(w), group_(group) {}
    void d(const char* name, double v) { w_.appendDoubleItem(group_, kItem, QString::fromUtf8(name), v); }
    void i(const char* name, int v) { w_.appendIntItem(group_, kItem, QString::fromUtf8(name), v); }
    void b(const char* name, bool v) { s(name, HfData2File::boolText(v)); }
    void s(const char* name, const QString& v) {
        w_.appendStringItem(group_, kItem, QString::fromUtf8(name), v.toUtf8().constData());
    }
    void s(const char* name, const std::string& v) {
        w_.appendStringItem(group_, kItem, QString::fromUtf8(name), v.c_str());
    }

private:
    HfData2File& w_;
    QDomElement group_;
};

} // namespace

QDomElement HfData2File::clearTable(const QString& tableName, const QString& errorText) {
    for (QDomElement t = root_.firstChildElement(); !t.isNull(); t = t.nextSiblingElement()) {
        if (t.tagName() == QLatin1String("table") && t.attribute(kName) == tableName) {
            while (!t.firstChild().isNull())
                t.removeChild(t.firstChild());
            return t;
        }
    }
    error_ = errorText;
    return QDomElement();
}

namespace {
QDomElement newGroup(QDomDocument& doc, QDomElement parent, const QString& name) {
    QDomElement g = doc.createElement(kGroup);
    parent.appendChild(g);
    g.setAttribute(kName, name);
    return g;
}
} // namespace

bool HfData2File::writeFluidTable(const ModelData& tables) {
    QDomElement t =
        clearTable(QStringLiteral("fluid"),
                   QStringLiteral("Invalid config file. Unable to retrieve 'fluid' node from XML config file"));
    if (t.isNull()) return false;
    for (const auto& entry : tables.fluids) {
        const FluidProperty& f = entry.second;
        GroupFiller g(*this, newGroup(doc_, t, QString::fromStdString(entry.first)));
        g.d("density", f.density);
        g.d("viscosity", f.viscosity);
        g.d("bulk modulus", f.bulkModulus);
        g.d("thermal conductivity", f.thermalConductivity);
        g.d("specific heat", f.specificHeat);
        g.d("convection heat transfer coeffcient", f.convectionCoefficient);
        g.d("thermal calibration factor (Beta)", f.thermalCalibrationFactor);
        g.d("coefficient of thermal expansion", f.thermalExpansion);
        g.d("flow consistency index", f.flowConsistencyIndex);
        g.d("flow behavior index", f.flowBehaviorIndex);
        g.d("lower bound viscosity", f.lowerBoundViscosity);
        g.d("upper bound viscosity", f.upperBoundViscosity);
        g.d("inertial factor", f.inertialFactor);
        g.b("newtonian", f.newtonian);
        g.d("viscosity standard deviation", f.viscosityStdDev);
        g.d("flow consistency index standard deviation", f.flowConsistencyIndexStdDev);
        g.d("flow behavior index standard deviation", f.flowBehaviorIndexStdDev);
        g.d("carter leak-off coefficient", f.carterLeakOff);
        g.d("carter spurr-loss coefficient", f.carterSpurtLoss);
    }
    return true;
}

bool HfData2File::writeRockTable(const ModelData& tables) {
    QDomElement t =
        clearTable(QStringLiteral("rock"),
                   QStringLiteral("Invalid config file. Unable to retrieve 'Rock/Material' node from XML config file"));
    if (t.isNull()) return false;
    for (const auto& entry : tables.materials) {
        const MaterialProperty& m = entry.second;
        QDomElement group = newGroup(doc_, t, QString::fromStdString(entry.first));
        GroupFiller g(*this, group);
        g.d("density", m.density);
        g.d("youngs modulus", m.youngsModulus);
        g.d("poissons ratio", m.poissonsRatio);
        g.d("UCS", m.ucs);
        g.d("tensile strength", m.tensileStrength);
        g.d("damping", m.damping);
        g.d("friction angle", m.frictionAngle);
        g.d("flat joint model friction angle", m.flatJointFrictionAngle);
        g.d("biot's coefficient", m.biotCoefficient);
        g.d("porosity", m.porosity);
        g.d("permeability", m.permeability);
        g.d("thermal conductivity", m.thermalConductivity);
        g.d("specific heat", m.specificHeat);
        g.d("coefficient of thermal expansion", m.thermalExpansion);
        g.d("fracture toughness", m.fractureToughness);
        g.b("active anisotropy", m.anisotropyActive);
        g.d("carter leak-off coefficient", m.carterLeakOff);
        g.d("carter spurr-loss coefficient", m.carterSpurtLoss);
        g.d("youngs modulus standard deviation", m.youngsModulusStdDev);
        g.d("fracture toughness standard deviation", m.fractureToughnessStdDev);
        g.d("UCS standard deviation", m.ucsStdDev);
        g.d("tensile strength standard deviation", m.tensileStrengthStdDev);
        g.d("youngs modulus spacial variability standard deviation", m.youngsModulusSpatialStdDev);
        g.d("fracture toughness spacial variability standard deviation", m.fractureToughnessSpatialStdDev);
        g.d("UCS spacial variability standard deviation", m.ucsSpatialStdDev);
        g.d("tensile strength spacial variability standard deviation", m.tensileStrengthSpatialStdDev);
        g.s("spacial variability distribution", m.spatialDistribution);

        QDomElement aniso = newGroup(doc_, group, QStringLiteral("anisotropy"));
        GroupFiller a(*this, aniso);
        a.d("dip angle", m.anisotropyDipAngle);
        a.d("dip direction", m.anisotropyDipDirection);
        a.d("youngs modulus", m.anisotropyYoungsModulus);
        a.d("tensile strength", m.anisotropyTensileStrength);
        a.d("fracture toughness", m.anisotropyFractureToughness);
        // Each component is held as (magnitude, dip direction, dip angle).
        const DVect3* k[3] = {&m.permeabilityK1, &m.permeabilityK2, &m.permeabilityK3};
        for (int n = 0; n < 3; ++n) {
            GroupFiller kg(*this, newGroup(doc_, aniso, QStringLiteral("%1%2").arg(QStringLiteral("k")).arg(n + 1)));
            kg.d("dip angle", k[n]->z());
            kg.d("dip direction", k[n]->y());
            kg.d("magnitude", k[n]->x());
        }
    }
    return true;
}

bool HfData2File::writeClusterDesignTable(const ModelData& tables) {
    QDomElement t = clearTable(
        QStringLiteral("cluster design"),
        QStringLiteral("Invalid config file. Unable to retrieve 'Cluster Design' node from XML config file"));
    if (t.isNull()) return false;
    for (const auto& entry : tables.clusterDesigns) {
        const ClusterDesign& c = entry.second;
        const JointSetStat& j = c.installedJoint;
        GroupFiller g(*this, newGroup(doc_, t, QString::fromStdString(entry.first)));
        g.i("shape", c.cluster.shape);
        g.d("discharge coefficient", c.cluster.dischargeCoefficient);
        g.i("number of perforations", c.cluster.numberOfPerforations);
        g.d("diameter perforation", c.cluster.perforationDiameter);
        g.d("perforation factor", c.cluster.perforationFactor);
        g.b("activate pressure loss calculation", c.cluster.pressureLossActive);
        g.d("cylinder length", c.cluster.cylinderLength);
        g.d("radius", c.cluster.radius);
        g.b("install joint", c.installJoint);
        g.d("joint radius factor", c.jointRadiusFactor);
        g.s("description", j.description);
        g.d("tensile strength", j.tensileStrength);
        g.d("friction", j.friction);
        g.d("cohesion", j.cohesion);
        g.d("normal_stiffness", j.normalStiffness);
        g.d("shear_stiffness", j.shearStiffness);
        g.d("dilation_angle", j.dilationAngle);
        g.d("zero_dilation_slip", j.zeroDilationSlip);
        g.d("aperture", j.distribution().val());
        g.b("install cluster pressure history", c.clusterPressureHistory);
        g.b("install cluster pressure drop history", c.clusterPressureDropHistory);
        g.b("install cluster flow rate history", c.clusterFlowRateHistory);
        g.b("install cluster fracture area history", c.clusterFractureAreaHistory);
        g.b("install cluster volume history", c.clusterVolumeHistory);
    }
    return true;
}

bool HfData2File::writeStageDesignTable(const ModelData& tables) {
    QDomElement t =
        clearTable(QStringLiteral("stage design"),
                   QStringLiteral("Invalid config file. Unable to retrieve 'Stage Design' node from XML config file"));
    if (t.isNull()) return false;
    for (auto it = tables.stageDesigns.constBegin(); it != tables.stageDesigns.constEnd(); ++it) {
        const StageDesign& s = it.value();
        GroupFiller g(*this, newGroup(doc_, t, it.key()));
        // An empty name cannot stand as the group's name (an unnamed group
        // reads as "group"): the item "name", which the reader prefers,
        // carries it.
        if (it.key().isEmpty()) g.s("name", it.key());
        g.b("install variable resolution", s.installVariableResolution);
        g.b("override width", s.overrideWidth);
        g.d("resolution", s.resolution());
        g.d("resolution length", s.resolutionLength());
        g.d("resolution height", s.resolutionHeight());
        g.d("resolution width", s.resolutionWidth());
        g.d("resolution dip direction", s.resolutionDipDirection());
        g.i("resolution dip direction type", s.resolutionDipDirectionType);
        g.b("create resolution layers", s.createResolutionLayers);
        g.i("number of resolution layer", s.numberOfResolutionLayers);
        g.d("first layer dimension", s.firstLayerDimension);
        g.d("layer dimension factor", s.layerDimensionFactor);
        g.d("layer resolution factor", s.layerResolutionFactor);
        g.i("number of clusters", s.numberOfClusters);
        g.s("cluster design name", s.clusterDesignName);
        g.d("spacing between clusters", s.spacingBetweenClusters);
    }
    return true;
}

bool HfData2File::writeClusterColorTable(const ModelData& tables) {
    QDomElement t =
        clearTable(QStringLiteral("cluster color"),
                   QStringLiteral("Invalid config file. Unable to retrieve 'Cluster Color' node from XML config file"));
    if (t.isNull()) return false;
    int n = 0;
    for (auto it = tables.clusterColors.constBegin(); it != tables.clusterColors.constEnd(); ++it) {
        const ClusterColor& c = it.value();
        GroupFiller g(*this, newGroup(doc_, t, QStringLiteral("Cluster color %1").arg(++n)));
        g.s("cluster name", it.key());
        g.i("red", c.red);
        g.i("green", c.green);
        g.i("blue color", c.blue);
        g.i("transparency", c.transparency);
    }
    return true;
}

bool HfData2File::writePumpingScheduleTable(const ModelData& tables) {
    QDomElement t = clearTable(
        QStringLiteral("pumping schedule"),
        QStringLiteral("Invalid config file. Unable to retrieve 'pumping sched' root node from XML config file"));
    if (t.isNull()) return false;
    for (const auto& entry : tables.pumpingSchedules) {
        const PumpingSchedule& p = entry.second;
        QDomElement group = newGroup(doc_, t, QString::fromStdString(entry.first));
        GroupFiller g(*this, group);
        g.s("Fluid Type", p.fluidType);
        g.d("fluid time step factor", p.fluidTimeStepFactor);
        int n = 0;
        for (const InjectionRate& r : p.rows) {
            GroupFiller row(*this, newGroup(doc_, group, QStringLiteral("Schedule %1").arg(++n)));
            row.d("start time", r.startTime);
            row.d("finish time", r.finishTime);
            row.d("initial injection rate", r.initialValue);
            row.i("boundary condition type", r.boundaryConditionType);
            row.d("final injection rate", r.finalValue);
            row.d("initial proppant concentration", r.initialProppantConcentration);
            row.d("final proppant concentration", r.finalProppantConcentration);
            row.d("fluid volume", r.fluidVolume);
            row.s("Fluid Type", r.fluidType);
            row.s("proppant type", r.proppantType);
            row.s("proppant size", r.proppantSize);
            row.s("stage name", r.stageName);
        }
    }
    return true;
}

bool HfData2File::writeConductivityCurvesTable(const ModelData& tables) {
    QDomElement t = clearTable(QStringLiteral("conductivity curves"),
                               QStringLiteral("Invalid config file. Unable to retrieve '%1' node from XML config file")
                                   .arg(QStringLiteral("conductivity curves")));
    if (t.isNull()) return false;
    for (auto it = tables.conductivityCurves.constBegin(); it != tables.conductivityCurves.constEnd(); ++it) {
        QDomElement proppant = newGroup(doc_, t, it.key());
        int n = 0;
        for (const ConductivityCurve& c : it.value()) {
            QDomElement curve = newGroup(doc_, proppant, QStringLiteral("conductivity curve %1").arg(++n));
            GroupFiller(*this, curve).d("concentration", c.concentration);
            int p = 0;
            for (const QPair<double, double>& point : c.stressConductivity) {
                GroupFiller g(*this, newGroup(doc_, curve, QStringLiteral("stress vs conductivity %1").arg(++p)));
                g.d("stress", point.first);
                g.d("conductivity", point.second);
            }
        }
    }
    return true;
}

bool HfData2File::writeSimSequenceTable(const ModelData& tables) {
    QDomElement t = clearTable(
        QStringLiteral("simulation sequence table"),
        QStringLiteral("Invalid config file. Unable to retrieve 'simulation sequence' root from XML config file"));
    if (t.isNull()) return false;
    for (auto it = tables.simSequenceTable.constBegin(); it != tables.simSequenceTable.constEnd(); ++it) {
        const SimSequence& s = it.value();
        QDomElement group = newGroup(doc_, t, it.key());
        GroupFiller g(*this, group);
        g.b("resolution group active", s.resolutionGroupActive);
        g.b("increment crack counter", s.incrementCrackCounter);
        g.b("save state phase 1", s.saveStatePhase1);
        g.b("save state using project name phase 1", s.saveStateProjectNamePhase1);
        g.b("save state results file phase 1", s.saveStateResultsFilePhase1);
        g.b("equilibrate model active", s.equilibrateActivePhase2);
        g.b("elastic mode phase 2", s.elasticModePhase2);
        g.d("equilibrate model simulation time", s.equilibrateTimePhase2);
        g.b("reset node displacement", s.resetNodeDisplacementPhase2);
        g.b("save state phase 2", s.saveStatePhase2);
        g.b("save state using project name phase 2", s.saveStateProjectNamePhase2);
        g.b("save state results file phase 2", s.saveStateResultsFilePhase2);
        g.b("reset sub-grid flag phase2", s.resetSubGridPhase2);
        g.b("save state phase 3", s.saveStatePhase3);
        g.b("save state using project name phase 3", s.saveStateProjectNamePhase3);
        g.b("save state results file phase 3", s.saveStateResultsFilePhase3);
        g.b("reset sub-grid flag", s.resetSubGridPhase3);
        g.b("equilibrate model active phase4", s.equilibrateActivePhase4);
        g.b("elastic mode phase 4", s.elasticModePhase4);
        g.d("equilibrate model simulation time phase4", s.equilibrateTimePhase4);
        g.b("reset node displacement phase4", s.resetNodeDisplacementPhase4);
        g.b("reset pressure", s.resetPressure);
        g.d("uniform pressure value", s.uniformPressureValue);
        g.b("save state phase 4", s.saveStatePhase4);
        g.b("save state using project name phase 4", s.saveStateProjectNamePhase4);
        g.b("save state results file phase 4", s.saveStateResultsFilePhase4);
        g.b("allow aperture change", s.allowApertureChange);
        g.b("reset sub-grid flag phase4", s.resetSubGridPhase4);
        int n = 0;
        for (const InjectionSequence& p : s.injectionSequences) {
            GroupFiller ph(*this, newGroup(doc_, group, QStringLiteral("injection phase group %1").arg(++n)));
            ph.s("pumping schedule", p.pumpingSchedule);
            ph.d("start time", p.startTime);
            ph.d("pumping time", p.pumpingTime);
            ph.s("Fluid Type", p.fluidType);
            ph.d("fluid time step factor", p.fluidTimeStepFactor);
            ph.i("fluid flow type 2.0", p.fluidFlowType);
            ph.b("simplified toughness dominated regime approximate pressure gradient", p.simplifiedPressureGradient);
            ph.b("add cluster plugging balls", p.addClusterPluggingBalls);
            ph.i("cluster plugging balls number", p.clusterPluggingBallsNumber);
        }
    }
    return true;
}

bool HfData2File::writeListTables(const ModelData& tables) {
    // One item per entry; the template's item that matches an entry is
    // copied as it stands, so an unchanged list keeps the template's text.
    auto refill = [this](const QString& tableName, int count, const auto& matches, const auto& make) {
        if (count == 0) return true;
        QVector<QDomElement> templateItems;
        for (QDomElement t = root_.firstChildElement(); !t.isNull(); t = t.nextSiblingElement()) {
            if (t.tagName() != QLatin1String("table") || t.attribute(kName) != tableName) continue;
            for (QDomElement e = t.firstChildElement(kItem); !e.isNull(); e = e.nextSiblingElement(kItem))
                templateItems << e.cloneNode(true).toElement();
            break;
        }
        QDomElement t = clearTable(
            tableName,
            QStringLiteral("Invalid config file. Unable to retrieve '%1' node from XML config file").arg(tableName));
        if (t.isNull()) return false;
        for (int i = 0; i < count; ++i) {
            const auto same = std::find_if(templateItems.cbegin(), templateItems.cend(),
                                           [&](const QDomElement& e) { return matches(i, e); });
            t.appendChild(same != templateItems.cend() ? same->cloneNode(true) : make(i));
        }
        return true;
    };
    auto named = [this](const QString& name) {
        QDomElement e = doc_.createElement(kItem);
        e.setAttribute(kName, name);
        return e;
    };
    auto sameName = [](const std::vector<QString>& names) {
        return [&names](int i, const QDomElement& e) { return e.attribute(kName) == names[std::size_t(i)]; };
    };

    std::vector<QString> distributions;
    for (const auto& entry : tables.distributions)
        distributions.push_back(QString::fromStdString(entry.second));
    std::vector<QString> conditions;
    for (const std::string& c : tables.jointConditions)
        conditions.push_back(QString::fromStdString(c));
    // A factor: the fluid resolution as the item's name, the factor as its text.
    const auto& factors = tables.flowCalibrationFactors;
    auto sameFactor = [&factors](int i, const QDomElement& e) {
        const auto& f = factors[std::size_t(i)];
        return e.attribute(kName).toDouble() == f.first && e.text().toDouble() == f.second;
    };
    auto newFactor = [&](int i) {
        const auto& f = factors[std::size_t(i)];
        QDomElement e = named(QString::number(f.first, 'g', 10));
        setItemDouble(e, f.second);
        return e;
    };
    return refill(QStringLiteral("distribution"), int(distributions.size()), sameName(distributions),
                  [&](int i) { return named(distributions[std::size_t(i)]); }) &&
           refill(QStringLiteral("flow calibration factor"), int(factors.size()), sameFactor, newFactor) &&
           refill(QStringLiteral("joint condition"), int(conditions.size()), sameName(conditions),
                  [&](int i) { return named(conditions[std::size_t(i)]); });
}

} // namespace morvellattice
