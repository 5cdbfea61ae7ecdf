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

#include "ui_ParametricStudyDlg.h"

#include <QDialog>
#include <QString>
#include <QStringList>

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

    Ui::ParametricStudy ui;

    // The run files of the current study, full paths.
    const QStringList& files() const { return simulationFiles; }
    QTimer* timer() const { return statusTimer; }
    // The six table controllers in the order of the form's tabs: stage
    // designs, simulation sequences, rocks, stresses, fluids, DFN files.
    QList<GuiItem*> controllers() const;

    // The refused file-name characters \ / : * ? " < > |.
    static bool holdsRefusedCharacter(const QString& name);

private slots:
    void on_paramStudyTabWidget_currentChanged(int index);
    void on_resetBt_clicked();
    void on_generateScriptBt_clicked();
    void on_copyScriptToClipBoardBt_clicked();
    void on_submitBt_clicked();
    void on_checkStatusBt_clicked();
    void on_showLogFileBt_clicked();
    void on_loadlLogFilesBt_clicked();
    void on_closeBt_clicked();
    void on_browseBt_clicked();
    void on_refreshBt_clicked() { fillClusterQueues(); }
    void on_clusterQueueCb_currentIndexChanged(int);
    void on_gridBrowseBt_clicked();
    void on_outputMicrocrackCbx_toggled(bool on);
    void on_outputMicrocracksUsingGridCbx_toggled(bool on);
    void on_statusRefreshIntervalSb_valueChanged(int);
    void on_parallelEnvironmentCb_currentIndexChanged(int);
    void on_dfnCloneItemsBt_clicked();
    void on_dfnAddBt_clicked();
    void on_dfnDeleteBt_clicked();
    void on_resultsBt_clicked();
    void on_loadFilesBt_clicked();
    void on_removeFilesBt_clicked();
    void on_copyFilesBt_clicked();
    void on_paramStudyFilesRb_toggled(bool) {}
    void on_terminateJobBt_clicked();
    void on_useSubGridCkb_clicked(bool on);
    void on_createMergeFilesBt_clicked();
    void on_mergeFilesBt_clicked();
    void on_stageDesignAddBt_clicked();
    void on_stageDesignCloneItemsBt_clicked();
    void on_stageDesignDeleteBt_clicked();
    void on_simSeqDesignDesignAddBt_clicked();
    void on_simSeqDesignDesignCloneItemsBt_clicked();
    void on_simSeqDesignDesignDeleteBt_clicked();
    void on_slurmScriptRb_toggled(bool on);
    void on_noProcessesPerNodeSb_valueChanged(int value);
    void on_xDomainPartition_valueChanged(int) { updateNodeCount(); }
    void on_yDomainPartition_valueChanged(int) { updateNodeCount(); }
    void on_zDomainPartition_valueChanged(int) { updateNodeCount(); }
    void on_useMpiChk_toggled(bool on);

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
};
