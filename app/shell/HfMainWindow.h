#pragma once
// The main window of dravo: the framework's main window with the kernel it
// creates and owns, the plot module, the docked project page, the user's
// "startup" settings a run uses (threads, plot refresh, auto-save), the
// default layout, the title, and the model actions with their menus. Every
// action emits a signal; connectModelManager wires them to the model
// manager's slots, and the manager's and the kernel's reports to the window.
//
// Files: HfMainWindow.cpp (construction, settings, start-up, title,
// layouts, closing), HfMainWindowActions.cpp (actions, menus, relays),
// HfMainWindowWiring.cpp (the model manager's wiring).

#include "ModelStatePage.h"
#include "MorvelMainWindow.h"
#include "TerminalPage.h"
#include "TypeManager.h"

#include "dialogs/StartupRunSettings.h"
#include "model/IModelWindow.h"

#include <QVariant>

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class ConsoleTrace;
class HfPage;
class HfMainWindow;
class QAction;

namespace morvellattice {
class Kernel;
class ModelData;
} // namespace morvellattice

// The one main window, from the kernel's creation until the destructor.
extern HfMainWindow* mainWindowInstance;
// The project page's model description (globalModelData).
extern morvellattice::ModelData* currentModelData;

class HfMainWindow : public morvel3d::MorvelMainWindow, public IModelWindow {
    Q_OBJECT

public:
    // Defaults of the "startup" settings. Threads: the machine's cores, at
    // most 8, as the sample run gives the console engine.
    static int defaultThreads();
    // The program's datasets (".xml") open as its projects, beside the
    // framework's project files.
    bool openProject(const QString& file) override;
    QString openFilter() const override;
    static constexpr int mostDefaultThreads = 8;
    static constexpr int defaultRefreshInterval = 2000;

    // arguments are not acted on; acknowledge is used by the notify relay
    // only.
    HfMainWindow(const QStringList& arguments, QWidget* parent, bool acknowledge);
    // Writes "startup", deletes the project page (whose close hook may still
    // save through the kernel), then the kernel.
    ~HfMainWindow() override;

    // The program's name and version, "Dravo 4.0.36 (64bit)".
    static QString programTitle();
    // programTitle(), then " - " and fileName when there is one. This
    // window keeps the name, so the framework's own title updates (after a
    // project prompt or save) show the same title.
    static void updateTitle(QWidget* window, const QString& fileName);
    QString generateWindowTitle() override;

    bool initializeUserInterface() override;
    QStringList getPluginList() override;
    void restoreDefaultLayout(unsigned kind) override;
    QByteArray getDefaultLayout() override;
    // The default dock layout of ":/gui/default.layout"; empty without it.
    QByteArray resetLayout() const;
    QString getIconPath() const override { return QStringLiteral(":/gui/hf.ico"); }
    QString getLargeIconPath() const override { return QStringLiteral(":/gui/hf256.png"); }
    void onPageActivated(morvel3d::IPage* page) override;

    // Idle or running: switches the model actions and the stop action.
    void setSimulationRunning(bool running) override;
    bool isSimulationRunning() const override { return simulationRunning; }
    // Switches the ten model actions around dataset and reset operations.
    void enableModelActions(bool enable) override;
    void connectModelManager(ModelManager* manager) override;

    HfPage* page() const { return page_; }
    morvellattice::Kernel* kernel() const { return kernel_; }
    const QList<QAction*>& modelActions() const { return modelActionList; }
    QAction* startAction() const { return startSimulationAction_; }
    QAction* stopAction() const { return stopSimulationAction_; }
    QAction* recordAviAction() const { return recordAviAction_; }

    // The "startup" settings a run uses; the start-up options tab edits
    // them in place.
    bool autoSave() const override { return runSettings_.autosave; }
    void setAutoSave(bool on) { runSettings_.autosave = on; }
    int numberOfThreads() const override { return runSettings_.threads; }
    void setNumberOfThreads(int threads) { runSettings_.threads = StartupRunSettings::boundedThreads(threads); }
    int plotRefreshInterval() const override { return runSettings_.refreshInterval; }
    void setPlotRefreshInterval(int interval) { runSettings_.refreshInterval = interval; }
    int plotRefreshType() const override { return runSettings_.refreshType; }
    void setPlotRefreshType(int type) { runSettings_.refreshType = type; }
    QString filesPath() const { return filesPath_; }
    void setFilesPath(const QString& path) { filesPath_ = path; }
    bool loadPlotItems() const { return runSettings_.loadPlotItems; }
    void setLoadPlotItems(bool on) { runSettings_.loadPlotItems = on; }
    StartupRunSettings& runSettings() { return runSettings_; }

