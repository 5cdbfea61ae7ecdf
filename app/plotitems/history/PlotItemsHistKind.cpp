/*
 * Drives each history chart from one table row, chosen by class name and item type at construction
 * and kept for the object's life. Labels, names, history codes, units and flags are all read from
 * that row, so the hooks hold almost no logic of their own. The derivative is the exception:
 * prepareSeries must size the store of previous values before transformPoint runs, which then
 * carries each series' last value from row to row.
 */
#include "plotitems/history/PlotItemsHistKind.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace morvellattice {

// An exact match of class and type wins; otherwise the first row of the class serves. With rows of
// types 1 and 2, asking for 7 gives the row of type 1. The pointer leads into the table, so the
// table must not change while charts exist.
const HistoryKind* PlotItemsHistKind::find(const char* className, int type) {
    const HistoryKind* first = nullptr;
    for (const HistoryKind& k : kinds()) {
        if (std::strcmp(k.className, className) != 0) continue;
        if (k.itemType == type) return &k;
        if (!first) first = &k;
    }
    return first;
}

PlotItemsHistKind::PlotItemsHistKind(QObject* parent, const char* className, int type)
    : PlotItemsHistBase(parent, type), kind_(find(className, type)) {
    Q_ASSERT(kind_);
    if (kind_->constructionLabel) getChart()->getYAxis()->setLabel(QLatin1String(kind_->constructionLabel));
}

PlotItemsHistKind::~PlotItemsHistKind() = default;

void PlotItemsHistKind::initialize(morvel3d::RenderTarget* target) {
    PlotItemsHistBase::initialize(target);
    // Without a model description, or for a row without an SI label, the axis keeps the label it
    // has.
    if (!modelData || !kind_->siLabel) return;
    getChart()->getYAxis()->setLabel(QLatin1String(fieldUnits ? kind_->fieldLabel : kind_->siLabel));
}

QString PlotItemsHistKind::getTypeName() const {
    // a type the table does not know has no name
    return kind_->itemType == getType() ? QLatin1String(kind_->typeName) : QString();
}

QString PlotItemsHistKind::getKeyword() const { return QLatin1String(kind_->keyword); }

QList<morvel3d::PlotItem::Entry> PlotItemsHistKind::getTreeNames() const {
    QList<Entry> entries;
    for (const HistoryKind& k : kinds())
        if (std::strcmp(k.className, kind_->className) == 0) {
            Entry e;
            e.path = QLatin1String(k.treePath);
            e.type = k.itemType;
            entries << e;
        }
    return entries;
}

morvel3d::PlotItem* PlotItemsHistKind::getClone(QObject* parent) const { return kind_->make(parent, getType()); }

bool PlotItemsHistKind::matchesHistoryType(int code) const {
    // find may have settled for a row of another type; such a chart matches no history.
    if (kind_->itemType != getType()) return false;
    for (int c : kind_->codes)
        if (c == code) return true;
    return false;
}

void PlotItemsHistKind::prepareSeries(int count) {
    if (kind_->derivative) previous_.assign(size_t(count), 0.0);
}

void PlotItemsHistKind::transformPoint(int series, DVect2& point) {
    if (!kind_->derivative || series < 0 || size_t(series) >= previous_.size()) return;
    // a = dv / dt over the step from the previous sample row (seconds)
    const double v = point.y();
    // Both times are raw seconds, so the slope does not depend on the axis' unit. Velocity 3 at 2
    // s and 7 at 4 s give (7 - 3) / 2 = 2.
    const double dt = currentTime - previousTime;
    point.y() = dt == 0.0 ? std::numeric_limits<double>::quiet_NaN() : (v - previous_[size_t(series)]) / dt;
    previous_[size_t(series)] = v;
}

// The factor applies before the offset: with factor 1.8 and offset 32, 100 becomes 212.
double PlotItemsHistKind::toDisplayUnits(const double& value) const {
    return fieldUnits ? value * kind_->factor + kind_->offset : value;
}

} // namespace morvellattice
