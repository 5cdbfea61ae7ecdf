/*
 * Turns three pages of import, equilibration and save settings into a list of batch steps and
 * inserts them into an existing batch. The toggle slots only grey controls in and out; the batch
 * is written when OK runs buildWorkflow, which walks a fixed task table and lets one fill method
 * per ticked task complete a fresh step. The pages share their code through two structs of widget
 * pointers, picked by page number. The steps are gathered in a local list first, so a refused
 * entry leaves the batch as it was.
 */
#include "BatchDepletionWorkflowDlg.h"

#include "LastFolderPrompt.h"

#include "ui_BatchDepletionWorkflowDlg.h"

#include "model/ModelData.h"
#include "study/BatchSimulation.h"

#include <QFileDialog>
#include <QMessageBox>

#include <initializer_list>
#include <vector>

using morvellattice::BatchSimulationData;

// The import controls of page 1 (aperture) or 2 (proppant concentration).
struct BatchDepletionWorkflowDlg::ImportPage {
    // importPage fills this struct by position, so the member order here must match both of its
    // return lists. Many members have the same type, and the compiler would not notice two swapped
    // spin boxes.
    QCheckBox* active;
    QLineEdit* fileName;
    QCheckBox* convert;
    QCheckBox* connectedOnly;
    QDoubleSpinBox *lengthLower, *lengthUpper, *widthLower, *widthUpper, *heightLower, *heightUpper;
    QDoubleSpinBox *east, *north, *up, *rotation;
};

// The equilibration and save controls of page 1, 2 or 3.
struct BatchDepletionWorkflowDlg::SimulationPage {
    // Filled by position in simulationPage, so keep the order in step with its three return lists.
    // The two time boxes carry no unit of their own: the one time unit choice of the dialog
    // applies to all pages.
    QCheckBox* elastic;
    QDoubleSpinBox* elasticTime;
    QCheckBox* mechanical;
    QDoubleSpinBox* mechanicalTime;
    QCheckBox* save;
    QCheckBox* saveUsingProjectName;
};

namespace {

void enable(std::initializer_list<QWidget*> widgets, bool on) {
    for (QWidget* w : widgets)
        w->setEnabled(on);
}

// A step named by its task; a new step is mechanical, as a step added in
// the batch table is.
BatchSimulationData taskStep(const char* task) {
    BatchSimulationData step;
    step.description = QString::fromLatin1(task);
    step.mechanicalFlag = true;
    return step;
}

} // namespace

