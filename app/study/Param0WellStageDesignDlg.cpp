/*
 * Edits one placed stage: the constructor fills the combo boxes from the model and then selects
 * what the record names. Nothing is written while the user types; acceptEntries checks the entries
 * one after the other and stores them together only when they all pass.
 */
#include "Param0WellStageDesignDlg.h"
#include "ui_Param0WellStageDesignDlg.h"

#include "model/ModelData.h"
#include "study/Param0BoreholeStageDesign.h"

#include <QMessageBox>

Param0WellStageDesignDlg::Param0WellStageDesignDlg(morvellattice::ModelData* model,
                                                   morvellattice::Param0BoreholeStageDesign* record, bool fieldUnits,
                                                   QWidget* parent)
    : QDialog(parent), record_(record), fieldUnits_(fieldUnits),
      ui_(std::make_unique<Ui::Param0WellStageDesignDlgClass>()) {
    ui_->setupUi(this);
    connect(ui_->okBt, &QPushButton::clicked, this, &Param0WellStageDesignDlg::acceptEntries);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &Param0WellStageDesignDlg::cancel);
    if (model)
        for (std::size_t i = 0; i < model->boreholes.size(); ++i)
            ui_->boreholesCb->addItem(model->boreholes[i].name, int(i));
    ui_->measureDepthLbl->setText(fieldUnits_ ? tr("Measure depth (ft)") : tr("Measure depth (m)"));
    if (model) ui_->wellStageDesignCb->addItems(model->stageDesigns.keys());

    // A null record shows the defaults of a new stage; OK then still checks the entries but stores
    // nothing.
    const morvellattice::Param0BoreholeStageDesign shown =
        record_ ? *record_ : morvellattice::Param0BoreholeStageDesign();
    ui_->stageNameEdt->setText(shown.stageMeasureDepth.stageName);
    // findText gives -1 for a name that is not listed, which clears the selection. The combo boxes
    // must therefore be filled before this point.
    ui_->wellStageDesignCb->setCurrentIndex(ui_->wellStageDesignCb->findText(
        shown.stageMeasureDepth.stageDesignName, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // The spin box rounds to its decimals and clamps to its range, and OK reads the value back
    // from it, so the form's limits have to cover the depths in both units.
    ui_->measureDepthDsb->setValue(shown.stageMeasureDepth.measuredDepth);
    ui_->boreholesCb->setCurrentIndex(
        ui_->boreholesCb->findText(shown.boreholeName, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Only a stage that names no design gets the first one listed. A stage naming a design that is
    // gone stays unselected, so that the user notices and has to choose.
    if (shown.stageMeasureDepth.stageDesignName.isEmpty() && ui_->wellStageDesignCb->count() > 0)
        ui_->wellStageDesignCb->setCurrentIndex(0);
}

// The box is modal, so the focus moves to the field after the user has closed the warning.
void Param0WellStageDesignDlg::refuse(QWidget* field, const QString& title, const QString& text) {
    QMessageBox::warning(this, title, text, QMessageBox::Ok);
    field->setFocus();
}

void Param0WellStageDesignDlg::acceptEntries() {
    // This also catches a stage whose stored borehole name matches no borehole in the model, since
    // it opened without a selection.
    if (ui_->boreholesCb->currentIndex() < 0) {
        refuse(ui_->boreholesCb, tr("Borehole name"), tr("Please select a borehole"));
        return;
    }
    if (ui_->stageNameEdt->text().isEmpty()) {
        refuse(ui_->stageNameEdt, tr("Stage name"), tr("Must have a valid name for 'stage name'"));
        return;
    }
    if (ui_->wellStageDesignCb->currentText().isEmpty()) {
        refuse(ui_->wellStageDesignCb, tr("Stage design name"), tr("Must have a valid name for 'stage design name'"));
        return;
    }
    if (record_) {
        record_->stageMeasureDepth.stageDesignName = ui_->wellStageDesignCb->currentText();
        record_->stageMeasureDepth.measuredDepth = ui_->measureDepthDsb->value();
        record_->stageMeasureDepth.stageName = ui_->stageNameEdt->text();
        record_->boreholeName = ui_->boreholesCb->currentText();
    }
    accept();
}

// Defined here, where the Ui class is complete; unique_ptr cannot delete the type the header only
// declares.
Param0WellStageDesignDlg::~Param0WellStageDesignDlg() = default;
