/*
 * Turns numbers into colours: the values seen give a range, the range is cut into bands, and a
 * band's position picks a colour from a ramp. An item calls clear, then addValue for its values,
 * and asks for colours only after that, since each new extreme can shift the bands. Minimum,
 * maximum and interval each pair a fixed value with an automatic flag, and the getters choose
 * between them on every call, so nothing derived is cached. Ramps sit in one list shared by all
 * scales, and a scale refers to its ramp by name.
 */
#include "cassel/AttContour.h"

#include "cassel/AttributeWidget.h"
#include "cassel/ColorRamp.h"

#include "morvel/IParse.h"

#include <QDataStream>

#include <cmath>
#include <limits>
#include <vector>

namespace morvel3d {

namespace {

std::vector<ColorRamp>& ramps() {
    // Built on the first call, so ramps can be registered however early in the program's start.
    static std::vector<ColorRamp> list;
    return list;
}

constexpr double inf = std::numeric_limits<double>::infinity();

} // namespace

int AttContour::registerRamp(const ColorRamp* ramp) {
    if (!ramp) return -1;
    std::vector<ColorRamp>& list = ramps();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].name() == ramp->name()) {
            // Replacing in place keeps the index, so scales and lists that use it still find the
            // ramp of that name.
            list[i] = *ramp;
            return int(i);
        }
    }
    // Growing the list may move its elements: a pointer from getRamp holds only until the next new
    // ramp is registered.
    list.push_back(*ramp);
    return int(list.size()) - 1;
}

int AttContour::rampCount() { return int(ramps().size()); }

const ColorRamp* AttContour::getRamp(int index) {
    return index >= 0 && index < rampCount() ? &ramps()[size_t(index)] : nullptr;
}

// Infinity above minus infinity marks "no value yet"; the first value v then makes both ends v
// without a special case.
AttContour::AttContour(QObject* parent) : Attribute(parent), seenMin_(inf), seenMax_(-inf) {
    setUsesBool(false);
    setUsesColor(false);
    if (const ColorRamp* first = getRamp(0)) rampName_ = first->name();
}

AttContour::~AttContour() = default;

void AttContour::clear() {
    seenMin_ = inf;
    seenMax_ = -inf;
}

void AttContour::addValue(double value) {
    // One infinity would stretch the range without end and leave no usable bands.
    if (!std::isfinite(value)) return;
    seenMin_ = std::min(seenMin_, value);
    seenMax_ = std::max(seenMax_, value);
}

double AttContour::getMinimum() const {
    if (!autoMin_) return minimum_;
    // With no values, the minimum is placed below a fixed maximum: maximum 5 gives 0, maximum -3
    // gives -4. It reads maximum_ and not getMaximum, which calls back here and would recurse.
    return seenMin_ <= seenMax_ ? seenMin_ : (autoMax_ ? 0.0 : std::min(0.0, maximum_ - 1.0));
}

double AttContour::getMaximum() const {
    if (!autoMax_) return maximum_;
    // The counterpart for a fixed minimum: 7 gives 8, -3 gives 1.
    return seenMin_ <= seenMax_ ? seenMax_ : std::max(1.0, getMinimum() + 1.0);
}

double AttContour::getInterval() const {
    if (!intAuto_) return interval_;
    const double span = getMaximum() - getMinimum();
    // An empty or reversed span still yields a positive interval, as band divides by it.
    return span > 0.0 ? span / 10.0 : 1.0;
}

int AttContour::bandCount() const {
    const double span = getMaximum() - getMinimum();
    if (!(span > 0.0)) return 1;
    // The small deduction stops rounding from adding a band when the quotient lands just above a
    // whole number. A range of 0 to 1 with interval 0.3 gives 3.33, so 4 bands, the last cut short
    // by the maximum.
    const double n = std::ceil(span / getInterval() - 1e-9);
    // Limited before the conversion, because a tiny fixed interval could give a count beyond int.
    return int(std::min(std::max(n, 1.0), 1e6));
}

