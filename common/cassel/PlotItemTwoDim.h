#pragma once
// The base of plot items drawn in the window's two-dimensional pixel
// coordinates (charts) rather than in the model's space: render sets up the
// two-dimensional transformation in front of the scene, then draws as a
// plot item does (generate first when it is required, then the children).
// Such an item has no model extent.
//
// generate failures: an exception out of generate clears the item and is
// reported once (a warning naming the item and the message) until a
// generation succeeds; the page goes on drawing. A render reached again
// from inside the item's own generation (an event pass within a run)
// draws nothing.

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

    // The message of the last failed generation, empty after a good one.
    const QString& lastFailure() const { return failure_; }

private:
    QString failure_;
    bool rendering_ = false;
};

} // namespace morvel3d
