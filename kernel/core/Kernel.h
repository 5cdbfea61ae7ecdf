#pragma once
// The kernel: the one object through which the interface program builds,
// runs, stops, resets, saves and restores a model. A QObject singleton
// (me_) that owns the lattice facade, relays the facade's run signals,
// refreshes plot items while a model cycles (by a timer or every N steps)
// and routes the kernel library's messages to the kernel output, or into
// its log while a batch step runs.
//
// Run control never lets a failure out: init and run return the failure
// text (empty on success), saveModel reports and returns false, restoreState
// returns the refusal text. Everything runs on the GUI thread; the facade's
// cycle pumps interface events between steps, so the refresh timer, the
// Stop action (setCanceled) and the slots below run inside a cycle.
//
// Files: Kernel.cpp (object, forwarders, output and log, plot refresh),
// KernelRun.cpp (resetModel, init, run), KernelSave.cpp (state file
// header, saving and restoring a dataset's state, project-file writing),
// KernelLoad.cpp (project loading).

#include "batch/IBatchKernel.h"
#include "exports/ExportGridCells.h"
#include "exports/ExportSettings.h"
#include "study/IStudyKernel.h"

#include "gorsk/FArray.h"
#include "gorsk/Vector.h"

#include <QByteArray>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <fstream>
#include <memory>
#include <vector>

class QDir;
class QFile;
class QIODevice;
class QTimer;
struct SimulationOptions;

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class BatchSimulation;
class BatchSimulationData;
class DXFData;
class IGlobal;
class IGrid;
class ILattice;
class INode;
class ISpring;
class ISpringModel;
class LatticeInterface;
class ModelData;
class ParametricStudyData;
class PostProcessBatch;
class Param0SimSequence;
class Param0StageDesign;
struct InjectionSequence;
struct PostProcess;
struct ResetLattice;
struct SimSequence;
struct ImportedFJoint;
struct ResolutionSpecification;

class Kernel : public QObject, public IBatchKernel, public IStudyKernel {
    Q_OBJECT

public:
    // How plot items are refreshed while a model cycles: by a timer of
    // updatePlotInterval ms, or every updatePlotInterval steps.
    enum PlotItemIntervalType { IntervalTime = 0, IntervalSteps = 1 };
    Q_ENUM(PlotItemIntervalType)

    // The one kernel, set by the constructor; null before and after it.
    static Kernel* me_;
    static Kernel& instance() { return *me_; }
    static Kernel* instancePtr() { return me_; }

    // Creates and connects the lattice facade. Throws Exception when a
    // kernel (or a facade) already exists in this process.
    Kernel();
    // Resets the model, then deletes the refresh timer and the facade.
    ~Kernel() override;
    Kernel(const Kernel&) = delete;
    Kernel& operator=(const Kernel&) = delete;

    // ---- Run control (KernelRun.cpp, KernelSave.cpp) ----
    // Deletes the model (reporting "Resetting model..." when one exists),
    // empties the imported microseismic events, forgets the description,
    // emits updatePlot(0) and makes the kernel safe to run again.
    virtual void resetModel();
    // Stores (store) or restores the lattice state over stream, positioned
    // after the digest; returns the facade's archive result. Clears both
    // cancel flags first. Failures are thrown on, not reported; an
    // interruption leaves the kernel unsafe to run until resetModel.
    unsigned archive(ModelData* model, std::fstream& stream, bool store, bool resultsFile) override;
    // Builds the model from its description (with a model held: applies the
    // description to it again). Empty on success, else the failure text;
    // a thrown failure resets the model and leaves both cancel flags set.
    QString init(ModelData* model, bool calibrationMode,
                 const std::vector<ResolutionSpecification>& resolutions) override;
    // Initialises as above, then cycles for options.duration. Refuses at
    // once while the kernel is not safe. A Stop while cycling ends the cycle
    // at a step boundary with an empty text and the model kept.
    QString run(ModelData* model, const SimulationOptions& options,
                const std::vector<ResolutionSpecification>& resolutions) override;

