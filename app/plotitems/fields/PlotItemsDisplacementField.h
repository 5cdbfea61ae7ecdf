#pragma once
// The displacement field: one arrow per node (PlotItemNodeVectors) along
// the node's displacement since displacements were last reset ("relative")
// or its total displacement ("total"), metres or inches in field units
// (the threshold likewise); cut by the cut plane. Keyword
// "displacementField", menu entry "Displacement Field".
//
// Save block "PlotItemsDisplacementField" version 2 after the base's: the
// display's block, then from version 1 the threshold (double; NaN reads
// as none), from version 2 the displacement type (int32).

#include "PlotItemNodeVectors.h"

class PlotItemsDisplacementField : public PlotItemNodeVectors {
    Q_OBJECT

public:
    explicit PlotItemsDisplacementField(QObject* parent = nullptr);

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Displacement Field"); }
    bool usesCutPlane() const override { return true; }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemsDisplacementField(parent); }
    QString getKeyword() const override { return QStringLiteral("displacementField"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Displacement Field"), QString(), 0, 0}}; }

    // 0 relative, 1 total.
    int getDispType() const { return dispType_; }

public slots:
    void setDisplacementThreshold(const double& threshold);
    void setDispType(int type);

signals:
    void displacementThresholdChanged(const double& threshold);
    void dispTypeChanged(int type);

protected:
    Vector vectorKind() const override { return dispType_ == 0 ? Vector::Displacement : Vector::TotalDisplacement; }
    QString vectorWord() const override { return QStringLiteral("Displacement"); }

private:
    int dispType_ = 0;
};
