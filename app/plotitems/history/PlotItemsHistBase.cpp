/*
 * Draws model histories as time series and keeps each series tied to its history when the model
 * changes. addHistory turns a 1-based position into a chart series plus a binding, a description
 * of the history that does not depend on its place. On drawing, generate checks that the model is
 * ready and plotSamples first rebinds the series, then reads the records and hands over the
 * points. bindings_ runs parallel to the chart's series, and both are saved together. initialize
 * has to run before histories can be added or drawn, since it sets modelData.
 */
#include "plotitems/history/PlotItemsHistBase.h"

#include "plotitems/history/LatticeAttributeWidgetHistory.h"

#include "MorvelMainWindow.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "core/IGlobal.h"
#include "core/Kernel.h"
#include "history/IHistoryContainer.h"
#include "model/History.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <QComboBox>
#include <QDataStream>
#include <QSignalBlocker>

#include <cmath>
#include <vector>

namespace morvellattice {

namespace {

// The main window when it offers the history charts' hooks.
QObject* mainWindowWith(const char* normalizedSignature, bool signal) {
    // The window is handed out only if its meta-object knows the signature, so callers can connect
    // or invoke by text without a failed lookup. The signature must be in normalized form, without
    // spaces, const or references, or the index comes back as -1.
    QObject* w = morvel3d::MorvelMainWindow::instance;
    if (!w) return nullptr;
    const QMetaObject* m = w->metaObject();
    const int index = signal ? m->indexOfSignal(normalizedSignature) : m->indexOfSlot(normalizedSignature);
    return index >= 0 ? w : nullptr;
}

// These are the codes of the HistoryType rows marked stage, tested here on the history itself and
// not on the chart's type. A new stage code has to be added in both places.
bool isStageCode(int code) {
    switch (code) {
    case 32:
    case 33:
    case 36:
    case 44:
    case 48:
    case 49:
    case 50:
    case 51:
        return true;
    default:
        return false;
    }
}

// a stage entry takes at least an empty name (4 bytes) and its start (8)
constexpr qint64 leastStageBytes = 4 + 8;
// a binding takes at least its kind (4) and three empty texts (12)
constexpr qint64 leastBindingBytes = 4 + 12;

} // namespace

// A chart can be built before there is a kernel or a model, so each is tested before use. The
// kernel connection names this as context, which ends it when the chart is destroyed.
PlotItemsHistBase::PlotItemsHistBase(QObject* parent, int type) : PlotItemChart(parent, nullptr, type) {
    getChart()->getXAxis()->setLabel(QStringLiteral("Time (s)"));
    if (Kernel::me_) connect(Kernel::me_, &Kernel::updatePlot, this, [this] { regenerateRequired(true); });
    if (QObject* w = mainWindowWith("regenerateStageList()", true))
        connect(w, SIGNAL(regenerateStageList()), this, SLOT(regenerateStageList()));
    if (QObject* w = mainWindowWith("clusterColorChanged(QColor,QString)", true))
        connect(w, SIGNAL(clusterColorChanged(QColor, QString)), this,
                SLOT(regenerateClusterColors(const QColor&, const QString&)));
    connect(getChart(), &morvel3d::DI2Chart::seriesColorChanged, this, &PlotItemsHistBase::onSeriesColorChanged);
    const ModelData* model = description();
    // Made here without condition, even for charts that do not use it, so later code can use the
    // pointer without testing it. Without a model it starts from 0.0 and no field units.
    referencePressure = std::make_unique<OverrideRefMinStress>(model ? model->overrideMinStressReference : 0.0,
                                                               model && model->useFieldUnits);
    connect(referencePressure.get(), &OverrideRefMinStress::regenerateRequired, this,
            [this] { regenerateRequired(true); });
}

PlotItemsHistBase::~PlotItemsHistBase() = default;

const ModelData* PlotItemsHistBase::description() { return Kernel::me_ ? Kernel::me_->modelData() : nullptr; }

// Kind, name, cluster and stage together identify a history wherever it stands in the model's
// list. rebindSeries compares these to find a history that has moved.
PlotItemsHistBase::Binding PlotItemsHistBase::bindingOf(const History& h) {
    Binding b;
    b.kind = qint32(h.type);
    b.name = h.name;
    b.cluster = h.clusterIndex;
    b.stage = h.stageName;
    return b;
}

void PlotItemsHistBase::copy(const morvel3d::Entity* other) {
    const auto* o = qobject_cast<const PlotItemsHistBase*>(other);
    if (!o || o == this) return;
    PlotItemChart::copy(other);
    stageName = o->stageName;
    stageStarts = o->stageStarts;
    bindings_ = o->bindings_;
    if (usesReferencePressure()) referencePressure->copy(o->referencePressure.get());
}

// Without a model this returns before the base class is initialized. fieldUnits has to be set
// before the reference pressure takes its value, since it is passed along with it.
void PlotItemsHistBase::initialize(morvel3d::RenderTarget* target) {
    modelData = description();
    if (!modelData) return;
    fieldUnits = modelData->useFieldUnits;
    getChart()->getXAxis()->setLabel(fieldUnits ? QStringLiteral("Time (min)") : QStringLiteral("Time (sec)"));
    referencePressure->takeModelValue(modelData->overrideMinStressReference, fieldUnits);
    regenerateStageList();
    PlotItemChart::initialize(target);
}

void PlotItemsHistBase::regenerateStageList() {
    if (!usesStageTime()) return;
    stageStarts.clear();
    // "all" stands for no stage and starts at zero. It is added before the model is looked at, so
    // the list has an entry even without one. When several rates carry the same stage name, the
    // last one read decides its start.
    stageStarts.insert(QStringLiteral("all"), 0.0);
    const ModelData* model = description();
    if (!model) return;
    for (const HfBorehole& b : model->boreholes)
        for (const InjectionRate& r : b.injectionRates)
            if (!r.stageName.isEmpty()) stageStarts.insert(r.stageName, r.startTime);
}

void PlotItemsHistBase::setStage(int index) {
    // an index the list does not hold chooses nothing
    if (!stageList || index < 0 || index >= stageList->count()) return;
    const QString text = stageList->itemText(index);
    // Choosing the current stage again stops here and causes no redraw.
    if (text == stageName) return;
    stageName = text;
    regenerateRequired(true);
}

void PlotItemsHistBase::addHistory(quintptr id) {
    // id counts from 1, so the size itself is still valid and 0 is not; id - 1 would wrap around
    // for 0.
    if (!modelData || modelData->histories.empty() || id == 0 || id > modelData->histories.size()) return;
    const History& h = modelData->histories[size_t(id - 1)];
    morvel3d::DI2Chart* chart = getChart();
    // Stage-time charts name a series by cluster label and history name, and that text is also the
    // key of the colour table. Other charts put the id in front, as in "12 name".
    if (usesStageTime()) {
        const QString name = modelData->clusterLabel(h.clusterIndex, false) + QStringLiteral("-") + h.name;
        const int index = chart->addSeries(name, id);
        morvel3d::AttSeries* series = chart->getSeriesAttributes(index);
        const auto stored = modelData->clusterColors.constFind(name);
        if (stored != modelData->clusterColors.constEnd()) {
            // the table's colour, announced to nobody
            const QSignalBlocker quiet(chart);
            series->getLine()->setColor(QColor(stored->red, stored->green, stored->blue, stored->transparency));
        } else if (QObject* w = mainWindowWith("onClusterColorChanged(QColor,QString)", false)) {
            // the table has one writer, the main window, which tells the
            // other charts and the sketch
            QMetaObject::invokeMethod(w, "onClusterColorChanged", Q_ARG(QColor, series->getLine()->getColor()),
                                      Q_ARG(QString, name));
        }
    } else {
        const QString label = isStageCode(int(h.type)) ? h.stageName : h.name;
        chart->addSeries(QStringLiteral("%1 %2").arg(qulonglong(id)).arg(label), id);
    }
    // Adding one binding for each series added keeps bindings_[i] describing series i, which
    // rebindSeries and the save block rely on.
    bindings_.push_back(bindingOf(h));
    regenerateRequired(true);
}

void PlotItemsHistBase::regenerateClusterColors(const QColor& color, const QString& name) {
    morvel3d::DI2Chart* chart = getChart();
    const int index = chart->getSeriesIndex(name);
    if (index < 0) return;
    morvel3d::AttSeries* series = chart->getSeriesAttributes(index);
    // Setting a colour only when it differs keeps a change that comes back through the main window
    // from being set and announced again.
    if (series->getLine()->getColor() != color) series->getLine()->setColor(color);
    if (series->getMark()->getColor() != color) series->getMark()->setColor(color);
}

void PlotItemsHistBase::onSeriesColorChanged(const QColor& color, const QString& name) {
    if (QObject* w = mainWindowWith("onClusterColorChanged(QColor,QString)", false))
        QMetaObject::invokeMethod(w, "onClusterColorChanged", Q_ARG(QColor, color), Q_ARG(QString, name));
}

morvel3d::AWList PlotItemsHistBase::addControls(QWidget* parent) {
    morvel3d::AWList list;
    if (usesReferencePressure()) list << referencePressure->addControls(parent);
    // The stages are read afresh before the combo box is filled. Its names come in the map's
    // sorted order, and a stageName that is not among them gives index -1, so nothing is selected.
    regenerateStageList();
    auto* stages = morvel3d::AttributeWidget::addRow(QStringLiteral("Stages"), parent);
    const QStringList names = stageStarts.keys();
    QComboBox* combo = stages->addListTool(names, names.indexOf(stageName));
    stages->addStretchTool(1);
    stages->listConnect(this, SLOT(setStage(int)), SIGNAL(stageChanged(int)));
    // setStage turns its index back into a stage name through this box, so the box has to be the
    // one whose signal sends the index.
    stageList = combo;
    list << stages;
    auto* histories = new LatticeAttributeWidgetHistory(parent, historyType());
    histories->setOpen(true);
    connect(histories, &morvel3d::AttributeWidgetSelection::selected, this, &PlotItemsHistBase::addHistory);
    list << histories;
    list << PlotItemChart::addControls(parent);
    return list;
}

void PlotItemsHistBase::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItemChart::renderCaption(painter, legend);
    if (!legend) return;
    if (usesStageTime()) legend->add(painter, QStringLiteral("Current Stage: ") + stageName, 0, false);
    if (usesReferencePressure()) referencePressure->renderCaption(painter, legend);
}