    // ---- Dataset files (KernelSave.cpp) ----
    // SHA-1 (20 bytes) of the file's content read in text mode (every line
    // end read as "\n"); empty when the file cannot be opened or read.
    static QByteArray getFileHash(const QString& path);
    // The same digest of content held in memory (the bytes of a file as
    // read in binary mode).
    static QByteArray contentHash(const QByteArray& content);
    // The companion file of a project file ("x/Model.XML" with ".sav" is
    // "x/Model.sav"): the final ".xml" of the file name (any case) replaced
    // by suffix. Empty (refused) when the name has no such ending or the
    // result would be the project file itself.
    static QString companionFileName(const QString& projectFile, const QString& suffix);
    // Writes the state file beside the project file: the project file's
    // digest, the lattice state and the trailer with the state's own digest
    // (core/StateFileTrailer.h). The state goes to a temporary file in the
    // same folder that replaces the state file only when all of it was
    // written and synced, so a failed save leaves the previous state file as
    // it was. False when a failure was reported through error(); the text
    // keeps the reason ("No space left on device").
    bool saveModel(const QString& projectFile, ModelData* model, bool resultsFile);
    // Writes a whole state file at path itself (created or truncated; a
    // failed write removes it): projectDigest (the 20-byte SHA-1 of the
    // project content the state belongs to), the lattice state, the trailer
    // holding runRecord (at most StateFileTrailer::maxRunRecord bytes). The
    // console engine stages its state with it; messages name stateName.
    // False when reported through error(). In a split run every process
    // takes part and gives the same answer: rank 0's file opened and written,
    // and no process failed.
    bool saveState(const QString& path, const QString& stateName, const QByteArray& projectDigest, ModelData* model,
                   const QByteArray& runRecord);
    // saveState whose end runs on a thread of its own while the caller goes
    // on: the state is packed at once, its last bytes are hashed and written
    // and the file synced there. finishSaveState waits for it and answers as
    // saveState would, reporting every failure (the packing's too) only then.
    // The model may change or be released once beginSaveState returns. A
    // split run saves whole in beginSaveState, reporting at once. Nothing
    // else saves or restores in between.
    void beginSaveState(const QString& path, const QString& stateName, const QByteArray& projectDigest,
                        ModelData* model, const QByteArray& runRecord);
    bool finishSaveState();
    // Resets the model, then restores the state file of projectFile when it
    // exists and begins with the project file's digest. Empty on success or
    // when there is no state file (no model is held then), else the reason.
    QString restoreState(const QString& projectFile, ModelData* model);
    // The same against projectDigest, the digest of the project content the
    // caller loaded. A state with a trailer is restored only when its digest
    // matches; one with bytes after its end is refused; one without a
    // trailer is read as before. runRecord (may be null) receives the
    // trailer's run record (empty without one).
    QString restoreState(const QString& projectFile, ModelData* model, const QByteArray& projectDigest,
                         QByteArray* runRecord);
    // Writes the project file from the project template (HfData2File);
    // true when written or when this process does not write files. batch
    // may be null (no batch steps); study may be null. On failure error
    // holds the writer's reason and the file keeps its earlier contents.
    bool saveXmlFile(QFile& file, ModelData* model, BatchSimulation* batch, ParametricStudyData* study,
                     QString& error) override;

    // ---- Project loading (KernelLoad.cpp) ----
    // The largest project file read. A project is a model description; its
    // bulk is what it holds inline: FracMan and rectangular fractures (about
    // 1.3 kB each with their vertexes) and the faces of DXF joint sets and
    // seams (about 0.4 kB each). The largest lattice the engine runs has
    // some 10 million nodes, and a fracture set finer than one fracture per
    // hundred nodes is below the lattice's resolution: 100,000 fractures,
    // about 130 MB. Twice that is room for surfaces and libraries; a larger
    // file is no project, and its tree (several times the file) would only
    // exhaust the memory.
    static constexpr qint64 maxProjectFileBytes = qint64(256) << 20;
    // The first entry of a load whose project version is neither "2.0.0" nor
    // "1.0.0".
    static constexpr const char* incorrectVersionText = "XML Configuration file has an incorrect version.";
    // What restoreState returns when the state file was saved over another
    // content of its project file.
    static constexpr const char* alteredProjectText = "XML file was altered. Unable to set the model";
    // Reads a project file into model (cleared first), batch and study (may
    // be null: its pages are not read). The first entry is empty exactly
    // when the file was read: else it holds the one text of the failure,
    // shown by no one else: the size refusal, the parse error (with the
    // format version the file states), the version refusal
    // incorrectVersionText, the static-table
    // failure, the first value that is not of its item's kind (with its
    // item, page and line; then the failure is the only entry), or the items
    // whose names the project template does not know (each with its line,
    // page and record, one a line). The other entries are the page readers'
    // messages. A file that does not parse,
    // is too large or has a refused version reads nothing: model stays
    // cleared, batch and study untouched.
    // Needs no kernel object (it reports through none).
    static QStringList loadXmlFile(QIODevice& source, ModelData* model, BatchSimulation* batch,
                                   ParametricStudyData* study);
    // Reads path whole and loads it as above (a file larger than
    // maxProjectFileBytes is refused before it is read); a file that cannot
    // be opened or read gives "Unable to open the project file '<path>'" as
    // first entry. The digest of the content read (as getFileHash gives it)
    // is kept as loadedProjectDigest(), empty after a failed read.
    QStringList loadXmlFile(const QString& path, ModelData* model, BatchSimulation* batch,
                            ParametricStudyData* study) override;
    const QByteArray& loadedProjectDigest() const { return loadedDigest_; }

