#pragma once
// The plain cut of a plot page: one plane (CPSimple) given by its origin
// and normal, edited by normal, dip and dip direction (degrees), nudged
// along the normal by buttons, Page Up / Page Down and Control+wheel,
// dragged and turned with the mouse.
//
// A nudge moves the origin by normalIncrement along the unit normal. With
// the automatic increment on (the default) the increment is recomputed as
// normalIncrementTarget (0.05) x the view's radius before each wheel or key
// nudge and at every interactive drawing, so a nudge is 5 % of what the
// view shows. Control+wheel collects deltas: every whole 120 (one notch)
// is a nudge, the remainder kept with its sign.
//
// Keywords: the common cut keywords, then "normal" fx fy fz, "dip" d, "dd"
// d. Save block "CutPlaneObjectSimple" version 1 after the base's: the
// user normal, the increment, the automatic switch, the target (version 0:
// the normal only).

#include "cassel/CutPlaneObject.h"

namespace morvel3d {

class CutPlaneObjectSimple : public CutPlaneObject {
    Q_OBJECT

public:
    explicit CutPlaneObjectSimple(QObject* parent = nullptr);
    ~CutPlaneObjectSimple() override;

    QString getTypeName() const override { return QStringLiteral("Plane"); }
    QString getKeyword() const override { return QStringLiteral("plane"); }
    CutPlaneObject* clone(QObject* parent) const override { return new CutPlaneObjectSimple(parent); }

    double getNormalIncrement() const { return normalIncrement_; }
    bool getNormalIncrementAuto() const { return normalIncrementAuto_; }
    double getNormalIncrementTarget() const { return normalIncrementTarget_; }

    AWList addControls(QWidget* parent) override;
    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    QStringList getHelp() const override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;

    bool wheelEvent(RenderTarget* target, QWheelEvent* event) override;
    bool keyPressEvent(RenderTarget* target, QKeyEvent* event) override;
    void interactiveRender(RenderTarget* target) override;
    // 1 (move) within window width / 64 pixels of the origin's screen
    // point, else 18 (rotate); each with its prompt.
    int getModeFromPosition(RenderTarget* target, const QPoint& pos) override;

    using CutPlaneObject::setDip;
    using CutPlaneObject::setDipDirection;
    using CutPlaneObject::setNormal;

public slots:
    void setNormal(const DVect3& normal);
    void setDip(const double& degrees);
    void setDipDirection(const double& degrees);
    // Typing an increment switches the automatic increment off.
    void setNormalIncrement(const double& increment);
    void setNormalIncrementAuto(bool on);
    void setNormalIncrementTarget(const double& target);
    void incrementNormalPos();
    void incrementNormalNeg();

signals:
    void normalChanged(const DVect3& normal);
    void dipChanged(const double& dip);
    void dipDirectionChanged(const double& dipDirection);
    void normalIncrementChanged(const double& increment);
    void normalIncrementAutoChanged(bool on);
    void normalIncrementTargetChanged(const double& target);

protected:
    // normalChanged, then dipChanged, dipDirectionChanged or both, as the
    // change came from.
    void planeChanged(int plane, PlaneChange what) override;

private:
    // The automatic increment from the target's view, when on.
    void updateAutoIncrement(RenderTarget* target);
    void nudge(double steps);

    double normalIncrement_ = 0.0;
    bool normalIncrementAuto_ = true;
    double normalIncrementTarget_ = 0.05;
    int wheelDelta_ = 0;
};

} // namespace morvel3d
