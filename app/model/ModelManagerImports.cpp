// The import launchers of the main window's import menu: each opens its
// dialog (or the DFN XML reader) over the program's model description with
// the input form's unit system and the shared last folder.

#include "ModelManager.h"

#include "ModelGlobals.h"

#include "dialogs/InputFormAccess.h"
#include "imports/DfnXmlReader.h"
#include "imports/ImportDXFItemsDlg.h"
#include "imports/ImportFracmanDlg.h"
#include "imports/ImportJointDlg.h"
#include "imports/ImportMicroseismicEventsDlg.h"
#include "imports/ImportTarqaBlockModelDlg.h"

#include "core/Kernel.h"

#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>

void ModelManager::onImportDFN() {
    DfnXmlReader reader(&globalModelData);
    lastFolder = readLastFolder();
    const QString name = QFileDialog::getOpenFileName(window(), QStringLiteral("Open File"), lastFolder,
                                                      QStringLiteral("Dravo v4.0 (*.xml)"));
    // A cancelled prompt returns before the folder is stored and before jointsChanged is emitted.
    if (name.isEmpty()) return;
    lastFolder = QFileInfo(name).absolutePath();
    storeLastFolder(lastFolder);
    reader.read(name, window());
    // Emitted without looking at the outcome of the read, so the joint page is refreshed after a
    // failed read too.
    emit jointsChanged();
}

void ModelManager::onImportJoints() {
    // The unit choice is read once, so the dialog keeps the units the form had when it was opened.
    const bool fieldUnits = InputFormAccess::checked(inputForm(), "useFieldUnitsChk");
    ImportJointDlg dialog(&lastFolder, &globalModelData, fieldUnits, nullptr);
    // The dialog's signal is passed straight on as jointsChanged, so listeners hear of it while
    // the dialog is still open. The connection ends with the dialog.
    connect(&dialog, &ImportJointDlg::updateJointPage, this, &ModelManager::jointsChanged);
    dialog.exec();
}

void ModelManager::onImportFracman() {
    const bool fieldUnits = InputFormAccess::checked(inputForm(), "useFieldUnitsChk");
    // The dialog gets the address of lastFolder, so a folder it writes there is seen by whatever
    // uses the member next.
    ImportFracmanDlg dialog(window(), &lastFolder, &globalModelData, fieldUnits, nullptr);
    dialog.exec();
}

void ModelManager::onImportDXFData() {
    const bool fieldUnits = InputFormAccess::checked(inputForm(), "useFieldUnitsChk");
    ImportDXFItemsDlg dialog(window(), &lastFolder, &globalModelData, fieldUnits);
    dialog.exec();
}

void ModelManager::onImportTarqa3DBlockModel() {
    const bool fieldUnits = InputFormAccess::checked(inputForm(), "useFieldUnitsChk");
    ImportTarqaBlockModelDlg dialog(window(), &lastFolder, &globalModelData, fieldUnits, nullptr);
    dialog.exec();
}

void ModelManager::onImportMicroseismicEvents() {
    emit updateModelData();
    QWidget* form = inputForm();
    // The form's reference point when it has all three boxes, else the origin.
    auto box = [form](const char* name) {
        return form ? form->findChild<QDoubleSpinBox*>(QLatin1String(name)) : nullptr;
    };
    QDoubleSpinBox* east = box("rockRefPointEastDsb");
    QDoubleSpinBox* north = box("rockRefPointNorthDsb");
    QDoubleSpinBox* up = box("rockRefPointUpDsb");
    // All or nothing: with east 100 and north 200 but no up box, the reference is the origin, not
    // (100, 200, 0).
    const DVect3 reference = east && north && up ? DVect3(east->value(), north->value(), up->value()) : DVect3(0.0);
    const bool fieldUnits = InputFormAccess::checked(form, "useFieldUnitsChk");
    {
        // The inner block destroys the dialog before the plot items are regenerated.
        ImportMicroseismicEventsDlg dialog(window(), &lastFolder, &globalModelData, fieldUnits, reference, nullptr);
        dialog.exec();
    }
    // Runs however the dialog was closed, since its result is not looked at.
    if (morvellattice::Kernel* k = morvellattice::Kernel::me_) k->regeneratePlotItemsTime();
}
