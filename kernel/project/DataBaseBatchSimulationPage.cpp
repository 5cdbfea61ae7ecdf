#include "project/DataBase.h"

#include "project/ItemValue.h"

#include "study/BatchSimulation.h"

#include "model/ModelData.h"

#include <cstddef>

namespace morvellattice {

namespace {

// One item of a record table: its name in the project file and the member
// it fills, converted by the member's type.
template <class R, class T> struct Field {
    const char* name;
    T R::*member;
};

void convert(const Data& d, bool& out) { out = item::flag(d); }
void convert(const Data& d, double& out) { out = item::number(d); }
void convert(const Data& d, int32_t& out) { out = item::integer(d); }
void convert(const Data& d, QString& out) { out = d.value; }
void convert(const Data& d, DVect3& out) { out = item::numbers(d); }

template <class R, class T, std::size_t N> bool apply(const Field<R, T> (&table)[N], const Data& d, R& record) {
    for (const Field<R, T>& f : table) {
        if (d.name == QLatin1String(f.name)) {
            convert(d, record.*f.member);
            return true;
        }
    }
    return false;
}

bool is(const Data& d, const char* name) { return d.name == QLatin1String(name); }

using S = BatchSimulationData;
using R = ResetLattice;
using P = PostProcess;

// Item names as the project writer spells them.
const Field<S, bool> stepFlags[] = {
    {"mechanical flag", &S::mechanicalFlag},
    {"elastic flag", &S::elasticFlag},
    {"prevent MC after elastic equ.", &S::preventMicrocracks},
    {"reduce matrix stiffness", &S::reduceMatrixStiffness},
    {"fluid flag", &S::fluidFlag},
    {"simplified toughness dominated regime approximate pressure gradient", &S::approximatePressureGradient},
    {"thermal flag", &S::thermalFlag},
    {"save state", &S::saveState},
    {"save state using project name", &S::saveStateProjectName},
    {"save state results file", &S::saveStateResultsFile},
};
const Field<S, double> stepNumbers[] = {
    {"simulation time", &S::simulationTime},
    {"reduce matrix stiffness value", &S::matrixStiffnessValue},
    {"therm. mech equil: frequence (days)", &S::equilibriumFrequency},
    {"therm. mech equil: mech. equilibrium time (sec/min)", &S::equilibriumTime},
    {"therm. mech equil: time to fluid steady state (sec/sec)", &S::fluidSteadyStateTime},
    {"therm. mech equil: fluid time step factor", &S::equilibriumFluidTimeStepFactor},
};
const Field<S, int32_t> stepIntegers[] = {
    {"fluid flow type 2.0", &S::fluidFlowType},
};
const Field<S, QString> stepTexts[] = {
    {"description", &S::description},
    {"status", &S::status},
    {"start time", &S::startTime},
    {"end time", &S::endTime},
};

const Field<R, bool> resetFlags[] = {
    {"reset node displacement", &R::resetNodeDisplacement},
    {"reset sub-grid", &R::resetSubGrid},
    {"increment crack counter", &R::incrementCrackCounter},
    {"initialize reference pressure", &R::initializeReferencePressure},
    {"remove core from open hole completion", &R::removeCoreOpenHole},
    {"remove core from perforated tunnel", &R::removeCorePerfTunnel},
    {"remove core from boreholes", &R::removeCoreBoreholes},
    {"install liner on boreholes", &R::installLiner},
    {"install cement on boreholes", &R::installCement},
    {"reset casing temperature", &R::resetCasingTemperature},
    {"reset cement temperature", &R::resetCementTemperature},
    {"toggle microseismicity", &R::toggleMicroseismicity},
    {"microseismicity event minimum on", &R::eventMinimumActive},
    {"combine microseismicity slip events", &R::combineSlipEvents},
    {"heal microcracks", &R::healMicrocracks},
    {"reset segment temperature", &R::resetSegmentTemperature},
    {"reset pressure", &R::resetPressure},
    {"apply pressure gradient", &R::applyPressureGradient},
    {"add cluster plugging balls", &R::addPluggingBalls},
    {"remove diversion balls", &R::removeDiversionBalls},
    {"apply proppant fines to clusters", &R::applyProppantFines},
    {"reinstall strength on slipping joints", &R::reinstallSlipStrength},
    {"active fluid maximum timestep", &R::fluidMaxTimeStepActive},
    {"implicit convergence factor active", &R::implicitConvergenceActive},
    {"simplified pressure drop relaxation factor active", &R::simpPressureDropRelaxActive},
    {"resolution group active", &R::resolutionGroupActive},
    {"apply proppant concentration", &R::applyProppantConcentration},
    {"apply max proppant stress", &R::applyMaxProppantStress},
    {"switch fluid type", &R::switchFluidType},
    {"import initial state", &R::importInitialState},
    {"import initial state only connected cracks", &R::initialStateConnectedOnly},
    {"import aperture or proppant active", &R::importFluidData},
    {"import proppant convert factor on", &R::importConvertFactor},
    {"import only connected microcracks on", &R::importConnectedOnly},
    {"depletion - use built-in definition", &R::depletionBuiltIn},
    {"depletion - use grid file", &R::depletionGridFileActive},
    {"depletion - rect uniform grid", &R::depletionUniformGrid},
    {"depletion - conversion", &R::depletionConversion},
    {"reset simulation time on", &R::resetSimulationTime},
    {"reset thermal timestep active", &R::resetThermalTimeStep},
    {"simplified relax factor active", &R::simpRelaxFactorActive},
    {"simplified maximum number of mehanical steps active", &R::simpMaxMechStepsActive},
    {"history sampling interval active", &R::historySamplingActive},
};
const Field<R, double> resetNumbers[] = {
    {"casing temperature", &R::casingTemperature},
    {"cement temperature", &R::cementTemperature},
    {"microseismicity event minimum mag", &R::eventMinimumMagnitude},
    {"uniform pressure value", &R::uniformPressure},
    {"pressure gradient elevation", &R::gradientElevation},
    {"gradient pressure", &R::gradientPressure},
    {"fines volume", &R::finesVolume},
    {"fluid maximum timestep", &R::fluidMaxTimeStep},
    {"% for conversion criteria", &R::implicitConvergenceFactor},
    {"fluid time step factor", &R::fluidTimeStepFactor},
    {"simplified pressure drop relaxation factor", &R::simpPressureDropRelaxFactor},
    {"joint volume fraction", &R::jointVolumeFraction},
    {"joint proppant concentration", &R::jointProppantConcentration},
    {"max proppant stress", &R::maxProppantStress},
    {"import proppant rotation", &R::importRotation},
    {"depletion - grid rotation", &R::depletionGridRotation},
    {"depletion - pressure conversion factor", &R::depletionPressureFactor},
    {"depletion - initial pressure", &R::depletionInitialPressure},
    {"reset simulation time to", &R::newSimulationTime},
    {"reset thermal timestep factor", &R::thermalTimeStepFactor},
    {"simplified relax factor value", &R::simpRelaxFactor},
    {"simplified maximum number of mehanical steps", &R::simpMaxMechSteps},
    // Written by the project writer; its switch is not, so it only takes
    // effect when a dialog turns it on.
    {"relaxation grid factor", &R::relaxationGridFactor},
};
const Field<R, int32_t> resetIntegers[] = {
    {"microseismicit on", &R::microseismicityChoice},
    {"reset pressure type", &R::resetPressureType},
    {"cluster plugging balls number", &R::pluggingBallCount},
    {"use volume factor or prop. conc.", &R::proppantMode},
    {"import aperture or prop concentration", &R::fluidDataKind},
    {"history sampling interval", &R::historySamplingInterval},
};
const Field<R, QString> resetTexts[] = {
    {"liner material for open-hole completion and perforated tunnel", &R::linerMaterial},
    {"liner cement material", &R::linerCementMaterial},
    {"joint labels", &R::jointLabels},
    {"new fluid type", &R::newFluidType},
    {"import initial state file name", &R::initialStateFile},
    {"import proppant filename", &R::fluidDataFile},
    {"depletion - grid file", &R::depletionGridFile},
    {"depletion - pore pressure file", &R::depletionPressureFile},
};
const Field<R, DVect3> resetVectors[] = {
    {"import proppant translation", &R::importTranslation},
    {"depletion - translation vector", &R::depletionTranslation},
};

const Field<P, bool> postFlags[] = {
    {"output uses global coordinate", &P::useGlobalCoordinates},
    {"output microcracks", &P::outputMicrocracks},
    {"output microcracks using grid file", &P::outputMcUsingGrid},
    {"output microcracks using generated grid", &P::outputMcGridGenerate},
    {"output microcracks grid divide by seam", &P::outputMcGridDivideBySeam},
    {"output microcracks connected", &P::outputMcConnected},
    {"output microcracks use sub-grid", &P::outputMcUseSubGrid},
    {"output microcracks propped", &P::outputMcPropped},
    {"output use this aperture for conductivity", &P::useThisApertureForConductivity},
    {"output microcracks including natural fratures", &P::outputMcIncludeNaturalFractures},
    {"output microcracks include open fratures", &P::outputMcIncludeOpenFractures},
    {"output cluster fracture area", &P::outputClustFractureArea},
    {"output stage fracture area", &P::outputStageFractureArea},
    {"output cluster pressure", &P::outputPressure},
    {"output cluster injection rate", &P::outputInjectionRate},
    {"output microseismicity events", &P::outputMicroseismicity},
    {"output histories", &P::outputHistories},
    {"output joint normal displacement", &P::outputJointNormalDisplacement},
    {"output matrix", &P::outputMatrix},
    {"output fluid elements", &P::outputFluidElements},
    {"filter fluid element connected only", &P::outputFilterFluidElemConnectedOnly},
};
const Field<P, double> postNumbers[] = {
    {"output microcracks grid file edge", &P::outputMcGridEdge},
    {"output microcracks microcrack sub-grid connectivity threshold", &P::outputConnectivityThreshold},
    {"output aperture for conductivity", &P::apertureForConductivity},
    {"filter fluid element min creation time", &P::outputFilterFluidElemMinCreationTime},
    {"filter fluid element max creation time", &P::outputFilterFluidElemMaxCreationTime},
};
const Field<P, QString> postTexts[] = {
    {"output microcracks grid file name", &P::gridFileName},
    {"output fluid elements file name", &P::outputFluidElemFileName},
};

// What a step group said about the items that older files carry instead
// of the current ones, and which defaults it left to the model.
struct StepMarks {
    bool timeTypeRead = false;
    bool apertureChangeRead = false;
    bool resetAllFluidNodesRead = false;
    int resetAllFluidNodes = 0;
    bool matrixFlowRead = false;
    bool matrixFlow = false;
};

bool readStepItem(const Data& d, S& step, StepMarks& marks) {
    if (apply(stepFlags, d, step) || apply(stepNumbers, d, step) || apply(stepIntegers, d, step) ||
        apply(stepTexts, d, step))
        return true;
    if (is(d, "simulation time type")) {
        step.simulationTimeType = item::integer(d);
        marks.timeTypeRead = true;
        return true;
    }
    // Older files: flow types 0 and 1 were both full flow, 2 the simplified
    // logic; other values leave the type as it is.
    if (is(d, "fluid flow type")) {
        const int v = item::integer(d);
        if (v == 0 || v == 1)
            step.fluidFlowType = 0;
        else if (v == 2)
            step.fluidFlowType = 1;
        return true;
    }
    if (is(d, "simplified toughness dominated regime flag")) {
        if (item::flag(d)) step.fluidFlowType = 1;
        return true;
    }
    if (is(d, "reset all fluid nodes")) {
        marks.resetAllFluidNodesRead = true;
        marks.resetAllFluidNodes = item::integer(d);
        return true;
    }
    if (is(d, "initialize matrix flow")) {
        marks.matrixFlowRead = true;
        marks.matrixFlow = item::flag(d);
        return true;
    }
    return false;
}

// Each part of the comma-separated text that is a number is kept as one,
// any other part as its text; parts are trimmed (the writer joins them with
// a comma and a blank) and empty parts are dropped.
std::vector<R::SegmentTemperature> segmentTemperatures(const QString& text) {
    std::vector<R::SegmentTemperature> out;
    for (const QString& raw : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString part = raw.trimmed();
        if (part.isEmpty()) continue;
        bool ok = false;
        const double v = part.toDouble(&ok);
        if (ok)
            out.emplace_back(v);
        else
            out.emplace_back(item::text8(part));
    }
    return out;
}

bool readResetItem(const Data& d, R& reset, StepMarks& marks) {
    if (apply(resetFlags, d, reset) || apply(resetNumbers, d, reset) || apply(resetIntegers, d, reset) ||
        apply(resetTexts, d, reset) || apply(resetVectors, d, reset))
        return true;
    if (is(d, "allow aperture change")) {
        reset.allowApertureChange = item::flag(d);
        marks.apertureChangeRead = true;
        return true;
    }
    if (is(d, "reset segment temperature values")) {
        reset.segmentTemperatureValues = segmentTemperatures(d.value);
        return true;
    }
    if (is(d, "import proppant lower extent")) {
        reset.importExtent.lower() = item::numbers(d);
        return true;
    }
    if (is(d, "import proppant upper extent")) {
        reset.importExtent.upper() = item::numbers(d);
        return true;
    }
    return false;
}

// Every non-attribute child of the group is one domain; a domain holding a
// "prototype" child is the writer's template row and is dropped. Names are
// kept as read (no numbering) and the flat-joint flag is not checked.
void readResolutionGroups(const Data& group, std::vector<ResolutionSpecification>& out) {
    for (const Data& domain : group.children) {
        if (item::isAttribute(domain)) continue;
        ResolutionSpecification spec;
        bool prototype = false;
        for (const Data& d : domain.children) {
            if (is(d, "prototype")) {
                prototype = true;
                break;
            }
            DataBase::readResolutionSpecItem(d, spec, spec.origin, spec.point1, spec.point2);
        }
        if (!prototype) out.push_back(spec);
    }
}

// Type 0 (or missing) comes from the two items older files carry instead:
// "reset all fluid nodes" 1 resets the fractures, 0 fractures and
// microcracks; "initialize matrix flow" "yes" or missing adds the matrix.
int32_t derivedResetPressureType(const StepMarks& marks) {
    int32_t type = 0;
    if (marks.resetAllFluidNodesRead && marks.resetAllFluidNodes == 1)
        type = 1;
    else if (marks.resetAllFluidNodesRead && marks.resetAllFluidNodes == 0)
        type = 3;
    if (!marks.matrixFlowRead || marks.matrixFlow) type |= 4;
    return type;
}

} // namespace

bool DataBase::readPostProcessItem(PostProcess& target, const Data& d, DCube& extent) {
    // The template of earlier versions held "no" in this number item; the
    // files written from it carry that text.
    if (is(d, "output aperture for conductivity") && d.value == QLatin1String("no")) {
        target.apertureForConductivity = 0.0;
        return true;
    }
    if (apply(postFlags, d, target) || apply(postNumbers, d, target) || apply(postTexts, d, target)) return true;
    if (is(d, "output microcracks grid file lower extent")) {
        extent.lower() = item::numbers(d);
        return true;
    }
    if (is(d, "output microcracks grid file upper extent")) {
        extent.upper() = item::numbers(d);
        return true;
    }
    return false;
}

QStringList DataBase::populateBatchSimulationPage(ModelData* model, BatchSimulation& batch) {
    if (!enter(QStringLiteral("batch simulation")))
        return {QStringLiteral("Unable to find 'Batch Simulation' node in XML data")};
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return {QStringLiteral("Unable to find 'Batch Simulation/properties' node in XML data")};
    }
    // Without a description: SI units, aperture change allowed, no domains.
    const bool fieldUnits = model && model->useFieldUnits;
    const bool allowApertureChange = !model || model->allowApertureChange;
    batch.clear();
    bool warnResolution = false;