void PlotItemsHistBase::rebindSeries(const ModelData& model) {
    morvel3d::DI2Chart* chart = getChart();
    // Evens out the two lists, so that each series has a binding to be judged by.
    bindings_.resize(chart->size());
    const size_t count = model.histories.size();
    // Going backwards lets a series be removed without shifting those still to be visited.
    for (int i = chart->size() - 1; i >= 0; --i) {
        Binding& b = bindings_[i];
        const quintptr id = chart->getSeriesID(i);
        const bool inList = id >= 1 && id <= count;
        if (b.kind < 0 && inList) {
            // an older block's series: its history is the one at its place
            b = bindingOf(model.histories[id - 1]);
            continue;
        }
        // The old position is tried first, so among identical histories a series stays where it
        // is.
        if (inList && bindingOf(model.histories[id - 1]) == b) continue;
        size_t found = 0;
        // found holds a 1-based id and 0 means no match. A history that moved from the second
        // place to the fourth has its series id changed from 2 to 4; one that is gone loses its
        // series and binding.
        for (size_t k = 0; k < count && !found && b.kind >= 0; ++k)
            if (bindingOf(model.histories[k]) == b) found = k + 1;
        if (found) {
            chart->setSeriesID(i, quintptr(found));
        } else {
            chart->removeSeries(i);
            bindings_.remove(i);
        }
    }
}

