/*
 * Tests points and boxes against an axis-aligned box and keeps its two bounds in step with the
 * controls, the caption and the save block. Copying, restoring and the controls go through the two
 * setters, which compare before they store, so an equal value coming back from a control ends
 * there. The bounds are independent: neither setter compares its value with the other bound.
 */
#include "cassel/AttRange.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include <QDataStream>

#include <cmath>

namespace morvel3d {

namespace {

// Equal on every axis, a coordinate that is not a number counting as a
// change.
bool same(const DVect3& a, const DVect3& b) {
    for (int i = 0; i < 3; ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

AttributeWidget* boundWidget(const QString& title, const DVect3& value, AttRange* range, const char* slot,
                             const char* signal) {
    auto* w = new AttributeWidget(title);
    w->addDVectTool(value);
    w->dvectConnect(range, slot, signal);
    return w;
}

} // namespace

AttRange::AttRange(QObject* parent) : Attribute(parent) { setName(QStringLiteral("Range")); }

AttRange::~AttRange() = default;

bool AttRange::isIn(const DVect3& point) const { return isIn(point, point); }

bool AttRange::isIn(const DVect3& minimum, const DVect3& maximum) const {
    // Written as a negated "inside" so that a coordinate that is not a number counts as outside.
    // With bounds 0 and 10, an extent from 2 to 10 passes and one from 2 to 10.5 does not.
    for (int i = 0; i < 3; ++i)
        if (!(minimum[i] >= lower_[i] && maximum[i] <= upper_[i])) return false;
    return true;
}

void AttRange::setLowerBound(const DVect3& p) {
    if (same(p, lower_)) return;
    lower_ = p;
    emit lowerBoundChanged(p);
    emit regenerateRequired();
}

void AttRange::setUpperBound(const DVect3& p) {
    if (same(p, upper_)) return;
    upper_ = p;
    emit upperBoundChanged(p);
    emit regenerateRequired();
}

void AttRange::copy(const Entity* other) {
    Entity::copy(other);
    if (const auto* r = qobject_cast<const AttRange*>(other)) {
        // When both bounds differ, regenerateRequired is emitted twice, the first time with the
        // new lower and the old upper bound in place.
        setLowerBound(r->lower_);
        setUpperBound(r->upper_);
    }
}

void AttRange::renderCaption(QPainter& painter, LegendBase* legend) {
    Entity::renderCaption(painter, legend);
    if (!legend) return;
    QString line = QStringLiteral("Range: %1,%2,%3 to %4,%5,%6");
    // Each arg call fills the lowest numbered placeholder left, so the loops must run in the order
    // of the text. 2.5 is padded on the left to five characters; -1e12 needs six (-1e+12) and is
    // not cut.
    for (const DVect3* p : {&lower_, &upper_})
        for (int i = 0; i < 3; ++i)
            line = line.arg((*p)[i], 5, 'g');
    legend->add(painter, line, 0, false);
}

AWList AttRange::addControls(QWidget* parent) {
    AWList list = Entity::addControls(parent);
    auto* w = AttributeWidget::addRow(QStringLiteral("Range"), parent);
    w->addContentWidget(boundWidget(QStringLiteral("Lower Bound"), lower_, this, SLOT(setLowerBound(DVect3)),
                                    SIGNAL(lowerBoundChanged(DVect3))));
    w->addContentWidget(boundWidget(QStringLiteral("Upper Bound"), upper_, this, SLOT(setUpperBound(DVect3)),
                                    SIGNAL(upperBoundChanged(DVect3))));
    list.append(w);
    return list;
}

void AttRange::save(QDataStream& stream) const {
    Attribute::save(stream);
    SaveBlock block(stream, 0, QStringLiteral("AttRange"));
    for (const DVect3* p : {&lower_, &upper_})
        stream << p->x() << p->y() << p->z();
}

void AttRange::restore(QDataStream& stream) {
    Attribute::restore(stream);
    RestoreBlock block(stream, 0, QStringLiteral("AttRange"));
    double v[6] = {};
    for (double& x : v)
        stream >> x;
    // Checked after all six numbers are read and before a setter runs, so a short block leaves
    // both bounds as they were.
    if (stream.status() != QDataStream::Ok) return;
    setLowerBound(DVect3(v[0], v[1], v[2]));
    setUpperBound(DVect3(v[3], v[4], v[5]));
}

} // namespace morvel3d
