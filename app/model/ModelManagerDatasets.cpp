// New, load and save of a dataset with its state and plot-page files.

#include "ModelManager.h"

#include "IModelWindow.h"
#include "ModelGlobals.h"

#include "dialogs/BatchSimulationItemsDlg.h"

#include "MorvelMainWindow.h"
#include "PlotModule.h"

#include "core/Kernel.h"
#include "cycle/LatticeInterface.h"
#include "gorsk/Exception.h"
#include "model/History.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QSaveFile>
#include <QSettings>

#include <exception>

using morvellattice::Kernel;

namespace {

// Both the open and the save prompt use this filter, so only ".xml" names are offered.
const QString datasetFilter = QStringLiteral("Dravo v4.0 (*.xml)");

void processEvents() { QCoreApplication::processEvents(); }

// Absent and Altered end restoreStateFile before the kernel touches the state file; ForTheKernel
// lets Kernel::restoreState read and judge it.
enum class StateHead { Absent, Altered, ForTheKernel };

// The head of a state file, as long as the project digest with its missing
// bytes taken as zero: all zero is no state, another head than the digest a
// state saved over other project content. A file that cannot be read is
// left to the kernel, which says why.
StateHead stateHead(const QString& stateName, const QByteArray& digest) {
    QFile file(stateName);
    // The tests run left to right: opening is tried only for a name that is an existing regular
    // file, so a missing companion or a folder of that name also goes to the kernel.
    if (stateName.isEmpty() || !QFileInfo(stateName).isFile() || !file.open(QIODevice::ReadOnly))
        return StateHead::ForTheKernel;
    QByteArray head = file.read(digest.size());
    // Padding makes the two lengths equal before they are compared. With a digest of 20 bytes and
    // a file of 5, 15 zero bytes are added; an empty file becomes 20 zeros and counts as Absent.
    // The added size is never negative, as the read returns at most digest.size() bytes.
    head.append(QByteArray(digest.size() - head.size(), '\0'));
    // An empty digest would also end here as Absent, since zero equals zero; restoreStateFile
    // turns an empty digest away before it calls this.
    if (head.count('\0') == head.size()) return StateHead::Absent;
    return head == digest ? StateHead::ForTheKernel : StateHead::Altered;
}

} // namespace

QString ModelManager::readLastFolder() {
    QSettings settings;
    return settings.value(QStringLiteral("HfGui/path")).toString();
}

void ModelManager::storeLastFolder(const QString& folder) {
    QSettings settings;
    settings.setValue(QStringLiteral("HfGui/path"), folder);
}

QString ModelManager::companionName(const QString& xmlName, const QString& replacement) {
    return Kernel::companionFileName(xmlName, replacement);
}