void PlotItemsHistBase::generate(morvel3d::RenderTarget* target) {
    if (!modelData || modelData->histories.empty()) return;
    const IGlobal* global = Kernel::me_ ? Kernel::me_->getGlobal() : nullptr;
    if (!global) {
        // Without a global the old drawing is removed, whereas a model that is not ready leaves it
        // standing.
        clear();
        return;
    }
    if (!global->isModelReady()) return;
    IHistoryContainer* histories = const_cast<IGlobal*>(global)->getHistories();
    if (!histories) return;
    PlotItemChart::generate(target);
    // Readiness is passed as a function so that it can be asked again for each record during the
    // reading.
    plotSamples(*histories, [global] { return global->isModelReady(); });
}

// Column 0 of a record is the time, so a series id serves directly as its column. With n = 3 the
// ids 1 and 2 can be read and id 3 throws.
void PlotItemsHistBase::plotSamples(IHistoryContainer& histories, const std::function<bool()>& ready) {
    if (!modelData) return;
    morvel3d::DI2Chart* chart = getChart();
    chart->clear();
    const int32_t n = histories.numPerRecord();
    if (n <= 0) return;
    rebindSeries(*modelData);
    std::vector<double> row(size_t(n), 0.0);
    // Counted after rebinding, which may have removed series.
    const int count = chart->size();
    if (count == 0) return;
    double start = 0.0;
    // An unknown stage name counts from zero, as "all" does.
    if (usesStageTime() && stageName != QLatin1String("all")) start = stageStarts.value(stageName, 0.0);
    std::vector<QVector<DVect2>> points(static_cast<size_t>(count));
    previousTime = 0.0;
    prepareSeries(count);
    const double extra = referencePressure->getValue();
    const bool addExtra = usesReferencePressure();
    for (int32_t r = 0; r < histories.numRecords(); ++r) {
        // Points reach the chart only after the last record, so stopping here leaves the series
        // cleared and not half drawn.
        if (!ready()) return;
        histories.getRecord(r, row.data(), uint32_t(n));
        currentTime = row[0];
        double t = row[0];
        if (fieldUnits) t /= 60.0;
        // Earlier records are skipped whole and do not reach setPreviousTime. In seconds, with a
        // start of 100, a sample at 90 is dropped and one at 130 is drawn at 30.
        if (start > t) continue;
        for (int i = 0; i < count; ++i) {
            const quintptr column = chart->getSeriesID(i);
            if (column >= quintptr(n)) throw Exception("Invalid history data");
            // The order matters: the value is converted first, then the reference is added in
            // display units, and the two hooks see the sum. Points whose y is not finite are left
            // out, so series may differ in length.
            DVect2 point(t - start, toDisplayUnits(row[column]));
            if (addExtra) point.y() += extra;
            adjustPoint(i, point);
            transformPoint(i, point);
            if (std::isfinite(point.y())) points[size_t(i)].push_back(point);
        }
        setPreviousTime(row.data());
    }
    for (int i = 0; i < count; ++i)
        chart->setPoints(i, std::move(points[size_t(i)]));
}