    // ---- Model validation (kernel/validation/) ----
    // Checks the description before a run; appends one text per finding to
    // errors (warnings is not written). True when errors is empty afterwards,
    // so a list that arrives non-empty gives false. Reads the model only.
    static bool verifyModelData(ModelData* model, QStringList& errors, QStringList& warnings);
    // Checks one batch step against the model as above; true at once for a
    // null step.
    static bool verifyBatchItemData(ModelData* model, BatchSimulationData* step, QStringList& errors,
                                    QStringList& warnings);
    // Rebuilds the injection schedule of borehole index in the held model
    // (after the borehole was edited); throws Exception without a model.
    void rebuildInjectionSchedule(int index);

    // ---- Simulation sequences and the batch (kernel/batch/) ----
    // Appends the batch steps of every sequence (phases 1 to 4) to batch and
    // the injection entries of their pumping schedules to the model's
    // boreholes, naming the boreholes that received entries in wells. An
    // invalid injection list stops before anything is appended (text in
    // log); schedule and borehole problems go to messages. True when every
    // sequence passed and messages is empty at the end.
    bool buildSimulationSequence(ModelData* model, BatchSimulation& batch, QSet<QString>& wells, bool fieldUnits,
                                 QStringList& log, QStringList& messages,
                                 const QVector<SimSequence>& sequences) override;
    // -1 when every entry starts no earlier than the end of the one before
    // it (1e-6 slack), else the 0-based position of the first entry whose
    // successor starts too early.
    static int validateInjectionSequence(const QVector<InjectionSequence>& sequence);
    // Parametric merge files: parsed into a tree, then read into target; the
    // parse error or the reader's text is the one entry on failure.
    QStringList loadXmlSimSequenceFile(QIODevice& source, Param0SimSequence& target) override;
    QStringList loadXmlStageDesignFile(QIODevice& source, Param0StageDesign& target) override;
    // Merge files through HfData2File (KernelSave.cpp).
    bool writeStageDesignMergeFile(ModelData* model, const QString& path, const Param0StageDesign& set,
                                   QString& error) override;
    bool writeSimSequenceMergeFile(ModelData* model, const QString& path, const Param0SimSequence& set,
                                   QString& error) override;
    QString mergeFilePath(const QString& folder, const QString& prefix, const QString& fileId,
                          QString* error) const override;
    // Applies one reset step to the model in memory in its fixed order; true
    // with one summary line per change logged (shown unless logging), false
    // at the first failing change (reported through error). Values of reset
    // are in field units when fieldUnits; setFluidTimeStep applies its fluid
    // time-step factor. folder, batch and study serve the temporary dataset
    // of a split run.
    bool resetLattice(bool fieldUnits, bool setFluidTimeStep, const ResetLattice& reset, const QString& folder,
                      BatchSimulation& batch, ParametricStudyData& study);
    // Runs the steps of batch in order on model, each a reset then a run
    // (the model built first when none is held); returns one status text
    // per step, "Completed" or the failure, with the step's log lines in its
    // notes. folder is the batch folder of the reset.
    QStringList runBatch(ModelData* model, BatchSimulation& batch, ParametricStudyData& study, const QString& folder);

    // ---- Test tools (kernel/testtools/) ----
    // Compares the sampled histories of the model with the test file (lines
    // of index, time, expected value, tolerance): values outside their
    // tolerance and times outside the samples are appended to messages; an
    // unreadable or malformed file, a missing model or history, or a bad
    // index throws Exception.
    void compareHistory(const QString& fileName, QStringList& messages);
    // The facade's text-file comparison (LatticeInterface::compareTextFile):
    // returns when file1 agrees with the reference file2, else throws.
    void compareTextFile(const QString& file1, const QString& file2, const double& tolerance);