BatchDepletionWorkflowDlg::BatchDepletionWorkflowDlg(bool fieldUnits, morvellattice::ModelData* modelData,
                                                     morvellattice::BatchSimulation* batchSimulation, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::BatchDepletionWorkflowDlgClass>()), fieldUnits_(fieldUnits),
      modelData_(modelData), batchSimulation_(batchSimulation) {
    // setupUi creates the widgets that the connects below refer to, so it must come first. States
    // it gives the check boxes do not reach the slots, which are connected afterwards.
    ui_->setupUi(this);
    connect(ui_->importApertureChk, &QCheckBox::toggled, this, &BatchDepletionWorkflowDlg::enableImportAperture);
    connect(ui_->apertureBrowseBt, &QPushButton::clicked, this, &BatchDepletionWorkflowDlg::browseAperture);
    connect(ui_->apertureElasticFlagChk, &QCheckBox::toggled, this,
            &BatchDepletionWorkflowDlg::enableApertureElasticFlag);
    connect(ui_->apertureMechFlagChk, &QCheckBox::toggled, this, &BatchDepletionWorkflowDlg::enableApertureMechFlag);
    connect(ui_->apertureSaveStatesChk, &QCheckBox::toggled, this,
            &BatchDepletionWorkflowDlg::enableApertureSaveStates);
    connect(ui_->importPropConcActiveChk, &QCheckBox::toggled, this, &BatchDepletionWorkflowDlg::enableImportPropConc);
    connect(ui_->propConcBrowseBt, &QPushButton::clicked, this, &BatchDepletionWorkflowDlg::browsePropConc);
    connect(ui_->propConcElasticFlagChk, &QCheckBox::toggled, this,
            &BatchDepletionWorkflowDlg::enablePropConcElasticFlag);
    connect(ui_->propConcMechFlagChk, &QCheckBox::toggled, this, &BatchDepletionWorkflowDlg::enablePropConcMechFlag);
    connect(ui_->propConcSaveStatesChk, &QCheckBox::toggled, this,
            &BatchDepletionWorkflowDlg::enablePropConcSaveStates);
    connect(ui_->importDepletionFileChk, &QCheckBox::toggled, this,
            &BatchDepletionWorkflowDlg::enableImportDepletionFile);
    connect(ui_->deplElasticFlagChk, &QCheckBox::toggled, this, &BatchDepletionWorkflowDlg::enableDeplElasticFlag);
    connect(ui_->deplMechFlagChk, &QCheckBox::toggled, this, &BatchDepletionWorkflowDlg::enableDeplMechFlag);
    connect(ui_->deplSaveStatesChk, &QCheckBox::toggled, this, &BatchDepletionWorkflowDlg::enableDeplSaveStates);
    connect(ui_->browseDepletionGeometryFileBt, &QPushButton::clicked, this,
            &BatchDepletionWorkflowDlg::browseDepletionGeometryFile);
    connect(ui_->browseDepletionPorePressureFileBt, &QPushButton::clicked, this,
            &BatchDepletionWorkflowDlg::browseDepletionPorePressureFile);
    connect(ui_->resetPressureChk, &QCheckBox::toggled, this, &BatchDepletionWorkflowDlg::enableResetPressure);
    connect(ui_->resetSimTimeChk, &QCheckBox::toggled, this, &BatchDepletionWorkflowDlg::enableResetSimTime);
    connect(ui_->okButton, &QPushButton::clicked, this, &BatchDepletionWorkflowDlg::buildWorkflow);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    const QString extent = fieldUnits_ ? QStringLiteral("Extent (ft)") : QStringLiteral("Extent (m)");
    const QString shift = fieldUnits_ ? QStringLiteral("Shift (ft)") : QStringLiteral("Shift (m)");
    ui_->apertureExtentGb->setTitle(extent);
    ui_->propConcExtentGb->setTitle(extent);
    ui_->apertureTransGb->setText(shift);
    ui_->propConcTransGb->setText(shift);

    // The default extent is the whole model: x from -L to 0, y from -W/2 to
    // W/2, z from -H to 0.
    const double length = modelData_ ? modelData_->length : 0.0;
    const double width = modelData_ ? modelData_->width : 0.0;
    const double height = modelData_ ? modelData_->height : 0.0;
    for (int page : {1, 2}) {
        // Both import pages start with the same box. A model 100 long, 60 wide and 40 high gives x
        // from -100 to 0, y from -30 to 30 and z from -40 to 0; without a model all six bounds are
        // 0.
        const ImportPage p = importPage(page);
        p.lengthLower->setValue(-length);
        p.lengthUpper->setValue(0.0);
        p.widthLower->setValue(-width * 0.5);
        p.widthUpper->setValue(width * 0.5);
        p.heightLower->setValue(-height);
        p.heightUpper->setValue(0.0);
    }
    ui_->resetConstantPressureLbl->setText(fieldUnits_ ? QStringLiteral("Constant pressure (PSI)")
                                                       : QStringLiteral("Constant pressure (MPa)"));
    // The number given with each text is what fillEquilibration stores as the time type, so the
    // texts can be reworded freely but the numbers must stay the same as in the batch step dialog.
    ui_->symTimeTypeCb->addItem(QStringLiteral("Seconds"), 0);
    ui_->symTimeTypeCb->addItem(QStringLiteral("Minutes"), 1);
    ui_->symTimeTypeCb->addItem(QStringLiteral("Days"), 2);
    ui_->symTimeTypeCb->setCurrentIndex(0);
    // The highest insert position is the last existing step. With an empty or absent batch the
    // maximum is 0, a value buildWorkflow has to cope with.
    ui_->createItemsBeforeSb->setMaximum(batchSimulation_ ? int(batchSimulation_->items.size()) : 0);
}

BatchDepletionWorkflowDlg::~BatchDepletionWorkflowDlg() = default;