void PlotItemsHistBase::save(QDataStream& stream) const {
    PlotItemChart::save(stream);
    {
        morvel3d::SaveBlock block(stream, 6, QStringLiteral("PlotItemsHistBase"));
        saveBaseFields(stream);
    }
    // A kind with a name adds an empty block after the base block, and restoreBlocks opens the
    // same one in turn.
    const QString kind = kindBlockName();
    if (!kind.isEmpty()) {
        morvel3d::SaveBlock block(stream, 0, kind);
    }
}

// restoreBaseFields reads these fields in the same order. No flag tells whether the reference
// pressure was written; both sides decide by usesReferencePressure.
void PlotItemsHistBase::saveBaseFields(QDataStream& stream) const {
    saveChart(stream);
    stream << stageName << qint32(stageStarts.size());
    for (auto it = stageStarts.constBegin(); it != stageStarts.constEnd(); ++it)
        stream << it.key() << it.value();
    if (usesReferencePressure()) referencePressure->save(stream);
    stream << qint32(bindings_.size());
    for (const Binding& b : bindings_)
        stream << b.kind << b.name << b.cluster << b.stage;
}

void PlotItemsHistBase::restore(QDataStream& stream) {
    // a block that does not read whole puts back what the item held
    QByteArray backup;
    {
        QDataStream out(&backup, QIODevice::WriteOnly);
        save(out);
    }
    try {
        // The inner function is called here and in the handler, so putting back the backup does
        // not make another backup. The error still reaches the caller.
        restoreBlocks(stream);
    } catch (...) {
        QDataStream in(backup);
        restoreBlocks(in);
        throw;
    }
}

