/*
 * Keeps a chart axis's label and range and decides which range is drawn. Changes from commands,
 * controls, copies and stored data pass through the same setters, which return early when nothing
 * changes and otherwise store the value before emitting, so a slot reads the new state. The fixed
 * bounds and the automatic switch are separate: the bounds survive while the axis follows the
 * data. The stored bounds are finite with minimum below maximum, which takeRange guards.
 */
#include "cassel/AttAxis.h"

#include "cassel/AttributeWidget.h"

#include "morvel/IParse.h"

#include <QDataStream>

#include <cmath>
#include <limits>

namespace morvel3d {

AttAxis::AttAxis(QObject* parent) : Attribute(parent) { setUsesBool(false); }

AttAxis::~AttAxis() = default;

QPair<double, double> AttAxis::drawnRange(double dataMin, double dataMax) const {
    if (!autoRange_) return {minimum_, maximum_};
    // The negated test also catches a NaN end, which a plain dataMin > dataMax would let through.
    if (!(dataMin <= dataMax)) return {0.0, 1.0};
    if (dataMin == dataMax) return {dataMin - 0.5, dataMax + 0.5};
    return {dataMin, dataMax};
}

void AttAxis::setLabel(const QString& label) {
    if (label == label_) return;
    label_ = label;
    emit labelChanged(label);
    announce();
}

void AttAxis::setAutoRange(bool on) {
    if (on == autoRange_) return;
    autoRange_ = on;
    emit autoRangeChanged(on);
    announce();
}

bool AttAxis::takeRange(double minimum, double maximum) {
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || !(minimum < maximum)) return false;
    // An unchanged range still counts as valid, so that setRange goes on to switch automatic off.
    if (minimum == minimum_ && maximum == maximum_) return true;
    minimum_ = minimum;
    maximum_ = maximum;
    emit rangeChanged(minimum, maximum);
    // While the axis is automatic the fixed bounds do not affect drawnRange, so a change of them
    // emits rangeChanged but is not announced.
    if (!autoRange_) announce();
    return true;
}

void AttAxis::setRange(double minimum, double maximum) {
    // A new range is announced once: by takeRange if the axis was fixed already, otherwise by
    // setAutoRange as it turns the switch off.
    if (takeRange(minimum, maximum)) setAutoRange(false);
}

bool AttAxis::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        // The base class gets the first try at each word, so its keywords and those of the axis
        // may come in any order. The loop ends at the first word that neither takes.
        if (Attribute::modify(parse)) {
            any = true;
            continue;
        }
        switch (parse.matchKeyword(QStringLiteral("label,range"))) {
        case 1:
            setLabel(parse.requireString());
            break;
        case 2: {
            if (parse.matchKeyword(QStringLiteral("auto"))) {
                setAutoRange(true);
                break;
            }
            const double big = std::numeric_limits<double>::max();
            const double lo = parse.requireDouble(-big, big);
            const double hi = parse.requireDouble(-big, big);
            // setRange would ignore such a pair without a word, so the user is told here.
            if (!(lo < hi)) parse.error(3);
            setRange(lo, hi);
            break;
        }
        default:
            return any;
        }
        any = true;
    }
}

QStringList AttAxis::getCommandSwitches() const {
    QStringList words = Attribute::getCommandSwitches();
    if (!label_.isEmpty()) words << QStringLiteral("label") << label_;
    words << QStringLiteral("range");
    // With an automatic range the stored bounds are left out of the words; only saveFields keeps
    // them.
    if (autoRange_)
        words << QStringLiteral("auto");
    else
        words << QString::number(minimum_, 'g', 15) << QString::number(maximum_, 'g', 15);
    return words;
}

void AttAxis::copy(const Entity* other) {
    Attribute::copy(other);
    if (const auto* a = qobject_cast<const AttAxis*>(other)) {
        setLabel(a->label_);
        // takeRange rather than setRange, which would turn automatic off; the switch is copied on
        // its own afterwards.
        takeRange(a->minimum_, a->maximum_);
        setAutoRange(a->autoRange_);
    }
}

AttributeWidget* AttAxis::addControls(QWidget* parent, const QString& name) {
    AttributeWidget* w = Attribute::addControls(parent, name);
    w->addTextTool(label_);
    w->textConnect(this, SLOT(setLabel(QString)), SIGNAL(labelChanged(QString)));
    auto* automatic = new AttributeWidget(QStringLiteral("Automatic range"));
    automatic->addBoolTool(autoRange_);
    automatic->boolConnect(this, SLOT(setAutoRange(bool)), SIGNAL(autoRangeChanged(bool)));
    w->addContentWidget(automatic);
    return w;
}

void AttAxis::saveFields(QDataStream& stream) const { stream << label_ << autoRange_ << minimum_ << maximum_; }

void AttAxis::restoreFields(QDataStream& stream, quint32) {
    QString label;
    bool automatic = true;
    double lo = 0.0, hi = 1.0;
    // Read into locals in the order of saveFields, so a stream that fails halfway leaves the axis
    // as it was.
    stream >> label >> automatic >> lo >> hi;
    if (stream.status() != QDataStream::Ok) return;
    setLabel(label);
    // a stored range that is no range (a NaN end, minimum not below
    // maximum) is no fixed range: the axis follows the data
    if (!takeRange(lo, hi)) automatic = true;
    setAutoRange(automatic);
}

} // namespace morvel3d
