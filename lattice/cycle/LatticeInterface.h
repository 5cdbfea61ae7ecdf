#pragma once
// The lattice facade: the one object through which the kernel library and
// the interface program reach the lattice model. A QObject singleton
// (me_) that owns the current model (Global, seen as IGlobal), the worker
// pool, the relaxation zone grid, the DXF data, the imported microseismic
// events, the process-box object and its ghost communicator, the trace
// settings and the state-file versions. Its run control (core/RunControl.h)
// carries the output, the run's cancel flag, the event pump and the run
// settings; the facade hands it to the model it builds, restores or cycles,
// and the model hands it down to the passes.
//
// Operations report failure as a text: init and cycle return null on
// success, the others an empty QString. Queries answer 0, 0.0, false or
// null while no model is held (allowGuiAcess answers true).
//
// Everything runs on the thread that drives the model; checkGuiEvents
// re-enters the event loop there, and handlers run inside it may set the
// cancel flag or read the model, never delete it. No locks.
//
// Files: LatticeInterface.cpp (object, accessors, signals, events),
// LatticeInterfaceInit.cpp and the files of the set-up operations (model
// set-up), LatticeInterfaceCycle.cpp (time loop), LatticeInterfaceArchive.cpp
// (state file body).

#include "core/RunControl.h"
#include "core/SpringModelLookup.h"
#include "gorsk/Vector.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <vector>

struct SimulationOptions;

namespace morvel {
class IKernelOutput;
}

namespace morvelxd {
class IMPIDomain;
class IDomainInterComm;
} // namespace morvelxd

namespace morvellattice {

class Archive;
class DXFData;
class Grid;
class Global;
class IGlobal;
class IGrid;
class ISpringModel;
class ImportedMicroseismicEvent;
class JointSetStat;
class ModelData;
class Trace;
struct ImportedFJoint;
struct ResolutionSpecification;

class LatticeInterface : public QObject {
    Q_OBJECT

public:
    // The one facade, set by the constructor; null before and after it.
    static LatticeInterface* me_;
    static LatticeInterface& instance() { return *me_; }

    // Defaults: 12 threads (the process-wide worker pool is created with
    // them), sampling interval 500, empty DXF data, event list and
    // relaxation grid, domain split (1, 1, 1), epsilon -1, versions 11, 10,
    // 36, 35, trace interval 0 and start 0. Throws Exception "Trace is a
    // singleton class, cannot be instanciated more than once!" when trace
    // settings (hence a facade) already exist.
    LatticeInterface();
    // Deletes the model, the events, both DXF data, the worker pool, the
    // relaxation grid, the communicator, then the domain, and the trace.
    ~LatticeInterface() override;
    LatticeInterface(const LatticeInterface&) = delete;
    LatticeInterface& operator=(const LatticeInterface&) = delete;

    // ---- The model object ----
    // Deletes the model and empties the imported events; nothing else.
    void reset();
    // Holds model without deleting the one held before; with
    // registerInstance it also becomes the process-wide model instance.
    void setGlobal(IGlobal* model, bool registerInstance);
    // With a model held: clears the process-wide instance and the pointer,
    // without deleting the model.
    void resetGlobalInstance();
    const IGlobal* getGlobal() const;
    // The held model as the library's own class (null without one).
    Global* heldModel() const;
    void* latticeData();
    bool isValid() const;

