#pragma once
// The trace of the joints in the main lattice: a point on every spring a
// joint cuts, at the joint/spring intersection or the spring's centre
// (AttJointIntersect), coloured by property: 0 "Uniform" (one label "Joint
// Set 1", or with "Use color" one label per joint name), 1 "Slip state"
// ("Has slipped" for flag bit 5, else "Has not slipped"), 2 "Open state"
// ("Open" for flag bit 24, else "Closed"). A label switched off hides its
// points. "Connected only" keeps the springs whose fluid joint belongs to a
// cluster; "Permeable only" drops those whose fluid joint is marked
// impermeable (a joint spring without fluid joint stays). Each generate
// sums the joint areas (fluid volume / aperture, 0 for an aperture of
// 1e-10 m or less; m2, ft2 in field units) of the slipped and of the open
// traced springs; the mouse-over names them. Changing the property empties
// the label list. Draws nothing without a model description. Keyword
// "jointTrace", menu entry "Joints/Joint Traces".
//
// Save block "PlotItemsJointTrace" version 4 after the base's: use color
// (bool), property (int32, from 1), permeable only (bool, from 2),
// connected only (bool, from 3), the intersect attribute (from 4). A
// property outside the list refuses the block.

#include "plotitems/springs/SpringPickRecords.h"
#include "plotitems/springs/SpringRecordItem.h"

#include "cassel/AttJointIntersect.h"
#include "cassel/DI2Points.h"

class PlotItemsJointTrace : public SpringRecordItem<springitems::JointTraceRecord> {
    Q_OBJECT

public:
    explicit PlotItemsJointTrace(QObject* parent = nullptr);
    ~PlotItemsJointTrace() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    QString getTypeName() const override { return QStringLiteral("Joint Trace"); }
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override { return new PlotItemsJointTrace(parent); }
    QString getKeyword() const override { return QStringLiteral("jointTrace"); }

    bool getUsesColor() const { return usesColor_; }
    int getProperty() const { return property_; }
    bool getPermeableOnly() const { return permeableOnly_; }
    bool getConnectedOnly() const { return connectedOnly_; }
    double getSlippedArea() const { return slippedArea_; }
    double getOpenArea() const { return openArea_; }
    morvel3d::DI2Points& points() { return points_; }
    morvel3d::AttJointIntersect* getIntersect() const { return intersect_; }

public slots:
    void setUsesColor(bool on);
    void setProperty(int property);
    void setPermeableOnly(bool on);
    void setConnectedOnly(bool on);

signals:
    void usesColorChanged(bool on);
    void propertyChanged(int property);
    void permeableOnlyChanged(bool on);
    void connectedOnlyChanged(bool on);

protected:
    void walk() override;
    QStringList pickLines(const springitems::JointTraceRecord& record) const override;
    void restoreBlock(QDataStream& stream) override;
    QString treeEntry() const override { return QStringLiteral("Joints/Joint Traces"); }

private:
    morvel3d::DI2Points points_;
    bool usesColor_ = false;
    int property_ = 0;
    bool permeableOnly_ = false;
    bool connectedOnly_ = false;
    double slippedArea_ = 0.0;
    double openArea_ = 0.0;
    morvel3d::AttJointIntersect* intersect_;
};
