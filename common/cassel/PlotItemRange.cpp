/*
 * Holds the flags that tell a derived item to test or colour its things again, and takes the
 * colour texts from the filter.
 */
#include "cassel/PlotItemRange.h"

#include "cassel/IRenderFilter.h"

namespace morvel3d {

PlotItemRange::PlotItemRange(QObject* parent, int type) : PlotItem(parent, type) {}

QString PlotItemRange::colorTitle() const { return filter_ ? filter_->getColorTitle() : QStringLiteral("Uniform"); }

QString PlotItemRange::colorLabel(const PickObject& pick) const {
    return filter_ ? filter_->getColorLabel(pick) : QString();
}

void PlotItemRange::setRange(GuiRange* range) {
    if (range == getRange()) return;
    // the base regenerates, which asks for the drawing
    scan_ = true;
    PlotItem::setRange(range);
}

// Clearing the flag emits nothing, so a derived item can reset it while drawing without asking for
// another drawing.
void PlotItemRange::scanRequired(bool on) {
    scan_ = on;
    if (on) emit renderRequired();
}

void PlotItemRange::colorUpdateRequired(bool on) {
    colorUpdate_ = on;
    if (on) emit renderRequired();
}

void PlotItemRange::copy(const Entity* other) {
    PlotItem::copy(other);
    // The filter pointer is shared, not cloned; another kind of entity gives only its base part.
    if (const auto* item = qobject_cast<const PlotItemRange*>(other)) {
        data_ = item->data_;
        filter_ = item->filter_;
        scanRequired(true);
    }
}

} // namespace morvel3d