    // ---- Spring-model plug-ins (core/KernelSpringModels.cpp) ----
    // Loads every plug-in of the kind "smodel" under "plugins/smodels" in
    // the program's folder into the facade's table of spring models (a
    // model's own name replaces an entry of that name). One text per file
    // or folder that failed or was refused, also shown as one information;
    // empty when all loaded or there is no such folder.
    QStringList loadSpringModels(int version, int build);
    // "Default Model" (the built-in law), then the loaded models by name.
    QStringList getSpringModelList() const;
    // The loaded model of exactly that name; null for an empty name and for
    // "Default Model".
    ISpringModel* getSpringModel(const QString& name) const;

    // ---- Lattice data imports (core/KernelFluidNodeImport.cpp) ----
    // Reads the fluid nodes of a microcrack CSV file (a header line, then
    // 17, 18 or 20 fields a line: x, y, z in fields 0-2, proppant
    // concentration in 10, aperture in 11; ft, lb/ft2 and in with
    // fieldUnits) into records (SI): each point less translation, turned by
    // -rotation (radians, only when above 1e-14) about z, kept when inside
    // extent (bounds included); connectedOnly drops lines whose "Connected"
    // field is "No". False with message on any failure (a bad line ends the
    // reading, the records read so far kept); else message counts lines and
    // records. The wait notice is off again on every return.
    bool readFluidNodeDataCSV(const QString& fileName, bool connectedOnly, const Cube<double>& extent,
                              const Vector3<double>& translation, const double& rotation, bool fieldUnits,
                              std::vector<ImportedFJoint>& records, QString& message) override;
    // Maps the records' apertures (or proppant concentrations) onto the
    // nearest fluid nodes through the facade, with tag and value when
    // active (else -1); the facade's summary or refusal. Emits updatePlot(0).
    QString importFluidNodeAperture(const std::vector<ImportedFJoint>& records, bool tagActive, const int& tag,
                                    bool valueActive, const double& value) override;
    QString importFluidNodePropConc(const std::vector<ImportedFJoint>& records, bool tagActive, const int& tag,
                                    bool valueActive, const double& value) override;
    // Applies the block model read into the model description to the
    // springs; "Model must be initialized" without a model.
    QString importedFromTarqaBlockModel(bool globalCoordinates);

    // ---- Settings and accessors ----
    const QString& engineFilePath() const { return engineFilePath_; }
    void setEngineFilePath(const QString& path) { engineFilePath_ = path; }
    const ModelData* modelData() const override { return modelData_; }
    void setModelData(ModelData* model) override { modelData_ = model; }
    // Milliseconds for IntervalTime, steps for IntervalSteps; values below 1
    // are taken as 1 when used.
    void setUpdatePlotInterval(int interval) { updatePlotInterval_ = interval; }
    void setUpdatePlotIntervalType(PlotItemIntervalType type) { updatePlotIntervalType_ = type; }
    int updatePlotInterval() const { return updatePlotInterval_; }
    PlotItemIntervalType updatePlotIntervalType() const { return updatePlotIntervalType_; }
    bool isSafeState() const override { return safeState_; }
    const QString& runMessage() const { return runMessage_; }
    const QString& notConnectedText() const { return notConnectedText_; }
    const QString& mpiTempFile() const { return mpiTempFile_; }
    void setMpiTempFile(const QString& path) { mpiTempFile_ = path; }
    LatticeInterface* latticeInterface() const override { return lattice_; }

    morvel::IKernelOutput* output() const override { return output_; }
    // Installs the output in the kernel and in the facade.
    void setOutput(morvel::IKernelOutput* output);

    // ---- Forwarders to the facade (neutral values without a model) ----
    int getNNodes() const;
    int getSpringCount() const;
    int getSBNodeCount() const;
    int getSBSpringCount() const;
    bool isSubLatticeActive() const;
    double getFluidTimeStep() const;
    double getMatrixTimeStep() const;
    double simulationTime() const override;
    unsigned long stepCount() const override;
    bool allowGuiAcess() const;
    unsigned long long seamFlag() const;
    unsigned long long excavationFlag() const;
    void setNoThreads(int n);
    void setTraceInterval(int steps);
    void setTraceAfter(const double& time);
    void setDomainSimple(const Vector3<int>& split);
    // The process boxes (of setDomainSimple's split, or the automatic one)
    // and their ghost communicator over model's box, as the model names
    // them; a split that does not match the processes leaves none.
    void createMPIDomainAndCommunicator(ModelData* model);
    void setHistSamplingInterval(int steps);
    void setEpsilon(const double& epsilon);
    void setCes(bool on);
    void readDxfFile(ModelData* model, const QString& path);
    DXFData* readDxfFile(const QString& path);
    // A lattice borehole's new rate and pressure as the user entered them
    // (bbl/min and psi in field units, else m3/s and Pa), taken to SI here.
    void applyBoreholeInitCondition(int borehole, const double& rate, const double& pressure, bool fieldUnits);
    // The model, null before one exists; every reader starts here and asks
    // the model whether it is ready.
    const IGlobal* getGlobal() const override;
    const IGrid* getRelaxationGrid() const;
    const IGrid* getSubLatticeGrid() const override;
    // The model's flags; Exception "Must run a simulation first" without a model.
    bool allowApertureChange() const;
    bool microseismicityActive() const;
    void regenerateSketch() { emit updateSketch(); }