    // ---- Model set-up ----
    // Clears the cancel flag. With a model held: refreshes its settings from
    // the description and returns null (nothing is rebuilt). In a split run
    // throws Exception "You must have a '.sav' file to run mpiexec.
    // Global::init() is not implemented for MPI.". Otherwise builds a new
    // model; null on success, else the build's text (the model is deleted
    // and the imported events emptied). A build ended by a cancel leaves no
    // model and returns "Cancel by user". Exceptions of the build pass
    // through, the model deleted.
    const char* init(ModelData* model, bool calibrationMode, const QString& engineFilePath,
                     const std::vector<ResolutionSpecification>& resolutions, bool adaptiveResolution);
    // Rebuilds the model at new resolutions and carries the old state over;
    // empty on success. After a failure no model is held.
    QString applyAdaptiveResolution(ModelData* model, const QString& engineFilePath, const double& value,
                                    const std::vector<ResolutionSpecification>& resolutions);
    // Takes the initial state of the held model from source, which it owns
    // and deletes; empty on success.
    QString applyInitialState(ModelData* model, IGlobal* source, const double& value, const bool& option);
    // Rebuilds the relaxation grid over the held model, edge = resolution x
    // "intepolation grid factor". Exception without a model.
    void buildRelaxationGrid(ModelData* model);
    // Digs the seams and CAD layers marked for excavation (state 1);
    // nothing without a model or without such a seam or layer. The removal
    // of the dug volume is not part of this library yet: a pending
    // excavation is refused (StageUnavailable) before anything changes.
    void excavate(ModelData* model);
    // The description's statistical joint sets become sets; emits updateJointPage.
    void generateAreaRatioJoints(ModelData* model, std::vector<JointSetStat>& sets);
    // Reads path into the model's DXF data and hands it to the description.
    void readDxfFile(ModelData* model, const QString& path);
    // Reads path into the facade's second DXF data (owned by the facade).
    DXFData* readDxfFile(const QString& path);
    // The model's pore-pressure reset (Global::resetPressure: values in SI,
    // Pa, Pa/m and m; fieldUnits for the report's units). "Model was not
    // initialized!" without a model; else the model's text.
    QString resetPressure(bool fieldUnits, bool applyGradient, bool blend, unsigned int nodeSelection,
                          bool initializeMatrixFlow, const QString& jointLabels, const double& gradient,
                          const double& uniform, const double& blendFactor, const double& elevation);
    void rebuildInjectionSchedule(int value);
    void applyBoreholeInitCondition(int borehole, const double& first, const double& second);
    // False without a model or sub-lattice, or for a box outside its grid.
    bool activateSBZones(bool on, const Cube<double>& box);
    // "You must initialize your model before running this option" without a
    // model, "Fluid mode must be active" without fluid network, "No fluid
    // data found to be mapped into Lattice. Please check the extent of your
    // model" for an empty list; the mapping itself is refused
    // (StageUnavailable) while the lattice cannot map the records.
    QString importFluidNodeAperture(const std::vector<ImportedFJoint>& data, const int& i, const double& v);
    QString importFluidNodePropConc(const std::vector<ImportedFJoint>& data, const int& i, const double& v);

    // ---- Time loop ----
    // Cycles the held model for options.duration seconds; null on
    // completion, cancel and abort, "Model was not initialized!" without a model.
    const char* cycle(const double& convergenceFactor, bool matrixFlow, const SimulationOptions& options);

    // ---- State file body ----
    // Stores (store) or restores the model and the imported events; returns
    // the restored major version, or majorVersion() when no model section
    // was processed.
    unsigned archive(bool writeEnabled, ModelData* data, std::fstream& stream, bool store, bool resultsSave);
    // Restore-only: always creates a new model; no events, no stage section.
    unsigned load(bool writeEnabled, ModelData* data, std::fstream& stream);

    // ---- Result checks ----
    // Compares file1 (under test) with the reference file2 and returns when
    // they agree; throws Exception at the first difference, malformed code
    // or I/O failure. Line 1 of file1 is matched against line 1 of file2,
    // whose {} codes skip text ({} or {*}: a run of non-blanks; {*c}: up to
    // the next c; {L}: the rest; {k}: k characters). Every further line of
    // file2 is comma-separated numbers that the same line of file1 must
    // match field by field within the absolute tolerance (a field that is
    // no number counts as 0). Lines of file1 after those of file2 are not
    // read. Needs no model or facade (LatticeInterfaceCompareTextFile.cpp).
    static void compareTextFile(const QString& file1, const QString& file2, const double& tolerance);

