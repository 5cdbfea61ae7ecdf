#pragma once
// A point at the middle of every spring, coloured on a contour scale by the
// spring's area (property 0: the stored Voronoi face area when the model
// uses Voronoi cells, else pi (r / 2)^2 of the spring radius r; m2, ft2 in
// field units) or its length (property 1; m, ft), drawn when minimum
// cut-off < value < maximum cut-off. Draws nothing without a model
// description. Type name "Spring Properties", keyword "sprprops", menu
// entry "Monitor/Spring Property".
//
// Save block "PlotItemSpringLength" version 2 after the base's: minimum
// and maximum cut-off (double; a NaN is no cut-off), property (int32, from
// version 2). A property other than 0 or 1 refuses the block.

#include "plotitems/springs/SpringPickRecords.h"
#include "plotitems/springs/SpringRecordItem.h"

#include "cassel/DI2PointsContour.h"

class PlotItemSpringLength : public SpringRecordItem<springitems::SpringEndsRecord> {
    Q_OBJECT

public:
    explicit PlotItemSpringLength(QObject* parent = nullptr);
    ~PlotItemSpringLength() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    QString getTypeName() const override { return QStringLiteral("Spring Properties"); }
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override { return new PlotItemSpringLength(parent); }
    QString getKeyword() const override { return QStringLiteral("sprprops"); }

    int getProperty() const { return property_; }
    double getMinCutoff() const { return minCutoff_; }
    double getMaxCutoff() const { return maxCutoff_; }
    morvel3d::DI2PointsContour& points() { return points_; }

public slots:
    void setProperty(int property);
    // Store and regenerate without the change signal.
    void setMinCutoff(const double& cutoff);
    void setMaxCutoff(const double& cutoff);

signals:
    void propertyChanged(int property);
    void minCutoffChanged(const double& cutoff);
    void maxCutoffChanged(const double& cutoff);

protected:
    void walk() override;
    QStringList pickLines(const springitems::SpringEndsRecord& record) const override;
    void restoreBlock(QDataStream& stream) override;
    QString treeEntry() const override { return QStringLiteral("Monitor/Spring Property"); }

private:
    morvel3d::DI2PointsContour points_;
    int property_ = 0;
    double minCutoff_ = 0.0;
    double maxCutoff_;
};
