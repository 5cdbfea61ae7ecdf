#pragma once
// The permeability tensors of the cracks: for every zone of the model's
// zone grid whose broken springs have fluid elements, three arrows at the
// mean of those cracks' midpoints along the principal directions of their
// summed permeability tensor, each as long as its principal permeability
// per m3 of zone (m2, or mD), coloured by length, without heads.
// "Include Open Fractures" hands the cubic law to the springs'
// permeability. Positions in the position unit (m, or ft).
//
// Arrow tags run 2, 3, 4 for the first zone drawn, then 5, 6, 7, ...; an
// arrow the cut drops keeps its tag and gets no record.
//
// Save block "PlotItemsMicroCracksPermTensorField" version 1 after the
// base's: includeOpenFractures (bool, from 1).

#include "plotitems/cracks/CrackRecords.h"

#include "cassel/DI2Vectors.h"
#include "cassel/PlotItem.h"

#include "gorsk/FArray.h"

class PlotItemsMicroCracksPermTensorField : public morvel3d::PlotItem {
    Q_OBJECT

public:
    explicit PlotItemsMicroCracksPermTensorField(QObject* parent = nullptr);
    ~PlotItemsMicroCracksPermTensorField() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Micro Cracks Permeability Tensor Field"); }
    QString getTypeNameString() const override { return getTypeName(); }
    QString getKeyword() const override { return QStringLiteral("mcpermtensorfield"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Micro Cracks/Permeability Tensor Field"), QString(), 0, 0}};
    }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemsMicroCracksPermTensorField(parent); }
    bool usesCutPlane() const override { return true; }
    bool usesClipBox() const override { return true; }
    void clear() override;
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;

    bool includeOpenFractures() const { return includeOpenFractures_; }
    morvel3d::DI2Vectors& vectors() { return vectors_; }
    const FArray<PermeabilityRecord, 32>& records() const { return records_; }

public slots:
    void setIncludeOpenFractures(bool on);

signals:
    void includeOpenFracturesChanged(bool on);

private:
    void fill();

    morvel3d::DI2Vectors vectors_;
    FArray<PermeabilityRecord, 32> records_;
    bool includeOpenFractures_ = false;
};
