#pragma once
// The controller of the program's one project: it owns the batch, the
// parametric study and the program's text console (morvel::Console),
// binds the kernel to globalModelData and to its output, and carries out
// the main window's project commands (new, load, save, run, stop, reset,
// movie recording).
//
// A dataset is the project file with two companions named after it: the
// state file (".sav", valid only with the project content it was saved
// with) and the plot-page file (".prj"). Saves go through the project
// writer's QSaveFile and the kernel's temporary-and-rename, so a failed save
// says so and leaves the previous files as they were.
//
// Files: ModelManager.cpp (construction, combo boxes, movies),
// ModelManagerDatasets.cpp (new, load, save), ModelManagerRun.cpp (runs),
// ModelManagerBatch.cpp (batch steps), ModelManagerExports.cpp (exports),
// ModelManagerExportDialogs.cpp (the export dialogs), ModelManagerImports.cpp
// (imports).

#include "Console.h"
#include "KernelOutput.h"

#include "exports/PostProcessBatch.h"
#include "study/BatchSimulation.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class BatchSimulationItemsDlg;
class IModelWindow;
class ModelInterface;
class QComboBox;
class QWidget;
struct SimulationOptions;

namespace morvel3d {
class MorvelMainWindow;
}

namespace morvellattice {
class JointSet;
class Kernel;
class ModelData;
class ParametricStudyData;
struct ResolutionSpecification;
} // namespace morvellattice

class ModelManager : public QObject {
    Q_OBJECT

public:
    // mainWindow may be null (then nothing is wired to a window); a window
    // that implements IModelWindow wires itself to the manager here.
    ModelManager(QObject* parent, QObject* mainWindow);
    ~ModelManager() override;

    // Binds the kernel to the output and to globalModelData, then makes the
    // first dataset.
    void initialize();

    void setMovieInterface(ModelInterface* movie) { movie_ = movie; }
    ModelInterface* movieInterface() const { return movie_; }
    // Before the open dataset is replaced or the program closes (New, Load,
    // Quit): with unsaved changes or run results, asks whether to save them
    // first (Yes saves, No drops them, Cancel keeps everything); true when
    // the caller may go on.
    bool mayReplaceDataset(const QString& title);
    // Records the current dataset as the start-up's last project.
    void rememberAsLastProject() const;
    bool isChanged() const { return changed_; }
    KernelOutput& output() { return output_; }
    morvellattice::BatchSimulation& batch() { return batch_; }
    morvellattice::ParametricStudyData* study() const { return study_; }
    // The modeless batch dialog; null until it is first opened.
    BatchSimulationItemsDlg* batchDialog() const { return batchDialog_; }
    // The model-input form as a widget; null while the program has none.
    QWidget* inputForm() const;

    // The folder of the last dataset prompt ("HfGui"/"path").
    QString lastFolder;

    // Opens name and loads it as the current dataset (project, state and,
    // withPlotPages, plot-page file). False when it could not be opened
    // (reported when reportOpenFailure).
    bool loadFile(const QString& name, bool reportOpenFailure, bool withPlotPages);
    // Writes the project, state and (withPlotPages) plot-page files of
    // currentFileName. False (reported) when the project file was not
    // written; the state and plot pages are then not written either, so the
    // previous dataset stays whole.
    bool writeDataset(bool withPlotPages, bool results);
    // Checks the model (and step, may be null) through the kernel; with
    // show, errors are shown, and warnings asked about.
    bool verifyModel(const char* title, morvellattice::BatchSimulationData* step, QStringList& errors, bool show);
    // Verifies, hands the window's run settings to the kernel, runs, reports
    // a failure and auto-saves a successful run when so set. The run's
    // result text (empty: success); a refused verification gives its errors.
    QString runWithOptions(const SimulationOptions& options);
    void runKernel(QString& result, const SimulationOptions& options,
                   const std::vector<morvellattice::ResolutionSpecification>& resolutions);
    // What the last run did, as runKernel told it when the run ended
    // (RunEndReport); empty before a run.
    const QStringList& lastRunReport() const { return runReport_; }
    // Discards the lattice model, zeroes the excavation states, enables the
    // simulation variables.
    void clearModelState();

    // The CSV file prompt of the exports ("HfGui"/"path" kept); false when
    // cancelled.
    bool getExportFileName(QString& fileName);
    // Writes the form into the model and returns the model description.
    morvellattice::ModelData* currentModelData();

    // The dataset file a batch step saves (folder is the batch folder as
    // resolved for the step): false without error when the step saves
    // nothing, false with error when all 5000 names of the step are taken.
    static bool saveBatchItemFiles(const morvellattice::BatchSimulation& batch, const QString& folder,
                                   const double& simulationTime, bool fieldUnits, QString& error, QString& fileName,
                                   const morvellattice::BatchSimulationData& step);
    // The batch folder of the steps: a relative folder is taken below the
    // current dataset's folder.
    QString batchFolder() const;
    // Shows in the form what a step's lattice reset changed, and the
    // kernel's log lines of it.
    void refreshGuiAfterReset(const morvellattice::BatchSimulationData& step);