// Page 1 gives the aperture controls and any other number the proppant controls, so callers must
// pass 1 or 2. The returned struct only points into the form and is valid no longer than the
// dialog.
BatchDepletionWorkflowDlg::ImportPage BatchDepletionWorkflowDlg::importPage(int page) const {
    if (page == 1)
        return {ui_->importApertureChk,        ui_->apertureFilenameEdt,
                ui_->apertureUseFieldUnitsChk, ui_->apertureImportConnectedOnlyChk,
                ui_->apertureLengthLowerDsb,   ui_->apertureLengthUpperDsb,
                ui_->apertureWidthLowerDsb,    ui_->apertureWidthUpperDsb,
                ui_->apertureHeightLowerDsb,   ui_->apertureHeightUpperDsb,
                ui_->apertureTransEastDsb,     ui_->apertureTransNorthDsb,
                ui_->apertureTransUpDsb,       ui_->apertureRotateDsb};
    return {ui_->importPropConcActiveChk,  ui_->propConcFilenameEdt,
            ui_->propConcUseFieldUnitsChk, ui_->propConcImportConnectedOnlyChk,
            ui_->propConcLengthLowerDsb,   ui_->propConcLengthUpperDsb,
            ui_->propConcWidthLowerDsb,    ui_->propConcWidthUpperDsb,
            ui_->propConcHeightLowerDsb,   ui_->propConcHeightUpperDsb,
            ui_->propConcTransEastDsb,     ui_->propConcTransNorthDsb,
            ui_->propcConcTransUpDsb,      ui_->propConcRotateDsb};
}

// Here page 3 is valid too: whatever is neither 1 nor 2 gives the depletion controls.
BatchDepletionWorkflowDlg::SimulationPage BatchDepletionWorkflowDlg::simulationPage(int page) const {
    if (page == 1)
        return {ui_->apertureElasticFlagChk, ui_->apertureSimElaTimeDsb, ui_->apertureMechFlagChk,
                ui_->apertureSimMechTimeDsb, ui_->apertureSaveStatesChk, ui_->apertureSaveStatesUsingSameNameChk};
    if (page == 2)
        return {ui_->propConcElasticFlagChk, ui_->propConcSimElaTimeDsb, ui_->propConcMechFlagChk,
                ui_->propConcSimMechTimeDsb, ui_->propConcSaveStatesChk, ui_->propConcSaveStateUsingSameNameChk};
    return {ui_->deplElasticFlagChk, ui_->deplSimElaTimeDsb, ui_->deplMechFlagChk,
            ui_->deplSimMechTimeDsb, ui_->deplSaveStatesChk, ui_->deplSaveStateUsingSameNameChk};
}

// Greying out keeps the typed values. buildWorkflow goes by the tick box and not by the enabled
// state, so values typed before the box was cleared come back into use when it is ticked again.
void BatchDepletionWorkflowDlg::enableImportAperture(bool on) {
    enable({ui_->apertureFilenameLbl, ui_->apertureFilenameEdt, ui_->apertureBrowseBt, ui_->apertureUseFieldUnitsChk,
            ui_->apertureImportConnectedOnlyChk, ui_->apertureExtentGb, ui_->apertureTransGb, ui_->apertureTransEastDsb,
            ui_->apertureTransNorthDsb, ui_->apertureTransUpDsb, ui_->apertureRotateLbl, ui_->apertureRotateDsb},
           on);
}

void BatchDepletionWorkflowDlg::enableImportPropConc(bool on) {
    enable({ui_->propConcFilenameLbl, ui_->propConcFilenameEdt, ui_->propConcBrowseBt, ui_->propConcUseFieldUnitsChk,
            ui_->propConcImportConnectedOnlyChk, ui_->propConcExtentGb, ui_->propConcTransGb, ui_->propConcTransEastDsb,
            ui_->propConcTransNorthDsb, ui_->propcConcTransUpDsb, ui_->propConcRotateLbl, ui_->propConcRotateDsb},
           on);
}

void BatchDepletionWorkflowDlg::enableApertureElasticFlag(bool on) {
    enable({ui_->apertureSimElaTimeLbl, ui_->apertureSimElaTimeDsb}, on);
}
void BatchDepletionWorkflowDlg::enableApertureMechFlag(bool on) {
    enable({ui_->apertureSimMechTimeLbl, ui_->apertureSimMechTimeDsb}, on);
}
void BatchDepletionWorkflowDlg::enableApertureSaveStates(bool on) {
    ui_->apertureSaveStatesUsingSameNameChk->setEnabled(on);
}
void BatchDepletionWorkflowDlg::enablePropConcElasticFlag(bool on) {
    enable({ui_->propConcSimElaTimeLbl, ui_->propConcSimElaTimeDsb}, on);
}
void BatchDepletionWorkflowDlg::enablePropConcMechFlag(bool on) {
    enable({ui_->propConcSimMechTimeLbl, ui_->propConcSimMechTimeDsb}, on);
}
void BatchDepletionWorkflowDlg::enablePropConcSaveStates(bool on) {
    ui_->propConcSaveStateUsingSameNameChk->setEnabled(on);
}
void BatchDepletionWorkflowDlg::enableImportDepletionFile(bool on) {
    enable({ui_->grdFileInfGB, ui_->depletionInitialPresLbl, ui_->initialPressureDsb, ui_->pressureConvFactorLbl,
            ui_->pressureConvFactorDsb},
           on);
}
void BatchDepletionWorkflowDlg::enableDeplElasticFlag(bool on) {
    enable({ui_->deplSimElaTimeLbl, ui_->deplSimElaTimeDsb}, on);
}
void BatchDepletionWorkflowDlg::enableDeplMechFlag(bool on) {
    enable({ui_->deplSimMechTimeLbl, ui_->deplSimMechTimeDsb}, on);
}
void BatchDepletionWorkflowDlg::enableDeplSaveStates(bool on) { ui_->deplSaveStateUsingSameNameChk->setEnabled(on); }
void BatchDepletionWorkflowDlg::enableResetPressure(bool on) { ui_->resetPressureGb->setEnabled(on); }
void BatchDepletionWorkflowDlg::enableResetSimTime(bool on) { ui_->resetSimTimeDsb->setEnabled(on); }