    // ---- Output and log ----
    // Collects text in the log while logging is on; otherwise nothing.
    void log(const QString& text) override;
    QStringList& log() override { return logLines_; }
    const QStringList& log() const { return logLines_; }
    void logActive(bool on) override { logging_ = on; }
    bool isLogActive() const override { return logging_; }
    void resetLog() override { logLines_.clear(); }
    // Logged; shown only while logging is off.
    void information(const QString& text) override;
    void warning(const QString& text, unsigned code = 0, int line = 0, const QString& detail = QString()) override;
    // Logged and always shown.
    void error(const QString& text, int line = 0, const QString& detail = QString(), bool fatal = false) override;
    void progress(int percent, const QString& text);

    // ---- Outcome of the last export (kernel/exports/) ----
    // Empty when the last call of the history, cluster, microcrack,
    // microcrack grid, fluid element, joint displacement or matrix table
    // export wrote its file, or of the export grid reader read its grid;
    // else why not (the text it reported, or that the file was not written).
    // The console engine fails its export step with it.
    const QString& exportFailure() const override { return exportFailure_; }

    // ---- History exports (kernel/exports/) ----
    // The full history table from startTime on: one column per history
    // definition, model or global coordinates in the labels, field units
    // when the model uses them. Reports through updateStatus and warning;
    // cancel belongs to the caller, is read and may be set.
    void exportHistory(const char* title, const char* fileName, const double& startTime, bool globalCoordinates,
                       bool* cancel);
    // One column per cluster history of the kind (fracture area, pressure,
    // flow rate).
    void exportClusterFractureAreaHistory(const QString& fileName);
    void exportClusterPressureHistory(const QString& fileName);
    void exportClusterInjectionRateHistory(const QString& fileName);
    // One column per x, y, z displacement history.
    void exportDispHistory(const char* title, const char* fileName);

    // ---- Microseismicity and cluster exports (kernel/exports/) ----
    // The events of the lattice: "X, Y, Z, Layer, Time, Type, Moment,
    // Energy, Magnitude, Labels", then one row per slip event ("Split
    // Joint", x, y, z with three decimals, its joint names quoted last) and
    // one per tension event ("Broken spring"), in event order, then an
    // empty line. Positions in m or ft, in global coordinates when asked
    // (the layer is that of the model-frame point). The interface may set
    // cancel while events are processed (every 10000): the rows written so
    // far stay, without the closing empty line, never "Finished". Refused
    // in a run spread over several processes.
    void exportAcousticEmissions(const char* fileName, bool globalCoordinates, bool* cancel);
    // "Borehole logic:" with one block per flow borehole (its number, then
    // a row per flow node after the head: position, pressure, injection
    // rate, proppant concentration), when the model has flow boreholes;
    // then "Lattice clusters:" with the clusters' own table. Refused in a
    // split run.
    void exportClusters(const char* fileName);

    // ---- Peak values and post-processing (kernel/exports/) ----
    // The parametric results of the post-processing folder holding path:
    // for every peak file there (names in case-blind order; the file's own
    // name tells the kind) that could not be opened, one line; then
    // "Fracture area for clusters:", the labels of the first fracture-area
    // file and the values line of each, and the same under "Peak pressure
    // for clusters:"; "No statistics found." when neither kind was read.
    QStringList createParamResults(const QString& path, bool includePeakPressure, bool includeFractureArea) const;
    // Writes the files post asks for after a batch step into the folder
    // "post_process" of folder (made when missing), named from name and the
    // simulation time, then the peak-value files of the cluster pressures,
    // fracture areas and flow rates the model samples (single process);
    // see PostProcessBatch.h for the names. batch (may be null) holds the
    // names earlier steps took and receives what this step wrote and why a
    // file was not; true when every file was written. A name from the
    // project that is not a plain file name refuses the whole step.
    bool postProcessExecute(const PostProcess& post, const QString& folder, const QString& name,
                            PostProcessBatch* batch = nullptr);