    // The companion of a dataset: its final ".xml" (any case) replaced by
    // replacement; empty for a name without that ending.
    static QString companionName(const QString& xmlName, const QString& replacement);

signals:
    void resetGui();
    void updateModelData();
    void enableSimulationVariables(bool on);
    void updateSimulationStatus();
    void batchStatus(QStringList lines);
    // The current dataset's file name after a load or a save under a new
    // name (the window's title follows).
    void datasetNameChanged(const QString& fileName);
    // The steps of the project just read.
    void stepCountChanged(int stepCount);
    // The model's joint sets or histories were replaced (the form's pages
    // follow).
    void jointsChanged();
    void historiesChanged();
    // The wells' stages changed (a simulation sequence built).
    void stageListChanged();
    // A library dialog changed the rock, fluid or conductivity-curve library
    // (told once, as it closes); connected to the main window's refresh.
    void rockLibraryChanged();
    void fluidLibraryChanged();
    void conductivityCurvesChanged();

public slots:
    void setChanged();
    void onResetModel();
    void newDataset();
    void loadDataset(bool withPlotPages);
    // Loads the dataset name as Load does after its dialog; false (reported)
    // when it is refused, the open dataset then kept.
    bool openDatasetFile(const QString& name, bool withPlotPages);
    void saveDataset();
    void saveDatasetAs(bool withPlotPages);
    void saveResultFile();
    void recordAVI(bool on);
    void captureScreen();
    void startSimulation();
    void onStopSimulation();
    void resetLattice();
    void onBatchSimulate();
    void onCloseBatchSimulationDlg();
    void onBatchSimulationDone() {}
    void executeBatchItem(morvellattice::BatchSimulationData& step, bool& stop);
    // Batch steps and the wells' injection rates from the model's
    // simulation sequences, after asking whether the old ones go.
    void onBuildSimulationSequence();
    void appendToBatchItems(morvellattice::ResolutionSpecification specification);
    void deleteVARFromBatchItems(int row);
    void exportDispHistory();
    void exportJointDisplacement();
    void exportNodes();
    void exportPipes();
    // Refused with a warning without a sub-lattice grid, before the prompt.
    void exportSBNodes();
    void exportSBSprings();
    void exportClusters();
    // The export dialogs over the model description
    // (ModelManagerExportDialogs.cpp).
    void exportHistory();
    void exportMicrocracks();
    void exportFracman();
    void exportMatrix();
    void exportFluidElements();
    void exportAcousticEmissions();
    void onExportGemFile();
    // Writes the form into the model and hands it to the kernel first.
    void onCreateExportGrid();
    void onCreatePerfTunnelResolution();
    void populateResolutionGroupCombo(std::vector<morvellattice::ResolutionSpecification> specifications,
                                      QComboBox* combo);
    void populateJointLabelCombo(std::vector<morvellattice::JointSet*> jointSets, QComboBox* combo);
    // The import launchers (ModelManagerImports.cpp).
    void onImportDFN();
    void onImportJoints();
    void onImportFracman();
    void onImportDXFData();
    void onImportTarqa3DBlockModel();
    void onImportMicroseismicEvents();
    // The resource-library launchers (ModelManagerLibraries.cpp).
    void onEditRock();
    void onEditFluid();
    void onEditResourceSimSeqDesign();
    void onEditPumpingSchedule();
    void onEditClusterDesign();
    void onEditResourceStageDesign();
    void onEditConductivityCurves();
    // The test menu's sub-lattice dialogs (ModelManagerSubLattice.cpp).
    void onActivateZone();
    void onTestSubConnectivity();
    // The parametric study of the dataset (ModelManagerLibraries.cpp).
    void callParamStudyDlg();

private:
    void clearProjectData();
    void readProjectXml(const QString& name);
    void restoreStateFile(const QString& xmlName);
    void readPlotPageFile(const QString& xmlName);
    bool writeStateFile(bool results);
    bool writePlotPageFile();
    void enableActions(bool enable) const;
    void regeneratePlots() const;
    QWidget* window() const;
    void createBatchSimulationItemsDlg();
    static QString readLastFolder();
    static void storeLastFolder(const QString& folder);

    // The same window twice, or null: as the framework's window (parent of
    // the boxes, plot-page files, status bar) and as the model window.
    morvel3d::MorvelMainWindow* mainWindow_ = nullptr;
    IModelWindow* modelWindow_ = nullptr;
    ModelInterface* movie_ = nullptr;
    bool changed_ = false;
    // The program's console while the manager lives; not handed to the kernel.
    morvel::Console console_;
    morvellattice::ParametricStudyData* study_ = nullptr;
    BatchSimulationItemsDlg* batchDialog_ = nullptr;
    morvellattice::BatchSimulation batch_;
    KernelOutput output_;
    // The post-processing names the executed steps of the batch took, so a
    // later step does not replace an earlier one's files; a new pass over
    // the batch (a step at or before the last one executed) starts afresh.
    morvellattice::PostProcessBatch postFiles_;
    int lastExecutedStep_ = -1;
    QStringList runReport_;
};
