#pragma once
// Every open pipe that belongs to a cluster (or, with boundaryOnly, that
// crosses a cluster boundary) as a cylinder between its two fluid joints,
// in one colour or coloured by the mean aperture (m, in) or the flow rate
// (m3/s, bbl/min); permeableOnly leaves impermeable pipes out. The radii
// are the joints' apertures in the position unit (in field units the
// aperture in inches over 12 to meet positions in ft).
//
// Save block "PlotItemsClusterPipes" version 2: property (int, 0 to 2;
// another value refuses the block), colorByMagnitude (bool), permeableOnly
// (bool, from 1), boundaryOnly (bool, from 2).

#include "plotitems/fluid/FluidPickRecords.h"
#include "plotitems/fluid/FluidRecordItem.h"

#include "cassel/AttMap.h"
#include "cassel/DI2Cylinders.h"
#include "cassel/PlotItem.h"

#include <vector>

class PlotItemsClusterPipes : public FluidRecordItem<PipeEndsRecord> {
    Q_OBJECT

public:
    enum Property { Uniform = 0, Aperture = 1, FlowRate = 2 };

    explicit PlotItemsClusterPipes(QObject* parent);
    ~PlotItemsClusterPipes() override;

    void copy(const morvel3d::Entity* other) override;
    void initialize(morvel3d::RenderTarget* target) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void generate(morvel3d::RenderTarget* target) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;

    QStringList pickLines(qint64 number) const override;
    morvel3d::DI2Cylinders& cylinders() { return cylinders_; }
    int property() const { return property_; }
    bool colorByMagnitude() const { return colorByMagnitude_; }
    bool permeableOnly() const { return permeableOnly_; }
    bool boundaryOnly() const { return boundaryOnly_; }
    morvel3d::AttMap& map() { return map_; }

public slots:
    void setProperty(int property);
    void setPermeableOnly(bool on);
    void setBoundaryOnly(bool on);

signals:
    void propertyChanged(int property);
    void permeableOnlyChanged(bool on);
    void boundaryOnlyChanged(bool on);

private:
    void walk() override;
    void switchColouring();
    void restoreFields(QDataStream& stream) override;

    morvel3d::AttMap map_;
    morvel3d::DI2Cylinders cylinders_;
    int property_ = Uniform;
    bool colorByMagnitude_ = false;
    bool permeableOnly_ = false;
    bool boundaryOnly_ = false;
};
