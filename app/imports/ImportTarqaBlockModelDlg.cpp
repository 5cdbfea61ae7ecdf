/*
 * Reads a block-model file into the model description and then has the kernel apply the stored
 * zones to the springs. readBlockModelFile replaces zones and extent together after a complete
 * read and refills missingMaterials_, which checkMaterials tests before importBlockModel calls the
 * kernel. That call runs to its end inside the button's slot; the kernel's progress signal moves
 * the bar and processes events meanwhile, so the main buttons are disabled first. The labels are
 * redrawn from the model description by showRanges and zeroed by resetRanges, neither of which
 * changes the model.
 */
#include "ImportTarqaBlockModelDlg.h"

#include "BlockModelReader.h"
#include "ImportTexts.h"
#include "ui_ImportTarqaBlockModelDlg.h"

#include "HfGui.h"

#include "core/Kernel.h"
#include "cycle/LatticeInterface.h"
#include "model/ModelData.h"

#include <QApplication>
#include <QDoubleValidator>
#include <QFile>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <utility>

using morvellattice::Kernel;

namespace {
// %L1 applies the default locale's separators: 1234.5 reads 1,234.500 in an English locale.
QString fixed(double v) { return QStringLiteral("%L1").arg(v, 0, 'f', 3); }
// Gives 0 while there is no lattice facade, so callers need not test me_ themselves.
int springCount() {
    return morvellattice::LatticeInterface::me_ ? morvellattice::LatticeInterface::me_->getSpringCount() : 0;
}
} // namespace

ImportTarqaBlockModelDlg::ImportTarqaBlockModelDlg(QWidget* mainWindow, QString* lastFolder,
                                                   morvellattice::ModelData* model, bool fieldUnits, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ImportTarqaBlockModelDlg>()), mainWindow_(mainWindow),
      lastFolder_(lastFolder), modelData_(model), fieldUnits_(fieldUnits) {
    ui_->setupUi(this);
    connect(ui_->browseBt, &QPushButton::clicked, this, &ImportTarqaBlockModelDlg::chooseFile);
    connect(ui_->okBt, &QPushButton::clicked, this, &ImportTarqaBlockModelDlg::acceptEntries);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &ImportTarqaBlockModelDlg::cancel);
    connect(ui_->infoBt, &QPushButton::clicked, this, &ImportTarqaBlockModelDlg::readFileInfo);
    connect(ui_->setGeometryBt, &QPushButton::clicked, this, &ImportTarqaBlockModelDlg::copyZoneToGeometry);
    connect(ui_->resetBt, &QPushButton::clicked, this, &ImportTarqaBlockModelDlg::resetValues);
    ui_->statusPb->setValue(0);
    // Import is offered at once when the description already holds zones; otherwise readFileInfo
    // has to succeed first.
    ui_->okBt->setEnabled(!modelData_->blockModelZones.empty());
    if (Kernel::me_) connect(Kernel::me_, &Kernel::updateProgress, this, &ImportTarqaBlockModelDlg::onUpdateProgresss);
    progressTimer_ = new QTimer(this);
    connect(progressTimer_, &QTimer::timeout, this, &ImportTarqaBlockModelDlg::update);
    // Sampled once, when the dialog is built. acceptEntries refuses to import when it is false,
    // and importBlockModel relies on that when it uses Kernel::me_ without a test.
    modelExists_ = Kernel::me_ && Kernel::me_->getGlobal();
    if (!modelData_->blockModelZones.empty())
        showRanges();
    else
        resetRanges();
    ui_->globalCordinateCkb->setChecked(modelData_->blockModelUsesGlobalCoordinates);
    auto* validator = new QDoubleValidator(ui_->referenceStressEdt);
    validator->setNotation(QDoubleValidator::ScientificNotation);
    validator->setDecimals(14);
    validator->setLocale(QLocale::c());
    ui_->referenceStressEdt->setValidator(validator);
    ui_->referenceStressEdt->setText(QString::number(modelData_->overrideMinStressReference, 'e', 6));
}

// The timer is also a child of the dialog. Deleting it here removes it from the parent's children,
// so it is not deleted twice.
ImportTarqaBlockModelDlg::~ImportTarqaBlockModelDlg() { delete progressTimer_; }

// Clears missingMaterials_ as well as the labels, so it has to run before a new read appends its
// own names. The model's zones and extent stay as they are.
void ImportTarqaBlockModelDlg::resetRanges() {
    zoneCount_ = 0;
    missingMaterials_.clear();
    ui_->materialsEdt->clear();
    ui_->statusGb->setTitle(QString());
    ui_->statusPb->setValue(0);
    ui_->centroidLbl->setText(QStringLiteral("Geometric center = %1, %2, %3").arg(fixed(0), fixed(0), fixed(0)));
    for (QLabel* l : {ui_->xFromLbl, ui_->xToLbl, ui_->xLengthLbl, ui_->yFromLbl, ui_->yToLbl, ui_->yLengthLbl,
                      ui_->zFromLbl, ui_->zToLbl, ui_->zLengthLbl})
        l->setText(fixed(0));
    ui_->numberOfZonesLbl->setText(QStringLiteral("Number of zones = %L1").arg(zoneCount_));
}

