#pragma once
// The stress tensor field: at the centre of every zone of the main
// lattice's zone grid (through the map attribute; feet in field units) up
// to three arrows along the principal directions of the zone stress
// (ZoneStress), sigma1 the least, sigma3 the largest, each the principal
// stress (Pa, psi in field units, the reference minimum stress added)
// times its unit direction: a negative stress points against its axis.
// An arrow is drawn when minimum <= |arrow| <= maximum (a NaN fails);
// arrows are coloured by length, without heads. Arrow tags count from 2.
// Every arrow the display keeps (not one behind the cut plane) gets a
// record, so that arrow n is record n. A generation that drew nothing ends
// the caption with "No zones to show". Keyword "stresstensorfield", menu
// entry "Stress/Tensor".
//
// The reference is always made (see PlotItemStressContour).
//
// Save block "PlotItemStressTensor" version 3 after the base's: current
// minus stored (bool), then from version 1 the map attribute and the
// Sigma1..3 flags (bool), from version 2 the maximum and the minimum
// (double; NaN reads as no bound), from version 3 the reference record.

#include "FieldRecords.h"

#include "cassel/AttMap.h"
#include "cassel/DI2Vectors.h"
#include "cassel/PlotItem.h"

#include "gorsk/FArray.h"

namespace morvellattice {
class OverrideRefMinStress;
}

class PlotItemStressTensor : public morvel3d::PlotItem {
    Q_OBJECT

public:
    explicit PlotItemStressTensor(QObject* parent = nullptr);
    ~PlotItemStressTensor() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Stress Tensor Field"); }
    QString getTypeNameString() const override { return getTypeName(); }
    bool usesCutPlane() const override { return true; }
    bool usesClipBox() const override { return true; }
    // Forgets what was drawn and the pick records.
    void clear() override;
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    PlotItem* getClone(QObject* parent) const override { return new PlotItemStressTensor(parent); }
    QString getKeyword() const override { return QStringLiteral("stresstensorfield"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Stress/Tensor"), QString(), 0, 0}}; }

    morvel3d::DI2Vectors* getVectorDisplay() { return &vectorDisplay_; }
    morvel3d::AttMap* getMap() { return &map_; }
    morvellattice::OverrideRefMinStress* getRefMinStress() const { return refMinStress_; }
    const FArray<StressArrowRecord, 32>& records() const { return records_; }
    bool getDeltaCurrentStored() const { return deltaCurrentStored_; }
    bool getPlotComponent(int k) const { return sigma_[k]; }
    double getMaxVal() const { return maximum_; }
    double getMinVal() const { return minimum_; }

public slots:
    void setDeltaCurrentStored(bool on);
    void setMaxVal(const double& value);
    void setMinVal(const double& value);
    void setPlotComponent1(bool on);
    void setPlotComponent2(bool on);
    void setPlotComponent3(bool on);

signals:
    void maxValChanged(const double& value);
    void minValChanged(const double& value);
    void deltaCurrentStoredChanged(bool on);
    void plotComponentSigma1Changed(bool on);
    void plotComponentSigma2Changed(bool on);
    void plotComponentSigma3Changed(bool on);

private:
    void fill();
    bool changeSigma(int k, bool on);

    morvel3d::DI2Vectors vectorDisplay_;
    FArray<StressArrowRecord, 32> records_;
    bool deltaCurrentStored_ = false;
    bool sigma_[3] = {true, true, true};
    double maximum_ = 1e30;
    double minimum_ = -1e30;
    morvel3d::AttMap map_;
    morvellattice::OverrideRefMinStress* refMinStress_;
};
