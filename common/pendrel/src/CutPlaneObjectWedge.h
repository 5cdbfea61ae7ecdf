#pragma once
// A wedge cut (CPWedge): two planes through one origin, numbered 1 and 2 in
// texts, keywords, signals and controls (plane indices 0 and 1). What lies
// in front of both is kept. The wedge angle, the opening between the two
// half-planes of the cut surface, is derived from the normals:
//   w = 180 - acos(N1 . N2) x 180 / pi   (degrees; the product clamped to
//   [-1, 1]), so equal normals give 180, perpendicular ones 90, opposite 0.
// Setting it turns plane 2 about the edge line unit(N1 x N2) by the
// difference; a drag of the handle (the line drawn in plane 2 from the
// origin, 2 x the view's radius long) turns plane 2 by the angle the
// pointer sweeps round the origin's screen point.
//
// Keywords: the common cut keywords, then "normal1", "dip1", "dd1",
// "normal2", "dip2", "dd2". Save block "CutPlaneObjectWedge" version 0
// after the base's: the user normals of planes 1 and 2.

#include "CutPlaneObjectPlanes.h"

namespace morvel3d {

class CutPlaneObjectWedge : public CutPlaneObjectPlanes {
    Q_OBJECT

public:
    explicit CutPlaneObjectWedge(QObject* parent = nullptr);
    ~CutPlaneObjectWedge() override;

    QString getTypeName() const override { return QStringLiteral("Wedge"); }
    QString getKeyword() const override { return QStringLiteral("wedge"); }
    CutPlaneObject* clone(QObject* parent) const override { return new CutPlaneObjectWedge(parent); }

    double getWedgeAngle() const;

    AWList addControls(QWidget* parent) override;
    QStringList getHelp() const override;

    // The translucent half-planes, the edge, the handle and the origin.
    void interactiveRender(RenderTarget* target) override;
    // The base's modes; a pointer on the handle (within window width / 64
    // pixels of its line, from that far out along it to that far past its
    // end) and not at the origin is mode 1 on the handle.
    int getModeFromPosition(RenderTarget* target, const QPoint& pos) override;
    void interactiveMove(RenderTarget* target) override;
    bool isHandleActive() const { return wedgeAngleHandleActive_; }

    using CutPlaneObject::setNormal;

public slots:
    void setNormal1(const DVect3& normal);
    void setDip1(const double& degrees);
    void setDipDirection1(const double& degrees);
    void setNormal2(const DVect3& normal);
    void setDip2(const double& degrees);
    void setDipDirection2(const double& degrees);
    // Turns plane 2 so that the wedge angle becomes w (degrees); plane 1
    // stays. A value outside 0..180 turns by the difference all the same.
    void setWedgeAngle(const double& w);

signals:
    void normal1Changed(const DVect3& normal);
    void dip1Changed(const double& dip);
    void dipDirection1Changed(const double& dipDirection);
    void normal2Changed(const DVect3& normal);
    void dip2Changed(const double& dip);
    void dipDirection2Changed(const double& dipDirection);
    void wedgeAngleChanged(const double& w);

private:
    void emitPlane(int plane, bool normal, bool dip, bool dipDirection) override;

    bool wedgeAngleHandleActive_ = false;
};

} // namespace morvel3d
