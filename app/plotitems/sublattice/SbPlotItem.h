#pragma once
// The frame of the sub-lattice's own items: drawn inside the clip box,
// through the cut plane or not (fixed per item), shown under their type
// name.

#include "cassel/PlotItem.h"

#include <QObject>
#include <QString>

class SbPlotItem : public morvel3d::PlotItem {
public:
    SbPlotItem(QObject* parent, bool cutPlane) : PlotItem(parent, 0), cutPlane_(cutPlane) {}

    bool usesCutPlane() const override { return cutPlane_; }
    bool usesClipBox() const override { return true; }
    QString getTypeNameString() const override { return getTypeName(); }

private:
    const bool cutPlane_;
};
