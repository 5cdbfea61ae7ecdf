#pragma once
// The matrix contour: the zone cells coloured by the matrix flow rate
// (m3/s per m2 of mid-plane, bbl/min in field units) or the relative matrix
// pressure (Pa, psi) of the springs that cross each zone's mid-planes, as
// the vector's length or one component. The reference minimum pressure is
// added to the pressure, whatever the component; the flow rate is never
// shifted. Keyword "matrixcont", menu entry "Matrix/Contours".
//
// The reference is always made: from the kernel's model description when
// there is one (else 0 Pa), and it follows the description at every
// generation until the user or a plot file sets it.
//
// Save block "PlotItemMatrixContour" version 2 after the grid contour's:
// the reference record.

#include "PlotItemGridContour.h"

namespace morvellattice {
class OverrideRefMinStress;
}

class PlotItemMatrixContour : public PlotItemGridContour {
    Q_OBJECT

public:
    explicit PlotItemMatrixContour(QObject* parent = nullptr);
    ~PlotItemMatrixContour() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    void generate(morvel3d::RenderTarget* target) override;
    QString getTypeName() const override { return QStringLiteral("Matrix Contour"); }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemMatrixContour(parent); }
    QString getKeyword() const override { return QStringLiteral("matrixcont"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Matrix/Contours"), QString(), 0, 0}}; }

    QString getVariableNames() const override { return QStringLiteral("flow rate,pressure"); }
    QString getVariableNamesWithUnits(bool fieldUnits) const override;
    QString getComponentNames() const override { return QStringLiteral("Magnitude,X,Y,Z"); }
    double getGridValue(const morvellattice::ILattice* lattice, const morvellattice::IZone* zone) override;
    bool isComponentActive() const override { return getContourBy() == 0 || getContourBy() == 1; }
    bool usesSubLatticeGrid() const override { return false; }

    morvellattice::OverrideRefMinStress* getRefMinStress() const { return refMinStress_; }

private:
    morvellattice::OverrideRefMinStress* refMinStress_;
};