    // ---- Settings ----
    void setNoThreads(int n); // resizes the worker pool
    int noThreads() const { return noThreads_; }
    void setHistSamplingInterval(int steps) { run_.setHistSamplingInterval(steps); }
    int histSamplingInterval() const { return run_.histSamplingInterval(); }
    void setTraceInterval(int steps);
    void setTraceAfter(const double& time);
    Trace* getTrace() const { return trace_; }
    // True when the trace interval is positive, step is a multiple of it and
    // time is at least the trace start time.
    bool trace(const int& step, const double& time) const;
    void setDomainSimple(const Vector3<int>& split) { domainSplit_ = split; }
    const Vector3<int>& domainSimple() const { return domainSplit_; }
    // Ghost margin (m) of the process boxes when positive; else not used.
    void setEpsilon(const double& epsilon) { run_.setEpsilon(epsilon); }
    double epsilon() const { return run_.epsilon(); }
    // A flag the kernel stores on the facade; off in a fresh facade.
    void setCes(bool on) { ces_ = on; }
    bool ces() const { return ces_; }
    void setOutput(morvel::IKernelOutput* output) { run_.setOutput(output); }
    morvel::IKernelOutput* output() const { return run_.output(); }
    // What the facade hands to the models it runs (output, cancel flag,
    // event pump, settings); a test that runs a model of its own hands it
    // this one to stop it through the facade.
    RunControl& runControl() { return run_; }
    // The facade owns the domain and communicator it holds; a setter does
    // not delete the one held before.
    // The process domain the entity containers see (core/ProcessDomain.h)
    // follows them.
    void setMPIDomain(morvelxd::IMPIDomain* domain);
    morvelxd::IMPIDomain* MPIDomain() const { return mpiDomain_; }
    void setMPIDomainCommunicator(morvelxd::IDomainInterComm* communicator);
    morvelxd::IDomainInterComm* MPIDomainCommunicator() const { return mpiCommunicator_; }
    // ---- Across processes (cycle/LatticeInterfaceMpi.cpp) ----
    // Deletes the communicator, then the domain: the model of this process
    // is no longer split.
    void deleteMpi();
    // Builds the process boxes the model's description names
    // ("SimpleRectangularDomain": the facade's domain split, automatic when
    // a component is below 1) over its box (x in [-W, 0], y in [-L/2, L/2],
    // z in [-H, 0], feet converted), then the ghost communicator
    // ("DomainInterCommunicatorGhostNodes"). A domain that fails to
    // initialise (one process, a split that does not match the process
    // count) is deleted with the debug line "mpiDomain invalid init. " and
    // its reason: the run goes on in one process. A communicator held
    // before goes with the domain it works on. On every rank but 0 the
    // facade's output becomes a sink that drops every message (the output
    // given stays the caller's).
    void createMPIDomainAndCommunicator(ModelData* model);
    // A domain exists and is initialised.
    bool mpiOn() const;
    // The fine-cell key of pos over the model box (2000000 cells per axis;
    // a point on an upper face in the last cell), the same on every
    // process; -1 outside the box (bounds included) or without a model.
    long long generateGlobalIDBasedOnPos(ModelData* model, const Vector3<double>& pos) const;
    void dumpFJCommMaps();
    // The exchanges of a split run, each collective and a no-op without a
    // communicator. tag labels the error message only. A failed exchange
    // writes one debug line (formatMpiErrorMsg) and aborts every process
    // with the MPI error code (the fluid ones dump their maps first).
    void mpiCommunicateFJ(int tag);
    void mpiCommunicateImplicitFJ(int tag);
    // The implicit solve's iterate (tag 3495 as the implicit-solver sums).
    void mpiCommunicateImplicitSolveFJ(int tag);
    void mpiCommunicateFJPressure(int tag);
    void mpiCommunicateFJTemp(int tag);
    void mpiCommunicateSB(int tag);
    // Runs under the named timer "Node forces comm time"; the message's tag
    // is kind + 3355.
    void mpiCommunicateMechNode(int kind);
    // What a failed exchange does once its message is built: the default
    // writes nothing more and calls MPI_Abort(MPI_COMM_WORLD, code). Null
    // restores the default.
    using MpiAbort = void (*)(const QString& message, int code);
    static void setMpiAbort(MpiAbort abort);
    // Loaded spring-model plug-ins by name (the process's table, which the
    // lattice reads too); the map does not own them.
    QMap<QString, ISpringModel*>& springModels() { return SpringModelLookup::models(); }
    const QMap<QString, ISpringModel*>& springModels() const { return SpringModelLookup::models(); }
    // Null for a name not loaded (no entry is created).
    ISpringModel* springModel(const QString& name);
    QVector<ImportedMicroseismicEvent>* importedMicroseismicEvents() { return importedEvents_; }
    QDateTime& importedMicroseismicEventReferenceTime() { return importedEventReferenceTime_; }
    const QDateTime& importedMicroseismicEventReferenceTime() const { return importedEventReferenceTime_; }

    // State-file versions, read and written in place: written major and
    // minor version (11, 36) and those of the file being restored (10, 35
    // until the first save or restore). One process-wide store, which the
    // restore code of every class reads (core/StateVersion.h).
    int& majorVersion();
    int& majorRestoredVersion();
    int& minorVersion();
    int& minorRestoredVersion();

    // ---- Cancel flag ----
    void setCanceled(bool canceled) { run_.setCanceled(canceled); }
    bool canceled() const { return run_.canceled(); }
    // Stores b in the cancel flag, then emits simulationAborted(b).
    void setAborted(bool b);

    // ---- Counters and model queries ----
    int getNNodes() const;
    int getSpringCount() const;
    double getFluidTimeStep() const;
    double getMatrixTimeStep() const;
    int getSBNodeCount() const;
    int getSBSpringCount() const;
    bool isSubLatticeActive() const;
    unsigned long stepCount();
    double simulationTime();
    // The model-readable flag; true without a model.
    bool allowGuiAcess();
    const IGrid* getRelaxationGrid() const;
    const IGrid* getSubLatticeGrid() const;
    unsigned long long seamFlag() const { return 0x20000000ULL; }
    unsigned long long excavationFlag() const { return 0x40000000ULL; }