    // The options dialog's start-up page, editing runSettings().
    morvel3d::OptionsTab* createStartupOptionsTab(QWidget* parent) override;

signals:
    void OnNotify(int& code, int val, QString& cap);
    void resetGui();
    void returnCodeChanged(int);
    void errorStringChanged(QString);
    void closeBatchSimulationDlg();
    // Asked before the window closes: a receiver clears mayClose to keep it
    // open (unsaved work the user chose to keep).
    void closeRequested(bool& mayClose);
    // A dataset chosen as the project to open (the start-up's "Open Existing
    // Project" or "Open Last Project"): a receiver loads it and sets opened.
    void openDatasetRequested(const QString& file, bool& opened);
    void resetModel();
    void newDataset();
    void loadDataset(bool withPlotPages);
    void saveDataset();
    void saveDatasetAs(bool withPlotPages);
    void saveResultFile();
    void recordAVI(bool on);
    void captureScreen();
    void startSimulation();
    void stopSimulation();
    void resetLattice();
    void emitEditRock();
    void emitEditFluid();
    void emitConductivityCurves();
    void emitEditPumpingSchedule();
    void emitEditClusterDesign();
    void batchSimulate();
    void emitInvokeParamStudyDlg();
    void emitEditResourceStageDesign();
    void emitEditResourceSimSeqDesign();
    void activateZone();
    void testSubConnectivity();
    void exportClusters();
    void exportDispHistory();
    void exportFluidElements();
    void exportHistory();
    void exportJointDisplacement();
    void exportMatrix();
    void exportMicrocracks();
    void exportFracman();
    void exportAcousticEmissions();
    void exportNodes();
    void exportPipes();
    void exportSBNodes();
    void exportSBSprings();
    void exportGemFile();
    void createExportGrid();
    void importDFN();
    void importJoints();
    void importFracman();
    void importDXFData();
    void importTarqa3DBlockModel();
    void importMicroseismicEvents();
    void enableSimulationVariables(bool on);
    void regenerateStageList();
    void clusterColorChanged(QColor c, QString name);

public slots:
    void restoreOriginalLayout() { restoreDefaultLayout(0); }
    void notifySlot(const QVariant& code, const QVariant& val, const QVariant& cap);
    void Send(QString&) {}
    // Shows the step in the current plot page's legend.
    void onStepCountChanged(int stepCount);
    void onClusterColorChanged(QColor c, QString name);
    void onProgress(int percent, const QString& message) { progress(percent, message); }
    void onWaitNotice(bool show, const QString& message) { waitNotice(show, message); }
    void aboutGui() override;
    void aboutVoro();

    // Relays to the model-input form (nothing without one).
    void onUpdateJointPage();
    void onUpdateHistoryPage();
    void onUpdateSeamPage();
    void onUpdateFluidTimeStepFactor(const double& factor);
    void onUpdateActivateMicroseismicity(bool active);
    void onUpdateEventMinMag(const double& value);
    void onUpdateThermalTimeStepFactor(const int& factor);
    void onUpdateActivateSink(bool on);
    void onUpdateActivateMultistep(bool on);
    void onUpdateFluidMaxTimeStep(const double& value);
    void onUpdateadvectionTimeStepFactor(const double& value);
    void onUpdateImplicitConvergenceFactor(const double& value);
    void onUpdateSimpPressureDropRelaxFact(const double& factor);
    void onUpdateSimplifiedRelaxationFactor(const double& f);
    void onUpdateSimplifiedMaxNoMechSteps(const double& f);
    void onUpdateHistorySamplingInterval(const int& i);
    void onRockPropertyChanged();
    void onFluidPropertyChanged();
    void onPermFunctionConductivityCurvesChanged();

    morvel3d::TerminalPage* console() const { return console_; }
    morvel3d::ModelStatePage* modelState() const { return modelState_; }
    // Show and raise the console's and the model-state page's docks.
    void showConsole();
    void showModelState();

protected:
    void closeEvent(QCloseEvent* event) override;
    void customEvent(QEvent* event) override;

private slots:
    void onStartSimulation();
    void onStopSimulation();
    void onResetLattice() { emit resetLattice(); }
    void onLoadDataset() { emit loadDataset(true); }
    void onLoadState() { emit loadDataset(false); }
    void onSaveDatasetAs() { emit saveDatasetAs(true); }
    void onSaveState() { emit saveDatasetAs(false); }
    void onSaveResultFile() { emit saveResultFile(); }

private:
    void adjustMenus();
    void createConsole();
    void showPage(morvel3d::Page* page);
    void createActions();
    void createFileMenu();
    void readSettings();
    void writeSettings() const;

    HfPage* page_ = nullptr;
    morvel3d::TerminalPage* console_ = nullptr;
    morvel3d::ModelStatePage* modelState_ = nullptr;
    std::unique_ptr<ConsoleTrace> trace_;
    bool constructed_ = false;
    bool startupHeld_ = false;
    bool acknowledge_;
    StartupRunSettings runSettings_;
    QString filesPath_;
    QString titleFile_;
    QAction* resetModelAction_ = nullptr;
    QAction* newDatasetAction_ = nullptr;
    QAction* loadDatasetAction_ = nullptr;
    QAction* saveDatasetAction_ = nullptr;
    QAction* startSimulationAction_ = nullptr;
    QAction* stopSimulationAction_ = nullptr;
    QAction* resetSpringCountersAction_ = nullptr;
    QAction* recordAviAction_ = nullptr;
    QAction* saveDatasetAsAction_ = nullptr;
    QAction* loadStateAction_ = nullptr;
    QAction* saveStateAction_ = nullptr;
    QAction* saveResultsAction_ = nullptr;
    morvel3d::TypeManager typeManager_;
    bool simulationRunning = false;
    QList<QAction*> modelActionList;
    morvellattice::Kernel* kernel_ = nullptr;
};
