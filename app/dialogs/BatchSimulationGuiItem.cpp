#include "BatchSimulationGuiItem.h"

#include "BatchSimulationDlg.h"
#include "InputFormAccess.h"

#include "model/ModelData.h"

#include "study/BatchSimulation.h"

#include <QItemSelectionModel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <utility>

using morvellattice::BatchSimulationData;

namespace {

const char* const durationTitle = "Calculating task duration";

QString onOff(bool on) { return on ? QStringLiteral("On") : QStringLiteral("Off"); }

QString runTime(const BatchSimulationData& s) {
    static const char* const units[] = {"(s)", "(m)", "(d)"};
    const int unit = s.simulationTimeType;
    const QString name = unit >= 0 && unit <= 2 ? QLatin1String(units[unit]) : QString();
    return QStringLiteral("%1 %2").arg(s.simulationTime, 0, 'f', 7, QLatin1Char(' ')).arg(name);
}

QString modes(const BatchSimulationData& s) {
    QStringList parts;
    if (s.mechanicalFlag) parts << (s.elasticFlag ? QStringLiteral("Elastic") : QStringLiteral("Mech"));
    if (s.fluidFlag) {
        if (s.fluidFlowType == 1) {
            parts << QStringLiteral("Simp.");
            if (s.approximatePressureGradient) parts << QStringLiteral("PresGrad");
        } else if (s.fluidFlowType == 0) {
            parts << QStringLiteral("Full Flow");
        }
    }
    if (s.thermalFlag) parts << QStringLiteral("Therm");
    return parts.join(QLatin1Char('+'));
}

void warn(const QString& title, const QString& text) { QMessageBox::warning(nullptr, title, text, QMessageBox::Ok); }

} // namespace

BatchSimulationGuiItem::BatchSimulationGuiItem(morvellattice::ModelData* model, morvellattice::BatchSimulation* batch,
                                               bool fieldUnits, bool matrixFlow, QObject* parent)
    : QObject(parent), GuiItem(model, fieldUnits), dialogFieldUnits(fieldUnits), matrixFlow(matrixFlow), batch_(batch) {
}

void BatchSimulationGuiItem::setupTable(QWidget* view) {
    headerLabels << QStringList{tr("Name"),        tr("State"),       tr("Status"),          tr("Start"),
                                tr("End"),         tr("Sim.Time"),    tr("Sim. Mode."),      tr("Apply Res."),
                                tr("FTSF"),        tr("Reset disp."), tr("MC counter"),      tr("Hist. Sampl"),
                                tr("Open Hole"),   tr("Perf. Tun"),   tr("Microseismicity"), tr("Reset Pres."),
                                tr("Reset Prop."), tr("Joint Group")};
    GuiItem::setupTable(view);
    setColumnWidths({70, 40, 40, 105, 105, 90, 140, 50, 50, 70, 70, 70, 70, 70, 70, 0, 40});
}

QStandardItemModel* BatchSimulationGuiItem::items() const {
    return tableView ? qobject_cast<QStandardItemModel*>(tableView->model()) : nullptr;
}

int BatchSimulationGuiItem::stepCount() const { return batch_ ? int(batch_->items.size()) : 0; }

QList<QStandardItem*> BatchSimulationGuiItem::buildRow(const BatchSimulationData& s) {
    const morvellattice::ResetLattice& r = s.reset;
    const bool ran = !s.status.isEmpty();
    return {cell(s.description),
            cell(onOff(s.saveState)),
            cell(s.status),
            cell(ran ? s.startTime : QString()),
            cell(ran ? s.endTime : QString()),
            cell(runTime(s)),
            cell(modes(s)),
            cell(onOff(r.resolutionGroupActive)),
            cell(QStringLiteral("%1").arg(r.fluidTimeStepFactor, 0, 'f', 3)),
            cell(onOff(r.resetNodeDisplacement)),
            cell(onOff(r.incrementCrackCounter)),
            cell(r.historySamplingActive ? QString::number(r.historySamplingInterval) : onOff(false)),
            cell(onOff(r.removeCoreOpenHole)),
            cell(onOff(r.removeCorePerfTunnel)),
            cell(onOff(r.toggleMicroseismicity && r.microseismicityChoice == 0)),
            cell(onOff(r.resetPressure)),
            cell(onOff(r.applyProppantConcentration)),
            cell(r.jointLabels)};
}

