#pragma once
// The base of plot items drawn in the window's two-dimensional pixel
// coordinates (charts) rather than in the model's space: render sets up the
// two-dimensional transformation in front of the scene, then draws as a
// plot item does (generate first when it is required, then the children).
// Such an item has no model extent. A failed generation (caught and
// reported by the plot item) also empties the item's charts.

#include "cassel/PlotItem.h"

namespace morvel3d {

class PlotItemTwoDim : public PlotItem {
    Q_OBJECT

public:
    explicit PlotItemTwoDim(QObject* parent = nullptr, int type = 0);
    ~PlotItemTwoDim() override;

    int dimension() const override { return 2; }
    unsigned render(RenderTarget* target, bool useAlpha, unsigned firstNumber) override;
    DCube getExtent() const override { return DCube(); }
};

} // namespace morvel3d
