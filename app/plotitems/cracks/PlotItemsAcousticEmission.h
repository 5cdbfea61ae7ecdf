#pragma once
// The predicted microseismic events: the lattice's joint-slip events, then
// its tension events (broken springs), as spheres of radius (M + 10) x the
// scale attribute's factor, M the event's magnitude (an event without a
// positive moment has M = -10 and radius 0), coloured by magnitude or by
// event time (model s). Only events with min <= M <= max are drawn, each
// with a record; the automatic scale makes the largest |M| of the window
// as large as the scale's target share of the model's size. Positions in
// the position unit (m, or ft).
//
// Save block "PlotItemsAcousticEmission" version 2 after the base's: the
// scale attribute's block, colorBy and emissionType (int32), then from 2
// the magnitude window (doubles; a NaN bound reads as unset). A colour or
// emission type outside its list, or a refused block, leaves the item as
// it was.

#include "plotitems/cracks/CrackRecords.h"

#include "cassel/AttScale.h"
#include "cassel/DI2Spheres.h"
#include "cassel/PlotItem.h"

#include "gorsk/FArray.h"

namespace morvellattice {
class IAE;
}

class PlotItemsAcousticEmission : public morvel3d::PlotItem {
    Q_OBJECT

public:
    enum ColorBy { Magnitude = 0, StartTime = 1 };
    enum EmissionType { All = 0, JointSlip = 1, BrokenSpring = 2 };

    explicit PlotItemsAcousticEmission(QObject* parent = nullptr);
    ~PlotItemsAcousticEmission() override;

    void copy(const morvel3d::Entity* other) override;
    void reset(morvel3d::RenderTarget* target) override;
    void initialize(morvel3d::RenderTarget* target) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    morvel3d::AWList addCaptionControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Predicted Microseismicity"); }
    QString getTypeNameString() const override { return getTypeName(); }
    QString getKeyword() const override { return QStringLiteral("pae"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Microseismicity/Predicted"), QString(), 0, 0}};
    }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemsAcousticEmission(parent); }
    bool usesClipBox() const override { return true; }
    void clear() override;
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;

    // The largest |M| of the window over the events of the emission type;
    // 0 when the kernel refuses access to the slip events.
    double largestMagnitude() const;

    int colorBy() const { return colorBy_; }
    int emissionType() const { return emissionType_; }
    double minRange() const { return minRange_; }
    double maxRange() const { return maxRange_; }
    morvel3d::DI2Spheres& spheres() { return spheres_; }
    morvel3d::AttScale& scale() { return scale_; }
    const FArray<PredictedEventRecord, 32>& records() const { return records_; }

public slots:
    void setColorBy(int colorBy);
    void setEmissionType(int type);
    void setMinRange(const double& magnitude);
    void setMaxRange(const double& magnitude);

signals:
    void colorByChanged(int colorBy);
    void emissionTypeChanged(int type);
    void minRangeChanged(const double& magnitude);
    void maxRangeChanged(const double& magnitude);

private:
    void fill(morvel3d::RenderTarget* target);
    void draw(const morvellattice::IAE& event);

    morvel3d::DI2Spheres spheres_;
    FArray<PredictedEventRecord, 32> records_;
    morvel3d::AttScale scale_;
    int colorBy_ = Magnitude;
    int emissionType_ = All;
    bool fieldUnits_ = false;
    double minRange_ = -30000.0;
    double maxRange_ = 30000.0;
};
