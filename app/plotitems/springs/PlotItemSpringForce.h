#pragma once
// Every selected lattice spring as a line between its end nodes (through
// the item's coordinate map), coloured on a contour scale by a force of the
// spring (N, lbf in field units). F is the spring's total force, or the sum
// of its flat joint's contact forces, optionally minus the spring's stored
// force ("Current minus Stored"); n the unit direction from the second end
// node to the first, for a jointed spring the joint normal turned towards
// it; N = F.n. The force types: 0 "normal" N, 1 "normal tension" N of the
// springs with N > 0, 2 "shear" |F - N n|, 3 "limit force total" and
// 4 "limit force difference" the spring's tensile and toughness breaking
// strengths. Only springs with lower limit <= N <= upper limit are drawn,
// whatever the type; "Has Joint" keeps jointed springs only, "Exclude
// broken springs" intact ones only. Draws nothing without a model
// description. Keyword "springforces", menu entry "Monitor/Spring Forces".
//
// Save block "PlotItemSpringForce" version 4 with the base's data inside
// it: force type (int32), has joint (bool), current minus stored (bool),
// lower and upper limit (double, from version 3; a NaN is no limit),
// exclude broken springs (bool, from 4); older versions carry the fields up
// to has joint (1) and the flag (2). A force type outside the list refuses
// the block.

#include "plotitems/springs/SpringPickRecords.h"
#include "plotitems/springs/SpringRecordItem.h"

#include "cassel/AttMap.h"
#include "cassel/DI2LineContoursSolid.h"

class PlotItemSpringForce : public SpringRecordItem<springitems::SpringForceRecord> {
    Q_OBJECT

public:
    explicit PlotItemSpringForce(QObject* parent = nullptr);
    ~PlotItemSpringForce() override;

    // "normal", "normal tension", "shear", "limit force total", "limit
    // force difference".
    static QStringList forceTypeNames();
    static constexpr double noLimit = 1e30;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    QString getTypeName() const override { return QStringLiteral("Spring Forces"); }
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override { return new PlotItemSpringForce(parent); }
    QString getKeyword() const override { return QStringLiteral("springforces"); }

    int getForceType() const { return forceType_; }
    bool getHasJoint() const { return hasJoint_; }
    bool getExcludeBrokenSprings() const { return excludeBroken_; }
    bool getDeltaCurrentStored() const { return deltaCurrentStored_; }
    double getLowerLimit() const { return lowerLimit_; }
    double getUpperLimit() const { return upperLimit_; }
    morvel3d::DI2LineContoursSolid& lines() { return lines_; }
    morvel3d::AttMap& map() { return map_; }

public slots:
    void setForceType(int type);
    void setHasJoint(bool on);
    void setExcludeBrokenSprings(bool on);
    void setDeltaCurrentStored(bool on);
    void setLowerLimit(const double& limit);
    void setUpperLimit(const double& limit);

signals:
    void forceTypeChanged(int type);
    void hasJointChanged(bool on);
    void excludeBrokenSpringsChanged(bool on);
    void deltaCurrentStoredChanged(bool on);
    void lowerLimitChanged(const double& limit);
    void upperLimitChanged(const double& limit);

protected:
    void walk() override;
    QStringList pickLines(const springitems::SpringForceRecord& record) const override;
    void restoreBlock(QDataStream& stream) override;
    QString treeEntry() const override { return QStringLiteral("Monitor/Spring Forces"); }

private:
    morvel3d::DI2LineContoursSolid lines_;
    morvel3d::AttMap map_;
    int forceType_ = 1;
    bool hasJoint_ = false;
    bool excludeBroken_ = false;
    bool deltaCurrentStored_ = false;
    double lowerLimit_ = -noLimit;
    double upperLimit_ = noLimit;
};