// True tells the caller it may replace the dataset in memory. Callers ask before they change
// anything, so a refusal leaves the dataset as it is.
bool ModelManager::mayReplaceDataset(const QString& title) {
    if (!changed_) return true;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        window(), title, QStringLiteral("There are unsaved data.\nDo you want to save the unsaved data?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel) return false;
    if (answer == QMessageBox::Yes) {
        saveDataset();
        // saveDataset returns nothing, so its success is read from the flag: a cancelled file
        // prompt or a failed write leaves changed_ set, and the replacement is refused.
        return !changed_;
    }
    changed_ = false; // dropped: not asked about again
    return true;
}

void ModelManager::newDataset() {
    if (!mayReplaceDataset(QStringLiteral("New dataset"))) return;
    enableActions(false);
    // Emptied before loadFile, which announces currentFileName when it ends. The empty name also
    // makes the next saveDataset ask for a file instead of writing over the template.
    currentFileName = QString();
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/hfconfig.xml");
    // A template beside the program wins over the one built into its resources. It passes through
    // the same loader as a user's file, so its companion names are derived and looked for as well.
    loadFile(QFileInfo::exists(beside) ? beside : QStringLiteral(":/hf/hfconfig.xml"), true, true);
    // This and the histories below are set after the load, so that reading the template cannot
    // replace them.
    globalModelData.gravity = 0.0;
    const struct {
        const char* kind;
        const char* name;
    } defaults[] = {{"cracks", "Cracks"},
                    {"fluid time step", "Ftime step"},
                    {"stage relative unbalanced volume", "Relative unbal. vol."}};
    // The defaults are appended to the histories the template brought, not put in their place.
    for (const auto& d : defaults) {
        morvellattice::History history;
        history.type = morvellattice::History::typeFromName(QString::fromLatin1(d.kind));
        history.name = QString::fromLatin1(d.name);
        globalModelData.histories.push_back(history);
    }
    enableActions(true);
}

void ModelManager::loadDataset(bool withPlotPages) {
    if (!mayReplaceDataset(QStringLiteral("Load dataset"))) return;
    if (Kernel* k = Kernel::me_) k->setModelData(&globalModelData);
    lastFolder = readLastFolder();
    const QString name = QFileDialog::getOpenFileName(window(), QStringLiteral("Open File"), lastFolder, datasetFilter);
    if (!name.isEmpty()) openDatasetFile(name, withPlotPages);
}

bool ModelManager::openDatasetFile(const QString& name, bool withPlotPages) {
    enableActions(false);
    // A refused file leaves the dataset and its file name as they were.
    const QString previous = currentFileName;
    // Set ahead of the load because loadFile announces currentFileName, not its own name argument,
    // when it succeeds. The old name is put back if the file is refused.
    currentFileName = name;
    output_.waitNotice(QStringLiteral("Loading file %1").arg(name));
    lastFolder = QFileInfo(name).absolutePath();
    // The folder is kept even when the file is then refused, so the next prompt opens where the
    // user last looked.
    storeLastFolder(lastFolder);
    const bool loaded = loadFile(name, true, withPlotPages);
    if (loaded)
        rememberAsLastProject();
    else
        currentFileName = previous;
    output_.waitNotice(QString());
    enableActions(true);
    return loaded;
}

// A dataset without a name leaves the stored entry alone. The path is stored as absolute because
// the working directory changes while the program runs, for example in readPlotPageFile.
void ModelManager::rememberAsLastProject() const {
    // the start-up's "Open Last Project" opens it again
    if (!currentFileName.isEmpty())
        QSettings().setValue(QStringLiteral("project/last project"), QFileInfo(currentFileName).absoluteFilePath());
}

// Returns false only while the file is being tried, before anything is cleared. After that it
// returns true even if the state or the plot pages could not be restored: those steps show their
// own messages and the project stays loaded.
bool ModelManager::loadFile(const QString& name, bool reportOpenFailure, bool withPlotPages) {
    {
        // The enclosing block closes the file and destroys the trial model before the real load
        // opens the same name again.
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            if (reportOpenFailure)
                QMessageBox::critical(
                    nullptr, QStringLiteral("Failure"),
                    QStringLiteral("Failed loading file '%1'. Error: %2").arg(name, file.errorString()));
            return false;
        }
        // Read once into a description of its own first: a file the reader
        // refuses (as the console engine would) changes nothing here.
        morvellattice::ModelData scratch;
        morvellattice::BatchSimulation steps;
        const QStringList checked = Kernel::loadXmlFile(file, &scratch, &steps, nullptr);
        // The first entry carries the verdict: an empty first entry is acceptance even if more
        // entries follow, while a list with no entry at all counts as a refusal.
        if (checked.isEmpty() || !checked.first().isEmpty()) {
            if (reportOpenFailure)
                QMessageBox::critical(
                    window(), QStringLiteral("Failure"),
                    QStringLiteral("Failed loading file '%1'. Error: %2")
                        .arg(name, checked.isEmpty() ? QStringLiteral("no answer from the reader") : checked.first()));
            return false;
        }
    }
    output_.progress(-1, QStringLiteral("Restoring Model: Loading XML file."));
    // Lets the progress text appear before the long synchronous work. newDataset and
    // openDatasetFile turn the model actions off beforehand, since user events are handled here in
    // mid-load.
    processEvents();
    // The order of these three calls matters: old steps go before new ones are read, and
    // restoreStateFile needs the digest the kernel keeps from readProjectXml.
    clearProjectData();
    readProjectXml(name);
    restoreStateFile(name);
    processEvents();
    output_.progress(99);
    if (withPlotPages) {
        try {
            // An Exception thrown while the pages are read costs only the pages: it is shown as a
            // warning and the load goes on to its end.
            readPlotPageFile(name);
        } catch (const Exception& e) {
            QMessageBox::warning(window(), QStringLiteral("Problem loading plot items"),
                                 QStringLiteral("%1").arg(e.message()));
        }
    } else {
        regeneratePlots();
    }
    // Reset after the reads and their signals, so that a setChanged called meanwhile does not mark
    // a freshly loaded dataset.
    changed_ = false;
    emit datasetNameChanged(currentFileName);
    output_.progress(101);
    return true;
}

