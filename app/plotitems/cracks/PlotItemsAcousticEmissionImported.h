#pragma once
// The imported microseismic events of the lattice facade (drawn with or
// without a model): one sphere per event at its position through the map
// attribute, of radius amplitude x the scale attribute's factor (the
// automatic scale makes the largest |amplitude| as large as the scale's
// target share of the view), coloured by amplitude, by seconds from the
// reference date-time (negative before it) or by stage. The reference
// starts at the facade's reference of the events imported so far.
//
// Save block "PlotItemsAcousticEmissionImported" version 0 after the
// base's (which holds the scale and map attributes): colorBy (int32), the
// reference date-time (QDateTime). A colour choice outside the list, or a
// refused block, leaves the item as it was.

#include "plotitems/cracks/CrackRecords.h"

#include "cassel/AttMap.h"
#include "cassel/AttScale.h"
#include "cassel/DI2Spheres.h"
#include "cassel/PlotItem.h"

#include "gorsk/FArray.h"

#include <QDateTime>

class PlotItemsAcousticEmissionImported : public morvel3d::PlotItem {
    Q_OBJECT

public:
    enum ColorBy { Amplitude = 0, DateTime = 1, Stage = 2 };

    explicit PlotItemsAcousticEmissionImported(QObject* parent = nullptr);
    ~PlotItemsAcousticEmissionImported() override;

    void copy(const morvel3d::Entity* other) override;
    void reset(morvel3d::RenderTarget* target) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Imported Microseismic Events"); }
    QString getTypeNameString() const override { return getTypeName(); }
    QString getKeyword() const override { return QStringLiteral("iae"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Microseismicity/Imported"), QString(), 0, 0}};
    }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemsAcousticEmissionImported(parent); }
    bool usesClipBox() const override { return true; }
    void clear() override;
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;

    int colorBy() const { return colorBy_; }
    const QDateTime& referenceDateTime() const { return reference_; }
    morvel3d::DI2Spheres& spheres() { return spheres_; }
    morvel3d::AttScale& scale() { return scale_; }
    morvel3d::AttMap& map() { return map_; }
    const FArray<ImportedEventRecord, 32>& records() const { return records_; }

public slots:
    void setColorBy(int colorBy);
    void setReferenceDateTime(const QDateTime& reference);

signals:
    void colorByChanged(int colorBy);

private:
    void fill(morvel3d::RenderTarget* target);

    morvel3d::DI2Spheres spheres_;
    FArray<ImportedEventRecord, 32> records_;
    morvel3d::AttScale scale_;
    int colorBy_ = Amplitude;
    QDateTime reference_;
    morvel3d::AttMap map_;
};
