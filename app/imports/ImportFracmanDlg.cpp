/*
 * Runs an import in two passes over the same file. The scan fills columns_ and fractureCount_,
 * shows the extent, and enables the radio buttons and multipliers of the properties it found; the
 * OK button stays off until a scan has succeeded. The import then opens the file again, reads it
 * in full, and uses columns_ together with the chosen buttons to pick where each fracture's
 * aperture and stiffnesses come from. The model is touched only at the end of importFile(), after
 * the last check, so an early return there leaves it unchanged and the dialog open.
 */
#include "ImportFracmanDlg.h"

#include "FracmanScan.h"
#include "ImportTexts.h"
#include "ui_ImportFracmanDlg.h"

#include "geometry/Util.h"
#include "model/ImportedJointSets.h"
#include "model/ModelData.h"
#include "trabe/DFNFileFracman.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <cstdint>

#include <cmath>
#include <exception>
#include <memory>
#include <utility>

using morvellattice::JointFracture;
using morvellattice::JointSetFracman;

namespace {
QString fixed(double v) { return QStringLiteral("%1").arg(v, 0, 'f', 3); }
const QString scanTitle = QStringLiteral("Error reading FRACMAN file");
const QString parseTitle = QStringLiteral("Error parsing FRACMAN file");
} // namespace

ImportFracmanDlg::ImportFracmanDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model,
                                   bool fieldUnits, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ImportFracmanDlgClass>()), mainWindow_(mainWindow),
      lastFolder_(lastFolder), modelData_(model), fieldUnits_(fieldUnits) {
    ui_->setupUi(this);
    connect(ui_->descriptionCb, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ImportFracmanDlg::applyDescription);
    connect(ui_->browseBt, &QPushButton::clicked, this, &ImportFracmanDlg::chooseFile);
    connect(ui_->okBt, &QPushButton::clicked, this, &ImportFracmanDlg::acceptEntries);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &ImportFracmanDlg::cancel);
    connect(ui_->infoBt, &QPushButton::clicked, this, &ImportFracmanDlg::scanFile);
    ui_->statusPb->setValue(0);
    ui_->okBt->setEnabled(false);
    // With the three overrides on, the form's values are used and file properties are ignored;
    // confirmMissingProperties() then asks nothing. Unchecking one hands that value over to the
    // file property chosen for it.
    ui_->apertureOverrideFileCbx->setChecked(true);
    ui_->normalStiffnessOverrideFileCbx->setChecked(true);
    ui_->shearStiffnessOverrideFileCbx->setChecked(true);
    {
        // Adding entries can change the current index and so call applyDescription() while the
        // list is still being filled. Signals are held back for the fill, and the slot is called
        // once by hand below.
        const QSignalBlocker block(ui_->descriptionCb);
        fillJointConditions(*ui_->descriptionCb, model);
    }
    applyDescription(ui_->descriptionCb->currentIndex());
    progressTimer_ = new QTimer(this);
    connect(progressTimer_, &QTimer::timeout, this, &ImportFracmanDlg::update);
    setUnitLabels();
    enableFileProperties(false);
    ui_->tensileStrengthLbl->setText(fieldUnits ? QStringLiteral("Tensile strength (psi)")
                                                : QStringLiteral("Tensile strength (MPa)"));
    ui_->cohesionLbl->setText(fieldUnits ? QStringLiteral("Cohesion (psi)") : QStringLiteral("Cohesion (MPa)"));
    ui_->zeroDilationSlipLbl->setText(fieldUnits ? QStringLiteral("Zero dilation slip (inch)")
                                                 : QStringLiteral("Zero dilation slip (mm)"));
    ui_->stiffnessGb->setTitle(fieldUnits ? QStringLiteral("Stiffness (psi/ft)") : QStringLiteral("Stiffness (GPa/m)"));
    ui_->apertureGb->setTitle(fieldUnits ? QStringLiteral("Aperture (fluid) (in)")
                                         : QStringLiteral("Aperture (fluid) (m)"));
}

