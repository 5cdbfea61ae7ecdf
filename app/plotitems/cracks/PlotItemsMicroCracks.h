#pragma once
// The microcrack disks: every broken spring of the main lattice, and every
// flat-joint spring with broken contacts, as a hexagonal disk at its crack
// point (the midpoint of its end nodes when none is stored) facing along
// the spring. Disks are grouped into switchable coloured labels made of the
// parts the user asks for, joined by "-": "FJ <p> % broken" (flat joints),
// "Counter <n>" (the spring's crack counter), the rock layer of its first
// end node, and with "Connected" the cluster or stage of its fluid joint
// ("no group" without one); "Microcracks" when there is no part. Filters:
// the creation-time window (both bounds inclusive), the joint type (0 all,
// 1 flat joints, 2 broken springs) and connection to an active fluid joint.
//
// Sizes: the disk radius is the spring radius, or with "Use gap"
// min(g, a) x s, a the crack's aperture (cracks of |a| <= 1e-8 m get no
// disk), g the largest aperture in the window capped at the max gap value
// and s = resolution / g when g < 1 mm (else 1), so the widest crack is as
// wide as a lattice spacing. Apertures and the cap are worked in metres;
// the max gap value is entered in the display aperture unit (m, or in).
// Radii and positions are in the position unit (m, or ft).
//
// Area: the fluid volume over the aperture of the drawn cracks whose fluid
// joint's aperture reaches the threshold (m2, or ft2), shown in the
// mouse-over lines.
//
// Cluster colours: with a grouping the labels of every cluster of the
// description take the colours of its cluster-colour map (or give theirs
// to it); a recoloured label goes to the main window's
// onClusterColorChanged and its clusterColorChanged recolours the label.
//
// Save block "PlotItemsMicroCracks" version 9 after the base's: the disks'
// block, usesResetCounter (from 0), usesGap (1), a dropped double (2),
// byLayer (3), connected (4), a dropped bool (5), jointType (6), groupBy
// (7), the creation window (8), maxGapValue and apertThreshold (9). A
// refused block leaves the item as it was; NaN window bounds read as unset.

#include "plotitems/cracks/CrackRecords.h"

#include "cassel/DI2Disks.h"
#include "cassel/PlotItem.h"

#include "gorsk/FArray.h"

class PlotItemsMicroCracks : public morvel3d::PlotItem {
    Q_OBJECT

public:
    explicit PlotItemsMicroCracks(QObject* parent = nullptr);
    ~PlotItemsMicroCracks() override;

    void copy(const morvel3d::Entity* other) override;
    void reset(morvel3d::RenderTarget* target) override;
    void initialize(morvel3d::RenderTarget* target) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Micro Cracks"); }
    QString getTypeNameString() const override { return getTypeName(); }
    QString getKeyword() const override { return QStringLiteral("microCracks"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Micro Cracks/Disks"), QString(), 0, 0}}; }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemsMicroCracks(parent); }
    bool usesCutPlane() const override { return true; }
    bool usesClipBox() const override { return true; }
    void clear() override;
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;

    bool usesResetCounter() const { return usesResetCounter_; }
    bool usesGap() const { return usesGap_; }
    double maxGapValue() const { return maxGapValue_; }
    double gapScale() const { return gapScale_; }
    bool byLayer() const { return byLayer_; }
    bool connected() const { return connected_; }
    double lowerCreationTime() const { return lowerCreationTime_; }
    double upperCreationTime() const { return upperCreationTime_; }
    int groupBy() const { return groupBy_; }
    int jointType() const { return jointType_; }
    double apertThreshold() const { return apertThreshold_; }
    double crackArea() const { return crackArea_; }
    morvel3d::DI2Disks& disks() { return disks_; }
    const FArray<MicroCrackRecord, 32>& records() const { return records_; }

public slots:
    void setUsesResetCounter(bool on);
    void setByLayer(bool on);
    void setConnected(bool on);
    void setLowerCreationTime(const double& time);
    void setUpperCreationTime(const double& time);
    void setUsesGap(bool on);
    void setMaxGapValue(const double& value);
    void setGroupBy(int group);
    void setJointType(int type);
    void setApertThreshold(const double& threshold);
    // The labels of the description's clusters, coloured from its
    // cluster-colour map (entries it lacks take the labels' colours).
    void populateColorList();
    void onClusterColorChanged(const QColor& color, int index);
    void regenerateClusterColors(const QColor& color, const QString& label);

signals:
    void usesResetCounterChanged(bool on);
    void byLayerChanged(bool on);
    void connectedChanged(bool on);
    void lowerCreationTimeChanged(const double& time);
    void upperCreationTimeChanged(const double& time);
    void usesGapChanged(bool on);
    void maxGapValueChanged(const double& value);
    void groupByChanged(int group);
    void jointTypeChanged(int type);
    void apertThresholdChanged(const double& threshold);

private:
    void fill(morvel3d::RenderTarget* target);

    morvel3d::DI2Disks disks_;
    bool usesResetCounter_ = false;
    bool usesGap_ = false;
    double maxGapValue_ = 99999.99;
    double gapScale_ = 1.0;
    bool byLayer_ = false;
    bool connected_ = false;
    double lowerCreationTime_ = 0.0;
    double upperCreationTime_ = 1e30;
    int groupBy_ = 2;
    int jointType_ = 0;
    bool fieldUnits_ = false;
    double apertThreshold_ = 0.0;
    double crackArea_ = 0.0;
    FArray<MicroCrackRecord, 32> records_;
};
