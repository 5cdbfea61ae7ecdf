/*
 * Composes one stage-design file in working_, which this dialog and its table controller share.
 * The add, delete, clone and slide buttons go to the controller, which changes working_ through a
 * pointer; fetching appends to working_ here and then asks the controller to refresh the table.
 * The file id is the exception: it stays in its edit field until saveFile has accepted it.
 */
#include "Param0StageDesignDlg.h"
#include "ui_Param0StageDesignDlg.h"

#include "Param0FileId.h"
#include "Param0WellStageDesignItem.h"

#include "model/ModelData.h"

#include <QMessageBox>

// A null record starts an empty design, and saving it then just closes the dialog. A null model
// leaves both combo boxes empty.
Param0StageDesignDlg::Param0StageDesignDlg(morvellattice::Param0StageDesign* record, morvellattice::ModelData* model,
                                           bool fieldUnits, QWidget* parent)
    : QDialog(parent), model_(model), record_(record), working_(record ? *record : morvellattice::Param0StageDesign()),
      fieldUnits_(fieldUnits), ui_(std::make_unique<Ui::Param0StageDesignDlgClass>()) {
    ui_->setupUi(this);
    connect(ui_->saveBt, &QPushButton::clicked, this, &Param0StageDesignDlg::saveFile);
    connect(ui_->getStageDesignBt, &QPushButton::clicked, this, &Param0StageDesignDlg::getStageDesign);
    connect(ui_->stagesSlideBt, &QPushButton::clicked, this, &Param0StageDesignDlg::slideStages);
    connect(ui_->stagesAddBt, &QPushButton::clicked, this, &Param0StageDesignDlg::addStage);
    connect(ui_->stagesDeleteBt, &QPushButton::clicked, this, &Param0StageDesignDlg::deleteStage);
    connect(ui_->stagesCloneBt, &QPushButton::clicked, this, &Param0StageDesignDlg::cloneStage);
    if (model_) {
        for (std::size_t i = 0; i < model_->boreholes.size(); ++i)
            ui_->boreholesCb->addItem(model_->boreholes[i].name, int(i));
        for (const auto& trajectory : model_->wellGeometries)
            ui_->wellTrajectoryCb->addItem(QString::fromStdString(trajectory.first));
    }
    // Index -1 means no selection; getStageDesign then meets an empty borehole name and uses its
    // placeholder.
    ui_->boreholesCb->setCurrentIndex(ui_->boreholesCb->count() > 0 ? 0 : -1);
    ui_->getStageDesignBt->setEnabled(ui_->wellTrajectoryCb->count() > 0);
    ui_->fileIDEdt->setText(working_.fileId);

    // The controller keeps the address of working_, so working_ must not be moved or replaced by
    // another object while the table is in use.
    stages_ = new Param0WellStageDesignItem(model_, &working_, fieldUnits_, this);
    connect(ui_->param0wellStageDesignTableView, &QAbstractItemView::doubleClicked, stages_,
            &Param0WellStageDesignItem::editRow);
    stages_->setupTable(ui_->param0wellStageDesignTableView);
    stages_->populate();
    ui_->slideMeasureDepthLbl->setText(fieldUnits_ ? tr("feet") : tr("meters"));
}

// Deleted here although it is a child of the dialog: QObject would delete it only in the base
// destructor, after working_ and ui_, which it was given pointers into, are gone. Deleting a child
// also detaches it from its parent, so it is not deleted twice.
Param0StageDesignDlg::~Param0StageDesignDlg() { delete stages_; }

// A refused id returns before anything is written. The id goes into working_ first because the
// whole of working_ is then copied over the record.
void Param0StageDesignDlg::saveFile() {
    if (!fileIdAccepted(this, ui_->fileIDEdt, QStringLiteral("sd_"))) return;
    working_.fileId = ui_->fileIDEdt->text();
    if (record_) *record_ = working_;
    accept();
}

void Param0StageDesignDlg::getStageDesign() {
    if (!model_) return;
    const QString name = ui_->wellTrajectoryCb->currentText();
    const auto found = model_->wellGeometries.find(name.toStdString());
    if (found == model_->wellGeometries.end()) {
        QMessageBox::warning(this, tr("Unable to get stage design records"),
                             tr("Well trajectory %1 does not exist").arg(name), QMessageBox::Ok);
        return;
    }
    QString borehole = ui_->boreholesCb->currentText();
    // A placeholder the user replaces in the stage's dialog.
    if (borehole.isEmpty()) borehole = tr("Please enter borehole name");
    // The trajectory's stages are added behind those already listed: fetching 5 stages into a list
    // of 3 gives 8, and fetching the same trajectory again gives 13.
    for (const morvellattice::StageMeasureDepth& stage : found->second.stages) {
        morvellattice::Param0BoreholeStageDesign placed;
        placed.boreholeName = borehole;
        placed.stageMeasureDepth = stage;
        working_.boreholeStageDesign.append(placed);
    }
    stages_->refresh();
}

void Param0StageDesignDlg::slideStages() {
    // An offset of 0 would change no depth, so the table rebuild is spared as well.
    const double offset = ui_->slideMeasureDepthDsb->value();
    if (offset != 0.0) stages_->slideSelectedStages(offset);
}

void Param0StageDesignDlg::addStage() { stages_->addRow(); }
void Param0StageDesignDlg::deleteStage() { stages_->deleteRows(); }
void Param0StageDesignDlg::cloneStage() { stages_->cloneRows(); }
