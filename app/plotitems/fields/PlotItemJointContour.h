#pragma once
// The joint contour: one coloured point on every joint spring, at the
// joint/spring intersection or the spring's centre (AttJointIntersect),
// showing the force on the joint (property 0 the signed normal force, 1
// the shear-force magnitude; N, lbf in field units) or the stress on it
// (2 the normal stress, 3 the shear-stress magnitude; Pa, psi), the stress
// averaged by the lattice over the springs of the same joint within the
// search radius. Keyword "jointContour", menu entry "Joints/Contour Forces".
//
// The search radius is in the position unit (m, ft in field units; twice
// the model resolution by default) and goes to the lattice in metres. The
// generation processes pending interface events every 5000 springs, so
// that its stop button works; a generation asked for meanwhile runs after
// this one.
//
// Save block "PlotItemJointContour" version 1 after the base's: radius
// (double), property (int32), permeableOnly (bool), then the intersect
// attribute (from version 1). A NaN or negative radius read from a file
// keeps the current one; a refused block leaves the item as it was.

#include "FieldRecords.h"
#include "PlotItemJoint.h"

#include "cassel/DI2PointsContour.h"

#include <QIcon>

class PlotItemJointContour : public PlotItemJoint {
    Q_OBJECT

public:
    explicit PlotItemJointContour(QObject* parent = nullptr);

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Joint Contour Forces"); }
    // Forgets what was drawn and the pick records.
    void clear() override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    PlotItem* getClone(QObject* parent) const override { return new PlotItemJointContour(parent); }
    QString getKeyword() const override { return QStringLiteral("jointContour"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Joints/Contour Forces"), QString(), 0, 0}}; }

    int getProperty() const { return property_; }
    bool getPermeableOnly() const { return permeableOnly_; }
    double getRadius() const { return radius_; }
    bool getStopLoading() const { return stopLoading_; }
    morvel3d::DI2PointsContour* getPointDisplay() { return &pointDisplay_; }
    const FArray<JointForceRecord, 32>& records() const { return records_; }

public slots:
    void setProperty(int property);
    void setPermeableOnly(bool on);
    void setRadius(const double& radius);
    void setStopLoading(bool on);

signals:
    void propertyChanged(int property);
    void permeableOnlyChanged(bool on);
    void radiusChanged(const double& radius);
    void stopLoadingChanged(bool on);

private:
    void fill() override;
    // Lets the interface handle its events; false when the user stops.
    bool breathe();

    morvel3d::DI2PointsContour pointDisplay_;
    FArray<JointForceRecord, 32> records_;
    int property_ = 0;
    bool permeableOnly_ = false;
    double radius_ = 0.0;
    bool stopLoading_ = false;
    QIcon stopIcon_;
};
