/*
 * Checks what a script hands in, then passes it to one of four child items that store and draw it.
 * Points, lines and polygons take their colours from one shared label list; texts use a list of
 * their own, which is given the label's colour at each add. One counter spans the four children,
 * so it grows by one with an accepted object of any kind and goes back to zero only when clear
 * empties them together.
 */
#include "cassel/DI2PlotData.h"

#include "cassel/SaveBlock.h"

#include <cmath>

namespace morvel3d {

namespace {
bool finite(const DVect3& p) { return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()); }
} // namespace

DI2PlotData::DI2PlotData(QObject* parent)
    : Entity(parent), points_(1, &list_), lines_(&list_, nullptr), polygons_(&list_, nullptr) {
    text_.setName(QStringLiteral("Text"));
    list_.setName(QStringLiteral("Labels"));
    for (Entity* e : {static_cast<Entity*>(&points_), static_cast<Entity*>(&lines_), static_cast<Entity*>(&polygons_),
                      static_cast<Entity*>(&texts_)}) {
        insertEntityPrivate(nullptr, e);
        // the list is this item's: its block and its caption once
        e->setSkipOperation(SkipSave | SkipRestore, true);
        if (e != &points_) e->setSkipOperation(SkipCaption, true);
    }
}

DI2PlotData::~DI2PlotData() {
    // The children are members and not heap objects, so they leave the entity tree here, before
    // their own destructors run.
    for (Entity* e : {static_cast<Entity*>(&points_), static_cast<Entity*>(&lines_), static_cast<Entity*>(&polygons_),
                      static_cast<Entity*>(&texts_)})
        removeEntity(e);
}

bool DI2PlotData::addPoint(const DVect3& position, const QString& label) {
    // The count is tested before the add: at 999999 one more object is taken, at 1000000 the next
    // is refused.
    if (!room() || !finite(position)) return false;
    points_.addPoint(position, list_.findOrCreateLabel(label, true));
    ++count_;
    return true;
}

bool DI2PlotData::addLine(const DVect3& from, const DVect3& to, const QString& label) {
    if (!room() || !finite(from) || !finite(to)) return false;
    lines_.addVertex(from, true);
    lines_.addVertex(to, true);
    lines_.markObject(list_.findOrCreateLabel(label, true), 0);
    ++count_;
    return true;
}

bool DI2PlotData::addPolygon(const QVector<DVect3>& corners, const QString& label) {
    if (!room() || corners.size() < 3 || corners.size() > maxCorners) return false;
    // All corners are checked before the first is added; stopping halfway would leave pending
    // vertices that the next markObject would take into its own polygon.
    for (const DVect3& c : corners)
        if (!finite(c)) return false;
    for (const DVect3& c : corners)
        polygons_.addVertex(c, true);
    polygons_.markObject(list_.findOrCreateLabel(label, true), 0);
    ++count_;
    return true;
}

bool DI2PlotData::addText(const DVect3& position, const QString& text, const QString& label) {
    if (!room() || !finite(position)) return false;
    AttList* colors = texts_.getList();
    const int k = list_.findOrCreateLabel(label, true);
    const int t = colors->findOrCreateLabel(label, true);
    colors->setColorNoSignal(t, list_.getColor(k));
    texts_.addLabel(position, position, text, t);
    ++count_;
    return true;
}

// The label list is kept, so a label used again after a clear finds its entry.
void DI2PlotData::clear() {
    points_.clear();
    lines_.clear();
    polygons_.clear();
    texts_.clear();
    count_ = 0;
}

QStringList DI2PlotData::processMouseOver(RenderTarget* target, const QPoint& point) const {
    for (const DI2Vertex* d : {static_cast<const DI2Vertex*>(&points_), static_cast<const DI2Vertex*>(&lines_),
                               static_cast<const DI2Vertex*>(&polygons_)}) {
        // The first item with a hit answers, whatever lies nearer in depth; texts are not asked.
        const int n = d->getObjectNumber(target, point, 0, false);
        if (n >= 0) return {QStringLiteral("Plot data %1").arg(list_.getLabel(d->getColorIndex(n)))};
    }
    return {};
}

void DI2PlotData::save(QDataStream& stream) const {
    SaveBlock block(stream, 1, QStringLiteral("DI2PlotData"));
    text_.save(stream);
    list_.save(stream);
}

void DI2PlotData::restore(QDataStream& stream) {
    RestoreBlock block(stream, 1, QStringLiteral("DI2PlotData"));
    text_.restore(stream);
    list_.restore(stream);
}

} // namespace morvel3d
