/*
 * Collects vertices until a polygon is closed, then draws and picks the closed ones. Pending
 * vertices are those from pending_ to the end of three parallel arrays (position, edge flag,
 * value), which have to be cut back together. With a cut, the pending vertices are clipped and
 * replaced before closing. Drawing and picking work out a polygon's number alike, from its index
 * or its label.
 */
#include "cassel/DI2PolygonsBase.h"

#include "cassel/CutPlaneInformation.h"
#include "cassel/GlConstants.h"
#include "cassel/RenderTarget.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvel3d {

DI2PolygonsBase::DI2PolygonsBase(AttList* list, AttContour* contour, QObject* parent)
    : DI2Vertex(list, contour, nullptr, parent) {
    polygons_.setName(QStringLiteral("Polygons"));
    insertEntityPrivate(nullptr, &polygons_);
    // Skipped in the general passes because copy and the save and restore functions handle this
    // attribute explicitly.
    polygons_.setSkipOperation(SkipSave | SkipRestore | SkipCopy, true);
    connect(&polygons_, &Entity::changed, this, &Entity::changed);
    connect(&polygons_, &Entity::renderRequired, this, &Entity::renderRequired);
    setUses(UsesList);
}

DI2PolygonsBase::~DI2PolygonsBase() = default;

void DI2PolygonsBase::setLeftHanded(bool on) {
    if (on == leftHanded_) return;
    leftHanded_ = on;
    emit changed();
    emit renderRequired();
}

int DI2PolygonsBase::markObject(int label, quint64 id) {
    // The polygon's own value is that of its first pending vertex, 0 when nothing is pending.
    const double value = pending_ < values_.size() ? values_[pending_] : 0.0;
    return closeObject(label, value, id, 3);
}

bool DI2PolygonsBase::closeClipped(const CutPlaneInformation& cut, int label, quint64 id) {
    if (!cut.cuts()) return markObject(label, id) >= 0;
    CPFace face;
    for (int i = pending_; i < vertices_.size(); ++i)
        face.addVertex(CPVertex(vertices_[i], values_[i]));
    // Dropped before the clip result is known, so a polygon cut away entirely leaves nothing
    // behind for the next one.
    vertices_.resize(pending_);
    edges_.resize(pending_);
    values_.resize(pending_);
    CPFaceArray kept;
    if (!cut.clipFace(face, &kept) || kept.size() == 0) return false;
    // The clipped corners get their values from the clipper, and every edge is marked as outline,
    // those made by the cut included.
    for (std::size_t i = 0; i < kept[0].size(); ++i)
        addValuedVertex(kept[0].vertices[i].position, kept[0].vertices[i].value(), true);
    return markObject(label, id) >= 0;
}

bool DI2PolygonsBase::markObject(const CutPlaneInformation& cut, int label, quint64 id) {
    return closeClipped(cut, label, id);
}

bool DI2PolygonsBase::addObject(const CutPlaneInformation& cut, const QVector<DVect3>& corners, int label, quint64 id) {
    // Vertices added earlier but never closed are discarded, or they would become corners of this
    // polygon.
    vertices_.resize(pending_);
    edges_.resize(pending_);
    values_.resize(pending_);
    for (const DVect3& c : corners)
        addVertex(c, true);
    return closeClipped(cut, label, id);
}

unsigned DI2PolygonsBase::pickCount() const {
    if (!byLabel_) return unsigned(objects_.size());
    unsigned count = 0;
    // The highest label plus one, not the number of different labels: labels 2 and 5 give 6, as
    // label 5 is drawn as firstNumber + 5. Negative labels count as 0.
    for (const Object& o : objects_)
        count = std::max(count, unsigned(std::max(0, o.label)) + 1);
    return count;
}