// The timer is also a child of the dialog. Deleting it here takes it off the child list first, so
// the QObject destructor does not delete it again.
ImportFracmanDlg::~ImportFracmanDlg() { delete progressTimer_; }

void ImportFracmanDlg::setUnitLabels() {
    ui_->apertureUnitLbl->setText(fieldUnits_ ? QStringLiteral("feet") : QStringLiteral("meters"));
    ui_->permeabilityUnitLbl->setText(fieldUnits_ ? QStringLiteral("mD") : QStringLiteral("square meters"));
    ui_->thicknessUnitLbl->setText(fieldUnits_ ? QStringLiteral("feet") : QStringLiteral("meters"));
    ui_->compressibilityUnitLbl->setText(fieldUnits_ ? QStringLiteral("ft/psi") : QStringLiteral("m/GPa"));
    ui_->normalStiffnessUnitLbl->setText(fieldUnits_ ? QStringLiteral("psi/ft") : QStringLiteral("GPa/m"));
    ui_->shearStiffnessUnitLbl->setText(fieldUnits_ ? QStringLiteral("psi/ft") : QStringLiteral("GPa/m"));
}

// Switches the file property controls together; scanFileInfo() turns them off this way and then
// enables only the pairs the file has. The list type is spelled out because radio buttons and spin
// boxes have different pointer types, from which none could be deduced.
void ImportFracmanDlg::enableFileProperties(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui_->apertureFilePropChk, ui_->permeabilityFilePropChk, ui_->thicknessFilePropChk,
             ui_->compressibilityFilePropChk, ui_->normalStiffnessFilePropChk, ui_->shearStiffnessFilePropChk,
             ui_->apertureMultDsb, ui_->permeabilityMultDsb, ui_->thicknessMultDsb, ui_->compressibilityMultDsb,
             ui_->normalStiffnessMultDsb, ui_->shearStiffnessMultDsb})
        w->setEnabled(on);
}

// The choice is recognised by its text, not by its index, so the argument is ignored. Disabled
// fields keep their values, and importFile() copies those values into the joint set whichever
// entry is chosen.
void ImportFracmanDlg::applyDescription(int) {
    const bool user = ui_->descriptionCb->currentText() == userDefinedText();
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->tensileStrengthDsb, ui_->frictionDsb, ui_->cohesionDsb,
                                                      ui_->dilationAngleDsb, ui_->zeroDilationSlipDsb})
        w->setEnabled(user);
}

void ImportFracmanDlg::chooseFile() {
    const QString name = openImportFile(this, lastFolder_, QStringLiteral("FRACMAN (*.fab)"));
    if (!name.isEmpty()) ui_->filenameEdt->setText(name);
}

void ImportFracmanDlg::cancel() { reject(); }

void ImportFracmanDlg::update() { ui_->statusPb->setValue(int(readCount_)); }

void ImportFracmanDlg::enableButtons(bool on) {
    ui_->okBt->setEnabled(on);
    ui_->cancelBt->setEnabled(on);
    ui_->infoBt->setEnabled(on);
}

// The three buttons go off first, because the scan processes events and a click could otherwise
// start a second scan or close the dialog in the middle of the first. Afterwards Cancel and File
// info come back in either case, while Import depends on the result.
void ImportFracmanDlg::scanFile() {
    enableButtons(false);
    const bool scanned = scanFileInfo();
    ui_->okBt->setEnabled(scanned);
    ui_->cancelBt->setEnabled(true);
    ui_->infoBt->setEnabled(true);
}

