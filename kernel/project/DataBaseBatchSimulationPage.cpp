#include "project/DataBase.h"

#include "project/BatchSchemas.h"
#include "project/ItemValue.h"

#include "study/BatchSimulation.h"

#include "model/ModelData.h"

#include <cstddef>

namespace morvellattice {

namespace {

bool is(const Data& d, const char* name) { return d.name == QLatin1String(name); }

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

// Reads d through the step's tables; the page rules note what it said.
bool readStepItem(const Data& d, BatchSimulationData& step, StepMarks& marks) {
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
    if (schema::batchStepItems().read(step, d)) {
        if (is(d, "simulation time type")) {
            marks.timeTypeRead = true;
            if (step.simulationTimeType < 0 || step.simulationTimeType > 2)
                throw item::ValueError(d, d.value.trimmed(), QStringLiteral("0 (seconds), 1 (minutes) or 2 (days)"));
        }
        return true;
    }
    if (schema::resetItems().read(step.reset, d)) {
        marks.apertureChangeRead = marks.apertureChangeRead || is(d, "allow aperture change");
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
    if (is(d, "output microcracks grid file lower extent")) {
        extent.lower() = item::numbers(d);
        return true;
    }
    if (is(d, "output microcracks grid file upper extent")) {
        extent.upper() = item::numbers(d);
        return true;
    }
    return schema::postProcessItems().read(target, d);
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
        if (schema::batchPageItems().read(batch, group)) continue;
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
            if (readStepItem(d, step, marks) || readPostProcessItem(step.postProcess, d, extent)) continue;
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
