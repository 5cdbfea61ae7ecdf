/*
 * Collects the form's values in values_, hands them with the opened file to one of two text
 * readers, and appends the joint set that comes back to the model. Both read methods are thin:
 * they choose the reader, pass showProgress() as its callback and leave the result to commit(),
 * the one place that reports a failed read or changes the model. They take values_ as it stands,
 * so acceptEntries() fills it before calling them.
 */
#include "ImportJointDlg.h"

#include "ImportTexts.h"
#include "ui_ImportJointDlg.h"

#include "cycle/LatticeInterface.h"
#include "model/JointSet.h"
#include "model/ModelData.h"

#include <QFile>

ImportJointDlg::ImportJointDlg(QString* lastFolder, morvellattice::ModelData* model, bool fieldUnits, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ImportJointDlgClass>()), lastFolder_(lastFolder), modelData_(model),
      fieldUnits_(fieldUnits) {
    ui_->setupUi(this);
    connect(ui_->descriptionCb, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ImportJointDlg::applyDescription);
    connect(ui_->browseBt, &QPushButton::clicked, this, &ImportJointDlg::chooseFile);
    connect(ui_->okBt, &QPushButton::clicked, this, &ImportJointDlg::acceptEntries);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &ImportJointDlg::cancel);
    connect(ui_->useRectangularFormatCkb, &QCheckBox::toggled, this, &ImportJointDlg::applyUseRectangularFormat);
    fillJointConditions(*ui_->descriptionCb, model);
    // The fill is not sure to emit a change of index, so the slot is called once by hand to bring
    // the fields in line with the current entry.
    applyDescription(ui_->descriptionCb->currentIndex());
    ui_->tensileStrengthLbl->setText(fieldUnits ? QStringLiteral("Tensile strength (psi)")
                                                : QStringLiteral("Tensile strength (MPa)"));
    ui_->cohesionLbl->setText(fieldUnits ? QStringLiteral("Cohesion (psi)") : QStringLiteral("Cohesion (MPa)"));
    ui_->apertureLbl->setText(fieldUnits ? QStringLiteral("Aperture (in)") : QStringLiteral("Aperture (m)"));
    ui_->refPointGb->setTitle(fieldUnits ? QStringLiteral("Translation reference point (ft) and rotation (degree)")
                                         : QStringLiteral("Translation reference point (m) and rotation (degree)"));
}

ImportJointDlg::~ImportJointDlg() = default;

void ImportJointDlg::applyDescription(int) {
    const bool user = ui_->descriptionCb->currentText() == userDefinedText();
    ui_->tensileStrengthDsb->setEnabled(user);
    ui_->frictionDsb->setEnabled(user);
    ui_->cohesionDsb->setEnabled(user);
}

// In the rectangular format the reference point group and the aperture cannot be edited. Turning
// them off clears nothing: acceptEntries() still copies their values into values_.
void ImportJointDlg::applyUseRectangularFormat(bool on) {
    ui_->refPointGb->setEnabled(!on);
    ui_->apertureDsb->setEnabled(!on);
    ui_->apertureLbl->setEnabled(!on);
}

void ImportJointDlg::chooseFile() {
    const QString name =
        openImportFile(this, lastFolder_, QStringLiteral("Joint File  (*.csv *.dat *.txt);;All (*.*)"));
    if (!name.isEmpty()) ui_->filenameEdt->setText(name);
}

void ImportJointDlg::cancel() { reject(); }

void ImportJointDlg::acceptEntries() {
    const QString name = ui_->filenameEdt->text();
    if (name.isEmpty()) {
        warn(this, QStringLiteral("Error"), QStringLiteral("Field 'File Name' must be populated"));
        ui_->filenameEdt->setFocus();
        return;
    }
    QFile file(name);
    if (!file.open(QFile::ReadOnly)) {
        warn(this, QStringLiteral("Error"), QStringLiteral("Error opening file '%1'").arg(name));
        return;
    }
    values_.fileName = name;
    values_.description = ui_->descriptionCb->currentText();
    values_.tensileStrength = ui_->tensileStrengthDsb->value();
    values_.friction = ui_->frictionDsb->value();
    values_.cohesion = ui_->cohesionDsb->value();
    // Zero friction is refused only for the user-defined entry, where the field can be edited. The
    // file has not been read yet, and the model is unchanged.
    if (values_.description == userDefinedText() && values_.friction == 0.0) {
        warn(this, QStringLiteral("Invalid entry"),
             QStringLiteral("Please enter a value greater that ZERO for 'Friction Angle'"));
        return;
    }
    values_.aperture = morvellattice::Distribution(ui_->apertureDsb->value(), 0.0, QString());
    values_.dipRotation = ui_->rotateDipDsb->value();
    values_.dipDirectionRotation = ui_->rotateDipDirectionDsb->value();
    values_.referencePoint = DVect3(ui_->refEastDsb->value(), ui_->refNorthDsb->value(), ui_->refUpDsb->value());
    values_.impermeable = ui_->jointImpermeableCkb->isChecked();
    values_.excludeFromSubLatticeCreation = ui_->excludeFromSubLatticeCreationCkb->isChecked();

    // A failed read has already shown its error in commit() and returns 0. The refresh and the
    // closing message follow in that case too, with "Imported 0 joints".
    const int n =
        ui_->useRectangularFormatCkb->isChecked() ? readRectangularJoints(&file) : readStatisticalJoints(&file);
    morvellattice::LatticeInterface::pollGuiEvents();
    emit updateJointPage();
    warn(this, QStringLiteral("Task completed"), QStringLiteral("Imported %1 joints").arg(n));
}

int ImportJointDlg::readRectangularJoints(QIODevice* device) {
    return commit(readRectangularJointFile(*device, values_, [this](int v, int m) { showProgress(v, m); }));
}

int ImportJointDlg::readStatisticalJoints(QIODevice* device) {
    return commit(readStatisticalJointFile(*device, values_, [this](int v, int m) { showProgress(v, m); }));
}

// A null set marks a failed read; no id is used up for it.
int ImportJointDlg::commit(JointReadResult result) {
    if (!result.set) {
        warn(this, QStringLiteral("Error"), result.error);
        return 0;
    }
    // Raising the counter before use gives 8 after a last id of 7. release() passes the raw
    // pointer to the model's list, so result no longer frees the set; count is held apart from it
    // and can still be returned.
    result.set->itemId = ++modelData_->lastJointSetId;
    modelData_->jointSets.push_back(result.set.release());
    return result.count;
}

void ImportJointDlg::showProgress(int value, int maximum) {
    // The range is set before the value because the bar ignores a value outside its range: going
    // from 0..100 to 0..500, a value of 300 would otherwise be lost.
    ui_->statusPb->setRange(0, maximum);
    ui_->statusPb->setValue(value);
    morvellattice::LatticeInterface::pollGuiEvents();
}
