#include "ResolutionEditorDlg.h"

#include "ui_ResolutionEditorDlg.h"

#include "model/ModelData.h"

#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QTableWidgetItem>

using morvellattice::ResolutionSpecification;

ResolutionEditorDlg::ResolutionEditorDlg(morvellattice::ModelData* model, bool fieldUnits,
                                         std::vector<ResolutionSpecification>* domains, QWidget* parent)
    : QDialog(parent), ui_(new Ui::ResolutionEditorDlg), model_(model), domains_(domains) {
    ui_->setupUi(this);
    ui_->domainTable->setHorizontalHeaderLabels(
        {tr("Resolution Name"), fieldUnits ? tr("Local resolution (ft)") : tr("Local resolution (cm)")});
    fill();
}

ResolutionEditorDlg::~ResolutionEditorDlg() { delete ui_; }

void ResolutionEditorDlg::fill() {
    const int n = domains_ ? int(domains_->size()) : 0;
    ui_->domainTable->setRowCount(n);
    for (int i = 0; i < n; ++i) {
        const ResolutionSpecification& d = (*domains_)[size_t(i)];
        auto* name = new QTableWidgetItem(d.resolutionName);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        ui_->domainTable->setItem(i, 0, name);
        auto* size = new QDoubleSpinBox;
        size->setDecimals(4);
        size->setRange(0.0, 1e9);
        size->setValue(d.localResolution);
        ui_->domainTable->setCellWidget(i, 1, size);
    }
}

QString ResolutionEditorDlg::check() const {
    const double limit = model_ ? model_->modelResolution : 0.0;
    for (int i = 0; i < ui_->domainTable->rowCount(); ++i)
        if (auto* size = qobject_cast<QDoubleSpinBox*>(ui_->domainTable->cellWidget(i, 1));
            size && size->value() > limit)
            return tr("Please make sure that the resolution size is not greater that the model resolution");
    return QString();
}

void ResolutionEditorDlg::on_okBt_clicked() {
    const QString refusal = check();
    if (!refusal.isEmpty()) {
        QMessageBox::warning(this, tr("Error"), refusal, QMessageBox::Ok);
        return;
    }
    if (domains_)
        for (int i = 0; i < ui_->domainTable->rowCount() && size_t(i) < domains_->size(); ++i)
            if (auto* size = qobject_cast<QDoubleSpinBox*>(ui_->domainTable->cellWidget(i, 1)))
                (*domains_)[size_t(i)].localResolution = size->value();
    accept();
}

void ResolutionEditorDlg::on_resetBt_clicked() {
    if (domains_ && model_) *domains_ = model_->resolutionSpecifications;
    fill();
}