    // ---- Microcrack export (kernel/exports/) ----
    // One CSV line per broken spring of the main lattice or of the
    // sub-lattice, filtered by fluid connection, conductivity and (sub-lattice
    // only) connectivity threshold; locations relative to reference and turned
    // by rotation (degrees) about the vertical. Reports through updateStatus.
    void exportMicrocrackTable(const QString& fileName, const MicrocrackTableSettings& settings, bool* cancel);
    // One CSV row per open fluid element that cracked within [initialTime,
    // finalTime] (minutes in field units, seconds in SI) and, with
    // connectedOnly, belongs to a cluster. Reports through updateStatus;
    // Exception for an open element without a spring.
    void exportFluidElementTable(const QString& fileName, const FluidElementTableSettings& settings, bool* cancel);
    // Layer label of a node: "Casing", "Cement", "Layer n-material" or
    // "Main Rock", in double quotes unless quoted is false (then quoted only
    // when it holds a separator, a quote or a line break).
    QString getLayer(const INode* node, bool quoted) const;
    // Layer label of a point (model units): that of the last seam, in model
    // order, whose volume holds it, else "Main Rock".
    QString getLayer(const Vector3<double>& point, bool quoted) const;

    // ---- Export grids (kernel/exports/) ----
    // Cells of an export grid: block centroid (model frame) and (I, J, K).
    using ExportGridCells = morvellattice::ExportGridCells;
    // Appends one cell per "C GRID BLOCK" record of fileName: the centroid
    // relative to origin (file units), turned by angle (degrees) about the
    // vertical, times 0.3048 when the file is in feet. True when a block was
    // read and the end reached; false (reported) on a failure or cancel.
    bool getExportGridCentroids(const Vector3<double>& origin, double angle, const QString& fileName, bool fieldUnits,
                                ExportGridCells& cells, bool* cancel);
    // Opens file (named fileName) read-only and leaves it open; true when it
    // exists, opens and holds at least 4 bytes, else false with error set.
    bool checkFile(const QString& fileName, QString& error, QFile* file) const override;
    // Writes a corner-point block file over extent (widened to whole edges
    // in x and y, seen by the caller), layered by edge or by the seams.
    // Returns the closing text: "\nFinished creating grid file" on success.
    QString createGridFile(const QString& fileName, DCube& extent, const GridFileSettings& settings, bool* cancel);
    // One CSV row per export grid cell with the fracture data of the zone
    // holding its centroid (model units); ijkLayout writes indices and the
    // full table. A split run gathers every rank's rows to rank 0 by cell.
    void exportMicrocrackGridTable(const QString& fileName, const ExportGridCells& cells,
                                   const MicrocrackGridSettings& settings, bool* cancel);

