/*
 * Draws three labelled arrows whose directions all come from one azimuth and whose look comes from
 * three line attributes. The setters drop values that are unchanged or unusable and otherwise
 * announce the change before asking for a redraw. Copying, restoring and the size keyword go
 * through those setters, so the same checks hold wherever a value comes from. Drawing and the
 * extent both build the arrow tips from direction, and save and restore have to keep the same
 * field order.
 */
#include "cassel/DI2Axes.h"

#include "cassel/RenderTarget.h"
#include "cassel/SaveBlock.h"

#include "morvel/IParse.h"

#include <QDataStream>
#include <QFont>

#include <cmath>

namespace morvel3d {

namespace {
constexpr double degree = 0.017453292519943295;
const QString axisWords = QStringLiteral("xaxis,yaxis,zaxis");
} // namespace

DI2Axes::DI2Axes(QObject* parent) : Entity(parent) {
    const QColor colours[3] = {Qt::red, QColor(0, 160, 0), Qt::blue};
    for (int i = 0; i < 3; ++i) {
        lines_[i].setColor(colours[i]);
        lines_[i].setWidth(2);
        // The character codes of X, Y and Z follow one another, so i = 1 gives "Y Axis".
        lines_[i].setName(QStringLiteral("%1 Axis").arg(QChar('X' + i)));
        // The lines are members that listeners of the item do not see, so their signals are passed
        // on as the item's own.
        connect(&lines_[i], &Entity::changed, this, &Entity::changed);
        connect(&lines_[i], &Entity::renderRequired, this, &Entity::renderRequired);
    }
}

DI2Axes::~DI2Axes() = default;

void DI2Axes::setPosition(const DVect3& position) {
    // One test of the length covers all three components, since a NaN or infinite one makes it
    // non-finite.
    if (position == position_ || !std::isfinite(position.mag())) return;
    position_ = position;
    emit changed();
    emit renderRequired();
}

void DI2Axes::setAzimuth(double degrees) {
    if (degrees == azimuth_ || !std::isfinite(degrees)) return;
    azimuth_ = degrees;
    emit changed();
    emit renderRequired();
}

void DI2Axes::setSize(double size) {
    // The comparison is negated because size > 0 is false for NaN too, which refuses it along with
    // zero and negative sizes.
    if (size == size_ || !(size > 0) || !std::isfinite(size)) return;
    size_ = size;
    emit changed();
    emit renderRequired();
}

void DI2Axes::setToCompass(bool on) {
    if (on == compass_) return;
    compass_ = on;
    emit changed();
    emit renderRequired();
}

// At an azimuth of 90, c is 0 and s is 1: the x arrow points along (0, -1, 0) and the y arrow
// along (1, 0, 0). An axis other than 0 or 1 gives the vertical, which the azimuth leaves alone.
DVect3 DI2Axes::direction(int axis) const {
    // turning clockwise seen from above by the azimuth
    const double a = azimuth_ * degree, c = std::cos(a), s = std::sin(a);
    switch (axis) {
    case 0:
        return {c, -s, 0};
    case 1:
        return {s, c, 0};
    default:
        return {0, 0, 1};
    }
}

QString DI2Axes::label(int axis) const {
    static const char* plain[3] = {"X", "Y", "Z"};
    static const char* compass[3] = {"E", "N", "Up"};
    const int i = axis < 0 ? 0 : axis > 2 ? 2 : axis;
    return QString::fromLatin1((compass_ ? compass : plain)[i]);
}

unsigned DI2Axes::render(RenderTarget* target, bool useAlpha, unsigned firstNumber) {
    // The arrows are opaque, so they are drawn in the pass without alpha; they use up no object
    // numbers, hence firstNumber goes back unchanged.
    if (!useAlpha) drawAbsoluteAxesWithLength(target, 255, DVect3(size_, size_, size_), true);
    return firstNumber;
}

void DI2Axes::drawAbsoluteAxesWithLength(RenderTarget* target, quint8 alpha, const DVect3& lengths, bool labels) {
    if (!target) return;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    for (int i = 0; i < 3; ++i) {
        if (!lines_[i].getBool()) continue;
        const DVect3 d = direction(i);
        const DVect3 tip = position_ + d * lengths[i];
        // the head's two barbs lie in the plane of the arrow and the next axis
        const DVect3 side = direction((i + 1) % 3);
        const double head = 0.1 * lengths[i];
        lines_[i].renderState(target, alpha, 0);
        target->begin(RenderTarget::Lines);
        target->setVertex(position_);
        target->setVertex(tip);
        target->setVertex(tip);
        // With a length of 10 the head is 1, so each barb ends 1 back from the tip and 0.5 to the
        // side, and the label sits 0.5 beyond the tip.
        target->setVertex(tip - d * head + side * (0.5 * head));
        target->setVertex(tip);
        target->setVertex(tip - d * head - side * (0.5 * head));
        target->end();
        if (labels) target->renderText(tip + d * (0.5 * head), label(i), font);
    }
}

DCube DI2Axes::getExtent() const {
    DCube extent;
    extent.expand(position_);
    // Arrows that are switched off count as well, so the extent does not jump when one is hidden.
    for (int i = 0; i < 3; ++i)
        extent.expand(position_ + direction(i) * size_);
    return extent;
}

bool DI2Axes::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        // The match counts from 1 in the order of the list: 1 to 3 pick a line, 4 is the size, and
        // anything else ends the loop.
        const int k = parse.matchKeyword(axisWords + QStringLiteral(",size"));
        if (k >= 1 && k <= 3) {
            if (!lines_[k - 1].modify(parse)) parse.error(2);
        } else if (k == 4) {
            setSize(parse.requireDouble(1e-300, 1e300));
        } else {
            return any;
        }
        any = true;
    }
}

QStringList DI2Axes::getCommandSwitches() const {
    QStringList words;
    const QStringList names = axisWords.split(QLatin1Char(','));
    for (int i = 0; i < 3; ++i)
        words << names.at(i) << lines_[i].getCommandSwitches();
    // Seventeen significant digits are enough for a double to be read back as exactly the same
    // value.
    words << QStringLiteral("size") << QString::number(size_, 'g', 17);
    return words;
}

void DI2Axes::copy(const Entity* other) {
    const auto* o = qobject_cast<const DI2Axes*>(other);
    if (!o || o == this) return;
    for (int i = 0; i < 3; ++i)
        lines_[i].copy(&o->lines_[i]);
    setPosition(o->position_);
    setAzimuth(o->azimuth_);
    setSize(o->size_);
    setToCompass(o->compass_);
}

void DI2Axes::save(QDataStream& stream) const {
    SaveBlock block(stream, 1, QStringLiteral("DI2Axes"));
    stream << position_.x() << position_.y() << position_.z() << azimuth_ << size_ << compass_;
    for (const AttLine& l : lines_)
        l.save(stream);
}

void DI2Axes::restore(QDataStream& stream) {
    RestoreBlock block(stream, 1, QStringLiteral("DI2Axes"));
    // The values go into locals first, so a stream that ends early throws before any setter has
    // run.
    double x = 0, y = 0, z = 0, azimuth = 0, size = 1;
    bool compass = false;
    stream >> x >> y >> z >> azimuth >> size >> compass;
    if (stream.status() != QDataStream::Ok) throw Exception("The axes' block is damaged.");
    setPosition(DVect3(x, y, z));
    setAzimuth(azimuth);
    setSize(size);
    setToCompass(compass);
    for (AttLine& l : lines_)
        l.restore(stream);
}

} // namespace morvel3d
