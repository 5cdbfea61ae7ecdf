#pragma once
// Carter leak-off at the open fluid joints: one marker per open joint,
// coloured by the time leak-off started there (s, -1 before it starts;
// never converted) or by the volume the joint has lost to leak-off so far
// (m3, ft3 in field units). Marker size: the joint's mean pipe length / 1.5,
// in the position unit.
//
// Save block "PlotitemCarterLeakoff" version 0: usesSameSize (bool),
// displayType (int, 0 or 1; another value refuses the block).

#include "plotitems/fluid/FluidPickRecords.h"
#include "plotitems/fluid/FluidRecordItem.h"

#include "cassel/AttMap.h"
#include "cassel/DI2Markers.h"
#include "cassel/PlotItem.h"

#include <vector>

class PlotitemCarterLeakoff : public FluidRecordItem<LeakoffMarkerRecord> {
    Q_OBJECT

public:
    enum DisplayType { InitialTime = 0, Volume = 1 };

    explicit PlotitemCarterLeakoff(QObject* parent);
    ~PlotitemCarterLeakoff() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void generate(morvel3d::RenderTarget* target) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;

    // The mouse-over lines of a drawn object's number; none for a number
    // outside the records.
    QStringList pickLines(qint64 number) const override;
    bool usesSameSize() const { return usesSameSize_; }
    int displayType() const { return displayType_; }
    morvel3d::AttMap& map() { return map_; }
    const morvel3d::DI2Markers& markers() const { return markers_; }

public slots:
    void setUsesSameSize(bool on);
    void setDisplayType(int type);

signals:
    void displayTypeChanged(int type);
    void usesSameSizeChanged(bool on);

private:
    void walk() override;
    void restoreFields(QDataStream& stream) override;

    morvel3d::DI2Markers markers_;
    morvel3d::AttMap map_;
    bool usesSameSize_ = true;
    int displayType_ = InitialTime;
};