// An empty extent is shown as zeros instead of asking it for corners. For x from 100 to 300 the
// centre is 200 and the length 200.
void ImportTarqaBlockModelDlg::showRanges() {
    const DCube& e = modelData_->blockModelExtent;
    const DVect3 lower = e.isEmpty() ? DVect3(0.0) : e.lower();
    const DVect3 upper = e.isEmpty() ? DVect3(0.0) : e.upper();
    const DVect3 centre = (lower + upper) * 0.5;
    ui_->centroidLbl->setText(
        QStringLiteral("Geometric center = %1, %2, %3").arg(fixed(centre.x()), fixed(centre.y()), fixed(centre.z())));
    QLabel* from[] = {ui_->xFromLbl, ui_->yFromLbl, ui_->zFromLbl};
    QLabel* to[] = {ui_->xToLbl, ui_->yToLbl, ui_->zToLbl};
    QLabel* length[] = {ui_->xLengthLbl, ui_->yLengthLbl, ui_->zLengthLbl};
    for (int i = 0; i < 3; ++i) {
        from[i]->setText(fixed(lower[i]));
        to[i]->setText(fixed(upper[i]));
        length[i]->setText(fixed(upper[i] - lower[i]));
    }
    ui_->numberOfZonesLbl->setText(QStringLiteral("Number of zones = %L1").arg(zoneCount_));
}

void ImportTarqaBlockModelDlg::chooseFile() {
    const QString name = openImportFile(this, lastFolder_, QStringLiteral("BlockModel (*.csv *.dat *.txt);;All (*.*)"));
    if (!name.isEmpty()) ui_->filenameEdt->setText(name);
}

void ImportTarqaBlockModelDlg::enableButtons(bool on) {
    ui_->okBt->setEnabled(on);
    ui_->cancelBt->setEnabled(on);
    ui_->infoBt->setEnabled(on);
}

// The buttons go off first because the read processes events, and a second click would start a
// read inside the running one. Afterwards Import comes back only if the read succeeded, while
// Cancel and File info come back either way so that another file can be tried.
void ImportTarqaBlockModelDlg::readFileInfo() {
    enableButtons(false);
    const bool read = readBlockModelFile();
    ui_->okBt->setEnabled(read);
    ui_->cancelBt->setEnabled(true);
    ui_->infoBt->setEnabled(true);
}

void ImportTarqaBlockModelDlg::acceptEntries() {
    if (!modelExists_) {
        warn(nullptr, QStringLiteral("Model not initialized"),
             QStringLiteral("You must initialize the model to import data"));
        return;
    }
    // On success importBlockModel closes the dialog itself; after an early return the dialog is
    // still open and needs its buttons again.
    enableButtons(false);
    importBlockModel();
    enableButtons(true);
}

void ImportTarqaBlockModelDlg::cancel() { reject(); }

// Judges by the list as the last read or reset left it; the materials database is not consulted
// again here.
bool ImportTarqaBlockModelDlg::checkMaterials() {
    if (missingMaterials_.isEmpty()) return true;
    warn(nullptr, QStringLiteral("Unable to import material"),
         QStringLiteral("These materials must be added to the 'Materials Properties' database:\n%1")
             .arg(missingMaterials_.join(QLatin1Char('\n'))));
    return false;
}

void ImportTarqaBlockModelDlg::importBlockModel() {
    if (!checkMaterials()) return;
    // Zones already in the description are used as they stand, whatever name the file field shows;
    // the file is read only when there are none.
    if (modelData_->blockModelZones.empty() && !readBlockModelFile()) return;
    progressTimer_->start(1000);
    // Taken from the model because zones that were there before the dialog opened have not been
    // counted in zoneCount_.
    zoneCount_ = int(modelData_->blockModelZones.size());
    ui_->statusPb->setMaximum(springCount());
    ui_->statusPb->setValue(0);
    ui_->statusGb->setTitle(QStringLiteral("Importing Block model."));
    QString report;
    // The checkbox is passed as it stands now, which may differ from the flag stored at the last
    // read. Both ways out must stop the timer; after an exception the dialog stays open.
    try {
        report = Kernel::me_->importedFromTarqaBlockModel(ui_->globalCordinateCkb->isChecked());
    } catch (const std::exception& e) {
        // The lattice refuses a zone whose material it does not hold.
        progressTimer_->stop();
        warn(this, QStringLiteral("Error"), QString::fromUtf8(e.what()));
        return;
    }
    warn(this, QStringLiteral("Task completed"), report);
    ui_->statusPb->setValue(zoneCount_);
    progressTimer_->stop();
    accept();
}

// processEvents lets the bar repaint during the kernel's work but also delivers clicks, hence the
// need for acceptEntries to disable Import, Cancel and File info beforehand.
void ImportTarqaBlockModelDlg::onUpdateProgresss(int springs) {
    ui_->statusPb->setValue(springs);
    ui_->numberOfZonesLbl->setText(QStringLiteral("Springs processed: %L1 of %L2").arg(springs).arg(springCount()));
    QApplication::processEvents();
}