namespace {

// The fluid-element file of an import page, started at the edit's text.
void browseFluidElementFile(QWidget* parent, QLineEdit* edit) {
    // A cancelled prompt returns an empty name, and the edit then keeps its old path.
    const QString name =
        QFileDialog::getOpenFileName(parent, QStringLiteral("Open File"), edit->text(),
                                     QStringLiteral("Fluid ElementFile  (*.csv *.dat *.txt);;All (*.*)"));
    if (!name.isEmpty()) edit->setText(name);
}

} // namespace

void BatchDepletionWorkflowDlg::browseAperture() { browseFluidElementFile(this, ui_->apertureFilenameEdt); }
void BatchDepletionWorkflowDlg::browsePropConc() { browseFluidElementFile(this, ui_->propConcFilenameEdt); }
void BatchDepletionWorkflowDlg::browseDepletionGeometryFile() { browseDepletionFile(true); }
void BatchDepletionWorkflowDlg::browseDepletionPorePressureFile() { browseDepletionFile(false); }

// The flag picks both the file filter and the edit that takes the result, so the two choices must
// stay paired. Unlike the import pages, this prompt is not given the edit's present path.
void BatchDepletionWorkflowDlg::browseDepletionFile(bool geometry) {
    const QString name = LastFolderPrompt::openFile(
        this, geometry ? QStringLiteral("Depletion Geometry (*.cor *.csv *.dat *.txt);;All (*.*)")
                       : QStringLiteral("Depletion Pore Pressure (*.cor *.csv *.dat *.txt);;All (*.*)"));
    if (!name.isEmpty()) (geometry ? ui_->depletionGeometryFileEdt : ui_->depletionPorePressureFileEdt)->setText(name);
}

void BatchDepletionWorkflowDlg::warn(const QString& text) {
    QMessageBox::warning(this, QStringLiteral("Error"), text, QMessageBox::Ok);
}

// Shared by both import pages. The file name is checked before the step is touched, and only for
// being empty: the file is not opened here, so a wrong path passes.
bool BatchDepletionWorkflowDlg::fillImportStep(int page, BatchSimulationData& step, const QString& emptyFileMessage) {
    const ImportPage p = importPage(page);
    if (p.fileName->text().isEmpty()) {
        warn(emptyFileMessage);
        return false;
    }
    morvellattice::ResetLattice& r = step.reset;
    r.importFluidData = true;
    r.fluidDataFile = p.fileName->text();
    // The kind tells the reset what the file holds: page 1 gives 0 for apertures, page 2 gives 1
    // for proppant concentration.
    r.fluidDataKind = page == 1 ? 0 : 1;
    r.importConvertFactor = p.convert->isChecked();
    r.importConnectedOnly = p.connectedOnly->isChecked();
    r.importExtent = DCube(DVect3(p.lengthLower->value(), p.widthLower->value(), p.heightLower->value()),
                           DVect3(p.lengthUpper->value(), p.widthUpper->value(), p.heightUpper->value()));
    r.importTranslation = DVect3(p.east->value(), p.north->value(), p.up->value());
    r.importRotation = p.rotation->value();
    const SimulationPage s = simulationPage(page);
    // An elastic equilibration runs inside the import step itself, whereas a mechanical one
    // becomes a step of its own after it. If the elastic box is clear, the step keeps the time and
    // flags that taskStep gave it.
    if (s.elastic->isChecked()) fillEquilibration(page, true, step);
    if (s.save->isChecked()) fillSave(page, step);
    return true;
}

