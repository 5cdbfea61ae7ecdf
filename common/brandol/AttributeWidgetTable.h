#pragma once
// The kernel program's tables offered for selection ("Tables"), read and
// kept up to date as AttributeWidgetHistory keeps the histories.

#include "brandol/AttributeWidgetSelection.h"

namespace morvel3d {

class AttributeWidgetTable : public AttributeWidgetSelection {
    Q_OBJECT

public:
    explicit AttributeWidgetTable(QWidget* parent = nullptr);

public slots:
    void regenerateList();

private:
    bool registered_ = false;
};

} // namespace morvel3d
