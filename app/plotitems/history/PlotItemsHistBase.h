#pragma once
// The base of every history chart: series are history definitions of the
// model description, plotted against time from the model's sample records
// (column 0 the time in seconds, column k the k-th history, SI values).
// A kind supplies its names, labels, history types and unit conversion
// through the hooks after the plot-item interface (PlotItemsHistKind takes
// them from a row of the kinds' table).
//
// Time axis: "Time (sec)" in SI, "Time (min)" in field units (sample times
// divided by 60). Stage-time kinds (usesStageTime) offer the stages of the
// boreholes' injection schedules: a chosen stage drops the samples before
// its start and plots the others at t - start.
//
// Series: addHistory(id) adds one for the history at 1-based position id.
// Each series remembers its history by kind, name, cluster key and stage
// name; a generation finds it again in the description (its position may
// have moved) and drops a series whose history is gone. The series ID is
// the history's column in the sample records.
//
// Reference pressure: always made (from the kernel's model description
// when it has one, else 0 Pa) and taken again from the description at
// initialize until the user sets it; added to every value of the kinds
// that use it (usesReferencePressure), in the axis' unit.
//
// Model description: the kernel's (Kernel::modelData), the interface's
// one description that the model manager binds to it. Main-window hooks
// (the stage list and cluster colours) are reached by name through
// MorvelMainWindow::instance when it has them.
//
// Save block "PlotItemsHistBase" version 6, after the plot item's block:
// the chart's block, the stage name (QString), the stage count (int32),
// per stage its name (QString) and start (double); for kinds that use the
// reference pressure its data (bool true, value, unit flag); then (from
// version 6) the number of series bindings (int32) and per series its
// history's kind (int32), name, cluster key and stage name (QString).
// Version 4 and 5 blocks restore without the bindings (taken from the
// description at the next generation), version 4 without the reference
// pressure, older ones without the stage. Every count is bounded by what
// the block holds, stage starts that are not finite are dropped, and a
// block that does not read whole is refused with Exception, leaving the
// item as it was. Each kind then writes an empty block of version 0 under
// its class name.

#include "plotitems/attributes/OverrideRefMinStress.h"
#include "plotitems/history/HistoryType.h"

#include "cassel/PlotItemChart.h"

#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>

class QComboBox;

namespace morvel3d {
class RestoreBlock;
}

namespace morvellattice {

class History;
class IHistoryContainer;
class ModelData;

class PlotItemsHistBase : public morvel3d::PlotItemChart {
    Q_OBJECT

public:
    explicit PlotItemsHistBase(QObject* parent = nullptr, int type = 0);
    ~PlotItemsHistBase() override;

    // The description the charts read: the kernel's, null without one.
    static const ModelData* description();

    void copy(const morvel3d::Entity* other) override;
    void initialize(morvel3d::RenderTarget* target) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("History"); }
    QString getTypeNameString() const override { return getTypeName(); }
    bool usesCutPlane() const override { return false; }
    void generate(morvel3d::RenderTarget* target) override;
    // What generate does once it has the model's sample records: refills
    // every series from them, asking ready() before each row and stopping,
    // with the chart left empty, at the first false. Throws Exception
    // "Invalid history data" for a series whose column the records lack.
    void plotSamples(IHistoryContainer& histories, const std::function<bool()>& ready);
    QString getKeyword() const override { return QStringLiteral("history"); }
    QList<Entry> getTreeNames() const override { return {}; }

    // The kind's hooks.
    virtual bool usesReferencePressure() const = 0;
    virtual void extraHook() {}
    virtual bool matchesHistoryType(int code) const = 0;
    virtual void prepareSeries(int count) = 0;
    virtual void adjustPoint(int series, DVect2& point) = 0;
    // A point whose y is made NaN is left out.
    virtual void transformPoint(int series, DVect2& point) = 0;
    virtual void setPreviousTime(const double* row) { previousTime = row[0]; }
    virtual HistoryType historyType() const = 0;
    virtual double toDisplayUnits(const double& value) const = 0;
    virtual bool usesStageTime() const { return false; }

    const QString& getStageName() const { return stageName; }
    const QMap<QString, double>& getStageStarts() const { return stageStarts; }
    OverrideRefMinStress* getReferencePressure() { return referencePressure.get(); }
    bool getFieldUnits() const { return fieldUnits; }

public slots:
    void addHistory(quintptr id);
    void setStage(int index);
    void regenerateStageList();
    void regenerateClusterColors(const QColor& color, const QString& name);
    void onSeriesColorChanged(const QColor& color, const QString& name);

signals:
    void stageChanged(int index);

protected:
    // The class name of the kind's own (empty) block written after the
    // base's; none when empty.
    virtual QString kindBlockName() const { return QString(); }

    const ModelData* modelData = nullptr;
    double previousTime = 0.0;
    double currentTime = 0.0; // raw time (s) of the sample row being read
    bool fieldUnits = false;
    QString stageName = QStringLiteral("all");
    QMap<QString, double> stageStarts;
    QPointer<QComboBox> stageList;
    std::unique_ptr<OverrideRefMinStress> referencePressure;

private:
    // What a series plots: its history's kind, name, cluster key and stage;
    // kind -1 while unknown (a series of an older block).
    struct Binding {
        qint32 kind = -1;
        QString name;
        QString cluster;
        QString stage;
        bool operator==(const Binding& o) const {
            return kind == o.kind && name == o.name && cluster == o.cluster && stage == o.stage;
        }
    };
    static Binding bindingOf(const History& h);
    // Finds every series' history in the description again (IDs follow it),
    // drops those whose history is gone.
    void rebindSeries(const ModelData& model);
    void restoreBlocks(QDataStream& stream);
    void saveBaseFields(QDataStream& stream) const;
    void restoreBaseFields(QDataStream& stream, morvel3d::RestoreBlock& block);

    QVector<Binding> bindings_; // one per chart series, in chart order
};

} // namespace morvellattice
