#pragma once
// The parametric study of the current dataset: its varied records and design
// sets (six table controllers), the post-processing outputs and the cluster
// job (SGE or Slurm); generation of the run files and job script, the job's
// submission, status, log files and termination, the existing-files list,
// the merge files and the results dialog.
//
// The dialog edits the study record and the batch in place and never the
// model description. Close writes the widgets back into the study's run
// record; Cancel leaves that record as it was, but edits made through the
// tables, Reset, Browse and generation stay either way.
//
// Files: ParametricStudyDlg.cpp (form, fill and write-back, control rules),
// ParametricStudyDlgJobs.cpp (generation, submission, status, log files),
// ParametricStudyDlgFiles.cpp (existing files, merge files, results).

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

namespace Ui {
class ParametricStudy;
}

class GuiItem;
class Param0SimSequenceItems;
class Param0StageDesignGuiItem;
class ParamDfnGuiItem;
class ParamFluidGuiItem;
class ParamRockGuiItem;
class ParamStressGuiItem;
class QStandardItemModel;
class QTimer;

namespace morvellattice {
class BatchSimulation;
class ModelData;
class ParametricStudyData;
class ParametricStudyRun;
} // namespace morvellattice

class ParametricStudyDlg : public QDialog {
    Q_OBJECT

public:
    ParametricStudyDlg(const QString& projectFileName, morvellattice::ModelData* model,
                       morvellattice::BatchSimulation* batch, morvellattice::ParametricStudyData* study,
                       QWidget* parent = nullptr);
    ~ParametricStudyDlg() override;

    // The run files of the current study, full paths.
    const QStringList& files() const { return simulationFiles; }
    QTimer* timer() const { return statusTimer; }
    // The six table controllers in the order of the form's tabs: stage
    // designs, simulation sequences, rocks, stresses, fluids, DFN files.
    QList<GuiItem*> controllers() const;

    // The refused file-name characters \ / : * ? " < > |.
    static bool holdsRefusedCharacter(const QString& name);

private slots:
    void enableResetForTab(int index);
    void resetValues();
    void generateScript();
    void copyScriptToClipBoard();
    void submitJob();
    void checkStatus();
    void showLogFile();
    void loadLogFiles();
    void closeDialog();
    void chooseFile();
    void refreshView() { fillClusterQueues(); }
    void applyClusterQueue(int);
    void chooseGridFile();
    void applyOutputMicrocrack(bool on);
    void applyOutputMicrocracksUsingGrid(bool on);
    void applyStatusRefreshInterval(int);
    void applyParallelEnvironment(int);
    void cloneDfn();
    void addDfn();
    void deleteDfn();
    void showResults();
    void loadFiles();
    void removeFiles();
    void copyFiles();
    void applyParamStudyFiles(bool) {}
    void terminateJob();
    void applyUseSubGrid(bool on);
    void createMergeFiles();
    void mergeFiles();
    void addStageDesign();
    void cloneStageDesign();
    void deleteStageDesign();
    void addSimSeqDesign();
    void cloneSimSeqDesign();
    void deleteSimSeqDesign();
    void applySlurmScript(bool on);
    void applyNoProcessesPerNode(int value);
    void applyXDomainPartition(int) { updateNodeCount(); }
    void applyYDomainPartition(int) { updateNodeCount(); }
    void applyZDomainPartition(int) { updateNodeCount(); }
    void applyUseMpi(bool on);

private:
    void setupTables();
    void fillClusterQueues();
    void fillParallelEnvironments();
    void loadFromData();
    void storeToData(morvellattice::ParametricStudyRun* run);
    QStringList selectedFilePaths() const;
    void showSimulationFiles(int count);
    void updateNodeCount();
    bool validateJobInput();
    void reportSimulationFiles();
    void produceJobScript();
    // The warning of a refused input; the field gets the focus.
    bool refuse(QWidget* field, const QString& title, const QString& text);
    void setSelectedFilesCount();
    static void runOn(GuiItem* controller, void (GuiItem::*operation)());

    int lastProcessesPerNode = 4;
    morvellattice::ParametricStudyData* paramStudyData;
    morvellattice::ModelData* modelData;
    morvellattice::BatchSimulation* batchSimulation;
    QString projectFileName;
    ParamRockGuiItem* paramRockItems = nullptr;
    ParamFluidGuiItem* paramFluidItems = nullptr;
    ParamStressGuiItem* paramStressItems = nullptr;
    ParamDfnGuiItem* paramDfnItems = nullptr;
    Param0StageDesignGuiItem* param0StageDesignItems = nullptr;
    Param0SimSequenceItems* param0SimSequenceItems = nullptr;
    QStringList simulationFiles;
    QTimer* statusTimer = nullptr;
    QStandardItemModel* loadedFiles = nullptr;
    std::unique_ptr<Ui::ParametricStudy> ui_;
};
