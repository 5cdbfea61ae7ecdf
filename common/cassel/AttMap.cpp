/*
 * Keeps the offset and scale that place a model in the drawing. Both setters refuse a bad vector
 * whole, store a new one, and then send the value's own signal, mapChanged with the part's number,
 * and announce, in that order. Commands, the two control widgets, copying and restoring go through
 * these setters, so the scale keeps three finite components other than 0.
 */
#include "cassel/AttMap.h"

#include "cassel/AttributeWidget.h"

#include "morvel/IParse.h"

#include <QDataStream>

#include <cmath>
#include <limits>

namespace morvel3d {

namespace {

DVect3 readPoint(morvel::IParse& parse) {
    const double big = std::numeric_limits<double>::max();
    // x and y are read in statements of their own because C++ leaves the order of evaluating
    // arguments open; read inside the call, the coordinates could be swapped.
    const double x = parse.requireDouble(-big, big);
    const double y = parse.requireDouble(-big, big);
    return DVect3(x, y, parse.requireDouble(-big, big));
}

QStringList words(const DVect3& p) {
    return {QString::number(p.x(), 'g', 15), QString::number(p.y(), 'g', 15), QString::number(p.z(), 'g', 15)};
}

AttributeWidget* pointWidget(const QString& title, const DVect3& value, AttMap* map, const char* slot,
                             const char* signal) {
    auto* w = new AttributeWidget(title);
    w->addDVectTool(value);
    w->dvectConnect(map, slot, signal);
    return w;
}

} // namespace

AttMap::AttMap(QObject* parent) : Attribute(parent) {
    // A map has no use for the switch and colour that the base offers.
    setUsesBool(false);
    setUsesColor(false);
}

AttMap::~AttMap() = default;

void AttMap::setOffset(const DVect3& offset) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(offset[i])) return;
    if (offset == offset_) return;
    offset_ = offset;
    emit offsetChanged(offset);
    emit mapChanged(0);
    announce();
}

void AttMap::setScale(const DVect3& scale) {
    // One bad component refuses all three. A scale of 0 would flatten the model along that axis; a
    // negative one is accepted and mirrors it.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(scale[i]) || scale[i] == 0.0) return;
    if (scale == scale_) return;
    scale_ = scale;
    emit scaleChanged(scale);
    emit mapChanged(1);
    announce();
}

bool AttMap::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        if (Attribute::modify(parse)) {
            any = true;
            continue;
        }
        switch (parse.matchKeyword(QStringLiteral("offset,scale"))) {
        case 1:
            setOffset(readPoint(parse));
            break;
        case 2: {
            const DVect3 s = readPoint(parse);
            // setScale would ignore a zero silently, so the command reports it first.
            if (s.x() == 0.0 || s.y() == 0.0 || s.z() == 0.0) parse.error(3);
            setScale(s);
            break;
        }
        default:
            return any;
        }
        any = true;
    }
}

QStringList AttMap::getCommandSwitches() const {
    return Attribute::getCommandSwitches()
           << QStringLiteral("offset") << words(offset_) << QStringLiteral("scale") << words(scale_);
}

void AttMap::copy(const Entity* other) {
    Attribute::copy(other);
    if (const auto* m = qobject_cast<const AttMap*>(other)) {
        // When both parts differ, mapChanged is sent twice, and at the first the scale is still
        // the old one.
        setOffset(m->offset_);
        setScale(m->scale_);
    }
}

AttributeWidget* AttMap::addControls(QWidget* parent, const QString& name) {
    AttributeWidget* w = Attribute::addControls(parent, name);
    w->addContentWidget(
        pointWidget(QStringLiteral("Offset"), offset_, this, SLOT(setOffset(DVect3)), SIGNAL(offsetChanged(DVect3))));
    w->addContentWidget(
        pointWidget(QStringLiteral("Scale"), scale_, this, SLOT(setScale(DVect3)), SIGNAL(scaleChanged(DVect3))));
    return w;
}

void AttMap::saveFields(QDataStream& stream) const {
    stream << offset_.x() << offset_.y() << offset_.z() << scale_.x() << scale_.y() << scale_.z();
}

void AttMap::restoreFields(QDataStream& stream, quint32) {
    double v[6] = {};
    for (double& x : v)
        stream >> x;
    // All six numbers must arrive before either part is set. The setters then judge each part
    // alone: a stored scale with a 0 is dropped while the offset is still taken.
    if (stream.status() != QDataStream::Ok) return;
    setOffset(DVect3(v[0], v[1], v[2]));
    setScale(DVect3(v[3], v[4], v[5]));
}

} // namespace morvel3d