// Sets the run settings for one equilibration without fluid flow. The flag selects the page's
// elastic or mechanical time, and the mechanical flag is on in both cases because the elastic flag
// only qualifies it. With 5 in the elastic box and Minutes chosen, the step gets time 5, type 1
// and the elastic flag.
void BatchDepletionWorkflowDlg::fillEquilibration(int page, bool elastic, BatchSimulationData& step) const {
    const SimulationPage s = simulationPage(page);
    step.simulationTime = (elastic ? s.elasticTime : s.mechanicalTime)->value();
    step.simulationTimeType = ui_->symTimeTypeCb->currentData().toInt();
    step.mechanicalFlag = true;
    step.elasticFlag = elastic;
    step.fluidFlag = false;
    step.fluidFlowType = 0;
    step.approximatePressureGradient = false;
}

// Only these two fields are set, so this can be added to an import step or an equilibration step
// without disturbing what was filled before.
void BatchDepletionWorkflowDlg::fillSave(int page, BatchSimulationData& step) const {
    step.saveState = true;
    step.saveStateProjectName = simulationPage(page).saveUsingProjectName->isChecked();
}

// The depletion page has no extent of its own, and the reset filters the
// springs it depletes by the import extent: the whole model box.
void BatchDepletionWorkflowDlg::fillWholeModelExtent(BatchSimulationData& step) const {
    // These bounds repeat the default extent set in the constructor and have to be changed
    // together with it. Length 100, width 60 and height 40 give the box from -100,-30,-40 to
    // 0,30,0.
    const double length = modelData_ ? modelData_->length : 0.0;
    const double width = modelData_ ? modelData_->width : 0.0;
    const double height = modelData_ ? modelData_->height : 0.0;
    step.reset.importExtent = DCube(DVect3(-length, -width * 0.5, -height), DVect3(0.0, width * 0.5, 0.0));
}

bool BatchDepletionWorkflowDlg::fillImportApertureStep(BatchSimulationData& step) {
    return fillImportStep(
        1, step,
        QStringLiteral("Please provide a valid path for aperture file or unselect 'Import aperture...' option"));
}

bool BatchDepletionWorkflowDlg::fillApertureMechStep(BatchSimulationData& step) {
    fillEquilibration(1, false, step);
    // The page has one save box for both of its steps: if the import and this equilibration are
    // both ticked, a state is saved for each.
    if (ui_->apertureSaveStatesChk->isChecked()) fillSave(1, step);
    return true;
}

bool BatchDepletionWorkflowDlg::fillImportPropConcStep(BatchSimulationData& step) {
    return fillImportStep(2, step,
                          QStringLiteral("Please provide a valid path for proppant concentration file or unselect "
                                         "'Import proppant concentartion...' option"));
}

bool BatchDepletionWorkflowDlg::fillPropConcMechStep(BatchSimulationData& step) {
    fillEquilibration(2, false, step);
    if (ui_->propConcSaveStatesChk->isChecked()) fillSave(2, step);
    return true;
}

bool BatchDepletionWorkflowDlg::fillImportDepletionStep(BatchSimulationData& step) {
    // Both files are needed together, so one missing name refuses the step. As on the import
    // pages, this happens before the first field is written.
    if (ui_->depletionGeometryFileEdt->text().isEmpty() || ui_->depletionPorePressureFileEdt->text().isEmpty()) {
        warn(QStringLiteral("Please provide a valid path for Depletion files or unselect 'Apply pore pressure using "
                            "grid file' option"));
        return false;
    }
    morvellattice::ResetLattice& r = step.reset;
    r.depletionGridFileActive = true;
    r.depletionGridFile = ui_->depletionGeometryFileEdt->text();
    r.depletionPressureFile = ui_->depletionPorePressureFileEdt->text();
    r.depletionTranslation = DVect3(ui_->depEastDsb->value(), ui_->depNorthDsb->value(), ui_->depUpDsb->value());
    r.depletionUniformGrid = ui_->depletionRectUniformGridChk->isChecked();
    r.depletionConversion = ui_->depletionGeoFileConvertChk->isChecked();
    r.depletionPressureFactor = ui_->pressureConvFactorDsb->value();
    r.depletionInitialPressure = ui_->initialPressureDsb->value();
    r.depletionGridRotation = ui_->gridRotationDsb->value();
    fillWholeModelExtent(step);
    // The pressure reset is optional and belongs to the same step as the grid file. With the box
    // clear, the reset fields keep the values of a new step.
    if (ui_->resetPressureChk->isChecked()) {
        r.resetPressure = true;
        // The type is a sum of bits: 1 for joints and 2 for microcracks, so both boxes give 3 and
        // neither gives 0. The batch step dialog reads the same bits back.
        r.resetPressureType =
            (ui_->resetJointsPresureChk->isChecked() ? 1 : 0) + (ui_->resetMicroCrackPreesureChk->isChecked() ? 2 : 0);
        // psi in field units, else MPa typed and Pa stored.
        const double typed = ui_->resetFluidtoConstPresDsb->value();
        // 25 typed in MPa is stored as 25000000, while 3000 typed in psi is stored as 3000. The
        // batch step dialog divides by the same factor when it loads the step.
        r.uniformPressure = fieldUnits_ ? typed : typed * 1000000.0;
    }
    if (ui_->deplElasticFlagChk->isChecked()) fillEquilibration(3, true, step);
    if (ui_->deplSaveStatesChk->isChecked()) fillSave(3, step);
    return true;
}

