/*
 * Offers two exports behind one start button, chosen by the CSV and FracMan radio buttons. The
 * choice sets the file filter, the widgets that are enabled and the kernel call that exportFile
 * makes. chooseCsvFormat holds the enabling rule for both formats, and chooseFracmanFormat calls
 * it with the opposite value. The entries stay in the form and are read when the export starts,
 * after the checks have passed.
 */
#include "ExportFluidJointDlg.h"

#include "ui_ExportFluidJointDlg.h"

#include "dialogs/InputFormAccess.h"

#include "core/Kernel.h"
#include "exports/ExportSettings.h"

using morvellattice::Kernel;

ExportFluidJointDlg::ExportFluidJointDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model,
                                         QWidget* parent)
    : ExportDialogFrame(mainWindow, lastFolder, model, parent), ui_(std::make_unique<Ui::ExportFluidJointDlg>()) {
    ui_->setupUi(this);
    connect(ui_->browseBt, &QPushButton::clicked, this, &ExportFluidJointDlg::chooseFile);
    connect(ui_->exportBt, &QPushButton::clicked, this, &ExportFluidJointDlg::exportFile);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &ExportFluidJointDlg::cancel);
    connect(ui_->cancelExportBt, &QPushButton::clicked, this, &ExportFluidJointDlg::cancelRunningExport);
    connect(ui_->formatCSVBt, &QRadioButton::clicked, this, &ExportFluidJointDlg::chooseCsvFormat);
    connect(ui_->fracmanFormatBt, &QRadioButton::clicked, this, &ExportFluidJointDlg::chooseFracmanFormat);
    // The order follows the Widgets struct. Its last three members are all push buttons, so
    // swapping two of them would still compile but would enable the wrong ones during a run.
    setUpFrame({ui_->filenameEdt, ui_->resultsEdt, ui_->statusPb, ui_->exportBt, ui_->cancelExportBt, ui_->cancelBt});
    // The units change the titles alone; without an input form the titles stay as the form file
    // has them.
    if (const QWidget* form = inputForm()) {
        const bool fieldUnits = InputFormAccess::checked(form, "useFieldUnitsChk");
        ui_->apetureCapGb->setTitle(apertureCapTitle(fieldUnits));
        ui_->filterByTimeGb->setTitle(fieldUnits ? QStringLiteral("Filter by crack creation simulation time (minutes)")
                                                 : QStringLiteral("Filter by crack creation simulation time (secs)"));
    }
    ui_->formatCSVBt->setChecked(true);
    // setChecked does not emit clicked, so the slot is called by hand to bring the widgets in line
    // with the opening format.
    chooseCsvFormat(true);
}

ExportFluidJointDlg::~ExportFluidJointDlg() = default;

void ExportFluidJointDlg::chooseCsvFormat(bool on) {
    // The global-coordinates box belongs to FracMan, the time filter and the cap to CSV, so they
    // are enabled in opposition.
    ui_->usesGlobalCoordinatesCbx->setEnabled(!on);
    ui_->filterByTimeGb->setEnabled(on);
    ui_->apetureCapGb->setEnabled(on);
}

void ExportFluidJointDlg::chooseFracmanFormat(bool on) { chooseCsvFormat(!on); }

void ExportFluidJointDlg::chooseFile() {
    browseOutput(QStringLiteral("Save As"), ui_->fracmanFormatBt->isChecked() ? QStringLiteral("FRACMAN (*.fab)")
                                                                              : QStringLiteral("Dravo v4.0 (*.csv)"));
}

void ExportFluidJointDlg::exportFile() {
    // Equal times pass: 5 to 5 is accepted, 10 to 5 is refused and the focus goes to the end time.
    const auto checks = [this] {
        // in both formats, the time filter enabled or not
        if (ui_->filterFinalTimeDsb->value() < ui_->filterInitialTimeDsb->value())
            return refuse(ui_->filterFinalTimeDsb, QStringLiteral("End time cannot be less than initial time"));
        return true;
    };
    const auto run = [this] {
        Kernel* k = Kernel::me_;
        if (!k) return;
        const QString file = ui_->filenameEdt->text();
        if (ui_->fracmanFormatBt->isChecked()) {
            // This format takes the coordinate choice alone; the time window, the cap and the
            // connected-only box are not passed on.
            k->exportFluidElementsToFracman(file, ui_->usesGlobalCoordinatesCbx->isChecked(), &cancel_);
            return;
        }
        morvellattice::FluidElementTableSettings settings;
        // With the cap box unchecked -1.0 is sent, whatever value the spin box still shows.
        settings.apertureCap = ui_->useThisApertureCap->isChecked() ? ui_->conductivityApertureCapDsb->value() : -1.0;
        settings.initialTime = ui_->filterInitialTimeDsb->value();
        settings.finalTime = ui_->filterFinalTimeDsb->value();
        settings.connectedOnly = ui_->connectedOnlyChk->isChecked();
        k->exportFluidElementTable(file, settings, &cancel_);
    };
    exportWith(checks, run, QStringLiteral("Error exporting pre-existing joints"));
}

void ExportFluidJointDlg::cancel() { reject(); }

void ExportFluidJointDlg::cancelRunningExport(bool) { cancelExport(); }
