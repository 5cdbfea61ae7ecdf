/*
 * Builds the shared pieces of the stress items from the kernel's model description, which is
 * looked up anew on each call. Nothing is cached here, so each helper that needs the description
 * handles its absence itself.
 */
#include "StressItemParts.h"

#include "plotitems/attributes/OverrideRefMinStress.h"

#include "cassel/LegendBase.h"

#include "core/Kernel.h"
#include "model/ModelData.h"

using morvellattice::Kernel;
using morvellattice::OverrideRefMinStress;

namespace stressitem {

const morvellattice::ModelData* modelData() { return Kernel::me_ ? Kernel::me_->modelData() : nullptr; }

OverrideRefMinStress* makeReference() {
    const morvellattice::ModelData* model = modelData();
    return model ? new OverrideRefMinStress(model->overrideMinStressReference, model->useFieldUnits)
                 : new OverrideRefMinStress(0.0, false);
}

// Without a description the reference keeps the value it already has; it does not fall back to 0.
void followModel(OverrideRefMinStress& reference) {
    if (const morvellattice::ModelData* model = modelData())
        reference.takeModelValue(model->overrideMinStressReference, model->useFieldUnits);
}

morvel3d::AttributeWidget* deltaRow(bool on, QObject* receiver, QWidget* parent) {
    auto* row = morvel3d::AttributeWidget::addRow(QStringLiteral("Current minus Stored"),
                                                  QStringLiteral("Plot current minus stored forces"), parent);
    row->addBoolTool(on);
    row->addStretchTool(1);
    // Qt matches these signatures as text at run time, so renaming either member on the receiver
    // still compiles but breaks the connection.
    row->boolConnect(receiver, SLOT(setDeltaCurrentStored(bool)), SIGNAL(deltaCurrentStoredChanged(bool)));
    return row;
}

// With a description the result is true even when legend is null and nothing is drawn.
bool unitLine(QPainter& painter, morvel3d::LegendBase* legend) {
    const morvellattice::ModelData* model = modelData();
    if (!model) return false;
    if (legend)
        legend->add(painter, model->useFieldUnits ? QStringLiteral("Stress (psi)") : QStringLiteral("Stress (Pa)"), 2,
                    true);
    return true;
}

} // namespace stressitem
