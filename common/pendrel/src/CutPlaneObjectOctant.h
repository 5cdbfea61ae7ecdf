#pragma once
// An octant cut (CPOctant): three planes through one origin, numbered 1, 2
// and 3 in texts, keywords, signals and controls (plane indices 0 to 2).
// What lies in front of all three is kept. The normals are independent:
// nothing keeps them perpendicular.
//
// Keywords: the common cut keywords, then "normal1", "dip1", "dd1" and the
// same for planes 2 and 3. Save block "CutPlaneObjectOctant" version 0
// after the base's: the user normals of planes 1, 2 and 3.

#include "CutPlaneObjectPlanes.h"

namespace morvel3d {

class CutPlaneObjectOctant : public CutPlaneObjectPlanes {
    Q_OBJECT

public:
    explicit CutPlaneObjectOctant(QObject* parent = nullptr);
    ~CutPlaneObjectOctant() override;

    QString getTypeName() const override { return QStringLiteral("Octant"); }
    QString getKeyword() const override { return QStringLiteral("octant"); }
    CutPlaneObject* clone(QObject* parent) const override { return new CutPlaneObjectOctant(parent); }

    AWList addControls(QWidget* parent) override;
    QStringList getHelp() const override;

    // The three translucent quarter-planes, opening towards the front of
    // all three planes, their edges and the origin.
    void interactiveRender(RenderTarget* target) override;

    using CutPlaneObject::setNormal;

public slots:
    void setNormal1(const DVect3& normal);
    void setDip1(const double& degrees);
    void setDipDirection1(const double& degrees);
    void setNormal2(const DVect3& normal);
    void setDip2(const double& degrees);
    void setDipDirection2(const double& degrees);
    void setNormal3(const DVect3& normal);
    void setDip3(const double& degrees);
    void setDipDirection3(const double& degrees);

signals:
    void normal1Changed(const DVect3& normal);
    void dip1Changed(const double& dip);
    void dipDirection1Changed(const double& dipDirection);
    void normal2Changed(const DVect3& normal);
    void dip2Changed(const double& dip);
    void dipDirection2Changed(const double& dipDirection);
    void normal3Changed(const DVect3& normal);
    void dip3Changed(const double& dip);
    void dipDirection3Changed(const double& dipDirection);

private:
    void emitPlane(int plane, bool normal, bool dip, bool dipDirection) override;
};

} // namespace morvel3d
