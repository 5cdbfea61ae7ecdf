// Simulation sequences: four batch phases (1 variable resolution, 2
// equilibrium, 3 injection, 4 equilibrium after injection) as the sequence
// expansion turns them into batch steps.

#include "project/DataBase.h"
#include "project/ItemValue.h"
#include "project/TableSchemas.h"

#include "model/ModelData.h"

namespace morvellattice {

namespace {

const QString prototypeItem = QStringLiteral("prototype");

// Phase 1: one domain per group; a template group is dropped.
void readBatchResolutionSpecs(const Data& node, std::vector<ResolutionSpecification>& out) {
    for (const Data& group : node.children) {
        if (item::isAttribute(group)) continue;
        ResolutionSpecification spec;
        bool dropped = false;
        for (const Data& it : group.children) {
            if (it.name == prototypeItem) {
                dropped = true;
                break;
            }
            DataBase::readResolutionSpecItem(it, spec, spec.origin, spec.point1, spec.point2);
        }
        if (!dropped) out.push_back(spec);
    }
}

// Phase 3: one injection phase. The well and stage last named carry over
// from one well-stage group to the next; a well-stage group without a fluid
// takes the sequence's "Fluid Type". False for a template group.
bool readInjectionPhase(const Data& group, const QString& sequenceFluid, InjectionSequence& phase) {
    WellStage named; // the well and stage last named
    for (const Data& it : group.children) {
        if (it.name == prototypeItem) return false;
        // Files that name the well and stage in the phase itself.
        if (schema::injectionPhaseItems().read(phase, it) || schema::wellStageItems().read(named, it)) continue;
        if (it.name.contains(QLatin1String("well-stage group"))) {
            bool sample = false;
            for (const Data& ws : it.children) {
                if (ws.name == prototypeItem) {
                    sample = true;
                    break;
                }
                schema::wellStageItems().read(named, ws);
            }
            if (sample) continue;
            if (phase.fluidType.isEmpty()) phase.fluidType = sequenceFluid;
            phase.wellStages.append(named);
        }
    }
    if (phase.wellStages.isEmpty() && !named.first.isEmpty() && !named.second.isEmpty()) phase.wellStages.append(named);
    return true;
}

} // namespace

bool DataBase::readSimSequence(SimSequence& sequence, const Data* first, const Data* end) {
    QString sequenceFluid;
    for (const Data* it = first; it != end; ++it) {
        const QString& n = it->name;
        if (n == prototypeItem) return false;
        if (schema::sequencePageItems().read(sequence, *it)) continue;
        if (n == QLatin1String("Fluid Type")) {
            sequenceFluid = it->value;
            continue;
        }
        if (n == QLatin1String("batch resolution specification")) {
            readBatchResolutionSpecs(*it, sequence.batchResolutionSpecifications);
            continue;
        }
        if (n == QLatin1String("injection phase group")) {
            for (const Data& group : it->children) {
                if (item::isAttribute(group)) continue;
                InjectionSequence phase;
                if (readInjectionPhase(group, sequenceFluid, phase)) sequence.injectionSequences.append(phase);
            }
            continue;
        }
        schema::sequenceItems().read(sequence, *it);
    }
    return true;
}

QStringList DataBase::populateSimSequencePage(ModelData* model) {
    if (!enter(QStringLiteral("simulation sequence page")))
        return {QStringLiteral("Unable to find 'Simulation Sequence Page' node in XML data")};
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return {QStringLiteral("Unable to find 'Simulation Sequence/properties' node in XML data")};
    }

    const Data* properties = currentNode();
    for (const Data& group : properties->children) {
        if (item::isAttribute(group) || !model) continue;
        SimSequence sequence;
        const Data* items = group.children.constData();
        if (!readSimSequence(sequence, items, items + group.children.size())) continue;
        model->simSequences.append(sequence);
        if (!model->simSequenceTable.contains(sequence.name)) model->simSequenceTable.insert(sequence.name, sequence);
    }
    leave();
    leave();
    return {};
}

} // namespace morvellattice
