#pragma once
// The control through which the user adds histories to a history chart:
// one row per history of the model description that the chart's
// HistoryType lists, in the description's order, each with a plus button
// that emits selected with the history's 1-based position in the list.
// The rows are filled when the widget is made and by regenerateList; they
// do not follow later changes of the description.

#include "plotitems/history/HistoryType.h"

#include "brandol/AttributeWidgetSelection.h"

namespace morvellattice {

class ModelData;

class LatticeAttributeWidgetHistory : public morvel3d::AttributeWidgetSelection {
    Q_OBJECT

public:
    LatticeAttributeWidgetHistory(QWidget* parent, HistoryType type);
    ~LatticeAttributeWidgetHistory() override;

    // The row text of history h of model under type.
    static QString rowText(const ModelData& model, int historyIndex, HistoryType type);

public slots:
    // Rows for the kernel's model description (none without one).
    void regenerateList(morvellattice::HistoryType type);
};

} // namespace morvellattice