    // ---- Node, matrix, joint-displacement, pipe and FracMan exports ----
    // (kernel/exports/). A split run gathers the rows of what each rank
    // owns to rank 0, which writes them by global key (position id and
    // global id; element ids of a pipe; spring id of a fracture); a failed
    // write is reported, never "Finished".
    // One row per node: position id, location, displacement, velocity.
    void exportNodes(const char* fileName);
    // The sub-lattice's springs over the zones first .. end - 1 and its
    // nodes over every active zone; nothing without an active sub-lattice.
    void exportSBSprings(const char* fileName, unsigned first, unsigned end);
    void exportSBNodes(const char* fileName);
    // One row per intact spring at its midpoint: end nodes, matrix
    // pressure, temperature and matrix flow rate.
    void exportMatrixCSVSprings(const QString& fileName, bool* cancel);
    // One row per export-grid cell (centroid in model units, i j k) whose
    // centroid lies in a zone: the zone's matrix flow vector.
    void exportMatrixCSVGrid(const QString& fileName, const ExportGridCells& cells, bool* cancel);
    // One line per open fluid element with a spring: PEJ or MC, pressure,
    // normal displacement across it, aperture, midpoint of its spring.
    void exportJointDisplacement(const char* fileName);
    // One process: running sums over the open pipes; split run: one row per
    // open pipe (cluster, midpoint, flow rate, aperture).
    void exportPipes(const char* fileName);
    // FracMan fracture file of the microcracks (broken springs; with
    // includeNaturalFractures also springs carrying a fluid element) of the
    // main lattice or of the sub-lattice, in global coordinates.
    void exportMicrocrackFracmanFile(const QString& fileName, const FracmanMicrocrackSettings& settings, bool* cancel);
    // FracMan fracture file of the statistical, FracMan and rectangular
    // joint sets of the model description.
    void exportFluidElementsToFracman(const QString& fileName, bool useGlobalCoordinates, bool* cancel);

signals:
    void updatePlot(int stepCount);
    void updateSketch();
    void updateProgress(int i);
    void cycleStarted(double time);
    void cycleCompleted();
    void updateJointPage();
    void updateHistoryPage();
    void updateStatus(QString msg, int perc);
    void resetProgressBar(int);
    void updateFluidTimeStepFactor(const double&);
    void updateActivateMicroseismicity(bool active);
    void updateEventMinMag(const double&);
    void updateThermalTimeStepFactor(const int&);
    void updateActivateSink(bool);
    void updateActivateMultistep(bool);
    void updateFluidMaxTimeStep(const double&);
    void updateAdvectionTimeStepFactor(const double&);
    void updateImplicitConvergenceFactor(const double&);
    void updateSimpPressureDropRelaxFact(const double&);
    void updateSimplifiedRelaxationFactor(const double&);
    void updateSimplifiedMaxNoMechSteps(const double&);
    void updateHistorySamplingInterval(const int&);

public slots:
    bool canceled() const { return canceled_; }
    // Sets the kernel's and the facade's cancel flag.
    void setCanceled(bool c);
    void onSetCanceled(bool c) { setCanceled(c); }
    void onSetAborted(bool c) { setCanceled(c); }
    // Emits updatePlot(stepCount()).
    void regeneratePlotItemsTime() override;
    // Deletes the refresh timer, then emits cycleCompleted.
    void onCycleCompleted();
    // With IntervalSteps: emits updatePlot(n) for every non-zero multiple n
    // of the interval.
    void onStepCountChanged(int stepCount);
    // With IntervalTime: starts the refresh timer, or only sets its interval
    // when it runs already; then emits cycleStarted(time).
    void onCycleStarted(double time);

protected:
    // The description the batch reset (kernel/batch/) changes.
    ModelData* writableModelData() const override { return modelData_; }
    // What the batch reset reaches of the statics and the signals
    // (core/KernelBatch.cpp).
    QString companionFile(const QString& projectFile, const QString& suffix) const override;
    QByteArray projectFileHash(const QString& path) const override;
    void notifyUpdatePlot(int stepCount) override;
    void notifyUpdateActivateSink(bool active) override;
    void notifyUpdateFluidTimeStepFactor(const double& value) override;
    void notifyUpdateActivateMicroseismicity(bool active) override;
    void notifyUpdateEventMinMag(const double& value) override;
    void notifyUpdateThermalTimeStepFactor(const int& value) override;
    void notifyUpdateFluidMaxTimeStep(const double& value) override;
    void notifyUpdateAdvectionTimeStepFactor(const double& value) override;
    void notifyUpdateImplicitConvergenceFactor(const double& value) override;
    void notifyUpdateSimpPressureDropRelaxFact(const double& value) override;
    void notifyUpdateSimplifiedRelaxationFactor(const double& value) override;
    void notifyUpdateSimplifiedMaxNoMechSteps(const double& value) override;
    void notifyUpdateHistorySamplingInterval(const int& value) override;
    // The outcome kept for exportFailure(): a call begins with its file not
    // written, a failure keeps its reason, a written file clears it.
    void exportBegun(const QString& file) override {
        exportFailure_ = QStringLiteral("'%1' was not written").arg(file);
    }
    void exportFailed(const QString& reason) override { exportFailure_ = reason.trimmed(); }
    void exportWritten() override { exportFailure_.clear(); }
    // The exports' status and progress bar: updateStatus and resetProgressBar.
    void exportStatus(const QString& text, int value) override;
    void exportProgressReset(int total) override;

