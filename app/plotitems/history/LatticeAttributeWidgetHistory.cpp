/*
 * Fills a selection list with the model's histories whose code the chart type lists, giving each
 * row a text and an id that points back into the model.
 */
#include "plotitems/history/LatticeAttributeWidgetHistory.h"

#include "core/Kernel.h"
#include "model/ModelData.h"

namespace morvellattice {

LatticeAttributeWidgetHistory::LatticeAttributeWidgetHistory(QWidget* parent, HistoryType type)
    : AttributeWidgetSelection(QStringLiteral("Histories"), parent) {
    regenerateList(type);
}

LatticeAttributeWidgetHistory::~LatticeAttributeWidgetHistory() = default;

QString LatticeAttributeWidgetHistory::rowText(const ModelData& model, int historyIndex, HistoryType type) {
    const History& h = model.histories[size_t(historyIndex)];
    // The stage test comes first, so a stage type shows the stage name even for a history with a
    // cluster key.
    if (historyTypeLabelsStage(type)) return h.stageName;
    if (!h.clusterIndex.isEmpty()) return model.clusterLabel(h.clusterIndex, false);
    return h.name;
}

void LatticeAttributeWidgetHistory::regenerateList(HistoryType type) {
    // Clearing before the model check leaves the list empty when there is no model.
    clearItems();
    const ModelData* model = Kernel::me_ ? Kernel::me_->modelData() : nullptr;
    if (!model) return;
    const QVector<int>& codes = historyTypeCodes(type);
    // Ids start at 1: the history at index 0 gets id 1, because addHistory refuses 0.
    for (size_t i = 0; i < model->histories.size(); ++i)
        if (codes.contains(int(model->histories[i].type))) addItem(rowText(*model, int(i), type), quint64(i + 1));
}

} // namespace morvellattice