bool BatchDepletionWorkflowDlg::fillDepletionMechStep(BatchSimulationData& step) {
    fillEquilibration(3, false, step);
    if (ui_->deplSaveStatesChk->isChecked()) fillSave(3, step);
    return true;
}

// Builds the whole block first and touches the batch last. Every early return leaves the dialog
// open with the batch unchanged, so the user can correct the entry and press OK again.
void BatchDepletionWorkflowDlg::buildWorkflow() {
    using Builder = bool (BatchDepletionWorkflowDlg::*)(BatchSimulationData&);
    struct Task {
        const char* name;
        QCheckBox* active;
        Builder fill;
    };
    // The row order is the order of the steps in the batch: each import stands directly before the
    // equilibration that follows it. A new task needs a name, a tick box and a fill method that
    // returns false only after it has shown a message.
    const Task tasks[] = {
        {"IMP_APER", ui_->importApertureChk, &BatchDepletionWorkflowDlg::fillImportApertureStep},
        {"IMP_APER_MECH", ui_->apertureMechFlagChk, &BatchDepletionWorkflowDlg::fillApertureMechStep},
        {"IMP_PROP_CONC", ui_->importPropConcActiveChk, &BatchDepletionWorkflowDlg::fillImportPropConcStep},
        {"IMP_PROP_CONC_MECH", ui_->propConcMechFlagChk, &BatchDepletionWorkflowDlg::fillPropConcMechStep},
        {"IMP_DEPL", ui_->importDepletionFileChk, &BatchDepletionWorkflowDlg::fillImportDepletionStep},
        {"IMP_DEPL_MECH", ui_->deplMechFlagChk, &BatchDepletionWorkflowDlg::fillDepletionMechStep},
    };
    std::vector<BatchSimulationData> steps;
    for (const Task& t : tasks) {
        if (!t.active->isChecked()) continue;
        BatchSimulationData step = taskStep(t.name);
        // The fill method has already told the user what is wrong, so no second message is needed.
        // Steps built so far exist only in the local list and are dropped.
        if (!(this->*t.fill)(step)) return;
        steps.push_back(step);
    }
    // The clock reset needs no input check and therefore no row in the table. It is added last, so
    // the block ends with the new time set.
    if (ui_->resetSimTimeChk->isChecked()) {
        BatchSimulationData step = taskStep("SET_TIME");
        step.reset.resetSimulationTime = true;
        step.reset.newSimulationTime = ui_->resetSimTimeDsb->value();
        steps.push_back(step);
    }
    if (steps.empty()) {
        warn(QStringLiteral("No tasks assigned in the workflow"));
        return;
    }
    // Without a batch there is nothing to insert into: the dialog stays open and the steps are
    // dropped.
    if (!batchSimulation_) return;
    std::vector<BatchSimulationData>& items = batchSimulation_->items;
    // Before existing step k (1-based); appended to an empty batch.
    const size_t at = items.empty() ? 0 : size_t(qBound(1, ui_->createItemsBeforeSb->value(), int(items.size())) - 1);
    // With 4 existing steps and 3 in the box, the offset is 2 and the block lands between the old
    // second and third steps. A 0 in the box is raised to 1, which puts the block in front. The
    // insertion can move the vector's storage, so no pointer to an existing step may be kept
    // across it.
    items.insert(items.begin() + std::ptrdiff_t(at), steps.begin(), steps.end());
    accept();
}