void DI2PolygonsBase::renderMe(RenderTarget* target, quint8 alpha, unsigned firstNumber) {
    const bool picking = target->getPickingMode();
    target->setState(glLighting, false);
    target->setClockwiseWinding(leftHanded_);
    target->setState(glCullFace, polygons_.getBackfaceCulling());
    target->setCullFace(glBack);
    target->setPolygonMode(glFrontAndBack, polygons_.getFill() ? glFill : glLine);
    target->setSmoothShadeModel(colourByVertex());
    // the outline and lines drawn on the faces stay in front of them
    target->setState(glPolygonOffsetFill, true);
    target->setPolygonOffset(1.0, 1.0);
    for (int n = 0; n < objects_.size(); ++n) {
        if (!shown(n)) continue;
        const Object& o = objects_[n];
        setObjectColour(target, n, firstNumber + unsigned(byLabel_ ? std::max(0, o.label) : n), alpha);
        target->begin(RenderTarget::Polygon);
        for (int i = o.first; i < o.first + o.count; ++i) {
            // In picking mode the corners keep the object's colour, since a value colour would
            // overwrite the number.
            if (colourByVertex() && !picking) target->setColor(valueColour(values_[i]), alpha);
            target->setVertex(vertices_[i]);
        }
        target->end();
    }
    const int wire = polygons_.wireframeAlpha(alpha);
    // In line mode the first pass has already drawn the edges.
    if (picking || !polygons_.getFill() || !polygons_.getBool() || wire <= 0) return;
    target->setState(glBlend, wire < 255);
    target->setBlendFunction(glSrcAlpha, glOneMinusSrcAlpha);
    target->setColor(polygons_.getColor(), quint8(wire));
    // the outline as the polygons' edges in line mode, culled as they are
    target->setPolygonMode(glFrontAndBack, glLine);
    for (int n = 0; n < objects_.size(); ++n) {
        if (!shown(n)) continue;
        const Object& o = objects_[n];
        target->begin(RenderTarget::Polygon);
        for (int i = o.first; i < o.first + o.count; ++i) {
            // The flag applies to the edge that starts at the next vertex, so it is set before
            // that vertex.
            target->setVertexEdge(edges_[i]);
            target->setVertex(vertices_[i]);
        }
        target->end();
    }
    // The flag outlasts the drawing; left false, it would hide edges of whatever is drawn next in
    // line mode.
    target->setVertexEdge(true);
}

bool DI2PolygonsBase::getIntersection(RenderTarget* target, const QPoint& point, unsigned index,
                                      DVect3* position) const {
    if (!target) return false;
    auto numberOf = [&](int n) { return byLabel_ ? unsigned(std::max(0, objects_[n].label)) : unsigned(n); };
    bool anyObject = true;
    // Stops at the first polygon with the number; if there is none, anyObject stays true and all
    // polygons are tested.
    for (int n = 0; n < objects_.size() && anyObject; ++n)
        anyObject = numberOf(n) != index;
    DVect3 a, b;
    pickRay(target, point, &a, &b);
    const DVect3 ray = b - a;
    double best = std::numeric_limits<double>::infinity();
    for (int n = 0; n < objects_.size(); ++n) {
        if (!anyObject && numberOf(n) != index) continue;
        const Object& o = objects_[n];
        const DVect3* c = vertices_.constData() + o.first;
        const DVect3 normal = (c[1] - c[0]).cross(c[2] - c[0]);
        const double across = normal.dot(ray);
        // Skips polygons whose first three corners lie on one line, and those parallel to the ray.
        if (normal.mag2() == 0 || across == 0) continue;
        // The hit's place along the ray, 0 at a and 1 at b: with a at height 10, b at 0 and a
        // level polygon at 4, t is -6 / -10 = 0.6.
        const double t = normal.dot(c[0] - a) / across;
        // Written as a negation so that a NaN is refused too.
        if (!(t >= 0) || t >= best) continue;
        const DVect3 x = a + ray * t;
        // inside when x lies on the inner side of every edge (convex polygon)
        bool inside = true;
        // Measured against the polygon's own normal, so either winding works; a point exactly on
        // an edge counts as inside.
        for (int i = 0; i < o.count && inside; ++i)
            inside = (c[(i + 1) % o.count] - c[i]).cross(x - c[i]).dot(normal) >= 0;
        if (!inside) continue;
        best = t;
        if (position) *position = x;
    }
    return std::isfinite(best);
}

void DI2PolygonsBase::copy(const Entity* other) {
    DI2Vertex::copy(other);
    const auto* o = qobject_cast<const DI2PolygonsBase*>(other);
    if (!o) return;
    polygons_.copy(&o->polygons_);
    setLeftHanded(o->leftHanded_);
    byLabel_ = o->byLabel_;
}

void DI2PolygonsBase::saveFields(QDataStream& stream) const {
    stream << leftHanded_;
    polygons_.save(stream);
}

void DI2PolygonsBase::restoreFields(QDataStream& stream, quint32) {
    bool left = leftHanded_;
    stream >> left;
    if (stream.status() != QDataStream::Ok) return;
    polygons_.restore(stream);
    setLeftHanded(left);
}

} // namespace morvel3d
