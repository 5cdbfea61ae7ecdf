/*
 * Stores symmetric tensors with their positions and draws them as three crossed lines along the
 * principal axes. addTensor works out the principal values and axes once and keeps them in lists
 * parallel to the base's objects_, so entry n of those lists belongs to object n. renderMe first
 * fixes the drawing scale and, when colouring by a measure, rebuilds the contour's range, then
 * draws. Picking reuses the scale left by the last drawing, so getIntersection matches the screen
 * after a renderMe with the same data.
 */
#include "cassel/DI2Tensors.h"

#include "cassel/CutPlaneInformation.h"
#include "cassel/GlConstants.h"
#include "cassel/RenderTarget.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvel3d {

DI2Tensors::DI2Tensors(AttList* list, AttContour* contour, QObject* parent)
    : DI2Vertex(list, contour, nullptr, parent) {
    // The null scale passed above makes the base create its own, and UsesScale brings out that
    // scale's controls.
    setUses(UsesList | UsesContour | UsesLine | UsesScale);
    setUsesColorByMagnitude(true);
}

DI2Tensors::~DI2Tensors() = default;

// A name's place in the list is its mode number, shared with getColorByKeywords and the cases of
// measure, so a new entry must go into both lists at the same place and be counted in
// colorByCount.
QStringList DI2Tensors::getColorByNames(bool) {
    return {QStringLiteral("Label"),
            QStringLiteral("Maximum Principal"),
            QStringLiteral("Intermediate Principal"),
            QStringLiteral("Minimum Principal"),
            QStringLiteral("Mean"),
            QStringLiteral("Maximum Shear"),
            QStringLiteral("Von Mises"),
            QStringLiteral("Norm"),
            QStringLiteral("XX"),
            QStringLiteral("YY"),
            QStringLiteral("ZZ"),
            QStringLiteral("XY"),
            QStringLiteral("XZ"),
            QStringLiteral("YZ"),
            QStringLiteral("Principal")};
}

QStringList DI2Tensors::getColorByKeywords() {
    return {QStringLiteral("label"),        QStringLiteral("maxprincipal"), QStringLiteral("intprincipal"),
            QStringLiteral("minprincipal"), QStringLiteral("mean"),         QStringLiteral("maxshear"),
            QStringLiteral("vonmises"),     QStringLiteral("norm"),         QStringLiteral("xx"),
            QStringLiteral("yy"),           QStringLiteral("zz"),           QStringLiteral("xy"),
            QStringLiteral("xz"),           QStringLiteral("yz"),           QStringLiteral("principal")};
}

// Modes 0 and 14 have no single measure and give 0. With principal values 3, 1 and -1, mode 5
// gives 0.5 * (3 + 1) = 2 and mode 6 gives sqrt(0.5 * (4 + 4 + 16)), about 3.46.
double DI2Tensors::measure(const SymTensor& t, int mode) {
    const DVect3 p = t.getEigenInfo();
    switch (mode) {
    case 1:
        return p.x();
    case 2:
        return p.y();
    case 3:
        return p.z();
    case 4:
        return t.trace() / 3.0;
    case 5:
        return 0.5 * (p.x() - p.z());
    case 6:
        return std::sqrt(0.5 * ((p.x() - p.y()) * (p.x() - p.y()) + (p.y() - p.z()) * (p.y() - p.z()) +
                                (p.z() - p.x()) * (p.z() - p.x())));
    case 7:
        // The off-diagonal components count twice because each stands for two entries of the full
        // symmetric matrix.
        return std::sqrt(t.xx() * t.xx() + t.yy() * t.yy() + t.zz() * t.zz() +
                         2 * (t.xy() * t.xy() + t.xz() * t.xz() + t.yz() * t.yz()));
    case 8:
        return t.xx();
    case 9:
        return t.yy();
    case 10:
        return t.zz();
    case 11:
        return t.xy();
    case 12:
        return t.xz();
    case 13:
        return t.yz();
    default:
        return 0.0;
    }
}

bool DI2Tensors::addTensor(const DVect3& position, const SymTensor& tensor, int label) {
    SymTensorInfo info;
    const DVect3 p = tensor.getEigenInfo(&info);
    // The checks come before the lists grow, so a refused tensor leaves objects_ and the three
    // lists at equal lengths.
    if (!std::isfinite(p.mag()) || !std::isfinite(position.mag())) return false;
    if (addSingle(position, label, 0.0, 0) < 0) return false;
    tensors_.push_back(tensor);
    principal_.push_back(p);
    axes_.push_back(info.getAxes());
    return true;
}

