#include "SimSequenceItem.h"

#include "core/Kernel.h"
#include "model/ModelData.h"

#include <QStandardItem>
#include <QWidget>
#include <algorithm>

void SimSequenceItem::setupTable(QWidget* view) {
    headerLabels << QStringList{tr("Name"), tr("Pumping Time"), tr("VAR"), tr("Equi. Ph (2)"), tr("Equi. Ph (4)")};
    GuiItem::setupTable(view);
    setColumnWidths({140, 110, 60, 100, 100});
}

void SimSequenceItem::populate() {
    if (!modelData) return;
    const bool movable = !morvellattice::Kernel::me_ || !morvellattice::Kernel::me_->getGlobal();
    const bool enable = movable && !modelData->simSequences.isEmpty();
    if (moveUpButton) moveUpButton->setEnabled(enable);
    if (moveDownButton) moveDownButton->setEnabled(enable);
    const auto yesNo = [](bool on) { return cell(on ? QStringLiteral("Yes") : QStringLiteral("No")); };
    for (const morvellattice::SimSequence& sequence : modelData->simSequences) {
        QString name = sequence.name + QLatin1Char('-');
        double pumpingTime = 0.0;
        if (!sequence.injectionSequences.isEmpty()) {
            // Distinct "well-stage" texts, in first-seen order.
            QStringList stages;
            for (const auto& wellStage : sequence.injectionSequences.first().wellStages) {
                const QString text = wellStage.first + QLatin1Char('-') + wellStage.second;
                if (!stages.contains(text)) stages << text;
            }
            if (stages.isEmpty()) stages << QStringLiteral("No well-stage defined");
            name += stages.join(QLatin1Char(','));
        }
        for (const morvellattice::InjectionSequence& injection : sequence.injectionSequences)
            pumpingTime = std::max(pumpingTime, injection.startTime + injection.pumpingTime);
        appendRow({cell(name), cell(QString::number(pumpingTime, 'f', 6)), yesNo(sequence.resolutionGroupActive),
                   yesNo(sequence.equilibrateActivePhase2), yesNo(sequence.equilibrateActivePhase4)});
    }
}