int AttContour::band(double value) const {
    const int n = bandCount();
    if (!std::isfinite(value)) return 0;
    const double k = std::floor((value - getMinimum()) / getInterval());
    // The maximum itself belongs to the last band: for 0 to 1 in steps of 0.1, the value 1 gives
    // 10 and is brought back to 9. Clamping as double also keeps far-off values within int.
    return int(std::min(std::max(k, 0.0), double(n - 1)));
}

QColor AttContour::colorOf(double value) const {
    const ColorRamp* r = ramp();
    if (!r) return getColor();
    const int n = bandCount();
    // A single band takes the middle of the ramp, which avoids 0 / 0; with 10 bands, band 3 sits
    // at 3 / 9 of the way.
    return r->at(n == 1 ? 0.5 : double(band(value)) / double(n - 1));
}

const ColorRamp* AttContour::ramp() const { return getRamp(rampIndex()); }

int AttContour::rampIndex() const {
    for (int i = 0; i < rampCount(); ++i)
        if (getRamp(i)->name() == rampName_) return i;
    // A name that is not registered falls back to the first ramp while rampName_ keeps it, so the
    // scale finds its own ramp once that is registered.
    return rampCount() > 0 ? 0 : -1;
}

void AttContour::setMinimum(const double& minimum) {
    // A value equal to the stored one is still accepted while automatic is on, since it must turn
    // that off. The maximum is not compared; a minimum at or above it leaves one band.
    if (!std::isfinite(minimum) || (!autoMin_ && minimum == minimum_)) return;
    minimum_ = minimum;
    autoMin_ = false;
    emit minimumChanged(minimum);
    announce();
}

void AttContour::setMaximum(const double& maximum) {
    if (!std::isfinite(maximum) || (!autoMax_ && maximum == maximum_)) return;
    maximum_ = maximum;
    autoMax_ = false;
    emit maximumChanged(maximum);
    announce();
}

void AttContour::setAutoMinimum(bool on) {
    if (on == autoMin_) return;
    autoMin_ = on;
    // Sends the bound now in force: the data's when switched on, the stored fixed one when
    // switched off.
    emit minimumChanged(getMinimum());
    announce();
}

void AttContour::setAutoMaximum(bool on) {
    if (on == autoMax_) return;
    autoMax_ = on;
    emit maximumChanged(getMaximum());
    announce();
}

void AttContour::setIntAuto(bool on) {
    if (on == intAuto_) return;
    intAuto_ = on;
    emit intervalChanged(getInterval());
    announce();
}

void AttContour::setInterval(const double& interval) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(interval > 0.0) || !std::isfinite(interval) || (!intAuto_ && interval == interval_)) return;
    interval_ = interval;
    intAuto_ = false;
    emit intervalChanged(interval);
    announce();
}

void AttContour::setRamp(int index) {
    const ColorRamp* r = getRamp(index);
    if (!r || r->name() == rampName_) return;
    rampName_ = r->name();
    emit rampChanged(index);
    announce();
}

bool AttContour::modify(morvel::IParse& parse) {
    const double big = std::numeric_limits<double>::max();
    bool any = false;
    for (;;) {
        if (Attribute::modify(parse)) {
            any = true;
            continue;
        }
        const int word = parse.matchKeyword(QStringLiteral("ramp,minimum,maximum,interval"));
        if (word == 0) return any;
        if (word == 1) {
            const QString name = parse.requireString();
            int index = -1;
            // Names are matched here without regard to case, though registerRamp tells them apart
            // by case; of several matches the last wins.
            for (int i = 0; i < rampCount(); ++i)
                if (getRamp(i)->name().compare(name, Qt::CaseInsensitive) == 0) index = i;
            if (index < 0) parse.error(3);
            setRamp(index);
        } else if (parse.matchKeyword(QStringLiteral("auto"))) {
            if (word == 2) setAutoMinimum(true);
            if (word == 3) setAutoMaximum(true);
            if (word == 4) setIntAuto(true);
        } else {
            const double v = parse.requireDouble(-big, big);
            if (word == 2) setMinimum(v);
            if (word == 3) setMaximum(v);
            if (word == 4) {
                // setInterval drops such a value silently, so the command reports it first.
                if (!(v > 0.0)) parse.error(3);
                setInterval(v);
            }
        }
        any = true;
    }
}

