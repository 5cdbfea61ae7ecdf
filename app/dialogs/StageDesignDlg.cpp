#include "StageDesignDlg.h"

#include "model/ModelData.h"

#include <QMessageBox>

using morvellattice::StageDesign;

StageDesignDlg::StageDesignDlg(morvellattice::ModelData* model, Library* library, StageDesign* design, bool fieldUnits,
                               bool editMode, QWidget* parent)
    : QDialog(parent), library(library), design(design), fieldUnits(fieldUnits), editMode(editMode) {
    ui.setupUi(this);
    fillClusterDesignCombo(model);
    loadDesign();

    const auto unit = [this](const char* si, const char* field) {
        return QString::fromUtf8(this->fieldUnits ? field : si);
    };
    ui.spacingBetweenClusterLbl->setText(unit("Spacing between clusters (m)", "Spacing between clusters (ft)"));
    ui.resolutionLbl->setText(unit("Resolution (cm)", "Resolution (in)"));
    ui.lengthLb->setText(unit("Length (m)", "Length (ft)"));
    ui.heightLb->setText(unit("Height (m)", "Height (ft)"));
    ui.firstLayerDimensionLbl->setText(unit("First layer thickness (m)", "First layer thickness (ft)"));
    ui.overrideWidthChk->setText(unit("Override calculated width (m)", "Override calculated width (ft)"));

    // The enabled states of the record, whatever the slots set while loading;
    // each line overrides the earlier ones.
    if (design) {
        on_installVarResChk_toggled(design->installVariableResolution);
        ui.widthDsb->setEnabled(design->overrideWidth);
        ui.dipDirDsb->setEnabled(design->resolutionDipDirectionType == StageDesign::Input);
        for (QWidget* w :
             {static_cast<QWidget*>(ui.numberOfResLayersSb), static_cast<QWidget*>(ui.resolutionFactorDsb),
              static_cast<QWidget*>(ui.firstLayerDimensionDsb), static_cast<QWidget*>(ui.dimensionFactorDsb)})
            w->setEnabled(design->createResolutionLayers);
        ui.dimensionFactorDsb->setEnabled(design->numberOfResolutionLayers >= 2);
    }
    findMinimumStressDirection(model);
}

void StageDesignDlg::fillClusterDesignCombo(const morvellattice::ModelData* model) {
    ui.clusterDesignCb->clear();
    if (!model) return;
    for (const auto& entry : model->clusterDesigns)
        ui.clusterDesignCb->addItem(QString::fromStdString(entry.first));
}

void StageDesignDlg::loadDesign() {
    if (!design) return;
    const StageDesign& d = *design;
    ui.nameEdt->setText(QString::fromStdString(d.name));
    const int found = ui.clusterDesignCb->findText(QString::fromStdString(d.clusterDesignName),
                                                   Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An unknown name shows the second entry; with fewer than two, none.
    ui.clusterDesignCb->setCurrentIndex(found >= 0 ? found : 1);
    ui.noOfClustersSb->setValue(d.numberOfClusters);
    ui.spacingBetweenClusterDsb->setValue(d.spacingBetweenClusters);
    ui.installVarResChk->setChecked(d.installVariableResolution);
    ui.overrideWidthChk->setChecked(d.overrideWidth);
    ui.resolutionDsb->setValue(d.resolution());
    ui.lengthDsb->setValue(d.resolutionLength());
    ui.heightDsb->setValue(d.resolutionHeight());
    ui.widthDsb->setValue(d.resolutionWidth());
    ui.dipDirDsb->setValue(d.resolutionDipDirection());
    switch (d.resolutionDipDirectionType) {
    case StageDesign::FromSigma3:
        ui.dipDirMinStressRb->setChecked(true);
        break;
    case StageDesign::Input:
        ui.dipDirUserInputRb->setChecked(true);
        break;
    case StageDesign::Calculated:
        ui.dipDirClustAvegRb->setChecked(true);
        break;
    default:
        break; // the form's choice stays
    }
    ui.createResLayersChk->setChecked(d.createResolutionLayers);
    ui.resolutionFactorDsb->setValue(d.layerResolutionFactor);
    ui.numberOfResLayersSb->setValue(d.numberOfResolutionLayers);
    ui.firstLayerDimensionDsb->setValue(d.firstLayerDimension);
    ui.dimensionFactorDsb->setValue(d.layerDimensionFactor);
}

// Ties fall to Sigma1: a stress is the least only when strictly below both others.
void StageDesignDlg::findMinimumStressDirection(const morvellattice::ModelData* model) {
    if (!model) return;
    const double m1 = model->sigma1.x(), m2 = model->sigma2.x(), m3 = model->sigma3.x();
    if (m1 == 0.0 && m2 == 0.0 && m3 == 0.0) {
        stressNotInitialized = true;
        minStressDipDirection = 0.0;
        ui.sigma3DipDirectionEdt->setText(QStringLiteral("Stress not initialized"));
        return;
    }
    if (m3 < m2 && m3 < m1)
        minStressDipDirection = model->sigma3.y();
    else if (m2 < m3 && m2 < m1)
        minStressDipDirection = model->sigma2.y();
    else
        minStressDipDirection = model->sigma1.y();
    ui.sigma3DipDirectionEdt->setText(QString::number(minStressDipDirection, 'f', 5));
}

void StageDesignDlg::on_installVarResChk_toggled(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(ui.resolutionDsb), static_cast<QWidget*>(ui.lengthDsb),
                       static_cast<QWidget*>(ui.heightDsb), static_cast<QWidget*>(ui.dipDirDsb),
                       static_cast<QWidget*>(ui.nestGb), static_cast<QWidget*>(ui.overrideWidthChk)})
        w->setEnabled(on);
    ui.widthDsb->setEnabled(on && ui.overrideWidthChk->isChecked());
}

