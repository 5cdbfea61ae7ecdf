/*
 * Exports history records through a single kernel call. The constructor fills a stage list from
 * the boreholes' schedules, then hides it together with its label and the coordinates box.
 * exportFile still reads both hidden widgets, so their state at opening decides the start time and
 * the coordinates.
 */
#include "ExportHistoryDlg.h"

#include "ui_ExportHistoryDlg.h"

#include "core/Kernel.h"
#include "model/ModelData.h"

#include <utility>
#include <vector>

using morvellattice::Kernel;

ExportHistoryDlg::ExportHistoryDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model,
                                   QWidget* parent)
    : ExportDialogFrame(mainWindow, lastFolder, model, parent), ui_(std::make_unique<Ui::ExportHistoryDlg>()) {
    ui_->setupUi(this);
    connect(ui_->browseBt, &QPushButton::clicked, this, &ExportHistoryDlg::chooseFile);
    connect(ui_->exportBt, &QPushButton::clicked, this, &ExportHistoryDlg::exportFile);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &ExportHistoryDlg::cancel);
    connect(ui_->cancelExportBt, &QPushButton::clicked, this, &ExportHistoryDlg::cancelRunningExport);
    setUpFrame({ui_->filenameEdt, ui_->resultsEdt, ui_->statusPb, ui_->exportBt, ui_->cancelExportBt, ui_->cancelBt});
    // every named entry of the boreholes' stage schedules, in model order,
    // with its start time
    ui_->stagesCb->addItem(QStringLiteral("All"), 0.0);
    // Entries without a name are left out and equal names are kept apart: "A" at 0, an unnamed one
    // at 10 and "B" at 20 give A and B with 0 and 20. A null model leaves "All" alone in the list.
    std::vector<std::pair<QString, double>> stages;
    if (model)
        for (const morvellattice::HfBorehole& borehole : model->boreholes)
            for (const morvellattice::InjectionRate& entry : borehole.injectionRates)
                if (!entry.stageName.isEmpty()) stages.emplace_back(entry.stageName, entry.startTime);
    for (const auto& stage : stages)
        ui_->stagesCb->addItem(stage.first, stage.second);
    // Hiding does not clear a widget: "All", added first, stays the current item and the box keeps
    // its check state.
    ui_->selectStageLbl->hide();
    ui_->stagesCb->hide();
    ui_->usesGlobalCoordinatesCbx->hide();
}

ExportHistoryDlg::~ExportHistoryDlg() = default;

void ExportHistoryDlg::chooseFile() { browseOutput(QStringLiteral("Save As"), QStringLiteral("Dravo v4.0 (*.csv)")); }

void ExportHistoryDlg::exportFile() {
    exportWith([] { return true; },
               [this] {
                   // A named local keeps the bytes alive, as exportHistory gets a bare pointer
                   // into them.
                   const QByteArray file = ui_->filenameEdt->text().toUtf8();
                   // The item's data is the start time stored with it, 0.0 for "All".
                   const double from = ui_->stagesCb->currentData().toDouble();
                   if (Kernel* k = Kernel::me_)
                       k->exportHistory("Export History", file.constData(), from,
                                        ui_->usesGlobalCoordinatesCbx->isChecked(), &cancel_);
               },
               QStringLiteral("Error exporting history data"));
}

void ExportHistoryDlg::cancel() { reject(); }

void ExportHistoryDlg::cancelRunningExport(bool) { cancelExport(); }