    // ---- Adaptive resolution and the split-run dataset ----
    // (core/KernelAdaptiveResolution.cpp). A whole-model change of a split
    // run goes through a temporary dataset: mpi2Single on every rank, the
    // change on rank 0, single2Mpi on every rank. Each is collective: every
    // rank returns the same result, and a failure on one rank never leaves
    // another waiting.
    // True when the reset asks for adaptive resolution and defines it;
    // reports the invalid definition (requested without any domain).
    bool checkApplyAdaptiveResolution(const ResetLattice& reset) override;
    // Rebuilds the lattice at the reset's resolutions; on failure reports,
    // resets the model and marks seams and CAD layers not applied.
    bool applyAdaptiveResolution(const ResetLattice& reset) override;
    // With an initialised process domain: rank 0 makes a private folder
    // (mode 0700, a unique name) in folder and every rank takes the same
    // dataset name "<that folder>/mpiAdaptiveRes<pid>Temp.xml". False on
    // every rank (reported on rank 0) when it could not be made; true and
    // nothing done without a domain.
    bool prepareMpiTempFile(const QString& folder) override;
    // Rank 0 deletes the dataset and its private folder; every rank forgets
    // the name. Called by the conversions on every way out.
    void removeMpiTempFile();
    // The split model saved to the dataset, every rank's part dropped, and
    // the whole model read back by rank 0 alone.
    bool mpi2Single(int rank, BatchSimulation& batch, ParametricStudyData& study) override;
    // Rank 0's model saved to the dataset and read back by every rank into
    // its part of a new split; the dataset removed.
    bool single2Mpi(int rank, BatchSimulation& batch, ParametricStudyData& study) override;
    // Reads the dataset into the kernel's description, batch and study and
    // restores its state: the files must be regular files and the state's
    // digest that of the project file. With rebuildDomain the decomposition
    // is built again first. Empty on success, else the reason.
    QString loadMpiTempDataset(BatchSimulation& batch, ParametricStudyData& study, bool rebuildDomain);
    // Rank 0 writes the dataset (project file, then state file; every rank
    // takes part in the state when allRanks); failures reported with the
    // numbered texts. The result is agreed by every rank.
    bool saveMpiTempDataset(int rank, BatchSimulation& batch, ParametricStudyData& study, bool allRanks,
                            const char* projectFailure, const char* stateFailure);

    // The plug-ins of folder and of its sub-folders down to
    // maxPluginFolderDepth levels below it; symbolic links are not followed
    // and untrusted files and folders are refused (core/DynamicLoader.h).
    QStringList loadAllInDirectory(const QDir& folder, int version, int build, int depth = 0);
    static constexpr int maxPluginFolderDepth = 8;

    // Writes the state to device: projectDigest, the lattice state, the
    // trailer with runRecord. Null device: this process takes part in the
    // save of a split run without writing. Throws Exception with the reason.
    void writeState(QIODevice* device, const QByteArray& projectDigest, ModelData* model, bool resultsFile,
                    const QByteArray& runRecord);
    // A state whose end may still be written and synced, and its report.
    struct StateSync;
    struct StateSyncEnd {
        void operator()(StateSync* sync) const;
    };
    // saveModel and saveState: the state written to path (through a
    // temporary beside it renamed over it when viaTemporary) and reported.
    // With deferred, the report is held there and a single process leaves
    // the end of the file (its last bytes, the closing digest, the fsync)
    // to deferred's thread.
    bool storeState(const QString& path, const QString& stateName, bool viaTemporary, const QByteArray& projectDigest,
                    ModelData* model, bool resultsFile, const QByteArray& runRecord, StateSync* deferred = nullptr);

    // True when the run is split over processes (its domain set up).
    bool splitRun() const;
    // True unless this process is a rank other than 0 of a split run, whose
    // state and files rank 0 writes.
    bool writesFiles() const override;
    // Deletes the refresh timer; none outlives a run.
    void resetTimer();
    // Runs step; what it throws becomes runMessage_ (caller names the
    // operation in the texts of foreign failures), the model is reset and,
    // after a failure of the library's own kinds, both cancel flags are set.
    template <typename Step> void guarded(const char* caller, Step&& step);

    QString engineFilePath_;
    ModelData* modelData_ = nullptr;
    bool canceled_ = false;
    QString runMessage_;
    QTimer* plotTimer_ = nullptr;
    int updatePlotInterval_ = 2000;
    PlotItemIntervalType updatePlotIntervalType_ = IntervalTime;
    bool safeState_ = true;
    morvel::IKernelOutput* output_ = nullptr;
    bool logging_ = false;
    QStringList logLines_;
    LatticeInterface* lattice_ = nullptr;
    const QString notConnectedText_ = QStringLiteral("Not Connected");
    QString mpiTempFile_;
    QByteArray loadedDigest_;
    QString exportFailure_;
    // The private folder prepareMpiTempFile made for it (rank 0).
    QString mpiTempFolder_;
    std::unique_ptr<StateSync, StateSyncEnd> stateSync_; // beginSaveState's
};

} // namespace morvellattice