bool DI2Tensors::addTensor(const CutPlaneInformation& cut, const DVect3& position, const SymTensor& tensor, int label) {
    return cut.keeps(position) && addTensor(position, tensor, label);
}

DVect3 DI2Tensors::getPrincipal(int n) const { return n >= 0 && n < principal_.size() ? principal_[n] : DVect3(); }

void DI2Tensors::clear() {
    DI2Vertex::clear();
    tensors_.clear();
    principal_.clear();
    axes_.clear();
}

void DI2Tensors::setColorBy(int mode) {
    // An unknown mode is ignored, which also covers a number read by restoreFields.
    if (mode < 0 || mode >= colorByCount || mode == colorBy_) return;
    colorBy_ = mode;
    setColorByMagnitude(mode != 0);
    emit colorByChanged(mode);
    emit changed();
    emit renderRequired();
}

void DI2Tensors::axisEnds(int n, int k, DVect3* a, DVect3* b) const {
    const DVect3 c = vertices_[objects_[n].first];
    const DVect3 half = axes_[n].axis(k) * (0.5 * drawnScale_ * std::abs(principal_[n][k]));
    *a = c - half;
    *b = c + half;
}

void DI2Tensors::renderMe(RenderTarget* target, quint8 alpha, unsigned firstNumber) {
    double largest = 0;
    for (const DVect3& p : principal_)
        largest = std::max({largest, std::abs(p.x()), std::abs(p.y()), std::abs(p.z())});
    drawnScale_ = drawingScale(largest, target);
    // the contour's range follows the measure drawn
    AttContour* contour = getAttContour();
    // Mode 14 adds three values per tensor and the other measures one, so two tensors give six
    // values or two. Colouring by label leaves the contour untouched.
    if (colorBy_ != 0) {
        contour->clear();
        for (int n = 0; n < tensors_.size(); ++n)
            for (int k = 0; k < (colorBy_ == 14 ? 3 : 1); ++k)
                contour->addValue(colorBy_ == 14 ? principal_[n][k] : measure(tensors_[n], colorBy_));
    }
    const bool picking = target->getPickingMode();
    target->setState(glLighting, false);
    target->setLineWidth(lineAttribute().getWidth());
    target->begin(RenderTarget::Lines);
    for (int n = 0; n < objects_.size(); ++n) {
        if (!shown(n)) continue;
        for (int k = 0; k < 3; ++k) {
            // Numbers follow the object index and are not closed up over hidden tensors, so
            // getIntersection can divide them back.
            const unsigned number = firstNumber + unsigned(3 * n + k);
            if (picking)
                target->setColor(number);
            else if (colorBy_ == 0)
                target->setColor(colour(n), alpha);
            else
                target->setColor(valueColour(colorBy_ == 14 ? principal_[n][k] : measure(tensors_[n], colorBy_)),
                                 alpha);
            DVect3 a, b;
            axisEnds(n, k, &a, &b);
            target->setVertex(a);
            target->setVertex(b);
        }
    }
    target->end();
}

bool DI2Tensors::getIntersection(RenderTarget* target, const QPoint& point, unsigned index, DVect3* position) const {
    if (!target || index >= pickCount()) return false;
    DVect3 ray0, ray1, a, b;
    pickRay(target, point, &ray0, &ray1);
    // Index 7 is axis 1 of tensor 2.
    axisEnds(int(index / 3), int(index % 3), &a, &b);
    const DVect3 x = nearestOnSegment(a, b, ray0, ray1, nullptr);
    if (position) *position = x;
    return true;
}

void DI2Tensors::copy(const Entity* other) {
    DI2Vertex::copy(other);
    if (const auto* o = qobject_cast<const DI2Tensors*>(other)) setColorBy(o->colorBy_);
}

void DI2Tensors::saveFields(QDataStream& stream) const { stream << qint32(colorBy_); }

void DI2Tensors::restoreFields(QDataStream& stream, quint32) {
    qint32 mode = colorBy_;
    stream >> mode;
    // A failed read keeps the present mode; restoreBase, which runs next on the same stream, then
    // throws.
    if (stream.status() == QDataStream::Ok) setColorBy(mode);
}

} // namespace morvel3d
