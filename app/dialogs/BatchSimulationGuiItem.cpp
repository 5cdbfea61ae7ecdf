#include "BatchSimulationGuiItem.h"

#include "BatchSimulationDlg.h"
#include "BatchStepTimes.h"
#include "GuiItem.h"
#include "InputFormAccess.h"

#include "model/ModelData.h"

#include "study/BatchSimulation.h"

#include <QDateTime>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>

using morvellattice::BatchSimulationData;

namespace {

QString physics(const BatchSimulationData& s) {
    QString letters;
    if (s.mechanicalFlag) letters += QLatin1Char('M');
    if (s.fluidFlag) letters += s.fluidFlowType == 1 ? QStringLiteral("F[simplified]") : QStringLiteral("F");
    if (s.thermalFlag) letters += QLatin1Char('T');
    return letters;
}

QString runTime(const BatchSimulationData& s) {
    static const char* units[] = {"s", "min", "days"};
    const int unit = s.simulationTimeType >= 0 && s.simulationTimeType <= 2 ? s.simulationTimeType : 0;
    return QStringLiteral("%1 %2").arg(s.simulationTime).arg(QLatin1String(units[unit]));
}

} // namespace

BatchSimulationGuiItem::BatchSimulationGuiItem(morvellattice::ModelData* model, morvellattice::BatchSimulation* batch,
                                               bool fieldUnits, bool matrixFlow, QObject* parent)
    : QObject(parent), modelData_(model), batch_(batch), fieldUnits_(fieldUnits), matrixFlow_(matrixFlow) {}

void BatchSimulationGuiItem::setupTable(QTableView* view) {
    view_ = view;
    model_ = new QStandardItemModel(0, 6, view);
    model_->setHorizontalHeaderLabels(
        {tr("Name"), tr("Simulation time"), tr("Physics"), tr("Status"), tr("Start time"), tr("End time")});
    view->setModel(model_);
    reloadRows();
}

void BatchSimulationGuiItem::reloadRows() {
    if (!model_) return;
    model_->removeRows(0, model_->rowCount());
    const int n = batch_ ? int(batch_->items.size()) : 0;
    for (int i = 0; i < n; ++i)
        model_->appendRow(buildRow(batch_->items[size_t(i)]));
    emit noOfItemChanged(n);
}

QList<QStandardItem*> BatchSimulationGuiItem::buildRow(const BatchSimulationData& s) {
    QList<QStandardItem*> row{new QStandardItem(s.description), new QStandardItem(runTime(s)),
                              new QStandardItem(physics(s)),    new QStandardItem(s.status),
                              new QStandardItem(s.startTime),   new QStandardItem(s.endTime)};
    for (QStandardItem* cell : row)
        cell->setEditable(false);
    return row;
}

