#pragma once
// The stress contour: the zone cells of the main lattice's zone grid
// coloured by the zone stress (ZoneStress): the magnitude of the principal
// stresses sqrt(s1^2 + s2^2 + s3^2), the largest, intermediate or least
// principal stress, or one Cartesian component, in Pa (psi in field units),
// with the reference minimum stress added to every value. Keyword
// "strsscont", menu entry "Contours/Stress".
//
// The one variable "stress" has the components; a variable other than 0
// (only a plot file can set one) contours the reference alone. The zone
// stress is recomputed for every zone at every generation.
//
// A generation that drew nothing ends the caption with "No zones to show".
//
// The reference is always made: from the kernel's model description when
// there is one (else 0 Pa), and it follows the description at every
// generation until the user or a plot file sets it.
//
// Save block "PlotItemStressContour" version 3 after the grid contour's:
// current minus stored (bool, from version 2), the reference record (from
// version 3).

#include "PlotItemGridContour.h"

#include "gorsk/SymTensor.h"

namespace morvellattice {
class OverrideRefMinStress;
}

class PlotItemStressContour : public PlotItemGridContour {
    Q_OBJECT

public:
    explicit PlotItemStressContour(QObject* parent = nullptr);
    ~PlotItemStressContour() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    void generate(morvel3d::RenderTarget* target) override;
    QString getTypeName() const override { return QStringLiteral("Stress Contour"); }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemStressContour(parent); }
    QString getKeyword() const override { return QStringLiteral("strsscont"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Contours/Stress"), QString(), 0, 0}}; }

    QString getVariableNames() const override { return QStringLiteral("stress"); }
    QString getVariableNamesWithUnits(bool fieldUnits) const override;
    QString getComponentNames() const override;
    double getGridValue(const morvellattice::ILattice* lattice, const morvellattice::IZone* zone) override;
    bool isComponentActive() const override { return getContourBy() == 0; }
    bool usesSubLatticeGrid() const override { return false; }

    bool getDeltaCurrentStored() const { return deltaCurrentStored_; }
    morvellattice::OverrideRefMinStress* getRefMinStress() const { return refMinStress_; }

    // The value of component (0 .. 9) of a zone stress, in Pa; 0 for any
    // other component.
    static double component(const SymTensor& stress, int component);

public slots:
    void setDeltaCurrentStored(bool on);

signals:
    void deltaCurrentStoredChanged(bool on);

private:
    bool deltaCurrentStored_ = false;
    morvellattice::OverrideRefMinStress* refMinStress_;
};
