// The design libraries at the head of a project file, read after the
// conductivity curves: pumping schedules, stage designs, cluster designs,
// the simulation-sequence library and cluster colours. Values are SI as
// stored. Each group is read from itself, so two groups of one name never
// give the first group's items twice.

#include "project/DataBase.h"

#include "project/ItemValue.h"
#include "project/SimSequenceItems.h"

#include "model/ModelData.h"

#include <cmath>
#include <limits>

namespace morvellattice {

namespace {

template <typename Record, typename Value> using Item = item::Member<Record, Value>;

template <typename Record, typename Value, size_t N>
Value Record::*lookup(const Item<Record, Value> (&table)[N], const QString& name) {
    for (const Item<Record, Value>& i : table)
        if (name == QLatin1String(i.name)) return i.member;
    return nullptr;
}

// Stores d into the member the tables name for it; false when none does.
template <typename Record, size_t NN, size_t NI, size_t NF, size_t NT>
bool readItem(const Item<Record, double> (&numbers)[NN], const Item<Record, int32_t> (&integers)[NI],
              const Item<Record, bool> (&flags)[NF], const Item<Record, QString> (&texts)[NT], const Data& d,
              Record& r) {
    if (auto m = lookup(numbers, d.name)) {
        r.*m = item::number(d);
        return true;
    }
    if (auto m = lookup(integers, d.name)) {
        r.*m = item::integer(d);
        return true;
    }
    if (auto m = lookup(flags, d.name)) {
        r.*m = item::flag(d);
        return true;
    }
    if (auto m = lookup(texts, d.name)) {
        r.*m = d.value;
        return true;
    }
    return false;
}

// ---- Pumping schedules ----

const Item<InjectionRate, double> kRateNumbers[] = {
    {"start time", &InjectionRate::startTime},
    {"finish time", &InjectionRate::finishTime},
    {"initial injection rate", &InjectionRate::initialValue},
    {"final injection rate", &InjectionRate::finalValue},
    {"initial proppant concentration", &InjectionRate::initialProppantConcentration},
    {"final proppant concentration", &InjectionRate::finalProppantConcentration},
    {"fluid volume", &InjectionRate::fluidVolume},
};
const Item<InjectionRate, int32_t> kRateIntegers[] = {
    {"boundary condition type", &InjectionRate::boundaryConditionType},
};
const Item<InjectionRate, bool> kRateFlags[] = {{"", nullptr}};
const Item<InjectionRate, QString> kRateTexts[] = {
    {"Fluid Type", &InjectionRate::fluidType},
    {"proppant type", &InjectionRate::proppantType},
    {"proppant size", &InjectionRate::proppantSize},
    {"stage name", &InjectionRate::stageName},
};

PumpingSchedule readPumpingSchedule(const Data& group) {
    PumpingSchedule s;
    s.name = group.name;
    for (const Data& d : group.children) {
        if (item::isAttribute(d)) continue;
        if (d.name == QLatin1String("Fluid Type")) {
            s.fluidType = d.value;
        } else if (d.name == QLatin1String("fluid time step factor")) {
            s.fluidTimeStepFactor = item::number(d);
        } else if (d.name.contains(QLatin1String("Schedule"))) {
            InjectionRate row;
            for (const Data& i : d.children)
                if (!item::isAttribute(i) && !i.name.isEmpty())
                    readItem(kRateNumbers, kRateIntegers, kRateFlags, kRateTexts, i, row);
            s.rows.push_back(row);
        }
    }
    return s;
}

// ---- Stage designs ----

const Item<StageDesign, double> kStageNumbers[] = {
    {"spacing between clusters", &StageDesign::spacingBetweenClusters},
    {"layer resolution factor", &StageDesign::layerResolutionFactor},
    {"first layer dimension", &StageDesign::firstLayerDimension},
    {"layer dimension factor", &StageDesign::layerDimensionFactor},
};
const Item<StageDesign, int32_t> kStageIntegers[] = {
    {"number of clusters", &StageDesign::numberOfClusters},
    {"resolution dip direction type", &StageDesign::resolutionDipDirectionType},
    {"number of resolution layer", &StageDesign::numberOfResolutionLayers},
};
const Item<StageDesign, bool> kStageFlags[] = {
    {"install variable resolution", &StageDesign::installVariableResolution},
    {"create resolution layers", &StageDesign::createResolutionLayers},
    {"override width", &StageDesign::overrideWidth},
};
const Item<StageDesign, QString> kStageTexts[] = {{"", nullptr}};

// Fields of the embedded resolution box.
const Item<ResolutionSpecification, double> kStageBoxNumbers[] = {
    {"resolution", &ResolutionSpecification::localResolution},
    {"resolution length", &ResolutionSpecification::length},
    {"resolution height", &ResolutionSpecification::thickness},
    {"resolution width", &ResolutionSpecification::width},
    {"resolution dip direction", &ResolutionSpecification::dipDirection},
};

// ---- Cluster designs ----

const Item<ClusterDesign, double> kClusterDesignNumbers[] = {
    {"joint radius factor", &ClusterDesign::jointRadiusFactor},
};
const Item<ClusterDesign, int32_t> kClusterDesignIntegers[] = {{"", nullptr}};
const Item<ClusterDesign, bool> kClusterDesignFlags[] = {
    {"install joint", &ClusterDesign::installJoint},
    {"install cluster pressure history", &ClusterDesign::clusterPressureHistory},
    {"install cluster pressure drop history", &ClusterDesign::clusterPressureDropHistory},
    {"install cluster flow rate history", &ClusterDesign::clusterFlowRateHistory},
    {"install cluster fracture area history", &ClusterDesign::clusterFractureAreaHistory},
    {"install cluster volume history", &ClusterDesign::clusterVolumeHistory},
};
const Item<ClusterDesign, QString> kClusterDesignTexts[] = {{"", nullptr}};

const Item<ClusterSpecification, double> kClusterNumbers[] = {
    {"radius", &ClusterSpecification::radius},
    {"diameter perforation", &ClusterSpecification::perforationDiameter},
    {"perforation factor", &ClusterSpecification::perforationFactor},
    {"discharge coefficient", &ClusterSpecification::dischargeCoefficient},
    {"cylinder length", &ClusterSpecification::cylinderLength},
};
const Item<ClusterSpecification, int32_t> kClusterIntegers[] = {
    {"shape", &ClusterSpecification::shape},
    {"number of perforations", &ClusterSpecification::numberOfPerforations},
};
const Item<ClusterSpecification, bool> kClusterFlags[] = {
    {"activate pressure loss calculation", &ClusterSpecification::pressureLossActive},
};
const Item<ClusterSpecification, QString> kClusterTexts[] = {{"", nullptr}};

const Item<JointSet, double> kJointNumbers[] = {
    {"tensile strength", &JointSet::tensileStrength},
    {"friction", &JointSet::friction},
    {"cohesion", &JointSet::cohesion},
    {"normal_stiffness", &JointSet::normalStiffness},
    {"shear_stiffness", &JointSet::shearStiffness},
    {"dilation_angle", &JointSet::dilationAngle},
    {"zero_dilation_slip", &JointSet::zeroDilationSlip},
};

ClusterDesign readClusterDesign(const Data& group) {
    ClusterDesign c;
    c.name = item::text8(group.name);
    JointSet& joint = c.installedJoint;
    for (const Data& d : group.children) {
        if (item::isAttribute(d) || d.name.isEmpty()) continue;
        if (readItem(kClusterDesignNumbers, kClusterDesignIntegers, kClusterDesignFlags, kClusterDesignTexts, d, c) ||
            readItem(kClusterNumbers, kClusterIntegers, kClusterFlags, kClusterTexts, d, c.cluster))
            continue;
        if (auto m = lookup(kJointNumbers, d.name))
            joint.*m = item::number(d);
        else if (d.name == QLatin1String("description"))
            joint.description = item::text8(d.value);
        else if (d.name == QLatin1String("aperture"))
            joint.setAperture(Distribution(item::number(d), 0.0, QString()));
    }
    return c;
}

// ---- Simulation-sequence library ----

const Item<SimSequence, int32_t> kSequenceIntegers[] = {{"", nullptr}};
const Item<SimSequence, QString> kSequenceTexts[] = {{"", nullptr}};

const Item<InjectionSequence, double> kPhaseNumbers[] = {
    {"start time", &InjectionSequence::startTime},
    {"pumping time", &InjectionSequence::pumpingTime},
    {"fluid time step factor", &InjectionSequence::fluidTimeStepFactor},
};
const Item<InjectionSequence, int32_t> kPhaseIntegers[] = {
    {"fluid flow type 2.0", &InjectionSequence::fluidFlowType},
    {"cluster plugging balls number", &InjectionSequence::clusterPluggingBallsNumber},
};
const Item<InjectionSequence, bool> kPhaseFlags[] = {
    {"simplified toughness dominated regime approximate pressure gradient",
     &InjectionSequence::simplifiedPressureGradient},
    {"add cluster plugging balls", &InjectionSequence::addClusterPluggingBalls},
};
const Item<InjectionSequence, QString> kPhaseTexts[] = {
    {"pumping schedule", &InjectionSequence::pumpingSchedule},
    {"Fluid Type", &InjectionSequence::fluidType},
};

// One injection phase of a library sequence; its well stages belong to the
// model's own sequences and are not read here.
InjectionSequence readLibraryInjectionPhase(const Data& group) {
    InjectionSequence phase;
    for (const Data& d : group.children) {
        if (item::isAttribute(d) || d.name.isEmpty()) continue;
        if (readItem(kPhaseNumbers, kPhaseIntegers, kPhaseFlags, kPhaseTexts, d, phase)) continue;
        if (d.name == QLatin1String("simplified toughness dominated regime flag")) {
            if (item::flag(d)) phase.fluidFlowType = 1;
        } else if (d.name == QLatin1String("fluid flow type")) {
            // Older numbering: 0 and 1 full flow, 2 the simplified regime.
            const int code = item::integer(d);
            if (code == 0 || code == 1)
                phase.fluidFlowType = 0;
            else if (code == 2)
                phase.fluidFlowType = 1;
        }
    }
    return phase;
}

SimSequence readLibrarySequence(const Data& group) {
    SimSequence s;
    s.name = group.name;
    for (const Data& d : group.children) {
        if (item::isAttribute(d) || d.name.isEmpty()) continue;
        if (readItem(sequenceNumberItems, kSequenceIntegers, sequenceFlagItems, kSequenceTexts, d, s)) continue;
        if (d.name.contains(QLatin1String("injection phase group")))
            s.injectionSequences.append(readLibraryInjectionPhase(d));
    }
    return s;
}

// ---- Cluster colours ----

// A colour component: the number truncated toward zero, kept inside the
// 32-bit range (a text that is no finite number gives 0).
int32_t colorComponent(const Data& d) {
    const double v = item::number(d);
    if (!std::isfinite(v)) return 0;
    if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(v);
}

} // namespace

bool DataBase::readStageDesignItem(const Data& d, StageDesign& design) {
    if (item::isAttribute(d) || d.name.isEmpty()) return false;
    if (readItem(kStageNumbers, kStageIntegers, kStageFlags, kStageTexts, d, design)) return true;
    if (auto m = lookup(kStageBoxNumbers, d.name)) {
        design.resolutionDomain.*m = item::number(d);
        return true;
    }
    if (d.name == QLatin1String("cluster design name")) {
        design.clusterDesignName = item::text8(d.value);
        return true;
    }
    if (d.name == QLatin1String("name")) {
        design.name = item::text8(d.value);
        return true;
    }
    return false;
}

void DataBase::readDesignTables(ModelData* model) {
    if (!model) return;

    reset();
    if (enter(QStringLiteral("pumping schedule"))) {
        model->pumpingSchedules.clear();
        for (const Data& group : currentNode()->children)
            if (!item::isAttribute(group))
                model->pumpingSchedules.emplace(item::text8(group.name), readPumpingSchedule(group));
    }

    reset();
    if (enter(QStringLiteral("stage design"))) {
        model->stageDesigns.clear();
        for (const Data& group : currentNode()->children) {
            if (item::isAttribute(group)) continue;
            StageDesign design;
            design.name = item::text8(group.name);
            for (const Data& d : group.children)
                readStageDesignItem(d, design);
            model->stageDesigns.insert(QString::fromStdString(design.name), design);
        }
    }

    reset();
    if (enter(QStringLiteral("cluster design"))) {
        model->clusterDesigns.clear();
        for (const Data& group : currentNode()->children)
            if (!item::isAttribute(group))
                model->clusterDesigns.emplace(item::text8(group.name), readClusterDesign(group));
    }

    reset();
    if (enter(QStringLiteral("simulation sequence table"))) {
        model->simSequenceTable.clear();
        for (const Data& group : currentNode()->children)
            if (!item::isAttribute(group)) model->simSequenceTable.insert(group.name, readLibrarySequence(group));
    }

    model->clusterColors.clear();
    reset();
    if (enter(QStringLiteral("cluster color"))) {
        for (const Data& group : currentNode()->children) {
            if (item::isAttribute(group)) continue;
            QString cluster;
            ClusterColor color;
            for (const Data& d : group.children) {
                if (item::isAttribute(d)) continue;
                if (d.name == QLatin1String("cluster name"))
                    cluster = d.value;
                else if (d.name == QLatin1String("red"))
                    color.red = colorComponent(d);
                else if (d.name == QLatin1String("green"))
                    color.green = colorComponent(d);
                else if (d.name == QLatin1String("blue color"))
                    color.blue = colorComponent(d);
                else if (d.name == QLatin1String("transparency"))
                    color.transparency = colorComponent(d);
            }
            model->clusterColors.insert(cluster, color);
        }
    }
    reset();
}

} // namespace morvellattice
