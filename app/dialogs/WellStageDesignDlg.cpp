#include "WellStageDesignDlg.h"

#include "ui_WellStageDesignDlg.h"

#include "model/ModelData.h"
#include "model/WellGeometry.h"

#include <QMessageBox>

WellStageDesignDlg::WellStageDesignDlg(morvellattice::ModelData* model, morvellattice::StageMeasureDepth* record,
                                       bool fieldUnits, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::WellStageDesignDlgClass>()), record_(record) {
    ui_->setupUi(this);
    connect(ui_->okBt, &QPushButton::clicked, this, &WellStageDesignDlg::saveAndClose);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    ui_->measureDepthLbl->setText(fieldUnits ? tr("Measure depth (ft)") : tr("Measure depth (m)"));
    if (model) ui_->wellStageDesignCb->addItems(model->stageDesigns.keys());
    const morvellattice::StageMeasureDepth shown = record_ ? *record_ : morvellattice::StageMeasureDepth();
    ui_->stageNameEdt->setText(shown.stageName);
    ui_->wellStageDesignCb->setCurrentIndex(designIndex(shown.stageDesignName));
    ui_->measureDepthDsb->setValue(shown.measuredDepth);
    if (shown.stageDesignName.isEmpty() && model && !model->stageDesigns.isEmpty())
        ui_->wellStageDesignCb->setCurrentIndex(designIndex(QString::fromStdString(model->stageDesigns.first().name)));
}

WellStageDesignDlg::~WellStageDesignDlg() = default;

int WellStageDesignDlg::designIndex(const QString& name) const {
    for (int i = 0; i < ui_->wellStageDesignCb->count(); ++i)
        if (ui_->wellStageDesignCb->itemText(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void WellStageDesignDlg::saveAndClose() {
    if (ui_->stageNameEdt->text().isEmpty()) {
        QMessageBox::warning(this, tr("Stage name"), tr("Must have a valid name for 'stage name'"), QMessageBox::Ok);
        ui_->stageNameEdt->setFocus();
        return;
    }
    if (ui_->wellStageDesignCb->currentText().isEmpty()) {
        QMessageBox::warning(this, tr("Stage design name"), tr("Must have a valid name for 'stage design name'"),
                             QMessageBox::Ok);
        ui_->wellStageDesignCb->setFocus();
        return;
    }
    if (record_) {
        record_->stageDesignName = ui_->wellStageDesignCb->currentText();
        record_->measuredDepth = ui_->measureDepthDsb->value();
        record_->stageName = ui_->stageNameEdt->text();
    }
    accept();
}
