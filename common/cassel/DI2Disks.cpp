/*
 * Draws flat disks from three parallel stores: the base's object with its one centre vertex,
 * normals_ and radii_, which share the index n. addDisk appends to all three or to none, and clear
 * empties them together. Rendering fills the disks first and then, if asked, draws the rims over
 * them in a second pass.
 */
#include "cassel/DI2Disks.h"

#include "cassel/CutPlaneInformation.h"
#include "cassel/GlConstants.h"
#include "cassel/RenderShapes.h"
#include "cassel/RenderTarget.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>

namespace morvel3d {

DI2Disks::DI2Disks(AttList* list, AttContour* contour, QObject* parent, AttScale* scale)
    : DI2Vertex(list, contour, scale, parent) {
    // The scale attribute is not among the uses: radii are in model units and are drawn unscaled.
    // The line attribute supplies the rim colour.
    setUses(UsesList | UsesContour | UsesLine);
    setUsesColorByMagnitude(true);
}

DI2Disks::~DI2Disks() = default;

bool DI2Disks::addDisk(const DVect3& centre, const DVect3& normal, double radius, int label, double value) {
    if (!(radius >= 0) || !std::isfinite(radius) || !std::isfinite(centre.mag())) return false;
    // The base object comes first because it can be refused; pushing the normal or radius earlier
    // would put the arrays out of step with the objects.
    if (addSingle(centre, label, value, 0) < 0) return false;
    normals_.push_back(normal);
    radii_.push_back(radius);
    return true;
}

bool DI2Disks::addDisk(const CutPlaneInformation& cut, const DVect3& centre, const DVect3& normal, double radius,
                       int label, double value) {
    // The cut tests the centre alone and does not trim: a disk whose centre is kept is added
    // whole, even where it reaches across the plane.
    return cut.keeps(centre) && addDisk(centre, normal, radius, label, value);
}

void DI2Disks::clear() {
    DI2Vertex::clear();
    normals_.clear();
    radii_.clear();
}

void DI2Disks::setSides(int sides) {
    sides = std::clamp(sides, 3, 64);
    if (sides == sides_) return;
    sides_ = sides;
    emit changed();
    emit renderRequired();
}

void DI2Disks::setPointDrawMode(int mode) {
    if (mode == drawMode_) return;
    drawMode_ = mode;
    emit changed();
    emit renderRequired();
}

void DI2Disks::renderMe(RenderTarget* target, quint8 alpha, unsigned firstNumber) {
    const bool filled = drawMode_ != 1;
    target->setState(glCullFace, !twoSided);
    target->setCullFace(glBack);
    if (filled) rendershapes::light(target);
    for (int n = 0; n < objects_.size(); ++n) {
        if (!shown(n)) continue;
        setObjectColour(target, n, firstNumber + unsigned(n), alpha);
        rendershapes::disk(target, vertices_[objects_[n].first], normals_[n], radii_[n], sides_, filled);
    }
    // The rim pass sets one plain colour that carries no object number, so it is left out while
    // picking, where it would cover the numbered disks.
    if (!filled || !outlined || target->getPickingMode()) return;
    target->setState(glLighting, false);
    target->setColor(lineAttribute().getColor(), alpha);
    for (int n = 0; n < objects_.size(); ++n)
        if (shown(n)) rendershapes::disk(target, vertices_[objects_[n].first], normals_[n], radii_[n], sides_, false);
}

DCube DI2Disks::getExtent() const {
    DCube extent;
    // The box grows by the radius without looking at the normal, so it may be larger than a tilted
    // or flat disk needs, but it does not depend on the disk's direction.
    for (int n = 0; n < objects_.size(); ++n)
        extent.expand(DCube(vertices_[objects_[n].first], vertices_[objects_[n].first]).enlarged(radii_[n]));
    return extent;
}

void DI2Disks::copy(const Entity* other) {
    DI2Vertex::copy(other);
    const auto* o = qobject_cast<const DI2Disks*>(other);
    if (!o) return;
    setSides(o->sides_);
    setPointDrawMode(o->drawMode_);
    outlined = o->outlined;
    twoSided = o->twoSided;
}

void DI2Disks::saveFields(QDataStream& stream) const {
    stream << qint32(sides_) << qint32(drawMode_) << outlined << twoSided;
}

void DI2Disks::restoreFields(QDataStream& stream, quint32) {
    // The reading order must match saveFields. Nothing is applied until all four values have been
    // read, so a failed read keeps the current settings.
    qint32 sides = sides_, mode = drawMode_;
    bool out = outlined, two = twoSided;
    stream >> sides >> mode >> out >> two;
    if (stream.status() != QDataStream::Ok) return;
    setSides(sides);
    setPointDrawMode(mode);
    outlined = out;
    twoSided = two;
}

} // namespace morvel3d
