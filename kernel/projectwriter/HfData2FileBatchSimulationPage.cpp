// The page "batch simulation": the saved-files folder and base name, then
// one numbered group per batch step holding the step's own options, its
// lattice reset (with numbered copies of its resolution domains) and its
// post-processing. Values are written as the records hold them.

#include "projectwriter/HfData2File.h"

#include "projectwriter/PageGroups.h"

#include "study/BatchSimulation.h"

#include <QStringList>

namespace morvellattice {

using pagegroups::Field;
using pagegroups::itemName;
using pagegroups::writeFrom;

namespace {

using S = BatchSimulationData;
using R = ResetLattice;
using P = PostProcess;

const Field<S, double> stepNumbers[] = {
    {"simulation time", &S::simulationTime},
    {"therm. mech equil: frequence (days)", &S::equilibriumFrequency},
    {"therm. mech equil: mech. equilibrium time (sec/min)", &S::equilibriumTime},
    {"therm. mech equil: time to fluid steady state (sec/sec)", &S::fluidSteadyStateTime},
    {"therm. mech equil: fluid time step factor", &S::equilibriumFluidTimeStepFactor},
    {"reduce matrix stiffness value", &S::matrixStiffnessValue},
};
const Field<S, int32_t> stepIntegers[] = {
    {"simulation time type", &S::simulationTimeType},
    {"fluid flow type 2.0", &S::fluidFlowType},
};
const Field<S, QString> stepTexts[] = {
    {"description", &S::description},
    {"status", &S::status},
    {"start time", &S::startTime},
    {"end time", &S::endTime},
};
const Field<S, bool> stepFlags[] = {
    {"mechanical flag", &S::mechanicalFlag},
    {"elastic flag", &S::elasticFlag},
    {"fluid flag", &S::fluidFlag},
    {"prevent MC after elastic equ.", &S::preventMicrocracks},
    {"reduce matrix stiffness", &S::reduceMatrixStiffness},
    {"simplified toughness dominated regime approximate pressure gradient", &S::approximatePressureGradient},
    {"thermal flag", &S::thermalFlag},
    {"save state", &S::saveState},
    {"save state using project name", &S::saveStateProjectName},
    {"save state results file", &S::saveStateResultsFile},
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
    {"reset pressure", &R::resetPressure},
    {"reset segment temperature", &R::resetSegmentTemperature},
    {"apply pressure gradient", &R::applyPressureGradient},
    {"toggle microseismicity", &R::toggleMicroseismicity},
    {"microseismicity event minimum on", &R::eventMinimumActive},
    {"combine microseismicity slip events", &R::combineSlipEvents},
    {"allow aperture change", &R::allowApertureChange},
    {"add cluster plugging balls", &R::addPluggingBalls},
    {"remove diversion balls", &R::removeDiversionBalls},
    {"heal microcracks", &R::healMicrocracks},
    {"apply proppant fines to clusters", &R::applyProppantFines},
    {"reinstall strength on slipping joints", &R::reinstallSlipStrength},
    {"implicit convergence factor active", &R::implicitConvergenceActive},
    {"active fluid maximum timestep", &R::fluidMaxTimeStepActive},
    {"simplified pressure drop relaxation factor active", &R::simpPressureDropRelaxActive},
    {"resolution group active", &R::resolutionGroupActive},
    {"apply proppant concentration", &R::applyProppantConcentration},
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
    {"history sampling interval active", &R::historySamplingActive},
    {"apply max proppant stress", &R::applyMaxProppantStress},
    {"simplified maximum number of mehanical steps active", &R::simpMaxMechStepsActive},
};
const Field<R, double> resetNumbers[] = {
    {"casing temperature", &R::casingTemperature},
    {"cement temperature", &R::cementTemperature},
    {"pressure gradient elevation", &R::gradientElevation},
    {"microseismicity event minimum mag", &R::eventMinimumMagnitude},
    {"gradient pressure", &R::gradientPressure},
    {"uniform pressure value", &R::uniformPressure},
    {"fines volume", &R::finesVolume},
    {"% for conversion criteria", &R::implicitConvergenceFactor},
    {"fluid time step factor", &R::fluidTimeStepFactor},
    {"fluid maximum timestep", &R::fluidMaxTimeStep},
    {"simplified pressure drop relaxation factor", &R::simpPressureDropRelaxFactor},
    {"relaxation grid factor", &R::relaxationGridFactor},
    {"joint volume fraction", &R::jointVolumeFraction},
    {"joint proppant concentration", &R::jointProppantConcentration},
    {"import proppant rotation", &R::importRotation},
    {"depletion - grid rotation", &R::depletionGridRotation},
    {"depletion - pressure conversion factor", &R::depletionPressureFactor},
    {"depletion - initial pressure", &R::depletionInitialPressure},
    {"reset simulation time to", &R::newSimulationTime},
    {"reset thermal timestep factor", &R::thermalTimeStepFactor},
    {"simplified relax factor value", &R::simpRelaxFactor},
    {"max proppant stress", &R::maxProppantStress},
    {"simplified maximum number of mehanical steps", &R::simpMaxMechSteps},
};
const Field<R, int32_t> resetIntegers[] = {
    {"microseismicit on", &R::microseismicityChoice},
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
    {"output microcracks propped", &P::outputMcPropped},
    {"output microcracks use sub-grid", &P::outputMcUseSubGrid},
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

// One segment temperature: a number in its shortest form of six
// significant digits, a text unchanged.
void appendValueText(QStringList& list, const ResetLattice::SegmentTemperature& value) {
    if (const double* v = std::get_if<double>(&value))
        list << QString::number(*v, 'g', 6);
    else
        list << QString::fromStdString(std::get<std::string>(value));
}

QString segmentTemperatureText(const std::vector<ResetLattice::SegmentTemperature>& values) {
    QStringList list;
    for (const ResetLattice::SegmentTemperature& v : values)
        appendValueText(list, v);
    return list.join(QStringLiteral(", "));
}

} // namespace

bool HfData2File::writePostProcessItems(QDomNode item, const PostProcess& post) {
    if (!item.isElement()) return false;
    QDomElement e = item.toElement();
    const QString name = itemName(e);
    if (writeFrom(postFlags, *this, e, name, post) || writeFrom(postNumbers, *this, e, name, post) ||
        writeFrom(postTexts, *this, e, name, post))
        return true;
    const DCube& extent = post.outputMcGridExtent;
    if (name == QLatin1String("output microcracks grid file lower extent")) {
        setItemVector(e, extent.lower().x(), extent.lower().y(), extent.lower().z());
        return true;
    }
    if (name == QLatin1String("output microcracks grid file upper extent")) {
        setItemVector(e, extent.upper().x(), extent.upper().y(), extent.upper().z());
        return true;
    }
    return false;
}

bool HfData2File::writeBatchSimulationPage(const BatchSimulation& batch) {
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("batch simulation"))) return false;
    QDomElement prototype;
    for (QDomElement e = properties.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = itemName(e);
        if (name == QLatin1String("saved files directory"))
            setItemText(e, batch.savedFilesDirectory);
        else if (name == QLatin1String("saved files base name"))
            setItemText(e, batch.savedFilesBaseName);
        else if (name == QLatin1String("batch"))
            prototype = e;
    }
    if (prototype.isNull()) {
        error_ = QStringLiteral("Invalid config file. Unable to retrieve prototype node from 'Batch Simulation'.");
        return false;
    }