void ImportTarqaBlockModelDlg::update() { ui_->statusPb->setValue(zoneCount_); }

// With global coordinates the reference is the extent's upper corner, otherwise the origin: x from
// 100 to 300 passes 300 or 0.
void ImportTarqaBlockModelDlg::copyZoneToGeometry() {
    const DCube& e = modelData_->blockModelExtent;
    if (e.isEmpty()) return; // no zone: nothing to copy
    const DVect3 size = e.size();
    const DVect3 reference = ui_->globalCordinateCkb->isChecked() ? e.upper() : DVect3(0.0);
    if (hfGuiInstance) hfGuiInstance->setGeometry(reference, size);
}

// Resets the display and the material list only. The zones stay in the model, and the checkbox
// returns to the flag stored there.
void ImportTarqaBlockModelDlg::resetValues() {
    zoneCount_ = 0;
    resetRanges();
    ui_->globalCordinateCkb->setChecked(modelData_->blockModelUsesGlobalCoordinates);
}

bool ImportTarqaBlockModelDlg::readBlockModelFile() {
    const QString name = ui_->filenameEdt->text();
    if (name.isEmpty()) {
        warn(this, QStringLiteral("Error"), QStringLiteral("Field 'File Name' must be populated"));
        ui_->filenameEdt->setFocus();
        return false;
    }
    QFile file(name);
    if (!file.open(QFile::ReadOnly)) {
        warn(nullptr, QStringLiteral("Error"), QStringLiteral("Error opening file '%1'").arg(name));
        return false;
    }
    // Factors handed to the reader: 100 feet become 30.48 and 1000 psi become 6894757. A reference
    // stress not given in psi is multiplied by a million, so 2.5 becomes 2500000; text that is no
    // number counts as 0.
    BlockModelUnits units;
    units.coordinate = ui_->coordinateFeetRb->isChecked() ? 0.3048 : 1.0;
    units.stress = ui_->stressPsiRb->isChecked() ? 6894.757 : 1.0;
    units.referenceStress =
        ui_->referenceStressEdt->text().toDouble() * (ui_->refStressPsiRb->isChecked() ? 6894.757 : 1000000.0);
    // The old result is cleared at the first progress call and not earlier, so a file refused
    // before its header is found leaves the display alone.
    bool started = false;
    BlockModelRead read = readBlockModel(file, name, units, [&](int line, int zones) {
        if (!started) {
            started = true;
            resetRanges();
            ui_->statusGb->setTitle(QStringLiteral("Parsing file..."));
            // The line count is estimated at 100 bytes a line: 250000 bytes give a maximum of
            // 2500. A file with shorter lines passes that, so the value is capped below.
            ui_->statusPb->setMaximum(int(file.size() / 100));
        }
        if (line % 1000 == 0) {
            ui_->numberOfZonesLbl->setText(QStringLiteral("Number of zones = %L1").arg(zones + 1));
            QApplication::processEvents();
        }
        ui_->statusPb->setValue(std::min(line, ui_->statusPb->maximum()));
    });
    // Covers a file whose header was found but which made no progress call; without this the names
    // of an earlier file would stay in missingMaterials_.
    if (read.headerFound && !started) resetRanges();
    if (!read.ok) {
        warn(nullptr, read.title, read.error);
        return false;
    }
    // Read whole: the zones replace the model's block model.
    zoneCount_ = int(read.zones.size());
    // The count has to be taken before this move, which gives the vector's contents away.
    modelData_->blockModelZones = std::move(read.zones);
    modelData_->blockModelExtent = std::move(read.extent);
    // Names are matched exactly against the database keys. Unknown ones are appended, so the list
    // must have been cleared for this read.
    QStringList known;
    for (const QString& material : read.materials) {
        if (modelData_->materials.count(material.toStdString()))
            known << material;
        else
            missingMaterials_ << material;
    }
    if (!missingMaterials_.isEmpty())
        ui_->materialsEdt->setPlainText(
            QStringList{QStringLiteral("Materials that must be added to the 'Materials Properties' database:\n%1")
                            .arg(missingMaterials_.join(QLatin1Char('\n'))),
                        QStringLiteral("\n =======================================\n"),
                        QStringLiteral("Materials already on 'Materials Properties' database:\n%1")
                            .arg(known.join(QLatin1Char('\n')))}
                .join(QLatin1Char('\n')));
    ui_->statusPb->setValue(ui_->statusPb->maximum());
    ui_->statusGb->setTitle(QStringLiteral("Completed reading file."));
    // Needs the new extent and zoneCount_ in place, as it draws from both.
    showRanges();
    // Stored only after a successful read; resetValues brings this value back.
    modelData_->blockModelUsesGlobalCoordinates = ui_->globalCordinateCkb->isChecked();
    if (hfGuiInstance) hfGuiInstance->guiChanged();
    return true;
}
