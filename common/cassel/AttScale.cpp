/*
 * Turns magnitudes into drawn lengths by one factor, which is either fitted to the model or given
 * by the user. The base's on/off switch chooses between the two: calcAutoScale replaces the factor
 * while it is on, and the "scale" keyword turns it off. Keywords, controls, copies and restored
 * blocks all pass through the setters, which hold the limits and announce a change once.
 */
#include "cassel/AttScale.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"

#include "morvel/IParse.h"

#include <QDataStream>

#include <cmath>
#include <limits>

namespace morvel3d {

// Takes the colour out of the keywords and the controls; the base still saves and copies it.
AttScale::AttScale(QObject* parent) : Attribute(parent) { setUsesColor(false); }

AttScale::~AttScale() = default;

double AttScale::calcAutoScale(double largestMagnitude, double modelSize) {
    // With target 0.05, a model size of 200 and a largest magnitude of 4 the scale becomes 0.05 x
    // 200 / 4 = 2.5, so that magnitude is drawn 10 long. A quotient that overflows to infinity or
    // underflows to 0 is refused by setScale, and the former scale is returned.
    if (getBool() && largestMagnitude > 0.0 && modelSize > 0.0 && std::isfinite(largestMagnitude) &&
        std::isfinite(modelSize))
        setScale(target_ * modelSize / largestMagnitude);
    return scale_;
}

void AttScale::setTarget(const double& target) {
    // The range test is negated as a whole so that a value that is not a number is refused too.
    if (!(target > 0.0 && target <= 10.0) || target == target_) return;
    target_ = target;
    emit targetChanged(target);
    announce();
}

// Leaves the automatic switch as it is, because calcAutoScale calls this while the switch is on;
// modify turns it off itself.
void AttScale::setScale(const double& scale) {
    if (!(scale > 0.0) || !std::isfinite(scale) || scale == scale_) return;
    scale_ = scale;
    emit scaleChanged(scale);
    announce();
}

void AttScale::setShowCaption(bool on) {
    if (on == showCaption_) return;
    showCaption_ = on;
    emit showCaptionChanged(on);
    announce();
}

bool AttScale::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        if (Attribute::modify(parse)) {
            any = true;
            continue;
        }
        switch (parse.matchKeyword(QStringLiteral("target,scale,caption"))) {
        case 1: {
            const double t = parse.requireDouble(0.0, 10.0);
            // Zero lies outside the valid range but is the limit given to requireDouble, so it
            // gets its own error here; setTarget alone would drop it silently.
            if (!(t > 0.0)) parse.error(3);
            setTarget(t);
            break;
        }
        case 2: {
            const double s = parse.requireDouble(0.0, std::numeric_limits<double>::max());
            if (!(s > 0.0)) parse.error(3);
            setScale(s);
            // Without this the next calcAutoScale would overwrite the user's scale. Later words
            // win: "scale 3 on" ends up automatic again.
            setBool(false);
            break;
        }
        case 3:
            setShowCaption(parse.requireOnOff());
            break;
        default:
            return any;
        }
        any = true;
    }
}

QStringList AttScale::getCommandSwitches() const {
    QStringList words = Attribute::getCommandSwitches()
                        << QStringLiteral("target") << QString::number(target_, 'g', 15);
    // Written only with the switch off, since reading "scale" back turns automatic off and would
    // undo the "on" written before it.
    if (!getBool()) words << QStringLiteral("scale") << QString::number(scale_, 'g', 15);
    if (!showCaption_) words << QStringLiteral("caption") << QStringLiteral("off");
    return words;
}

void AttScale::copy(const Entity* other) {
    Attribute::copy(other);
    if (const auto* s = qobject_cast<const AttScale*>(other)) {
        setTarget(s->target_);
        setScale(s->scale_);
        setShowCaption(s->showCaption_);
    }
}

void AttScale::renderCaption(QPainter& painter, LegendBase* legend) {
    Entity::renderCaption(painter, legend);
    // Four significant digits: 2.5 stays 2.5, and 1234567 shows as 1.235e+06.
    if (legend && showCaption_) legend->add(painter, QStringLiteral("Scale: %1").arg(scale_, 0, 'g', 4), 0, false);
}

AttributeWidget* AttScale::addControls(QWidget* parent, const QString& name) {
    AttributeWidget* w = Attribute::addControls(parent, name);
    auto* target = new AttributeWidget(QStringLiteral("Target"));
    target->addDoubleTool(target_, 1e-6, 10.0);
    target->doubleConnect(this, SLOT(setTarget(double)), SIGNAL(targetChanged(double)));
    w->addContentWidget(target);
    auto* scale = new AttributeWidget(QStringLiteral("Scale"));
    scale->addDoubleTool(scale_, std::numeric_limits<double>::min(), std::numeric_limits<double>::max());
    scale->doubleConnect(this, SLOT(setScale(double)), SIGNAL(scaleChanged(double)));
    w->addContentWidget(scale);
    return w;
}

AWList AttScale::addCaptionControls(QWidget* parent) {
    AWList widgets = Attribute::addCaptionControls(parent);
    auto* w = new AttributeWidget(QStringLiteral("Scale"), parent);
    w->setWhatsThis(QStringLiteral("Shows or hides the vector scale in the legend"));
    w->addBoolTool(showCaption_);
    w->boolConnect(this, SLOT(setShowCaption(bool)), SIGNAL(showCaptionChanged(bool)));
    w->addStretchTool(1);
    return widgets << w;
}

void AttScale::saveFields(QDataStream& stream) const { stream << target_ << scale_ << showCaption_; }

void AttScale::restoreFields(QDataStream& stream, quint32 version) {
    // The locals start from the current values, so a version 1 block, which ends after the scale,
    // hands setShowCaption the value it already has. The reading order must match saveFields.
    double target = target_, scale = scale_;
    bool caption = showCaption_;
    stream >> target >> scale;
    if (version >= 2) stream >> caption;
    if (stream.status() != QDataStream::Ok) return;
    setTarget(target);
    setScale(scale);
    setShowCaption(caption);
}

} // namespace morvel3d