    // ---- Interface events ----
    // Processes the pending events of the calling thread; false once the
    // cancel flag is set (the run control's event check).
    bool checkGuiEvents();
    // The facade's answer, true (go on) while no facade exists.
    static bool pollGuiEvents();
    // The longest time between two full passes of the event loop (timers,
    // input, sockets) while a loop polls; posted events are taken at every
    // poll whatever it is. 4 ms by default, which keeps an interface on the
    // running thread responsive; a driver that has no input, sockets or
    // timely timers there may make it longer.
    void setEventPassInterval(std::chrono::milliseconds interval) { listener_.setFullPassInterval(interval); }
    // Whether the polls between two full passes take the posted events (the
    // default); a driver to which nothing posts what a run must answer
    // within the interval (a stop, a pause) may leave them to the full pass.
    void setPostedEventsAtEveryPoll(bool every) { listener_.setPostedEventsAtEveryPoll(every); }

    // Called in their order at the start of every step, before the
    // receivers of stepCountChanged and without its dispatch: the owner's and
    // the driver's per-step work. Kept for the facade's life.
    void addStepHook(std::function<void(int steps)> hook) { stepHooks_.push_back(std::move(hook)); }

    void emitCycleCompleted() { emit cycleCompleted(); }
    void emitCycleStarted(double duration) { emit cycleStarted(duration); }
    // The step hooks, then the signal (not emitted while nothing is
    // connected to it: a run emits it at every step).
    void emitStepCountChanged(int steps) {
        for (const auto& hook : stepHooks_)
            hook(steps);
        if (stepCountReceivers_.load(std::memory_order_relaxed) > 0) emit stepCountChanged(steps);
    }
    void emitUpdateHistoryPageSignal() { emit updateHistoryPage(); }
    void emitUpdateProgress(int percent) { emit updateProgress(percent); }
    void emitSinkActive(bool active) { emit sinkActive(active); }

signals:
    void cycleCompleted();
    void cycleStarted(double duration);
    void stepCountChanged(int steps);
    void updateJointPage();
    void updateHistoryPage();
    void updateProgress(int percent);
    void simulationAborted(bool aborted);
    void sinkActive(bool active);
    void multistepActive(bool active);

protected:
    // Count the connections to stepCountChanged.
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    // Relays the run's events to the facade's signals and the event loop.
    class RunListener : public IRunListener {
    public:
        explicit RunListener(LatticeInterface& facade) : facade_(facade) {}
        void setFullPassInterval(std::chrono::milliseconds interval) { fullPassInterval_ = interval; }
        void setPostedEventsAtEveryPoll(bool every) { postedAtEveryPoll_ = every; }
        void pumpEvents() override;
        void aborted(bool aborted) override;
        void historyPageChanged() override;
        void sinkActivated(bool active) override;
        void jointSetsReplaced() override;
        void zoneGridRebuilt(const IGlobal& model, ModelData* description) override;
        void cycleStarted(double duration) override;
        void stepCountChanged(int steps) override;
        void cycleCompleted() override;
        bool exchangeNodeSums(int kind) override;
        bool exchangeFluidJoints(FluidJointValues values, int tag) override;
        bool exchangeSubLattice(int tag) override;

    private:
        LatticeInterface& facade_;
        std::chrono::milliseconds fullPassInterval_{4};
        bool postedAtEveryPoll_ = true;
    };

    // Reads path into data with the facade's output.
    void importDfxData(DXFData& data, const QString& path);
    // Items 3 to 5 (imported events) and item 6 (legacy stages) of the body.
    void archiveImportedMicroseimicEvents(Archive& archive);
    void archiveStages(Archive& archive);
    // Deletes the held model (through its virtual destructor) and clears
    // the pointer and the process-wide instance.
    void deleteModel();
    // prefix, then " Tag=%1  Rank=%2 Time=%3 Error class='%4' Error='%5'".
    QString formatMpiErrorMsg(int errorCode, int tag, const QString& prefix) const;
    template <typename Exchange> void guardedExchange(Exchange exchange, bool dumpMaps, const char* prefix, int tag);

    IGlobal* model_ = nullptr;
    RunListener listener_{*this};
    std::vector<std::function<void(int)>> stepHooks_;
    // Connections to stepCountChanged; a disconnection Qt reports without
    // its signal leaves the count high, so the signal is then still emitted.
    std::atomic<int> stepCountReceivers_{0};
    RunControl run_;
    int noThreads_ = 12;
    DXFData* modelDxfData_ = nullptr;
    DXFData* plainDxfData_ = nullptr;
    QVector<ImportedMicroseismicEvent>* importedEvents_ = nullptr;
    QDateTime importedEventReferenceTime_;
    Grid* relaxationGrid_ = nullptr;
    morvelxd::IMPIDomain* mpiDomain_ = nullptr;
    morvelxd::IDomainInterComm* mpiCommunicator_ = nullptr;
    Vector3<int> domainSplit_{1, 1, 1};
    bool ces_ = false;
    Trace* trace_ = nullptr;
};

} // namespace morvellattice
