/*
 * Moves one stage design between its record and a form. The constructor connects the slots, loads
 * the record, then sets the enabled states from it and works out the direction of the least
 * stress. OK goes through acceptChecked, which uses the stress flag left by the constructor, and
 * then through saveDesign. The slots change only which fields are enabled, not their values, so
 * values in disabled fields are saved too.
 */
#include "StageDesignDlg.h"

#include "ui_StageDesignDlg.h"

#include "model/ModelData.h"

#include <QMessageBox>

using morvellattice::StageDesign;

// The library and the record are kept as pointers and must outlive the dialog. With a null design
// the form keeps its initial values and OK writes nothing.
StageDesignDlg::StageDesignDlg(morvellattice::ModelData* model, Library* library, StageDesign* design, bool fieldUnits,
                               bool editMode, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::StageDlgClass>()), library(library), design(design),
      fieldUnits(fieldUnits), editMode(editMode) {
    ui_->setupUi(this);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->okBt, &QPushButton::clicked, this, &StageDesignDlg::acceptChecked);
    connect(ui_->installVarResChk, &QCheckBox::toggled, this, &StageDesignDlg::enableVariableResolution);
    connect(ui_->overrideWidthChk, &QCheckBox::toggled, this, &StageDesignDlg::enableOverrideWidth);
    connect(ui_->dipDirUserInputRb, &QRadioButton::toggled, this, &StageDesignDlg::selectDipDirUserInput);
    connect(ui_->numberOfResLayersSb, qOverload<int>(&QSpinBox::valueChanged), this,
            &StageDesignDlg::enableDimensionFactor);
    connect(ui_->createResLayersChk, &QCheckBox::toggled, this, &StageDesignDlg::enableCreateResLayers);
    fillClusterDesignCombo(model);
    loadDesign();

    const auto unit = [this](const char* si, const char* field) {
        return QString::fromUtf8(this->fieldUnits ? field : si);
    };
    ui_->spacingBetweenClusterLbl->setText(unit("Spacing between clusters (m)", "Spacing between clusters (ft)"));
    ui_->resolutionLbl->setText(unit("Resolution (cm)", "Resolution (in)"));
    ui_->lengthLb->setText(unit("Length (m)", "Length (ft)"));
    ui_->heightLb->setText(unit("Height (m)", "Height (ft)"));
    ui_->firstLayerDimensionLbl->setText(unit("First layer thickness (m)", "First layer thickness (ft)"));
    ui_->overrideWidthChk->setText(unit("Override calculated width (m)", "Override calculated width (ft)"));

    // The enabled states of the record, whatever the slots set while loading;
    // each line overrides the earlier ones.
    if (design) {
        // This call also sets the width and direction fields, which the next two lines then set
        // again from the override flag and the direction type alone.
        enableVariableResolution(design->installVariableResolution);
        ui_->widthDsb->setEnabled(design->overrideWidth);
        ui_->dipDirDsb->setEnabled(design->resolutionDipDirectionType == StageDesign::Input);
        for (QWidget* w :
             {static_cast<QWidget*>(ui_->numberOfResLayersSb), static_cast<QWidget*>(ui_->resolutionFactorDsb),
              static_cast<QWidget*>(ui_->firstLayerDimensionDsb), static_cast<QWidget*>(ui_->dimensionFactorDsb)})
            w->setEnabled(design->createResolutionLayers);
        ui_->dimensionFactorDsb->setEnabled(design->numberOfResolutionLayers >= 2);
    }
    // Needed even without a design, as OK relies on the flag and the direction found here.
    findMinimumStressDirection(model);
}

StageDesignDlg::~StageDesignDlg() = default;

void StageDesignDlg::fillClusterDesignCombo(const morvellattice::ModelData* model) {
    ui_->clusterDesignCb->clear();
    if (!model) return;
    for (const auto& entry : model->clusterDesigns)
        ui_->clusterDesignCb->addItem(QString::fromStdString(entry.first));
}

