#include "cassel/PlotItemTwoDim.h"

#include "cassel/RenderTarget.h"

namespace morvel3d {

PlotItemTwoDim::PlotItemTwoDim(QObject* parent, int type) : PlotItem(parent, type) {}

PlotItemTwoDim::~PlotItemTwoDim() = default;

unsigned PlotItemTwoDim::render(RenderTarget* target, bool useAlpha, unsigned firstNumber) {
    if (target) {
        target->pushAll();
        target->setupTwoDimensionalTransformation(RenderTarget::near_win_);
    }
    const bool due = getRegenerate() && !isGenerating();
    const unsigned next = PlotItem::render(target, useAlpha, firstNumber);
    // what a failed generation left in the charts is not the model
    if (due && !getGenerateError().isEmpty()) clear();
    if (target) target->popAll();
    return next;
}

} // namespace morvel3d