std::vector<int> BatchSimulationGuiItem::selectedRows() const {
    std::vector<int> rows;
    if (!view_ || !view_->selectionModel() || !batch_) return rows;
    for (const QModelIndex& index : view_->selectionModel()->selectedRows())
        if (index.row() < int(batch_->items.size())) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void BatchSimulationGuiItem::select(const std::vector<int>& rows) {
    if (!view_ || !view_->selectionModel()) return;
    view_->selectionModel()->clearSelection();
    for (int r : rows)
        view_->selectionModel()->select(model_->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

BatchSimulationData BatchSimulationGuiItem::newStep() const {
    BatchSimulationData step;
    step.mechanicalFlag = true;
    step.postProcess.reset();
    morvellattice::ResetLattice& r = step.reset;
    if (const QWidget* form = GuiItem::inputForm())
        r.allowApertureChange = InputFormAccess::checked(form, "allowApertureChangeCbx", r.allowApertureChange);
    r.resetPressureType = 1;
    if (modelData_) {
        const morvellattice::ModelData& m = *modelData_;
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

void BatchSimulationGuiItem::add() {
    if (!batch_) return;
    BatchSimulationData step = newStep();
    BatchSimulationDlg dialog(modelData_, &step, fieldUnits_, matrixFlow_, true, view_, GuiItem::inputForm());
    if (dialog.exec() != QDialog::Accepted) return;
    batch_->items.push_back(step);
    if (model_) model_->appendRow(buildRow(step));
    emit noOfItemChanged(int(batch_->items.size()));
}

void BatchSimulationGuiItem::editRow(const QModelIndex& index) {
    if (!batch_ || index.row() < 0 || index.row() >= int(batch_->items.size())) return;
    const int r = index.row();
    BatchSimulationData copy = batch_->items[size_t(r)];
    BatchSimulationDlg dialog(modelData_, &copy, fieldUnits_, matrixFlow_, false, view_, GuiItem::inputForm());
    if (dialog.exec() != QDialog::Accepted) return;
    batch_->items[size_t(r)] = copy;
    if (model_ && r < model_->rowCount()) {
        model_->removeRow(r);
        model_->insertRow(r, buildRow(copy));
    }
}

void BatchSimulationGuiItem::deleteSelected() {
    const std::vector<int> rows = selectedRows();
    for (auto r = rows.rbegin(); r != rows.rend(); ++r)
        batch_->items.erase(batch_->items.begin() + *r);
    if (!rows.empty()) reloadRows();
}

void BatchSimulationGuiItem::cloneSelected() {
    const std::vector<int> rows = selectedRows();
    for (int r : rows)
        batch_->items.push_back(batch_->items[size_t(r)]);
    if (!rows.empty()) reloadRows();
}

void BatchSimulationGuiItem::moveUp() {
    std::vector<int> rows = selectedRows();
    if (rows.empty() || rows.front() == 0) return;
    for (int& r : rows) {
        std::swap(batch_->items[size_t(r)], batch_->items[size_t(r - 1)]);
        --r;
    }
    reloadRows();
    select(rows);
}

void BatchSimulationGuiItem::moveDown() {
    std::vector<int> rows = selectedRows();
    if (rows.empty() || rows.back() + 1 >= int(batch_->items.size())) return;
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
        std::swap(batch_->items[size_t(*r)], batch_->items[size_t(*r + 1)]);
        ++*r;
    }
    reloadRows();
    select(rows);
}

void BatchSimulationGuiItem::moveItemsTo(int target) {
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) return;
    std::vector<BatchSimulationData>& items = batch_->items;
    std::vector<BatchSimulationData> moved;
    std::vector<BatchSimulationData> rest;
    int before = std::clamp(target - 1, 0, int(items.size()));
    int insertAt = 0;
    for (int i = 0; i < int(items.size()); ++i) {
        if (std::binary_search(rows.begin(), rows.end(), i)) {
            moved.push_back(items[size_t(i)]);
        } else {
            if (i < before) ++insertAt;
            rest.push_back(items[size_t(i)]);
        }
    }
    rest.insert(rest.begin() + insertAt, moved.begin(), moved.end());
    items = rest;
    reloadRows();
    std::vector<int> selected;
    for (int i = 0; i < int(moved.size()); ++i)
        selected.push_back(insertAt + i);
    select(selected);
}

double BatchSimulationGuiItem::durationMinutes(const BatchSimulationData& step) {
    const QDateTime start = BatchStepTimes::parse(step.startTime);
    const QDateTime end = BatchStepTimes::parse(step.endTime);
    if (!start.isValid() || !end.isValid()) return 0.0;
    return double(start.secsTo(end)) / 60.0;
}

void BatchSimulationGuiItem::showTaskDuration() {
    double minutes = 0.0;
    for (int r : selectedRows())
        minutes += durationMinutes(batch_->items[size_t(r)]);
    QMessageBox::information(view_, tr("Duration"), tr("Duration of the selected steps: %1 min").arg(minutes));
}
