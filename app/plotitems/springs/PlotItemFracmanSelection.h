#pragma once
// Thinning out a FracMan joint set of the model description by hand: every
// fracture of the selected set ("Fractures", by the set's label) drawn as a
// filled polygon (turned by the model azimuth about z, less the model's
// reference point, in the set's own units), each fracture a label of the
// item's colour list named by its identifier. Switching a label off marks
// the fracture for removal, on again unmarks it; "Save removed fractures"
// removes the marked ones from the set. Selecting another set while some
// are marked asks "Remove selected fractures?" first.
//
// The item only reads the description; a removal goes through the
// description editor that the model manager installs
// (setDescriptionEditor), which refuses it while a simulation runs and
// reports the change (the dataset is marked changed; reloading undoes it).
// Without an editor, or when it refuses, nothing is removed and the marks
// stay. Regenerates on the kernel's sketch updates. Keyword "fracsel", menu
// entry "Misc/Remove FRACMAN fractures".
//
// Save block "PlotItemFracmanSelection" version 0 after the base's: the
// selected set's name (QString). The marks come back from the restored
// colour list (the labels switched off).

#include "plotitems/springs/SpringRecordItem.h"

#include "cassel/DI2Polygons.h"

#include <QSet>
#include <QStringList>

#include <functional>

namespace morvellattice {
class ModelData;
}

class PlotItemFracmanSelection : public SpringRecordItem<int32_t> {
    Q_OBJECT

public:
    // Applies an edit to the model description and reports it; false when
    // it refuses (a simulation runs, no project).
    using DescriptionEditor = std::function<bool(const std::function<void(morvellattice::ModelData&)>& edit)>;
    static void setDescriptionEditor(DescriptionEditor editor);

    explicit PlotItemFracmanSelection(QObject* parent = nullptr);
    ~PlotItemFracmanSelection() override;

    // The labels of the description's FracMan sets, in joint-set order.
    static QStringList fractureSetNames();

    void copy(const morvel3d::Entity* other) override;
    void reset(morvel3d::RenderTarget* target) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    QString getTypeName() const override { return QStringLiteral("Remove FRACMAN Fractures"); }
    bool mixedSolidTransparent() const override { return false; }
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override { return new PlotItemFracmanSelection(parent); }
    QString getKeyword() const override { return QStringLiteral("fracsel"); }

    const QString& getFractureName() const { return fractureName_; }
    const QSet<int>& removedFractures() const { return removed_; }
    morvel3d::DI2Polygons& polygons() { return polygons_; }

public slots:
    void setFractureName(const QString& name);
    void saveButtonPressed();
    void fractureListChanged(bool on, int label);

signals:
    void fractureNameChanged(const QString& name);

protected:
    void walk() override;
    QStringList pickLines(const int32_t& id) const override;
    void restoreBlock(QDataStream& stream) override;
    QString treeEntry() const override { return QStringLiteral("Misc/Remove FRACMAN fractures"); }

private:
    morvel3d::DI2Polygons polygons_;
    QString fractureName_;
    QSet<int> removed_;
};