void ModelManager::clearProjectData() {
    // A null name stays null; only a name that was set is replaced.
    if (!batch_.savedFilesDirectory.isNull()) batch_.savedFilesDirectory = QStringLiteral("");
    if (!batch_.savedFilesBaseName.isNull()) batch_.savedFilesBaseName = QStringLiteral("");
    batch_.items.clear();
    globalModelData.clusterColors.clear();
    // An open batch dialog must let go of the steps just cleared; readProjectXml refreshes it
    // again with the new ones.
    if (batchDialog_) batchDialog_->refreshSteps();
    // Takes back the lock on the settings that a run or a restored lattice left; restoreStateFile
    // sets it again if it brings a lattice back.
    emit enableSimulationVariables(true);
}

// The project is read whole by the kernel, which keeps the digest of the
// content it read: the state file is checked against that very content.
void ModelManager::readProjectXml(const QString& name) {
    Kernel* k = Kernel::me_;
    if (!k) return;
    const QStringList messages = k->loadXmlFile(name, &globalModelData, &batch_, study_);
    // A message here does not stop the load: the signals below still go out, so the interface
    // shows what was read.
    if (!messages.isEmpty() && !messages.first().isEmpty())
        QMessageBox::warning(
            nullptr, QStringLiteral("Error"),
            QStringLiteral("Error reading config file: %1\n").arg(messages.join(QStringLiteral("\n"))));
    emit resetGui();
    // an open batch dialog shows the steps just read, not the ones cleared
    if (batchDialog_) batchDialog_->refreshSteps();
    emit stepCountChanged(int(k->stepCount()));
}

