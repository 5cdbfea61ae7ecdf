#pragma once
// An axis of a chart: its label (empty at the start) and its range, found
// from the data (automatic, at the start) or fixed by the user.
//
// Keywords: "label" text (given back only when not empty), "range" min
// max or "range auto".

#include "cassel/Attribute.h"

#include <QPair>

namespace morvel3d {

class AttAxis : public Attribute {
    Q_OBJECT

public:
    explicit AttAxis(QObject* parent = nullptr);
    ~AttAxis() override;

    const QString& getLabel() const { return label_; }
    bool getAutoRange() const { return autoRange_; }
    double getMinimum() const { return minimum_; }
    double getMaximum() const { return maximum_; }
    // The drawn range: the fixed one, or the data's (dataMin, dataMax)
    // when automatic; an empty data range (dataMin > dataMax) gives 0 to 1
    // and a single value v gives v - 0.5 to v + 0.5.
    QPair<double, double> drawnRange(double dataMin, double dataMax) const;

    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    void copy(const Entity* other) override;
    using Attribute::addControls;
    AttributeWidget* addControls(QWidget* parent, const QString& name) override;

public slots:
    void setLabel(const QString& label);
    void setAutoRange(bool on);
    // A fixed range, minimum below maximum (else refused); automatic off.
    void setRange(double minimum, double maximum);

signals:
    void labelChanged(const QString& label);
    void autoRangeChanged(bool on);
    void rangeChanged(double minimum, double maximum);

protected:
    QString blockName() const override { return QStringLiteral("AttAxis"); }
    void saveFields(QDataStream& stream) const override;
    void restoreFields(QDataStream& stream, quint32 version) override;

private:
    // Sets a valid range without touching the switch; false when invalid.
    bool takeRange(double minimum, double maximum);

    QString label_;
    bool autoRange_ = true;
    double minimum_ = 0.0;
    double maximum_ = 1.0;
};

} // namespace morvel3d
