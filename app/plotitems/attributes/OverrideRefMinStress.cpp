/*
 * Holds a reference pressure that follows the model description until it is set otherwise. User
 * edits, description updates, copies and restored data all end in one private method, which
 * compares, stores and announces; the user-set flag decides whether later description values are
 * still accepted.
 */
#include "plotitems/attributes/OverrideRefMinStress.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"

#include "gorsk/Exception.h"

#include <QDataStream>

#include <cmath>
#include <limits>

namespace morvellattice {

namespace {

// A reference of 25 becomes 2.5e7 Pa in an SI model and stays 25 psi in a field-unit one.
double toModelUnit(double reference, bool fieldUnits) { return fieldUnits ? reference : reference * 1e6; }

// A NaN counts as different even from another NaN, so storing one is always announced.
bool differs(double a, double b) { return a != b || std::isnan(a) || std::isnan(b); }

} // namespace

OverrideRefMinStress::OverrideRefMinStress(const double& reference, bool fieldUnits)
    : value_(toModelUnit(reference, fieldUnits)), fieldUnits_(fieldUnits) {
    // the owner saves, restores and initialises it itself
    setSkipOperation(SkipSave | SkipRestore | 0x0800, true);
}

OverrideRefMinStress::~OverrideRefMinStress() = default;

QString OverrideRefMinStress::unit() const { return fieldUnits_ ? QStringLiteral("psi") : QStringLiteral("Pa"); }

// Both members are written before any signal, so a receiver that reads the attribute back sees the
// new state. The early return on an unchanged value also ends the echo between the edit field and
// this object. A change of unit alone asks for regeneration without sending valueChanged.
void OverrideRefMinStress::store(double value, bool fieldUnits) {
    const bool changedValue = differs(value, value_);
    if (!changedValue && fieldUnits == fieldUnits_) return;
    value_ = value;
    fieldUnits_ = fieldUnits;
    if (changedValue) emit valueChanged(value_);
    emit regenerateRequired();
    announce();
}

// The flag is set even if the number is the same, so confirming the current value also stops it
// from following the description.
void OverrideRefMinStress::setValue(const double& value) {
    userSet_ = true;
    store(value, fieldUnits_);
}

void OverrideRefMinStress::takeModelValue(const double& reference, bool fieldUnits) {
    if (userSet_) return;
    store(toModelUnit(reference, fieldUnits), fieldUnits);
}

// The flag is copied along with the value, so a copy of an attribute that still follows the
// description goes on following it.
void OverrideRefMinStress::copy(const morvel3d::Entity* other) {
    const auto* o = qobject_cast<const OverrideRefMinStress*>(other);
    if (!o || o == this) return;
    userSet_ = o->userSet_;
    store(o->value_, o->fieldUnits_);
}

void OverrideRefMinStress::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    if (!legend) return;
    legend->add(painter, QStringLiteral("Ref. Min. Pressure %1 %2").arg(QString::number(value_, 'g')).arg(unit()), 0,
                false);
}

morvel3d::AWList OverrideRefMinStress::addControls(QWidget* parent) {
    auto* w = morvel3d::AttributeWidget::addRow(QStringLiteral("Ref. min. strees override (%1)").arg(unit()), parent);
    morvel3d::DoubleEdit* edit =
        w->addDoubleTool(value_, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
    edit->setToolTip(QStringLiteral("Ref. Min. Pressure in %1").arg(unit()));
    w->doubleConnect(this, SLOT(setValue(const double&)), SIGNAL(valueChanged(const double&)));
    connect(this, &Attribute::boolChanged, edit, &QWidget::setEnabled);
    return {w};
}

void OverrideRefMinStress::save(QDataStream& stream) const { stream << true << value_ << fieldUnits_; }

// All fields are read into locals and the stream is checked before any member changes. The first
// bool is read only to keep the position right.
void OverrideRefMinStress::restore(QDataStream& stream) {
    bool present = false, fieldUnits = false;
    double value = 0.0;
    stream >> present >> value >> fieldUnits;
    if (stream.status() != QDataStream::Ok) throw Exception("The reference pressure's data is damaged.");
    // a value that is not a number is no value: the current one stays
    if (!std::isfinite(value)) return;
    userSet_ = true;
    store(value, fieldUnits);
}

} // namespace morvellattice