void StageDesignDlg::on_overrideWidthChk_toggled(bool on) { ui.widthDsb->setEnabled(on); }

void StageDesignDlg::on_dipDirUserInputRb_toggled(bool on) { ui.dipDirDsb->setEnabled(on); }

void StageDesignDlg::on_numberOfResLayersSb_valueChanged(int layers) { ui.dimensionFactorDsb->setEnabled(layers > 1); }

void StageDesignDlg::on_createResLayersChk_toggled(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(ui.resolutionFactorDsb), static_cast<QWidget*>(ui.numberOfResLayersSb),
                       static_cast<QWidget*>(ui.firstLayerDimensionDsb), static_cast<QWidget*>(ui.dimensionFactorDsb)})
        w->setEnabled(on);
}

QString StageDesignDlg::nameRefusal(const QString& name) const {
    if (name.isEmpty()) return QStringLiteral("You must enter a Stage name");
    if (!library) return QString();
    const QString tail = QStringLiteral(
        "There is another Stage with the same name in the database.\nPlease enter a different name or quit.");
    if (!editMode) return library->contains(name) ? QStringLiteral("Unable to add entry. ") + tail : QString();
    // const iteration: the library must not detach from the record edited
    for (auto it = library->constBegin(); it != library->constEnd(); ++it) {
        if (&it.value() == design) continue;
        if (QString::fromStdString(it.value().name).compare(name, Qt::CaseInsensitive) == 0) return tail;
    }
    return QString();
}

void StageDesignDlg::on_okBt_clicked() {
    const auto refuse = [this](QWidget* focus, const QString& text, bool rejected) {
        QMessageBox::warning(this, QStringLiteral("Invalid Entry"), text, QMessageBox::Ok);
        focus->setFocus(Qt::OtherFocusReason);
        if (rejected) setResult(QDialog::Rejected);
    };
    if (stressNotInitialized && ui.dipDirMinStressRb->isChecked()) {
        refuse(ui.dipDirMinStressRb,
               QStringLiteral("You selected '%1' but it seems that the stress tensor was not set on tab "
                              "'MainRock/Stress'.\nPlease populate the stress tensor before making this selection.")
                   .arg(ui.dipDirMinStressRb->text()),
               true);
        return;
    }
    const QString name = ui.nameEdt->text();
    const QString refusal = nameRefusal(name);
    if (!refusal.isEmpty()) {
        refuse(ui.nameEdt, refusal, !name.isEmpty());
        return;
    }
    saveDesign();
    accept();
}

void StageDesignDlg::saveDesign() {
    if (!design) return;
    StageDesign& d = *design;
    d.name = ui.nameEdt->text().toStdString();
    d.numberOfClusters = ui.noOfClustersSb->value();
    d.clusterDesignName = ui.clusterDesignCb->currentText().toStdString();
    d.spacingBetweenClusters = ui.spacingBetweenClusterDsb->value();
    d.installVariableResolution = ui.installVarResChk->isChecked();
    d.overrideWidth = ui.overrideWidthChk->isChecked();
    d.resolution() = ui.resolutionDsb->value();
    d.resolutionLength() = ui.lengthDsb->value();
    d.resolutionHeight() = ui.heightDsb->value();
    d.resolutionWidth() = ui.widthDsb->value();
    d.resolutionDipDirection() = ui.dipDirDsb->value();
    if (ui.dipDirMinStressRb->isChecked()) {
        d.resolutionDipDirection() = minStressDipDirection;
        d.resolutionDipDirectionType = StageDesign::FromSigma3;
    } else if (ui.dipDirUserInputRb->isChecked()) {
        d.resolutionDipDirectionType = StageDesign::Input;
    } else if (ui.dipDirClustAvegRb->isChecked()) {
        d.resolutionDipDirectionType = StageDesign::Calculated;
    }
    d.createResolutionLayers = ui.createResLayersChk->isChecked();
    d.layerResolutionFactor = ui.resolutionFactorDsb->value();
    d.numberOfResolutionLayers = ui.numberOfResLayersSb->value();
    d.firstLayerDimension = ui.firstLayerDimensionDsb->value();
    d.layerDimensionFactor = ui.dimensionFactorDsb->value();
}