    const QString domainWord = QStringLiteral("resolution specification");
    for (std::size_t n = 0; n < batch.items.size(); ++n) {
        const BatchSimulationData& step = batch.items[n];
        const ResetLattice& reset = step.reset;
        QDomElement copy = pagegroups::numberedCopy(prototype, QStringLiteral("batch"), int(n) + 1);
        bool domainsWritten = false;
        for (QDomElement e = copy.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString name = itemName(e);
            if (writeFrom(stepNumbers, *this, e, name, step) || writeFrom(stepIntegers, *this, e, name, step) ||
                writeFrom(stepTexts, *this, e, name, step) || writeFrom(stepFlags, *this, e, name, step) ||
                writeFrom(resetFlags, *this, e, name, reset) || writeFrom(resetNumbers, *this, e, name, reset) ||
                writeFrom(resetIntegers, *this, e, name, reset) || writeFrom(resetTexts, *this, e, name, reset) ||
                writeFrom(resetVectors, *this, e, name, reset) || writePostProcessItems(e, step.postProcess))
                continue;
            if (name == QLatin1String("reset pressure type")) {
                setItemUInt(e, unsigned(reset.resetPressureType));
            } else if (name == QLatin1String("reset segment temperature values")) {
                setItemText(e, segmentTemperatureText(reset.segmentTemperatureValues));
            } else if (name == QLatin1String("import proppant lower extent")) {
                const DVect3& v = reset.importExtent.lower();
                setItemVector(e, v.x(), v.y(), v.z());
            } else if (name == QLatin1String("import proppant upper extent")) {
                const DVect3& v = reset.importExtent.upper();
                setItemVector(e, v.x(), v.y(), v.z());
            } else if (name == QLatin1String("batch resolution specification")) {
                const QDomElement domain = pagegroups::firstChildNamed(e, domainWord);
                if (domain.isNull()) {
                    error_ = QStringLiteral(
                        "Invalid config file. Unable to retrieve prototype node from 'Batch\\Resolution Spec'.");
                    return false;
                }
                for (std::size_t m = 0; m < reset.resolutionSpecifications.size(); ++m) {
                    QDomElement d = pagegroups::numberedCopy(domain, domainWord, int(m) + 1);
                    for (QDomElement it = d.firstChildElement(); !it.isNull(); it = it.nextSiblingElement())
                        writeResolutionGroup(itemName(it), it, reset.resolutionSpecifications[m]);
                    e.appendChild(d);
                }
                domainsWritten = true;
            }
        }
        // Domains without a group to hold them would be lost.
        if (!domainsWritten && !reset.resolutionSpecifications.empty()) {
            error_ =
                QStringLiteral("Invalid config file. Unable to retrieve prototype node from 'Batch\\Resolution Spec'.");
            return false;
        }
        properties.appendChild(copy);
    }
    return true;
}

} // namespace morvellattice
