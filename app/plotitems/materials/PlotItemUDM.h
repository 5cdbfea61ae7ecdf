#pragma once
// One property of a user-defined spring model: for every spring governed
// by a spring-model plug-in, while the model description names a loaded
// plug-in, one contoured point at the spring's midpoint (mapped by the
// item's map attribute) valued with the chosen property of the spring's
// state block, drawn only inside [lower limit, upper limit] (a value that
// is not a number is never drawn). The property names come from the
// plug-in at initialize; names of higher numbers from an earlier plug-in
// stay. Keyword "udm", menu entry "User Defined Model".
//
// Save block "PlotItemUDM" version 1 after the base's: the points' block,
// the property index (int32), then (from version 1) the lower and upper
// limits (doubles; a NaN read is no limit). A refused block leaves the
// item as it was.

#include "MaterialRecords.h"

#include "cassel/AttMap.h"
#include "cassel/DI2PointsContour.h"
#include "cassel/PlotItem.h"

#include "gorsk/FArray.h"

#include <QMap>

class PlotItemUDM : public morvel3d::PlotItem {
    Q_OBJECT

public:
    static constexpr double noLowerLimit = -1e30;
    static constexpr double noUpperLimit = 1e30;

    explicit PlotItemUDM(QObject* parent = nullptr);
    ~PlotItemUDM() override;

    void copy(const morvel3d::Entity* other) override;
    void initialize(morvel3d::RenderTarget* target) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("UDM"); }
    QString getTypeNameString() const override { return getTypeName(); }
    bool usesCutPlane() const override { return true; }
    bool usesClipBox() const override { return true; }
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    PlotItem* getClone(QObject* parent) const override { return new PlotItemUDM(parent); }
    QString getKeyword() const override { return QStringLiteral("udm"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("User Defined Model"), QString(), 0, 0}}; }

    int variableIndex() const { return variableIndex_; }
    const QMap<int, QString>& variableNames() const { return variableNames_; }
    double lowerLimit() const { return lowerLimit_; }
    double upperLimit() const { return upperLimit_; }
    morvel3d::DI2PointsContour& points() { return points_; }
    morvel3d::AttMap& map() { return map_; }
    const FArray<UdmRecord, 32>& records() const { return records_; }

public slots:
    void setVariableIndex(int index);
    void setLowerLimit(const double& limit);
    void setUpperLimit(const double& limit);

signals:
    void variableIndexChanged(int index);
    void lowerLimitChanged(const double& limit);
    void upperLimitChanged(const double& limit);

private:
    void fill();

    morvel3d::DI2PointsContour points_;
    morvel3d::AttMap map_;
    int variableIndex_ = 0;
    QMap<int, QString> variableNames_;
    double lowerLimit_ = noLowerLimit;
    double upperLimit_ = noUpperLimit;
    bool fieldUnits_ = false;
    FArray<UdmRecord, 32> records_;
};
