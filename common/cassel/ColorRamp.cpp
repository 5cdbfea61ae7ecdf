/*
 * Evaluates piecewise linear colour ramps and keeps a registry of them by name. The lookup depends
 * on the constructor having clamped and sorted the stops.
 */
#include "cassel/ColorRamp.h"

#include <algorithm>

namespace morvel3d {

ColorRampRegistry* ColorRampRegistry::global_ = nullptr;

ColorRamp::ColorRamp(const QString& name, QVector<Stop> stops) : name_(name), stops_(std::move(stops)) {
    for (Stop& s : stops_)
        s.first = std::clamp(s.first, 0.0, 1.0);
    // The stable sort keeps stops at one position in the order given, which makes a hard step
    // possible: with red then blue at 0.5, t = 0.5 gives red and anything above blends from blue.
    std::stable_sort(stops_.begin(), stops_.end(), [](const Stop& a, const Stop& b) { return a.first < b.first; });
}

// Finds the first stop at or beyond t and blends from the one before it. For Rainbow at 0.375,
// between cyan at 0.25 and green at 0.5, w is 0.5 and the blue part is halved.
QColor ColorRamp::at(double t) const {
    if (stops_.isEmpty()) return Qt::black;
    t = std::clamp(t, 0.0, 1.0);
    if (t <= stops_.front().first) return stops_.front().second;
    for (int i = 1; i < stops_.size(); ++i) {
        const Stop& a = stops_[i - 1];
        const Stop& b = stops_[i];
        if (t <= b.first) {
            const double w = b.first > a.first ? (t - a.first) / (b.first - a.first) : 1.0;
            return QColor::fromRgbF(a.second.redF() + w * (b.second.redF() - a.second.redF()),
                                    a.second.greenF() + w * (b.second.greenF() - a.second.greenF()),
                                    a.second.blueF() + w * (b.second.blueF() - a.second.blueF()),
                                    a.second.alphaF() + w * (b.second.alphaF() - a.second.alphaF()));
        }
    }
    return stops_.back().second;
}

ColorRampRainbow::ColorRampRainbow()
    : ColorRamp(QStringLiteral("Rainbow"),
                {{0.0, Qt::blue}, {0.25, Qt::cyan}, {0.5, Qt::green}, {0.75, Qt::yellow}, {1.0, Qt::red}}) {}

ColorRampGray::ColorRampGray() : ColorRamp(QStringLiteral("Gray"), {{0.0, Qt::black}, {1.0, Qt::white}}) {}

ColorRampRegistry::ColorRampRegistry() { global_ = this; }

ColorRampRegistry::~ColorRampRegistry() {
    // A registry built later may have taken over the pointer, so only its current holder clears
    // it.
    if (global_ == this) global_ = nullptr;
}

void ColorRampRegistry::add(const ColorRamp& ramp) {
    for (ColorRamp& r : ramps_)
        if (r.name() == ramp.name()) {
            r = ramp;
            return;
        }
    ramps_ << ramp;
}

// The pointer refers to the registry's own entry; do not keep it across a call to add.
const ColorRamp* ColorRampRegistry::find(const QString& name) const {
    for (const ColorRamp& r : ramps_)
        if (r.name() == name) return &r;
    return nullptr;
}

QList<QString> ColorRampRegistry::names() const {
    QList<QString> list;
    for (const ColorRamp& r : ramps_)
        list << r.name();
    return list;
}

} // namespace morvel3d
