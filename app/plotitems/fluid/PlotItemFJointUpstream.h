#pragma once
// At every open fluid joint that has an upstream joint (the neighbour the
// fluid network chose), a vector toward that joint: unit length, or with
// useScale the joint's pressure (Pa, psi in field units). A joint whose
// upstream joint lies at its own position gets the zero vector.
//
// Save block "PlotItemFJointUpstream" version 1: useScale (bool; a
// version-0 block keeps the current value).

#include "plotitems/fluid/FluidPickRecords.h"
#include "plotitems/fluid/FluidRecordItem.h"

#include "cassel/DI2Vectors.h"
#include "cassel/PlotItem.h"

#include <vector>

class PlotItemFJointUpstream : public FluidRecordItem<UpstreamRecord> {
    Q_OBJECT

public:
    explicit PlotItemFJointUpstream(QObject* parent);
    ~PlotItemFJointUpstream() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void generate(morvel3d::RenderTarget* target) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;

    QStringList pickLines(qint64 number) const override;
    morvel3d::DI2Vectors& vectors() { return vectors_; }
    bool useScale() const { return useScale_; }

public slots:
    void setUseScale(bool on);

signals:
    void useScaleChanged(bool on);

private:
    void walk() override;
    void restoreFields(QDataStream& stream) override;

    morvel3d::DI2Vectors vectors_;
    bool useScale_ = true;
};
