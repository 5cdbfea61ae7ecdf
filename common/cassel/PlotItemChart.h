#pragma once
// A plot item that draws one chart (DI2Chart). Made with a chart, it draws
// that one (the caller keeps it); made without, it makes and owns one. The
// chart is a child entity: it is copied, drawn, captioned and gives its
// controls with the item, but the item's subclass saves and restores it in
// its own block (saveChart, restoreChart), so the base's passes leave it
// out.

#include "cassel/DI2Chart.h"
#include "cassel/PlotItemTwoDim.h"

#include <memory>

namespace morvel3d {

class PlotItemChart : public PlotItemTwoDim {
    Q_OBJECT

public:
    explicit PlotItemChart(QObject* parent = nullptr, DI2Chart* chart = nullptr, int type = 0);
    ~PlotItemChart() override;

    DI2Chart* getChart() { return chart_; }
    const DI2Chart* getChart() const { return chart_; }

protected:
    void saveChart(QDataStream& stream) const;
    void restoreChart(QDataStream& stream);

private:
    std::unique_ptr<DI2Chart> owned_;
    DI2Chart* chart_;
};

} // namespace morvel3d