void StageDesignDlg::loadDesign() {
    if (!design) return;
    const StageDesign& d = *design;
    ui_->nameEdt->setText(QString::fromStdString(d.name));
    // Case counts in this search. Because saveDesign stores the text the combo shows, pressing OK
    // after the fallback below replaces a name that was not found.
    const int found = ui_->clusterDesignCb->findText(QString::fromStdString(d.clusterDesignName),
                                                     Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An unknown name shows the second entry; with fewer than two, none.
    ui_->clusterDesignCb->setCurrentIndex(found >= 0 ? found : 1);
    // A spin box limits a value to its range, and a double spin box also rounds to its decimals.
    // OK therefore stores what the box holds, which can differ from the value loaded here.
    ui_->noOfClustersSb->setValue(d.numberOfClusters);
    ui_->spacingBetweenClusterDsb->setValue(d.spacingBetweenClusters);
    ui_->installVarResChk->setChecked(d.installVariableResolution);
    ui_->overrideWidthChk->setChecked(d.overrideWidth);
    ui_->resolutionDsb->setValue(d.resolution());
    ui_->lengthDsb->setValue(d.resolutionLength());
    ui_->heightDsb->setValue(d.resolutionHeight());
    ui_->widthDsb->setValue(d.resolutionWidth());
    ui_->dipDirDsb->setValue(d.resolutionDipDirection());
    switch (d.resolutionDipDirectionType) {
    case StageDesign::FromSigma3:
        ui_->dipDirMinStressRb->setChecked(true);
        break;
    case StageDesign::Input:
        ui_->dipDirUserInputRb->setChecked(true);
        break;
    case StageDesign::Calculated:
        ui_->dipDirClustAvegRb->setChecked(true);
        break;
    default:
        break; // the form's choice stays
    }
    ui_->createResLayersChk->setChecked(d.createResolutionLayers);
    ui_->resolutionFactorDsb->setValue(d.layerResolutionFactor);
    ui_->numberOfResLayersSb->setValue(d.numberOfResolutionLayers);
    ui_->firstLayerDimensionDsb->setValue(d.firstLayerDimension);
    ui_->dimensionFactorDsb->setValue(d.layerDimensionFactor);
}

// Ties fall to Sigma1: a stress is the least only when strictly below both others.
void StageDesignDlg::findMinimumStressDirection(const morvellattice::ModelData* model) {
    // Without a model the flag stays false and the direction stays 0, so acceptChecked does not
    // refuse the minimum-stress choice.
    if (!model) return;
    // The x component is compared as the size of the stress, and the y component of the chosen one
    // is taken as its dip direction.
    const double m1 = model->sigma1.x(), m2 = model->sigma2.x(), m3 = model->sigma3.x();
    // All three have to be exactly 0 to count as not set; a single other value is enough to go on
    // to the comparison.
    if (m1 == 0.0 && m2 == 0.0 && m3 == 0.0) {
        stressNotInitialized = true;
        minStressDipDirection = 0.0;
        ui_->sigma3DipDirectionEdt->setText(QStringLiteral("Stress not initialized"));
        return;
    }
    // Sizes 30, 20 and 10 for sigma1 to sigma3 give the direction of sigma3; 30, 10 and 20 give
    // that of sigma2.
    if (m3 < m2 && m3 < m1)
        minStressDipDirection = model->sigma3.y();
    else if (m2 < m3 && m2 < m1)
        minStressDipDirection = model->sigma2.y();
    else
        minStressDipDirection = model->sigma1.y();
    // Five decimals are for display only; saveDesign stores the unrounded member.
    ui_->sigma3DipDirectionEdt->setText(QString::number(minStressDipDirection, 'f', 5));
}

void StageDesignDlg::enableVariableResolution(bool on) {
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QWidget* w : {static_cast<QWidget*>(ui_->resolutionDsb), static_cast<QWidget*>(ui_->lengthDsb),
                       static_cast<QWidget*>(ui_->heightDsb), static_cast<QWidget*>(ui_->dipDirDsb),
                       static_cast<QWidget*>(ui_->nestGb), static_cast<QWidget*>(ui_->overrideWidthChk)})
        w->setEnabled(on);
    // The width field needs both boxes ticked, so turning variable resolution back on does not
    // open it unless the override is ticked as well.
    ui_->widthDsb->setEnabled(on && ui_->overrideWidthChk->isChecked());
}

void StageDesignDlg::enableOverrideWidth(bool on) { ui_->widthDsb->setEnabled(on); }

// A radio button also emits toggled when another one in its group takes over, which is how the
// field is disabled again.
void StageDesignDlg::selectDipDirUserInput(bool on) { ui_->dipDirDsb->setEnabled(on); }

// One layer disables the factor field, two or more enable it.
void StageDesignDlg::enableDimensionFactor(int layers) { ui_->dimensionFactorDsb->setEnabled(layers > 1); }

void StageDesignDlg::enableCreateResLayers(bool on) {
    for (QWidget* w :
         {static_cast<QWidget*>(ui_->resolutionFactorDsb), static_cast<QWidget*>(ui_->numberOfResLayersSb),
          static_cast<QWidget*>(ui_->firstLayerDimensionDsb), static_cast<QWidget*>(ui_->dimensionFactorDsb)})
        w->setEnabled(on);
}