QStringList AttContour::getCommandSwitches() const {
    const auto value = [](bool automatic, double v) {
        return automatic ? QStringLiteral("auto") : QString::number(v, 'g', 15);
    };
    QStringList words = Attribute::getCommandSwitches();
    if (!rampName_.isEmpty()) words << QStringLiteral("ramp") << rampName_;
    return words << QStringLiteral("minimum") << value(autoMin_, minimum_) << QStringLiteral("maximum")
                 << value(autoMax_, maximum_) << QStringLiteral("interval") << value(intAuto_, interval_);
}

void AttContour::copy(const Entity* other) {
    Attribute::copy(other);
    const auto* c = qobject_cast<const AttContour*>(other);
    if (!c || c == this) return;
    // Fields are set directly because setMinimum and its like would turn the automatic flags off;
    // one announcement covers them all. The range seen is not copied, so this scale keeps that of
    // its own values.
    rampName_ = c->rampName_;
    autoMin_ = c->autoMin_;
    autoMax_ = c->autoMax_;
    intAuto_ = c->intAuto_;
    minimum_ = c->minimum_;
    maximum_ = c->maximum_;
    interval_ = c->interval_;
    announce();
}

AttributeWidget* AttContour::addControls(QWidget* parent, const QString& name) {
    AttributeWidget* w = Attribute::addControls(parent, name);
    QStringList names;
    // Names are listed in registry order, so the position chosen in the list is the index setRamp
    // expects.
    for (int i = 0; i < rampCount(); ++i)
        names << getRamp(i)->name();
    w->addListTool(names, rampIndex());
    w->listConnect(this, SLOT(setRamp(int)), SIGNAL(rampChanged(int)));
    const double big = std::numeric_limits<double>::max();
    struct Row {
        const char* title;
        double value;
        double minimum;
        const char* slot;
        const char* signal;
    };
    // The interval's lower limit is the smallest normal positive double, which keeps zero out of
    // the tool.
    const Row rows[] = {
        {"Minimum", getMinimum(), -big, SLOT(setMinimum(double)), SIGNAL(minimumChanged(double))},
        {"Maximum", getMaximum(), -big, SLOT(setMaximum(double)), SIGNAL(maximumChanged(double))},
        {"Interval", getInterval(), std::numeric_limits<double>::min(), SLOT(setInterval(double)),
         SIGNAL(intervalChanged(double))},
    };
    for (const Row& r : rows) {
        auto* row = new AttributeWidget(QString::fromLatin1(r.title));
        row->addDoubleTool(r.value, r.minimum, big);
        row->doubleConnect(this, r.slot, r.signal);
        w->addContentWidget(row);
    }
    return w;
}

void AttContour::saveFields(QDataStream& stream) const {
    stream << rampName_ << autoMin_ << minimum_ << autoMax_ << maximum_ << intAuto_ << interval_;
}

void AttContour::restoreFields(QDataStream& stream, quint32) {
    QString ramp;
    bool autoMin = true, autoMax = true, intAuto = true;
    double lo = 0.0, hi = 1.0, interval = 0.1;
    stream >> ramp >> autoMin >> lo >> autoMax >> hi >> intAuto >> interval;
    if (stream.status() != QDataStream::Ok) return;
    rampName_ = ramp;
    // A damaged number is skipped and the present one kept, so the stored bounds stay finite and
    // the interval above 0.
    if (std::isfinite(lo)) minimum_ = lo;
    if (std::isfinite(hi)) maximum_ = hi;
    if (interval > 0.0 && std::isfinite(interval)) interval_ = interval;
    autoMin_ = autoMin;
    autoMax_ = autoMax;
    intAuto_ = intAuto;
    announce();
}

} // namespace morvel3d
