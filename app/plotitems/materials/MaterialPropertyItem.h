#pragma once
// The common part of the two rock-property contours: one contoured point
// per node or spring valued with the chosen property (contour-by: 0
// Young's modulus, 1 fracture toughness, 2 tensile strength, 3 UCS, 4
// density where offered), the caption "Contour of <property (unit)>" in
// the unit system of the last generate, the mouse-over line and the
// wiring. Values come from the lattice's material table (SI) and are shown
// in Pa, Pa m^0.5, Pa, MPa and kg/m3, or psi, psi in^0.5, psi, psi and
// lb/ft3 in field units. A choice outside the list shows 0 and names no
// property.

#include "MaterialRecords.h"

#include "cassel/DI2PointsContour.h"
#include "cassel/PlotItem.h"

#include "gorsk/FArray.h"

#include <QStringList>

class MaterialPropertyItem : public morvel3d::PlotItem {
    Q_OBJECT

public:
    enum Property { YoungsModulus = 0, Toughness = 1, TensileStrength = 2, Ucs = 3, Density = 4 };

    ~MaterialPropertyItem() override;

    void reset(morvel3d::RenderTarget* target) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    QString getTypeNameString() const override { return getTypeName(); }
    bool usesCutPlane() const override { return true; }
    bool usesClipBox() const override { return true; }
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;

    int contourBy() const { return contourBy_; }
    morvel3d::DI2PointsContour& points() { return points_; }
    const FArray<MaterialPropertyRecord, 32>& records() const { return records_; }

    // A property value v (SI) as shown: MPa for UCS in SI, the field unit
    // of its kind in field units.
    static double shown(int property, double v, bool fieldUnits);

public slots:
    void setContourBy(int choice);

signals:
    void contourByChanged(int choice);

protected:
    // properties: how many of the list the item offers; entityWord: the
    // mouse-over's name of what a record holds ("Node Index").
    MaterialPropertyItem(QObject* parent, int properties, const QString& entityWord);

    // Walks the lattice and adds the points and their records.
    virtual void fill() = 0;
    // The "Property Name" control, first of the item's own.
    morvel3d::AWList propertyControl(QWidget* parent);
    // The property's name, "" outside the list.
    QString propertyName(int choice) const;

    morvel3d::DI2PointsContour points_;
    FArray<MaterialPropertyRecord, 32> records_;
    int contourBy_ = YoungsModulus;
    bool fieldUnits_ = false;

private:
    int properties_;
    QString entityWord_;
};
