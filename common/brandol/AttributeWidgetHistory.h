#pragma once
// The kernel program's histories offered for selection ("Histories"). The
// list is read under a program claim; with no program, a failed claim or
// no history list it stays empty. The widget registers once with the
// notice listener and rebuilds its rows at each notice of a change.

#include "brandol/AttributeWidgetSelection.h"

namespace morvel3d {

class AttributeWidgetHistory : public AttributeWidgetSelection {
    Q_OBJECT

public:
    explicit AttributeWidgetHistory(QWidget* parent = nullptr);

public slots:
    void regenerateList();

private:
    bool registered_ = false;
};

} // namespace morvel3d