// The old state is cleared first, so each early return leaves the project without the previous
// lattice. The simulation settings are locked only when the whole restore succeeds.
void ModelManager::restoreStateFile(const QString& xmlName) {
    clearModelState();
    Kernel* k = Kernel::me_;
    if (!k) return;
    const QByteArray digest = k->loadedProjectDigest();
    // Without a digest the state cannot be matched to the project, so it is not even tried.
    if (digest.isEmpty()) {
        QMessageBox::warning(window(), QStringLiteral("Warning"),
                             QStringLiteral("Unable to create XML file hash. The model will not be recreated"));
        return;
    }
    switch (stateHead(companionName(xmlName, QStringLiteral(".sav")), digest)) {
    case StateHead::Absent:
        // The kernel is handed the model on this path too, because restoreState is skipped.
        k->setModelData(&globalModelData);
        return;
    case StateHead::Altered:
        k->setModelData(&globalModelData);
        QMessageBox::warning(window(), QStringLiteral("Warning"), QLatin1String(Kernel::alteredProjectText));
        return;
    case StateHead::ForTheKernel:
        break;
    }
    // The window's thread count reaches the lattice before the restore, as runKernel passes it on
    // before a run.
    if (modelWindow_ && morvellattice::LatticeInterface::me_)
        morvellattice::LatticeInterface::me_->setNoThreads(modelWindow_->numberOfThreads());
    const QString failure = k->restoreState(xmlName, &globalModelData, digest, nullptr);
    k->setModelData(&globalModelData);
    // The kernel checks the digest itself, and its answer is known only by its text, so it must
    // return exactly alteredProjectText. This test comes before the general one, which would
    // report the case as a critical failure.
    if (failure == QLatin1String(Kernel::alteredProjectText)) {
        QMessageBox::warning(window(), QStringLiteral("Warning"), failure);
        return;
    }
    if (!failure.isEmpty()) {
        QMessageBox::critical(window(), QStringLiteral("Failure"),
                              QStringLiteral("Model will not be loaded. Error on file '%1'. Error: '%2")
                                  .arg(companionName(xmlName, QStringLiteral(".sav")), failure));
        // A restore that failed midway may leave part of a state behind, so it is cleared again
        // before the kernel gets the model.
        clearModelState();
        k->setModelData(&globalModelData);
        return;
    }
    if (!k->getGlobal()) return; // no state file
    emit updateModelData();
    emit historiesChanged();
    // the restored lattice fixes the settings it was built with, as a run does
    emit enableSimulationVariables(false);
}

// A dataset without readable plot pages is normal: the plots are then regenerated without a
// message.
void ModelManager::readPlotPageFile(const QString& xmlName) {
    QFile file(companionName(xmlName, QStringLiteral(".prj")));
    if (!file.open(QIODevice::ReadOnly)) {
        regeneratePlots();
        return;
    }
    // writePlotPageFile sets the same folder before it writes, so relative paths mean the same on
    // both sides. The working directory stays changed after the return.
    QDir::setCurrent(QFileInfo(file).absolutePath());
    // Neither this stream nor the one in writePlotPageFile sets a version; setting one on a single
    // side could make the pages unreadable.
    QDataStream stream(&file);
    if (mainWindow_) mainWindow_->restoreProjectData(stream);
}

void ModelManager::saveDataset() {
    if (!currentFileName.isEmpty()) {
        // The flag falls only after a complete write, which is what mayReplaceDataset relies on.
        if (writeDataset(true, false)) {
            changed_ = false;
            rememberAsLastProject();
        }
        return;
    }
    saveDatasetAs(true);
}

void ModelManager::saveDatasetAs(bool withPlotPages) {
    lastFolder = readLastFolder();
    const QString name = QFileDialog::getSaveFileName(window(), QStringLiteral("Save As"), lastFolder, datasetFilter);
    if (name.isEmpty()) return;
    // The companions are named after the ".xml" ending.
    currentFileName = name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".xml");
    lastFolder = QFileInfo(currentFileName).absolutePath();
    storeLastFolder(lastFolder);
    const bool written = writeDataset(withPlotPages, false);
    emit datasetNameChanged(currentFileName);
    if (written) changed_ = false;
}

void ModelManager::saveResultFile() {
    Kernel* k = Kernel::me_;
    if (currentFileName.isEmpty() || !k || !k->getGlobal()) {
        QMessageBox::warning(nullptr, QStringLiteral("Nothing to save"),
                             QStringLiteral("You need to run a simulation first"));
        return;
    }
    const QString name = companionName(currentFileName, QStringLiteral("_results.xml"));
    // An empty companion name means none could be formed; it is caught before it replaces
    // currentFileName.
    if (name.isEmpty()) {
        QMessageBox::critical(window(), QStringLiteral("Failure"),
                              QStringLiteral("Unable to name the results file of '%1'").arg(currentFileName));
        return;
    }
    // From here on the results file is the current dataset: its companions and later saves follow
    // this name.
    currentFileName = name;
    const bool written = writeDataset(true, true);
    emit datasetNameChanged(currentFileName);
    if (written) changed_ = false;
}

