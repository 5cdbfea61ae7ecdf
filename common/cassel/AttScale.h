#pragma once
// The scale of vectors, cylinders and markers an item draws by magnitude:
// drawn length = magnitude x scale. With the attribute's switch on (the
// start) the scale is automatic: calcAutoScale makes the largest magnitude
// as long as target x the model's size (target 0.05 at the start);
// with it off the user's scale holds.
//
// Keywords (after "on" | "off" for automatic): "target" t (0 < t <= 10),
// "scale" s (s > 0; turns automatic off), "caption" on | off (the legend's
// scale line, on at the start).
//
// Block "AttScale" version 2: target, scale, then the caption switch
// (version 1 blocks keep the switch as it is).

#include "cassel/Attribute.h"

namespace morvel3d {

class AttScale : public Attribute {
    Q_OBJECT

public:
    explicit AttScale(QObject* parent = nullptr);
    ~AttScale() override;

    double getTarget() const { return target_; }
    double getScale() const { return scale_; }
    bool getShowCaption() const { return showCaption_; }
    double length(double magnitude) const { return magnitude * scale_; }
    // When automatic, sets the scale from the largest magnitude and the
    // model's size (both above 0, else the scale stays); returns the scale.
    double calcAutoScale(double largestMagnitude, double modelSize);

    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    void copy(const Entity* other) override;
    // "Scale: s" (format g, precision 4) while the caption switch is on.
    void renderCaption(QPainter& painter, LegendBase* legend) override;
    // A "Scale" row with the caption switch.
    AWList addCaptionControls(QWidget* parent) override;
    using Attribute::addControls;
    AttributeWidget* addControls(QWidget* parent, const QString& name) override;

public slots:
    // Ignored outside (0, 10].
    void setTarget(const double& target);
    // Ignored unless finite and above 0.
    void setScale(const double& scale);
    void setShowCaption(bool on);

signals:
    void showCaptionChanged(bool on);
    void targetChanged(const double& target);
    void scaleChanged(const double& scale);

protected:
    QString blockName() const override { return QStringLiteral("AttScale"); }
    quint32 blockVersion() const override { return 2; }
    void saveFields(QDataStream& stream) const override;
    void restoreFields(QDataStream& stream, quint32 version) override;

private:
    double target_ = 0.05;
    double scale_ = 1.0;
    bool showCaption_ = true;
};

} // namespace morvel3d