void BatchSimulationGuiItem::populate() {
    for (int i = 0; i < stepCount(); ++i)
        appendRow(buildRow(batch_->items[size_t(i)]));
}

void BatchSimulationGuiItem::updateStatusRows() {
    clearRows();
    BatchSimulationGuiItem::populate();
}

void BatchSimulationGuiItem::reloadRows() {
    clearRows();
    populate();
}

QList<int> BatchSimulationGuiItem::selectedSteps() const {
    QList<int> rows;
    for (int r : selectedRows())
        if (r >= 0 && r < stepCount() && !rows.contains(r)) rows << r;
    std::sort(rows.begin(), rows.end());
    return rows;
}

void BatchSimulationGuiItem::selectRow(int row) {
    if (!tableView || !tableView->selectionModel() || !items()) return;
    tableView->selectionModel()->setCurrentIndex(items()->index(row, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

BatchSimulationData BatchSimulationGuiItem::newStep() const {
    BatchSimulationData step;
    step.mechanicalFlag = true;
    step.postProcess.reset();
    morvellattice::ResetLattice& r = step.reset;
    if (const QWidget* form = GuiItem::inputForm())
        r.allowApertureChange = InputFormAccess::checked(form, "allowApertureChangeCbx", r.allowApertureChange);
    r.resetPressureType = 1;
    if (modelData) {
        const morvellattice::ModelData& m = *modelData;
        r.uniformPressure = m.fluid.uniformPressure;
        r.gradientPressure = m.fluid.pressureGradient;
        r.gradientElevation = m.fluid.pressureGradientElevation;
        r.resolutionSpecifications = m.resolutionSpecifications;
        r.depletionTranslation = m.referencePoint;
        r.fluidMaxTimeStep = m.simplifiedMaxTimeStep;
        r.historySamplingInterval = m.historySamplingInterval;
        const DCube box(DVect3(-m.length, -0.5 * m.width, -m.height), DVect3(0.0, 0.5 * m.width, 0.0));
        step.postProcess.outputMcGridExtent = box;
        r.importExtent = box;
    }
    return step;
}

void BatchSimulationGuiItem::addRow() {
    if (!batch_) return;
    BatchSimulationData step = newStep();
    BatchSimulationDlg dialog(modelData, &step, dialogFieldUnits, matrixFlow, true, tableView, inputForm());
    if (dialog.exec() != QDialog::Accepted) return;
    appendRow(buildRow(step));
    batch_->items.push_back(step);
    emit noOfItemChanged(stepCount());
}

void BatchSimulationGuiItem::editRow(const QModelIndex& idx) {
    const int r = idx.row();
    if (r < 0 || r >= stepCount()) return;
    BatchSimulationData copy = batch_->items[size_t(r)];
    BatchSimulationDlg dialog(modelData, &copy, dialogFieldUnits, matrixFlow, false, tableView, inputForm());
    if (dialog.exec() != QDialog::Accepted) return;
    batch_->items[size_t(r)] = copy;
    replaceRow(r, buildRow(copy));
}

void BatchSimulationGuiItem::deleteRows() {
    const QList<int> rows = selectedSteps();
    for (auto r = rows.crbegin(); r != rows.crend(); ++r) {
        removeRow(*r);
        batch_->items.erase(batch_->items.begin() + *r);
        emit noOfItemChanged(stepCount());
    }
}

void BatchSimulationGuiItem::cloneRows() {
    for (int r : selectedSteps()) {
        const BatchSimulationData copy = batch_->items[size_t(r)];
        batch_->items.push_back(copy);
        appendRow(buildRow(copy));
        emit noOfItemChanged(stepCount());
    }
}

void BatchSimulationGuiItem::moveUp() {
    const QList<int> rows = selectedSteps();
    if (rows.isEmpty()) {
        warn(tr("Move item up"), tr("Please select a batch item to move up"));
        return;
    }
    const int r = rows.front();
    if (r == 0 || !items()) return;
    std::swap(batch_->items[size_t(r - 1)], batch_->items[size_t(r)]);
    // the former row r-1 slides down to r and shows the step now there
    removeRow(r);
    items()->insertRow(r - 1, buildRow(batch_->items[size_t(r - 1)]));
    selectRow(r - 1);
}

void BatchSimulationGuiItem::moveDown() {
    const QList<int> rows = selectedSteps();
    if (rows.isEmpty()) {
        warn(tr("Move item down"), tr("Please select a batch item to move down"));
        return;
    }
    const int r = rows.front();
    if (r + 1 >= stepCount()) return;
    std::swap(batch_->items[size_t(r)], batch_->items[size_t(r + 1)]);
    replaceRow(r, buildRow(batch_->items[size_t(r)]));
    replaceRow(r + 1, buildRow(batch_->items[size_t(r + 1)]));
    selectRow(r + 1);
}

void BatchSimulationGuiItem::moveItemsTo(int position) {
    const QString title = tr("Move items to a different location");
    if (selectedRows().isEmpty()) {
        warn(title, tr("Please select batch item(s) that you want to move"));
        return;
    }
    const QList<int> rows = selectedSteps();
    if (rows.isEmpty()) {
        warn(title, tr("No items to move"));
        return;
    }
    std::vector<BatchSimulationData>& steps = batch_->items;
    const auto first = steps.begin() + rows.front();
    const auto last = steps.begin() + rows.back() + 1;
    std::vector<BatchSimulationData> block(std::make_move_iterator(first), std::make_move_iterator(last));
    steps.erase(first, last);
    // a position past the remaining steps appends
    const int at = std::clamp(position - 1, 0, int(steps.size()));
    steps.insert(steps.begin() + at, std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
    reloadRows();
}

void BatchSimulationGuiItem::showTaskDuration() {
    const QString title = QString::fromLatin1(durationTitle);
    const QList<int> rows = selectedSteps();
    if (rows.isEmpty()) {
        warn(title, tr("Please select batch item(s) to obtain the task duration"));
        return;
    }
    const BatchSimulationData& first = batch_->items[size_t(rows.front())];
    const BatchSimulationData& last = batch_->items[size_t(rows.back())];
    if (first.startTime.isEmpty() || last.endTime.isEmpty()) {
        warn(title, tr("Please select batch item(s) that have a start and an end date and time"));
        return;
    }
    // a stamp that does not read has been reported: no duration from it
    const QDateTime start = parseDateTime(first.startTime);
    if (!start.isValid()) return;
    const QDateTime end = parseDateTime(last.endTime);
    if (!end.isValid()) return;
    const qint64 minutes = (end.toMSecsSinceEpoch() - start.toMSecsSinceEpoch()) / 60000;
    QMessageBox::warning(nullptr, tr("Task duration"), tr("Duration = '%1' minutes").arg(minutes), QMessageBox::Ok);
}

QDateTime BatchSimulationGuiItem::parseDateTime(const QString& text) {
    const QString title = QString::fromLatin1(durationTitle);
    // without the day's name and its blank
    const QString rest = text.mid(4);
    const int comma = rest.indexOf(QLatin1Char(','));
    // the date ends three characters after the comma (", 21" or ",21 ")
    const QString datePart = comma < 0 ? rest : rest.left(comma + 4);
    const QString timePart = comma < 0 ? QString() : rest.mid(comma + 4);

    static const QRegularExpression dateSeparators(QStringLiteral("(\\s+)|(,)|( )"));
    const QStringList date = datePart.split(dateSeparators, Qt::SkipEmptyParts);
    if (date.size() != 3) {
        warn(title, tr("Unable to parse date for string '%1'").arg(datePart));
        return QDateTime();
    }
    static const QStringList months{"january", "february", "march",     "april",   "may",      "june",
                                    "july",    "august",   "september", "october", "november", "december"};
    const int month = int(months.indexOf(date[0].toLower())) + 1; // 0: not a month
    const QDate day(date[2].toInt(), month, date[1].toInt());
    if (!day.isValid()) {
        warn(title, tr("Unable to parse date for string '%1'").arg(datePart));
        return QDateTime();
    }

    static const QRegularExpression timeSeparators(QStringLiteral("(\\s+)|(:)|( )"));
    const QStringList time = timePart.split(timeSeparators, Qt::SkipEmptyParts);
    if (time.size() != 4) {
        warn(title, tr("Unable to parse time for string '%1'").arg(timePart));
        return QDateTime();
    }
    int hour = time[0].toInt();
    if (time[3].toLower() == QLatin1String("pm"))
        hour = hour == 12 ? 12 : hour + 12;
    else if (hour == 12)
        hour = 0;
    const QTime clock(hour, time[1].toInt(), time[2].toInt(), 0);
    if (!clock.isValid()) {
        warn(title, tr("Unable to parse time for string '%1'").arg(timePart));
        return QDateTime();
    }
    return QDateTime(day, clock, Qt::LocalTime);
}