bool ImportFracmanDlg::scanFileInfo() {
    // Index p means the same property here, in FracmanScan and in columns_: 0 aperture, 1
    // permeability, 2 thickness, 3 compressibility, 4 normal stiffness, 5 shear stiffness.
    // Changing the order in one place would pair a column with the wrong button or multiplier.
    QRadioButton* choices[] = {ui_->apertureFilePropChk,        ui_->permeabilityFilePropChk,
                               ui_->thicknessFilePropChk,       ui_->compressibilityFilePropChk,
                               ui_->normalStiffnessFilePropChk, ui_->shearStiffnessFilePropChk};
    QDoubleSpinBox* multipliers[] = {ui_->apertureMultDsb,        ui_->permeabilityMultDsb,
                                     ui_->thicknessMultDsb,       ui_->compressibilityMultDsb,
                                     ui_->normalStiffnessMultDsb, ui_->shearStiffnessMultDsb};
    // The columns of an earlier scan are dropped before anything can fail, so a failed scan cannot
    // leave those of another file behind; -1 means the property has no column.
    columns_.fill(-1);
    enableFileProperties(false);
    for (QRadioButton* b : choices) {
        // Buttons of one group exclude each other: unchecking takes that off.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    const QString name = ui_->filenameEdt->text();
    if (name.isEmpty()) {
        warn(this, QStringLiteral("Error"), QStringLiteral("Field 'File Name' must be populated"));
        ui_->filenameEdt->setFocus();
        return false;
    }
    QFile file(name);
    if (!file.open(QFile::ReadOnly)) {
        warn(nullptr, scanTitle, QStringLiteral("Error opening file '%1'").arg(name));
        return false;
    }
    bool shown = false;
    auto showCount = [&](int32_t count) {
        if (shown) return;
        shown = true;
        ui_->numberOfFracturesLbl->setText(QStringLiteral("Number of fractures = %1").arg(uint32_t(count)));
        // The bar takes an int, so the count is cut to that range: -1 seen as unsigned is
        // 4294967295 and becomes 2147483647.
        ui_->statusPb->setMaximum(int(std::min<uint32_t>(uint32_t(count), INT32_MAX)));
        ui_->statusGb->setTitle(QStringLiteral("Parsing FRACMAN file for information."));
    };
    const FracmanScan scan = scanFracmanFile(file, name, [&](uint32_t i) {
        QApplication::processEvents();
        ui_->statusPb->setValue(int(std::min<uint32_t>(i, INT32_MAX)));
    });
    // What the scan did learn is taken over before scan.ok is looked at, so after a failure the
    // controls still show the properties found up to that point.
    if (scan.countRead) fractureCount_ = scan.fractureCount;
    for (int p = 0; p < FracmanScan::Count; ++p) {
        columns_[p] = scan.columns[p];
        if (scan.found[p]) {
            choices[p]->setEnabled(true);
            multipliers[p]->setEnabled(true);
        }
        if (scan.checked[p]) choices[p]->setChecked(true);
    }
    if (scan.fracturesReached) showCount(scan.fractureCount);
    if (!scan.ok) {
        warn(nullptr, scanTitle, scan.error);
        return false;
    }
    ui_->statusPb->setValue(ui_->statusPb->maximum());
    const auto& lo = scan.minimum;
    const auto& hi = scan.maximum;
    ui_->centroidLbl->setText(
        QStringLiteral("Geometric center = %1, %2, %3")
            .arg(fixed((lo[0] + hi[0]) * 0.5), fixed((lo[1] + hi[1]) * 0.5), fixed((lo[2] + hi[2]) * 0.5)));
    QLabel* from[] = {ui_->xFromLbl, ui_->yFromLbl, ui_->zFromLbl};
    QLabel* to[] = {ui_->xToLbl, ui_->yToLbl, ui_->zToLbl};
    QLabel* length[] = {ui_->xLengthLbl, ui_->yLengthLbl, ui_->zLengthLbl};
    const bool none = lo[0] > hi[0]; // no vertex read: the extent shows zeros
    for (int a = 0; a < 3; ++a) {
        from[a]->setText(fixed(none ? 0.0 : lo[a]));
        to[a]->setText(fixed(none ? 0.0 : hi[a]));
        length[a]->setText(fixed(none ? 0.0 : hi[a] - lo[a]));
    }
    if (none) ui_->centroidLbl->setText(QStringLiteral("Geometric center = %1, %1, %1").arg(fixed(0.0)));
    return true;
}

void ImportFracmanDlg::acceptEntries() {
    enableButtons(false);
    importFile();
    enableButtons(true);
}

// A question appears only when a value has neither a matching column nor its override switched on.
// With thickness in column 2, compressibility in column 4 and no shear stiffness column, only the
// shear question can come up. OK accepts the gap and goes on to the next test; Cancel, or closing
// the box, ends the import with the focus on the field to fill.
bool ImportFracmanDlg::confirmMissingProperties() {
    auto ask = [this](QWidget* focus, const QString& title, const QString& text) {
        focus->setFocus();
        return QMessageBox::warning(nullptr, title, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
    if (columns_[0] < 0 && columns_[1] < 0 && columns_[2] < 0 && !ui_->apertureOverrideFileCbx->isChecked() &&
        !ask(ui_->apertureDsb, QStringLiteral("Missing aperture property in FRACMAN file"),
             QStringLiteral("File does not define an 'Aperture' or 'Permeability' or 'Thickness' properties.\nPress "
                            "CANCEL to populate the 'Override Aperture' field.")))
        return false;
    if (columns_[3] < 0 && columns_[4] < 0 && !ui_->normalStiffnessOverrideFileCbx->isChecked() &&
        !ask(ui_->normalStiffnessDsb, QStringLiteral("Missing 'Normal Stiffness' property in FRACMAN file"),
             QStringLiteral("File does not define a 'Normal Stiffness' or a 'Compressibility' property.\nPress "
                            "CANCEL to populate the 'Override Normal Stiffness' field.")))
        return false;
    if (columns_[5] < 0 && !ui_->shearStiffnessOverrideFileCbx->isChecked() &&
        !ask(ui_->shearStiffnessDsb, QStringLiteral("Missing 'Shear Stiffness' property in FRACMAN file"),
             QStringLiteral("File does not define an 'Shear Stiffness' property.\nPress CANCEL to populate the "
                            "'Override Shear Stiffness' field.")))
        return false;
    return true;
}

void ImportFracmanDlg::importFile() {
    readCount_ = 0;
    ui_->statusPb->setMaximum(std::max(fractureCount_, 0));
    ui_->statusPb->setValue(0);
    ui_->statusGb->setTitle(QStringLiteral("Parsing FRACMAN file."));
    if (!confirmMissingProperties()) return;
    const QString name = ui_->filenameEdt->text();
    QFile file(name);
    if (!file.open(QFile::ReadOnly)) {
        warn(nullptr, QStringLiteral("Error opening FRACMAN file"),
             QStringLiteral("Error opening file '%1'").arg(name));
        return;
    }
    // From here on each way out has to stop the timer, as the limit check and the code after
    // readFile() do.
    progressTimer_->start(1000);
    dfn::DFNFileFracman reader(&file);
    // The limit range is checked now and written only with the joint set,
    // so a refused import leaves the model as it was.
    const bool limit = ui_->groupBox_3->isChecked();
    DVect3 limitFrom, limitTo;
    if (limit) {
        // Takes both the reference point typed here and the model's own off the limits. With a
        // From east of 100, 20 in the form and 30 in the model, limitFrom gets 100 - (20 + 30) =
        // 50.
        const DVect3 shift = DVect3(ui_->refEastDsb->value(), ui_->refNorthDsb->value(), ui_->refUpDsb->value()) +
                             modelData_->referencePoint;
        limitFrom = DVect3(ui_->xFromDsb->value(), ui_->yFromDsb->value(), ui_->zFromDsb->value()) - shift;
        limitTo = DVect3(ui_->xToDsb->value(), ui_->yToDsb->value(), ui_->zToDsb->value()) - shift;
        // The negated test refuses equal ends too: From 5 and To 5 is an error, and one bad axis
        // is enough.
        for (int a = 0; a < 3; ++a)
            if (!(limitFrom[a] < limitTo[a])) {
                progressTimer_->stop();
                warn(this, QStringLiteral("Error"),
                     QStringLiteral("Limit range \"From\" value must be less than \"To\" value"));
                return;
            }
    }
    QString error;
    // readFile() can fail in two ways, by a returned text or by an exception. Both end up in
    // error, so the timer is stopped and the message shown in one place.
    try {
        error = reader.readFile(DVect3(0.0), 1e14);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    progressTimer_->stop();
    if (!error.isEmpty()) {
        warn(nullptr, parseTitle, error);
        return;
    }
    readCount_ = uint32_t(reader.fractureCount());
    ui_->statusPb->setValue(ui_->statusPb->maximum());
    ui_->statusGb->setTitle(QStringLiteral("Creating HF joint sets."));
    ui_->statusPb->setValue(0);
    const QString description = ui_->descriptionCb->currentText();
    // Zero friction is refused only for the user-defined entry, where the field is editable. The
    // set has not been created yet, so nothing needs undoing.
    if (description == userDefinedText() && ui_->frictionDsb->value() == 0.0) {
        warn(this, QStringLiteral("Invalid entry"),
             QStringLiteral("Please enter a value greater that ZERO for 'Friction Angle'"));
        return;
    }

    auto set = std::make_unique<JointSetFracman>();
    set->label = QStringLiteral("FRACMAN");
    set->description = description.toStdString();
    set->aperture = morvellattice::Distribution(ui_->apertureDsb->value(), 0.0, QString());
    set->tensileStrength = ui_->tensileStrengthDsb->value();
    set->friction = ui_->frictionDsb->value();
    set->cohesion = ui_->cohesionDsb->value();
    set->dilationAngle = ui_->dilationAngleDsb->value();
    set->zeroDilationSlip = ui_->zeroDilationSlipDsb->value();
    set->normalStiffness = ui_->normalStiffnessDsb->value();
    set->shearStiffness = ui_->shearStiffnessDsb->value();
    set->filename = name;
    set->impermeable = ui_->jointImpermeableCkb->isChecked();
    set->excludeFromSubLattice = ui_->excludeFromSubLatticeCreationCkb->isChecked();
    set->jointPropertyNames = reader.propertyNames();
    const DVect3 translation(ui_->refEastDsb->value(), ui_->refNorthDsb->value(), ui_->refUpDsb->value());
    set->translation = translation;
    // Degrees to radians for sin and cos: 90 becomes about 1.5708. Both are computed once here,
    // since they are the same for every vertex.
    const double theta = ui_->rotateDipDirectionDsb->value() * 0.017453292519943295;
    const double s = std::sin(theta), c = std::cos(theta);

    // A value of the fracture at a property's column times its multiplier;
    // a fracture without that column gives 0.
    auto columnValue = [&reader](int i, int column, double multiplier) {
        const QVector<QVariant>& values = reader.properties(i);
        // The size is checked for each fracture, since the column was found by the scan and not by
        // this reader. A value of 4 with multiplier 0.5 gives 2; a value that is no number gives
        // 0, not an error.
        if (column < 0 || column >= values.size()) return 0.0;
        bool ok = false;
        const double v = values[column].toDouble(&ok);
        return ok ? v * multiplier : 0.0;
    };
    // Each value's source, read from the form once: a fixed override, or a
    // file column times its multiplier; none leaves the fracture's 0.
    struct Source {
        bool fixed = false;
        int column = -2;    // -2: no source
        double value = 0.0; // the override or the multiplier
    };
    // Leaves out untouched when there is no source. That differs from a source with column -1,
    // which goes through columnValue() and writes 0.
    auto apply = [&columnValue](const Source& source, int i, double& out) {
        if (source.fixed)
            out = source.value;
        else if (source.column != -2)
            out = columnValue(i, source.column, source.value);
    };
    auto fixedSource = [](double value) { return Source{true, -2, value}; };
    auto columnSource = [](int column, double multiplier) { return Source{false, column, multiplier}; };
    Source aperture, normal, shear;
    // The override wins over the radio buttons, and the aperture takes the first chosen of three
    // properties. With the override off, the permeability button on, columns_[1] = 3 and a
    // multiplier of 0.5, a fracture whose value at index 3 is 4 gets aperture 2.
    if (ui_->apertureOverrideFileCbx->isChecked())
        aperture = fixedSource(ui_->apertureDsb->value());
    else if (ui_->apertureFilePropChk->isChecked())
        aperture = columnSource(columns_[0], ui_->apertureMultDsb->value());
    else if (ui_->permeabilityFilePropChk->isChecked())
        aperture = columnSource(columns_[1], ui_->permeabilityMultDsb->value());
    else if (ui_->thicknessFilePropChk->isChecked())
        aperture = columnSource(columns_[2], ui_->thicknessMultDsb->value());
    if (ui_->normalStiffnessOverrideFileCbx->isChecked())
        normal = fixedSource(ui_->normalStiffnessDsb->value());
    else if (ui_->normalStiffnessFilePropChk->isChecked())
        normal = columnSource(columns_[4], ui_->normalStiffnessMultDsb->value());
    else if (ui_->compressibilityFilePropChk->isChecked())
        normal = columnSource(columns_[3], ui_->compressibilityMultDsb->value());
    if (ui_->shearStiffnessOverrideFileCbx->isChecked())
        shear = fixedSource(ui_->shearStiffnessDsb->value());
    else if (ui_->shearStiffnessFilePropChk->isChecked())
        shear = columnSource(columns_[5], ui_->shearStiffnessMultDsb->value());

    set->fractures.reserve(reader.fractureCount());
    for (int i = 0; i < reader.fractureCount(); ++i) {
        if (i % 1000 == 0) ui_->statusPb->setValue(i);
        JointFracture fracture;
        fracture.id = i + 1;
        const QVector<DVect3>& corners = reader.vertices(i);
        fracture.vertexes.reserve(corners.size());
        // Each corner is copied, as the reader's list is const. Subtracting comes before turning,
        // which makes the reference point the centre of rotation: with a reference east of 10, a
        // corner at 12 is turned from 2, not from 12.
        for (DVect3 v : corners) {
            v = v - translation;
            if (theta > 1e-14) morvellattice::Util::rotateZ(s, c, v, true);
            fracture.vertexes.push_back(v);
        }
        apply(aperture, i, fracture.aperture);
        apply(normal, i, fracture.normalStiffness);
        apply(shear, i, fracture.shearStiffness);
        set->fractures.push_back(std::move(fracture));
    }
    if (limit) {
        modelData_->setLimitRangeVectFrom(limitFrom);
        modelData_->setLimitRangeVectTo(limitTo);
        modelData_->setLimitRangeVectBool(false);
    }
    // The counter is raised first and then used: after a last id of 7 the set gets 8. release()
    // then hands the raw pointer to the model's list, and this function no longer frees it.
    set->itemId = ++modelData_->lastJointSetId;
    modelData_->jointSets.push_back(set.release());
    ui_->statusPb->setValue(int(std::min<uint32_t>(readCount_, INT32_MAX)));
    // The main window is known only as a QWidget, so its slot is looked up by name. The lookup
    // skips a window without that slot, where invokeMethod() would fail with a runtime warning.
    // The call comes after the set is in the list, so the page can find it.
    if (mainWindow_ && mainWindow_->metaObject()->indexOfSlot("onUpdateJointPage()") >= 0)
        QMetaObject::invokeMethod(mainWindow_, "onUpdateJointPage");
    warn(this, QStringLiteral("Task completed"), QStringLiteral("Imported %1 joints").arg(readCount_));
    accept();
}