void PlotItemsHistBase::restoreBlocks(QDataStream& stream) {
    PlotItemChart::restore(stream);
    {
        morvel3d::RestoreBlock block(stream, 6, QStringLiteral("PlotItemsHistBase"));
        restoreBaseFields(stream, block);
    }
    const QString kind = kindBlockName();
    if (!kind.isEmpty()) {
        morvel3d::RestoreBlock block(stream, 0, kind);
    }
    if (stream.status() != QDataStream::Ok) throw Exception("The history chart's block is damaged.");
    regenerateRequired(true);
}

void PlotItemsHistBase::restoreBaseFields(QDataStream& stream, morvel3d::RestoreBlock& block) {
    restoreChart(stream);
    // Stages are read from version 4, the reference pressure from 5 and the bindings from 6.
    const quint32 version = block.version();
    bindings_.clear();
    if (version >= 4) {
        QString name;
        qint32 count = -1;
        stream >> name >> count;
        // The count is checked against the bytes left before the loop starts. With 60 bytes left
        // at most 5 stages of 12 bytes fit.
        if (stream.status() != QDataStream::Ok || count < 0 || count > block.remaining() / leastStageBytes)
            throw Exception("The history chart's block is damaged: its stage count does not fit the block.");
        // Stages are collected in a copy and taken over only when all have been read. The copy
        // starts from the present stages, so those the block does not name remain.
        QMap<QString, double> starts = stageStarts;
        for (qint32 i = 0; i < count; ++i) {
            QString stage;
            double at = 0.0;
            stream >> stage >> at;
            if (stream.status() != QDataStream::Ok)
                throw Exception("The history chart's block is damaged: a stage is cut short.");
            if (std::isfinite(at)) starts.insert(stage, at);
        }
        stageName = name;
        stageStarts = starts;
    }
    // older writers left the reference pressure out when they had none
    if (version >= 5 && usesReferencePressure() &&
        (version >= 6 || block.remaining() >= OverrideRefMinStress::savedSize))
        referencePressure->restore(stream);
    if (version >= 6) {
        qint32 count = -1;
        stream >> count;
        // The chart has to be restored before this, since its size is what the count must equal.
        if (stream.status() != QDataStream::Ok || count != getChart()->size() ||
            count > block.remaining() / leastBindingBytes)
            throw Exception("The history chart's block is damaged: its series bindings do not match its series.");
        for (qint32 i = 0; i < count; ++i) {
            Binding b;
            stream >> b.kind >> b.name >> b.cluster >> b.stage;
            if (stream.status() != QDataStream::Ok)
                throw Exception("The history chart's block is damaged: a series binding is cut short.");
            bindings_.push_back(b);
        }
    }
    // Blocks before version 6 bring no bindings, so their series get default ones for rebindSeries
    // to settle.
    bindings_.resize(getChart()->size());
}

} // namespace morvellattice