    const Data& properties = *currentNode();
    for (const Data& group : properties.children) {
        if (is(group, "saved files directory")) {
            batch.savedFilesDirectory = group.value;
            continue;
        }
        if (is(group, "saved files base name")) {
            batch.savedFilesBaseName = group.value;
            continue;
        }
        if (!group.name.contains(QLatin1String("batch"), Qt::CaseSensitive)) continue;

        BatchSimulationData step;
        step.mechanicalFlag = true;
        StepMarks marks;
        DCube extent;
        bool prototype = false;
        for (const Data& d : group.children) {
            if (is(d, "prototype")) {
                prototype = true;
                break;
            }
            if (readStepItem(d, step, marks) || readResetItem(d, step.reset, marks) ||
                readPostProcessItem(step.postProcess, d, extent))
                continue;
            if (is(d, "batch resolution specification")) readResolutionGroups(d, step.reset.resolutionSpecifications);
        }
        if (prototype) continue;

        ResetLattice& reset = step.reset;
        step.postProcess.outputMcGridExtent = extent;
        if (reset.resolutionSpecifications.empty()) {
            if (model) reset.resolutionSpecifications = model->resolutionSpecifications;
            if (reset.resolutionGroupActive) warnResolution = true;
        }
        if (reset.resetPressureType == 0) reset.resetPressureType = derivedResetPressureType(marks);
        if (!marks.timeTypeRead) step.simulationTimeType = fieldUnits ? 1 : 0;
        if (reset.jointLabels.isEmpty()) reset.jointLabels = QStringLiteral("All");
        if (!marks.apertureChangeRead) reset.allowApertureChange = allowApertureChange;
        batch.items.push_back(std::move(step));
    }
    leave();
    leave();
    if (warnResolution)
        return {
            QStringLiteral("\nMake sure that variable resolution option on Batch items have the correct resolution")};
    return {};
}

} // namespace morvellattice
