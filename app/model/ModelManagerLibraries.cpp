// The resource-library launchers: each library dialog runs modally over the
// program's model description with the input form's unit system and the
// main window as parent, which hears of the library's changes on close.

#include "ModelManager.h"

#include "ModelGlobals.h"

#include "dialogs/InputFormAccess.h"
#include "library/ConductivityCurvesDlg.h"
#include "library/EditClusterDesignDlg.h"
#include "library/EditClusterDesignItem.h"
#include "library/EditFluidDlg.h"
#include "library/EditFluidGuiItem.h"
#include "library/EditPumpingScheduleDlg.h"
#include "library/EditResourceStageDlg.h"
#include "library/EditRockDlg.h"
#include "library/EditRockGuiItem.h"
#include "library/SimSeqResourcesItemsDlg.h"
#include "library/StageItem.h"
#include "study/ParametricStudyDlg.h"

namespace {

template <class Dialog> void runLibraryDialog(QWidget* form, QWidget* mainWindow) {
    Dialog dialog(&globalModelData, InputFormAccess::checked(form, "useFieldUnitsChk"), mainWindow);
    dialog.exec();
}

} // namespace

void ModelManager::onEditRock() {
    EditRockDlg dialog(&globalModelData, InputFormAccess::checked(inputForm(), "useFieldUnitsChk"), window());
    connect(dialog.item(), &EditRockGuiItem::materialPropertyChanged, this, &ModelManager::rockLibraryChanged);
    dialog.exec();
}

void ModelManager::onEditFluid() {
    EditFluidDlg dialog(&globalModelData, InputFormAccess::checked(inputForm(), "useFieldUnitsChk"), window());
    connect(dialog.item(), &EditFluidGuiItem::fluidPropertyChanged, this, &ModelManager::fluidLibraryChanged);
    dialog.exec();
}

// Shown only over a model with pumping schedules; the dialog warns otherwise.
void ModelManager::onEditResourceSimSeqDesign() {
    SimSeqResourcesItemsDlg dialog(&globalModelData, InputFormAccess::checked(inputForm(), "useFieldUnitsChk"),
                                   window());
    if (dialog.ready) dialog.exec();
}

void ModelManager::onEditPumpingSchedule() { runLibraryDialog<EditPumpingScheduleDlg>(inputForm(), window()); }

// No slot of the main window hears of cluster designs: a change of the
// library marks the dataset changed through the input form.
void ModelManager::onEditClusterDesign() {
    QWidget* form = inputForm();
    EditClusterDesignDlg dialog(&globalModelData, InputFormAccess::checked(form, "useFieldUnitsChk"), window());
    if (form)
        connect(dialog.item(), &EditClusterDesignItem::clusterDesignPropertyChanged, form,
                [form] { InputFormAccess::reportChange(form); });
    dialog.exec();
}

// Nor of stage designs: each change of that library marks the dataset too.
void ModelManager::onEditResourceStageDesign() {
    QWidget* form = inputForm();
    EditResourceStageDlg dialog(&globalModelData, InputFormAccess::checked(form, "useFieldUnitsChk"), window());
    if (form)
        connect(dialog.item(), &StageItem::stageDesignsChanged, form, [form] { InputFormAccess::reportChange(form); });
    dialog.exec();
}

// The dialog tells the main window of a changed library as it closes.
void ModelManager::onEditConductivityCurves() {
    ConductivityCurvesDlg dialog(&globalModelData, InputFormAccess::checked(inputForm(), "useFieldUnitsChk"), window());
    connect(&dialog, &ConductivityCurvesDlg::permFunctionConductivityCurvesChanged, this,
            &ModelManager::conductivityCurvesChanged);
    dialog.exec();
}

// Over the dataset's batch and study, which the dialog edits in place.
void ModelManager::callParamStudyDlg() {
    ParametricStudyDlg dialog(currentFileName, &globalModelData, &batch_, study_, nullptr);
    dialog.exec();
}
