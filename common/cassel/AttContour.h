#pragma once
// The colour scale of a contour: values from a minimum to a maximum fall
// into bands of one interval each, coloured along a colour ramp from its
// start (lowest band) to its end (highest band). Minimum and maximum are
// those of the values an item added since it last cleared the scale
// (automatic, the start) or fixed by the user; the interval is a tenth of
// the range (automatic) or fixed. Before any value the range is 0 to 1.
//
// The ramps are the program's (registerRamp, in order; the first is used
// at the start and a scale names its ramp). clear and addValue run while
// an item generates and announce nothing; the user's settings emit their
// signals, changed() and renderRequired().
//
// Keywords: "ramp" name, "minimum" v|"auto", "maximum" v|"auto",
// "interval" v|"auto" (v > 0).

#include "cassel/Attribute.h"

namespace morvel3d {

class ColorRamp;

class AttContour : public Attribute {
    Q_OBJECT

public:
    // Keeps a copy of the ramp (a ramp of a name held already replaces that
    // one); returns its index, -1 for null.
    static int registerRamp(const ColorRamp* ramp);
    static int rampCount();
    // Null outside 0 .. count - 1.
    static const ColorRamp* getRamp(int index);

    explicit AttContour(QObject* parent = nullptr);
    ~AttContour() override;

    // Forgets the values added; a fixed range stays.
    void clear();
    // Widens the automatic range; values that are not finite are skipped.
    void addValue(double value);
    double getMinimum() const;
    double getMaximum() const;
    double getInterval() const;
    bool getAutoMinimum() const { return autoMin_; }
    bool getAutoMaximum() const { return autoMax_; }
    bool getIntAuto() const { return intAuto_; }
    // The number of bands from minimum to maximum (at least 1) and the band
    // of a value (values outside fall into the first or last).
    int bandCount() const;
    int band(double value) const;
    QColor colorOf(double value) const;
    const QString& getRampName() const { return rampName_; }

    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    void copy(const Entity* other) override;
    using Attribute::addControls;
    AttributeWidget* addControls(QWidget* parent, const QString& name) override;

public slots:
    // A fixed bound (automatic off); values that are not finite are ignored.
    void setMinimum(const double& minimum);
    void setMaximum(const double& maximum);
    void setAutoMinimum(bool on);
    void setAutoMaximum(bool on);
    void setIntAuto(bool on);
    // A fixed interval above 0 (automatic off).
    void setInterval(const double& interval);
    // By index of the registered ramps; an unknown index is ignored.
    void setRamp(int index);

signals:
    void minimumChanged(const double& minimum);
    void maximumChanged(const double& maximum);
    void intervalChanged(const double& interval);
    void rampChanged(int index);

protected:
    QString blockName() const override { return QStringLiteral("AttContour"); }
    void saveFields(QDataStream& stream) const override;
    void restoreFields(QDataStream& stream, quint32 version) override;

private:
    const ColorRamp* ramp() const;
    int rampIndex() const;

    QString rampName_;
    bool autoMin_ = true;
    bool autoMax_ = true;
    bool intAuto_ = true;
    double minimum_ = 0.0;
    double maximum_ = 1.0;
    double interval_ = 0.1;
    double seenMin_;
    double seenMax_;
};

} // namespace morvel3d
