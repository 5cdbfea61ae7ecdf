#include "cassel/PlotItemTwoDim.h"

#include "cassel/RenderTarget.h"

#include <exception>

namespace morvel3d {

PlotItemTwoDim::PlotItemTwoDim(QObject* parent, int type) : PlotItem(parent, type) {}

PlotItemTwoDim::~PlotItemTwoDim() = default;

unsigned PlotItemTwoDim::render(RenderTarget* target, bool useAlpha, unsigned firstNumber) {
    if (rendering_) return firstNumber;
    rendering_ = true;
    if (target) {
        target->pushAll();
        target->setupTwoDimensionalTransformation(RenderTarget::near_win_);
    }
    unsigned next = firstNumber;
    const bool generating = getRegenerate();
    try {
        next = PlotItem::render(target, useAlpha, firstNumber);
        if (generating) failure_.clear();
    } catch (const std::exception& e) {
        clear();
        const QString message = QString::fromLocal8Bit(e.what());
        if (message != failure_) qWarning("%s: %s", qPrintable(getTypeNameString()), qPrintable(message));
        failure_ = message;
    }
    if (target) target->popAll();
    rendering_ = false;
    return next;
}

} // namespace morvel3d