// Writes the project first, then the state, then the plot pages, and returns true only if each
// requested part was written. The state must follow the project because writeStateFile hashes the
// file on disk.
bool ModelManager::writeDataset(bool withPlotPages, bool results) {
    // The console engine's lock: while an engine run holds it, the dataset's
    // files are its own, and a save here would mix them with another run's.
    QLockFile lock(Kernel::companionFileName(currentFileName, QStringLiteral(".lock")));
    // With zero, a lock never counts as stale by its age, so a long engine run keeps its files.
    lock.setStaleLockTime(0);
    // The lock is tried once without waiting. Only a lock held elsewhere stops the save; another
    // lock error goes on to the write, which reports its own failure. The lock is released when
    // this method returns.
    if (!lock.tryLock(0) && lock.error() == QLockFile::LockFailedError) {
        QMessageBox::critical(window(), QStringLiteral("Failure"),
                              QStringLiteral("'%1' is being run by another process: the dataset was not saved. Save "
                                             "it under another name, or wait for that run to end.")
                                  .arg(currentFileName));
        return false;
    }
    enableActions(false);
    // Brings the form's entries into the model before it is written; later, the file would miss
    // the last edits.
    emit updateModelData();
    output_.progress(-1, QStringLiteral("Saving model: Saving XML file."));
    processEvents();
    QString failure;
    bool written = false;
    if (Kernel* k = Kernel::me_) {
        QFile file(currentFileName);
        written = k->saveXmlFile(file, &globalModelData, &batch_, study_, failure);
    } else {
        failure = QStringLiteral("no kernel");
    }
    // A failed project write leaves the state and plot files untouched. This exit must end the
    // progress and turn the actions on again itself.
    if (!written) {
        output_.progress(101);
        QMessageBox::critical(window(), QStringLiteral("Failure"),
                              QStringLiteral("Failed writing dataset. Error:") + failure);
        enableActions(true);
        return false;
    }
    output_.waitNotice(QStringLiteral("Saving file %1").arg(currentFileName));
    written = writeStateFile(results);
    output_.progress(99);
    processEvents();
    // The call stands left of the && so that the pages are written even if the state failed; the
    // result then stays false.
    if (withPlotPages) written = writePlotPageFile() && written;
    output_.progress(101);
    output_.waitNotice(QString());
    enableActions(true);
    return written;
}

bool ModelManager::writeStateFile(bool results) {
    // The hash is the link between state and project that stateHead checks on loading, so without
    // it no state is written and the save counts as incomplete.
    if (Kernel::getFileHash(currentFileName).isEmpty()) {
        QMessageBox::warning(window(), QStringLiteral("Warning"),
                             QStringLiteral("Unable to create XML hash file. Model file (.sav) will not be saved"));
        return false;
    }
    // A state that could not be written keeps the model in memory: the run's
    // lattice is not thrown away, and the dataset can be saved elsewhere.
    Kernel* k = Kernel::me_;
    return k && k->saveModel(currentFileName, &globalModelData, results);
}

bool ModelManager::writePlotPageFile() {
    const QString name = companionName(currentFileName, QStringLiteral(".prj"));
    // QSaveFile writes to a temporary file and replaces the old pages only on commit, so a failure
    // on the way leaves the earlier pages in place.
    QSaveFile file(name);
    QString failure;
    if (file.open(QIODevice::WriteOnly)) {
        QDir::setCurrent(QFileInfo(name).absolutePath());
        QDataStream stream(&file);
        if (mainWindow_) mainWindow_->saveProjectData(stream, false);
        // The stream is tested first, so pages cut short by a write error are never committed.
        if (stream.status() == QDataStream::Ok && file.commit()) return true;
    }
    failure = file.errorString();
    QMessageBox::critical(window(), QStringLiteral("Failure"),
                          QStringLiteral("Failed writing the plot pages '%1'. Error: %2").arg(name, failure));
    return false;
}
