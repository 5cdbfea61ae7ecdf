#pragma once
// The reference pressure that pressure plots add to every value they show:
// Pa in an SI model, psi in an oil-field one. The model description keeps
// its "override min. stress reference value" in MPa (SI) or psi, so the
// SI value is multiplied by 1e6 when it is taken.
//
// The owner makes the attribute from the description it has; a later
// description (another dataset, a change of unit system) is taken by
// takeModelValue until the user or a restored block set the value, so the
// value is never frozen at what the item saw when it was made.
//
// Saved data, without a block of its own: a bool (true: the value follows;
// older writers put false there with the value following all the same),
// the value (double) and the unit flag (bool). Not part of the base's
// save, restore or initialize passes (the owner writes it where it wants).

#include "cassel/Attribute.h"

namespace morvellattice {

class OverrideRefMinStress : public morvel3d::Attribute {
    Q_OBJECT

public:
    // reference: the description's value, MPa (fieldUnits false) or psi.
    OverrideRefMinStress(const double& reference, bool fieldUnits);
    ~OverrideRefMinStress() override;

    double getValue() const { return value_; }
    bool getFieldUnits() const { return fieldUnits_; }
    // The unit of the value: "psi" or "Pa".
    QString unit() const;
    // True once the value came from the user, a copy or a restore.
    bool isUserSet() const { return userSet_; }
    // Takes the description's value and unit flag unless the value was set
    // otherwise (isUserSet); announces a change as setValue does.
    void takeModelValue(const double& reference, bool fieldUnits);

    void copy(const morvel3d::Entity* other) override;
    // "Ref. Min. Pressure <value> <unit>", the value in format g.
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    using morvel3d::Attribute::addControls;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    // Reads the three fields; a damaged stream leaves the attribute as it
    // was and throws Exception; a stored value that is not finite is
    // ignored.
    void restore(QDataStream& stream) override;

    // Bytes save writes.
    static constexpr qint64 savedSize = 1 + 8 + 1;

public slots:
    void setValue(const double& value);

signals:
    void valueChanged(const double& value);
    void regenerateRequired();

private:
    void store(double value, bool fieldUnits);

    double value_ = 0.0;
    bool fieldUnits_ = false;
    bool userSet_ = false;
};

} // namespace morvellattice
