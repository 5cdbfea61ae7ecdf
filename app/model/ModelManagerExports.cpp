// The direct CSV exports of the live model: a file prompt, then the
// kernel's exporter, which reports its own failures through the kernel
// output.

#include "ModelManager.h"

#include "ModelGlobals.h"

#include "core/Kernel.h"
#include "model/ModelData.h"
#include "zones/IGrid.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>

using morvellattice::Kernel;

namespace {

// The exporters read their file name as UTF-8, so any name the prompt
// gives reaches the file chosen.
template <typename Export> void exportTo(ModelManager& manager, Export&& write) {
    QString name;
    if (!manager.getExportFileName(name)) return;
    // The UTF-8 bytes are a temporary that lives until write returns, so the constData() pointers
    // the lambdas pass on hold for that call only.
    if (Kernel* k = Kernel::me_) write(*k, name.toUtf8());
}

} // namespace

// Returns false with an empty fileName when the prompt is cancelled, and the stored folder then
// stays as it was. The folder is read from the settings each time, so it follows the other prompts
// that store it.
bool ModelManager::getExportFileName(QString& fileName) {
    lastFolder = readLastFolder();
    fileName = QFileDialog::getSaveFileName(window(), QStringLiteral("Save As"), lastFolder,
                                            QStringLiteral("Dravo v4.0 (*.csv)"));
    if (fileName.isEmpty()) return false;
    lastFolder = QFileInfo(fileName).absolutePath();
    storeLastFolder(lastFolder);
    return true;
}

// The signal goes first so that the form's entries are in the model the caller sees. The pointer
// is to the program's one global model, which the caller must not delete.
morvellattice::ModelData* ModelManager::currentModelData() {
    emit updateModelData();
    return &globalModelData;
}

void ModelManager::exportDispHistory() {
    exportTo(*this, [](Kernel& k, const QByteArray& file) {
        k.exportDispHistory("Export Displacement History", file.constData());
    });
}

void ModelManager::exportJointDisplacement() {
    exportTo(*this, [](Kernel& k, const QByteArray& file) { k.exportJointDisplacement(file.constData()); });
}

void ModelManager::exportNodes() {
    exportTo(*this, [](Kernel& k, const QByteArray& file) { k.exportNodes(file.constData()); });
}

void ModelManager::exportSBNodes() {
    Kernel* k = Kernel::me_;
    // Tested before the prompt, so nobody picks a file for an export that cannot run. A missing
    // kernel gives the same message as a missing sub-lattice.
    if (!k || !k->getSubLatticeGrid()) {
        QMessageBox::warning(nullptr, QStringLiteral("Error"),
                             QStringLiteral("Unable to export nodes: Sub-lattice is not active\n"));
        return;
    }
    exportTo(*this, [](Kernel& kernel, const QByteArray& file) { kernel.exportSBNodes(file.constData()); });
}

void ModelManager::exportSBSprings() {
    Kernel* k = Kernel::me_;
    if (!k || !k->getSubLatticeGrid()) {
        QMessageBox::warning(nullptr, QStringLiteral("Error"),
                             QStringLiteral("Unable to export springs: Sub-lattice is not active\n"));
        return;
    }
    exportTo(*this, [](Kernel& kernel, const QByteArray& file) {
        // The grid is fetched again because the file prompt handles events while it is open, and
        // the grid tested above may be gone by then.
        const morvellattice::IGrid* grid = kernel.getSubLatticeGrid();
        // A negative count is raised to zero before the cast; -1 would otherwise become 4294967295
        // with a 32-bit unsigned.
        if (grid) kernel.exportSBSprings(file.constData(), 0, unsigned(std::max(0, grid->zoneCount())));
    });
}

void ModelManager::exportPipes() {
    exportTo(*this, [](Kernel& k, const QByteArray& file) { k.exportPipes(file.constData()); });
}

void ModelManager::exportClusters() {
    exportTo(*this, [](Kernel& k, const QByteArray& file) { k.exportClusters(file.constData()); });
}