QString StageDesignDlg::nameRefusal(const QString& name) const {
    if (name.isEmpty()) return QStringLiteral("You must enter a Stage name");
    if (!library) return QString();
    const QString tail = QStringLiteral(
        "There is another Stage with the same name in the database.\nPlease enter a different name or quit.");
    // A new name is looked up among the library's keys, where case counts. An edit instead
    // compares the name held in each record, ignoring case.
    if (!editMode) return library->contains(name) ? QStringLiteral("Unable to add entry. ") + tail : QString();
    // const iteration: the library must not detach from the record edited
    for (auto it = library->constBegin(); it != library->constEnd(); ++it) {
        // The edited record is recognised by its address, so its own name does not count as a
        // clash. This works only when design points into this very library.
        if (&it.value() == design) continue;
        if (QString::fromStdString(it.value().name).compare(name, Qt::CaseInsensitive) == 0) return tail;
    }
    return QString();
}

void StageDesignDlg::acceptChecked() {
    // Refusing does not close the dialog: setResult only sets the result code, and the user can
    // correct the entry and press OK again.
    const auto refuse = [this](QWidget* focus, const QString& text, bool rejected) {
        QMessageBox::warning(this, QStringLiteral("Invalid Entry"), text, QMessageBox::Ok);
        focus->setFocus(Qt::OtherFocusReason);
        if (rejected) setResult(QDialog::Rejected);
    };
    if (stressNotInitialized && ui_->dipDirMinStressRb->isChecked()) {
        refuse(ui_->dipDirMinStressRb,
               QStringLiteral("You selected '%1' but it seems that the stress tensor was not set on tab "
                              "'MainRock/Stress'.\nPlease populate the stress tensor before making this selection.")
                   .arg(ui_->dipDirMinStressRb->text()),
               true);
        return;
    }
    const QString name = ui_->nameEdt->text();
    const QString refusal = nameRefusal(name);
    if (!refusal.isEmpty()) {
        // An empty name leaves the result code alone, while a name already taken sets it to
        // Rejected.
        refuse(ui_->nameEdt, refusal, !name.isEmpty());
        return;
    }
    // Writing starts only after both checks have passed, so a refused form leaves the record
    // untouched.
    saveDesign();
    accept();
}

// Only the record is written; the key under which the library's map holds it does not change here.
void StageDesignDlg::saveDesign() {
    if (!design) return;
    StageDesign& d = *design;
    d.name = ui_->nameEdt->text().toStdString();
    d.numberOfClusters = ui_->noOfClustersSb->value();
    d.clusterDesignName = ui_->clusterDesignCb->currentText().toStdString();
    d.spacingBetweenClusters = ui_->spacingBetweenClusterDsb->value();
    d.installVariableResolution = ui_->installVarResChk->isChecked();
    d.overrideWidth = ui_->overrideWidthChk->isChecked();
    // The accessors return references into the record, so these assignments change the stored
    // values.
    d.resolution() = ui_->resolutionDsb->value();
    d.resolutionLength() = ui_->lengthDsb->value();
    d.resolutionHeight() = ui_->heightDsb->value();
    d.resolutionWidth() = ui_->widthDsb->value();
    d.resolutionDipDirection() = ui_->dipDirDsb->value();
    // The typed direction was stored just above and is replaced only for the minimum-stress
    // choice. With 45 in the field and a least-stress direction of 120, that choice stores 120,
    // while the other two keep 45. If no button is checked, the type stays as it was.
    if (ui_->dipDirMinStressRb->isChecked()) {
        d.resolutionDipDirection() = minStressDipDirection;
        d.resolutionDipDirectionType = StageDesign::FromSigma3;
    } else if (ui_->dipDirUserInputRb->isChecked()) {
        d.resolutionDipDirectionType = StageDesign::Input;
    } else if (ui_->dipDirClustAvegRb->isChecked()) {
        d.resolutionDipDirectionType = StageDesign::Calculated;
    }
    d.createResolutionLayers = ui_->createResLayersChk->isChecked();
    d.layerResolutionFactor = ui_->resolutionFactorDsb->value();
    d.numberOfResolutionLayers = ui_->numberOfResLayersSb->value();
    d.firstLayerDimension = ui_->firstLayerDimensionDsb->value();
    d.layerDimensionFactor = ui_->dimensionFactorDsb->value();
}
