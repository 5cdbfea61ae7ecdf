#include "cassel/DI2Polygons.h"

#include "cassel/GlConstants.h"
#include "cassel/RenderTarget.h"
#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvel3d {

DI2Polygons::DI2Polygons(QObject* parent) : Entity(parent) {
    list_.setName(QStringLiteral("Colors"));
    polygons_.setName(QStringLiteral("Polygons"));
    for (Entity* e : {static_cast<Entity*>(&list_), static_cast<Entity*>(&polygons_)}) {
        insertEntityPrivate(nullptr, e);
        connect(e, &Entity::changed, this, &Entity::changed);
        connect(e, &Entity::renderRequired, this, &Entity::renderRequired);
    }
    // the list takes no part in the base's save, restore and copy: the
    // item's own block holds it
    list_.setSkipOperation(SkipSave | SkipRestore | SkipCopy, true);
    polygons_.setSkipOperation(SkipSave | SkipRestore | SkipCopy, true);
}

DI2Polygons::~DI2Polygons() = default;

void DI2Polygons::setLeftHanded(bool on) {
    if (on == leftHanded_) return;
    leftHanded_ = on;
    emit changed();
    emit renderRequired();
}

void DI2Polygons::clear() {
    items_.clear();
    building_ = Polygon();
}

void DI2Polygons::addVertex(const DVect3& corner, bool edge) {
    building_.corners.push_back(corner);
    building_.edges.push_back(edge);
}

void DI2Polygons::markObject(unsigned object, unsigned) {
    if (building_.corners.size() >= 3) {
        building_.object = object;
        items_.push_back(building_);
    }
    building_ = Polygon();
}

bool DI2Polygons::shown(unsigned object) const {
    if (!list_.getIndexMode() || list_.size() == 0) return true;
    return list_.getBool(int(object % unsigned(list_.size())));
}

QColor DI2Polygons::colour(unsigned object) const {
    if (!list_.getIndexMode() || list_.size() == 0) return list_.getColor();
    return list_.getColor(int(object % unsigned(list_.size())));
}

unsigned DI2Polygons::render(RenderTarget* target, bool useAlpha, unsigned firstNumber) {
    unsigned objects = 0;
    for (const Polygon& p : items_)
        objects = std::max(objects, p.object + 1);
    if (!target || useAlpha || items_.isEmpty()) return firstNumber + objects;
    const bool picking = target->getPickingMode();
    target->pushAll();
    target->setState(glLighting, false);
    target->setState(glBlend, false);
    target->setClockwiseWinding(leftHanded_);
    target->setState(glCullFace, polygons_.getBackfaceCulling());
    target->setCullFace(glBack);
    target->setPolygonMode(glFrontAndBack, polygons_.getFill() ? glFill : glLine);
    // the outline and lines drawn on the faces stay in front of them
    target->setState(glPolygonOffsetFill, true);
    target->setPolygonOffset(1.0, 1.0);
    for (const Polygon& p : items_) {
        if (!shown(p.object)) continue;
        if (picking)
            target->setColor(firstNumber + p.object);
        else
            target->setColor(colour(p.object), 255);
        target->begin(RenderTarget::Polygon);
        for (const DVect3& c : p.corners)
            target->setVertex(c);
        target->end();
    }
    const int wire = polygons_.wireframeAlpha(255);
    if (!picking && polygons_.getFill() && polygons_.getBool() && wire > 0) {
        target->setState(glBlend, wire < 255);
        target->setColor(polygons_.getColor(), quint8(wire));
        // the outline as the polygons' edges in line mode, culled as they are
        target->setPolygonMode(glFrontAndBack, glLine);
        for (const Polygon& p : items_) {
            if (!shown(p.object)) continue;
            target->begin(RenderTarget::Polygon);
            for (int i = 0; i < p.corners.size(); ++i) {
                target->setVertexEdge(p.edges[i]);
                target->setVertex(p.corners[i]);
            }
            target->end();
        }
        target->setVertexEdge(true);
    }
    target->popAll();
    return firstNumber + objects;
}

bool DI2Polygons::getIntersection(RenderTarget* target, const QPoint& point, unsigned index, DVect3* position) const {
    if (!target) return false;
    const bool anyObject =
        std::none_of(items_.begin(), items_.end(), [&](const Polygon& p) { return p.object == index; });
    const DVect3 a = target->windowToReal(point, 0.0), b = target->windowToReal(point, 1.0);
    const DVect3 ray = b - a;
    double best = std::numeric_limits<double>::infinity();
    for (const Polygon& p : items_) {
        if (!anyObject && p.object != index) continue;
        const DVect3 n = (p.corners[1] - p.corners[0]).cross(p.corners[2] - p.corners[0]);
        const double across = n.dot(ray);
        if (n.mag2() == 0 || across == 0) continue;
        const double t = n.dot(p.corners[0] - a) / across;
        if (!(t >= 0) || t >= best) continue;
        const DVect3 x = a + ray * t;
        // inside when x lies on the inner side of every edge (convex polygon)
        bool inside = true;
        const int m = p.corners.size();
        for (int i = 0; i < m && inside; ++i)
            inside = (p.corners[(i + 1) % m] - p.corners[i]).cross(x - p.corners[i]).dot(n) >= 0;
        if (!inside) continue;
        best = t;
        if (position) *position = x;
    }
    return std::isfinite(best);
}

DCube DI2Polygons::getExtent() const {
    DCube extent;
    for (const Polygon& p : items_)
        for (const DVect3& c : p.corners)
            extent.expand(c);
    return extent;
}

void DI2Polygons::copy(const Entity* other) {
    const auto* o = qobject_cast<const DI2Polygons*>(other);
    if (!o || o == this) return;
    list_.copy(&o->list_);
    polygons_.copy(&o->polygons_);
    setLeftHanded(o->leftHanded_);
}

void DI2Polygons::save(QDataStream& stream) const {
    SaveBlock block(stream, 1, QStringLiteral("DI2Polygons"));
    stream << leftHanded_;
    list_.save(stream);
    polygons_.save(stream);
}

void DI2Polygons::restore(QDataStream& stream) {
    RestoreBlock block(stream, 1, QStringLiteral("DI2Polygons"));
    bool leftHanded = leftHanded_;
    stream >> leftHanded;
    if (stream.status() != QDataStream::Ok) throw Exception("The polygons' block is damaged.");
    setLeftHanded(leftHanded);
    list_.restore(stream);
    polygons_.restore(stream);
}

} // namespace morvel3d
