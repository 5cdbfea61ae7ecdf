#pragma once
// The springs of the sub-lattice's zones as lines between their end nodes
// (through the coordinate map), coloured by a force value (N, lbf in field
// units): the normal force Fn = F.n, the normal force in tension only, the
// shear force |F - Fn n|, or one of the spring's two limit forces (its
// tensile and toughness strengths). F is the spring's force, or the sum of
// its contacts' forces for a flat-joint spring; n the unit vector from the
// second end node to the first, or the joint normal turned along it. Only
// springs whose normal force lies within the limits are drawn, whatever the
// value shown; filters keep jointed springs, intact springs, and the zones
// by activation ("Plot Active", "Plot Inactive": both or neither, every
// zone). Keyword "sb-springforces", menu entry "Sub-lattice/Spring Forces".
//
// "Current minus Stored": the model keeps no stored spring forces, so the
// setting is kept and saved but the force is always the current one.
//
// Mouse-over: "ID = <id + 1> Pos=<x>,<y>,<z>" (the spring's middle before
// the map) and "Force <value>".
// Save block "PlotItemSbSpringForce" version 1, the base's data inside it:
// forceType (int32), hasJoint, deltaCurrentStored (bool), lowerLimit,
// upperLimit (double; NaN is no limit), excludeBrokenSprings (bool), then
// plotActive, plotInactive (bool, from 1). A refused block leaves the item
// as it was.

#include "plotitems/sublattice/SbPlotItem.h"
#include "plotitems/sublattice/SbRecords.h"

#include "cassel/AttMap.h"
#include "cassel/DI2LineContoursSolid.h"

#include "gorsk/FArray.h"

namespace morvellattice {
class INode;
class ISpring;
} // namespace morvellattice

class PlotItemSbSpringForce : public SbPlotItem {
    Q_OBJECT

public:
    explicit PlotItemSbSpringForce(QObject* parent = nullptr);
    ~PlotItemSbSpringForce() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    void clear() override;
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    QString getTypeName() const override { return QStringLiteral("SB-Spring Forces"); }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemSbSpringForce(parent); }
    QString getKeyword() const override { return QStringLiteral("sb-springforces"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Sub-lattice/Spring Forces"), QString(), 0, 0}};
    }

    // The value of a spring for force type type, or false when the spring
    // is not drawn (tension only, the limits); p1, p2 its end positions.
    struct Value {
        bool drawn = false;
        double normal = 0.0;
        double value = 0.0;
    };
    Value springValue(const morvellattice::ISpring& spring, const DVect3& p1, const DVect3& p2, bool fieldUnits) const;

    int forceType() const { return forceType_; }
    bool hasJoint() const { return hasJoint_; }
    bool excludeBrokenSprings() const { return excludeBrokenSprings_; }
    bool deltaCurrentStored() const { return deltaCurrentStored_; }
    double lowerLimit() const { return lowerLimit_; }
    double upperLimit() const { return upperLimit_; }
    bool plotActive() const { return plotActive_; }
    bool plotInactive() const { return plotInactive_; }
    morvel3d::DI2LineContoursSolid* lines() { return &lines_; }
    morvel3d::AttMap* map() { return &map_; }
    const FArray<SbForceRecord, 32>& records() const { return records_; }

public slots:
    void setForceType(int type);
    void setHasJoint(bool on);
    void setExcludeBrokenSprings(bool on);
    void setDeltaCurrentStored(bool on);
    void setLowerLimit(const double& limit);
    void setUpperLimit(const double& limit);
    void setPlotActive(bool on);
    void setPlotInactive(bool on);

signals:
    void forceTypeChanged(int type);
    void hasJointChanged(bool on);
    void excludeBrokenSpringsChanged(bool on);
    void deltaCurrentStoredChanged(bool on);
    void lowerLimitChanged(const double& limit);
    void upperLimitChanged(const double& limit);

private:
    void walk();

    morvel3d::DI2LineContoursSolid lines_;
    FArray<SbForceRecord, 32> records_;
    morvel3d::AttMap map_;
    int forceType_ = 1;
    bool hasJoint_ = false;
    bool excludeBrokenSprings_ = false;
    bool deltaCurrentStored_ = false;
    double lowerLimit_ = -1e30;
    double upperLimit_ = 1e30;
    bool plotActive_ = true;
    bool plotInactive_ = false;
};
