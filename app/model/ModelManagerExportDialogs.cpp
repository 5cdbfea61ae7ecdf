// The export dialogs of the live model: each made over the main window,
// the shared last folder and the program's model description, run modally
// and gone when its slot returns; its exporter reports its own failures.

#include "ModelManager.h"

#include "ModelGlobals.h"

#include "exports/CreateExportGridDlg.h"
#include "exports/ExportFluidJointDlg.h"
#include "exports/ExportFracmanDlg.h"
#include "exports/ExportGemDlg.h"
#include "exports/ExportHistoryDlg.h"
#include "exports/ExportMatrixDlg.h"
#include "exports/ExportMicrocracksDlg.h"
#include "exports/ExportMicroseismicityDlg.h"

#include "core/Kernel.h"

namespace {

template <class Dialog> void runExportDialog(QWidget* mainWindow, QString* lastFolder) {
    Dialog dialog(mainWindow, lastFolder, &globalModelData, nullptr);
    dialog.exec();
}

} // namespace

void ModelManager::exportHistory() { runExportDialog<ExportHistoryDlg>(window(), &lastFolder); }

void ModelManager::exportMicrocracks() { runExportDialog<ExportMicrocracksDlg>(window(), &lastFolder); }

void ModelManager::exportFracman() { runExportDialog<ExportFracmanDlg>(window(), &lastFolder); }

void ModelManager::exportMatrix() { runExportDialog<ExportMatrixDlg>(window(), &lastFolder); }

void ModelManager::exportFluidElements() { runExportDialog<ExportFluidJointDlg>(window(), &lastFolder); }

void ModelManager::exportAcousticEmissions() { runExportDialog<ExportMicroseismicityDlg>(window(), &lastFolder); }

void ModelManager::onExportGemFile() { runExportDialog<ExportGemDlg>(window(), &lastFolder); }

void ModelManager::onCreateExportGrid() {
    emit updateModelData();
    if (morvellattice::Kernel* k = morvellattice::Kernel::me_) k->setModelData(&globalModelData);
    runExportDialog<CreateExportGridDlg>(window(), &lastFolder);
}
