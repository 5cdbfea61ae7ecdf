// The facade object: lifecycle, accessors, counters, signals and event
// pumping. The set-up operations, the time loop and the state file body
// live in files of their own (see LatticeInterface.h).

#include "cycle/LatticeInterface.h"

#include "sublattice/GridSB.h"
#include "sublattice/SBLattice.h"

#include "assembly/Global.h"
#include "core/ILattice.h"
#include "core/IMPIDomain.h"
#include "core/NodeArray.h"
#include "core/ProcessDomain.h"
#include "core/StateVersion.h"
#include "cycle/ImportedMicroseismicEvent.h"
#include "cycle/Trace.h"
#include "dxf/DXFData.h"
#include "fluid/FluidJoint.h"
#include "zones/Grid.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <chrono>
#include <memory>

namespace morvellattice {

LatticeInterface* LatticeInterface::me_ = nullptr;

LatticeInterface::LatticeInterface() : QObject(nullptr) {
    // The trace settings are the singleton guard: nothing is created or
    // registered before they exist.
    std::unique_ptr<Trace> trace(new Trace);
    me_ = this;
    modelDxfData_ = new DXFData;
    run_.setListener(&listener_);
    // A pool made before the facade (the console engine makes it of the
    // size asked for) is kept as it is: no threads started only to be
    // stopped again.
    if (morvel::ThreadPool::global_)
        noThreads_ = int(morvel::ThreadPool::global_->getNumberOfThreads());
    else
        morvel::ThreadPool::createGlobal(uint32_t(noThreads_ = 12));
    importedEvents_ = new QVector<ImportedMicroseismicEvent>;
    relaxationGrid_ = new Grid;
    domainSplit_ = Vector3<int>(1, 1, 1);
    trace_ = trace.release();
    StateVersion::resetToDefaults();
}

LatticeInterface::~LatticeInterface() {
    deleteModel();
    importedEvents_->clear();
    delete modelDxfData_;
    modelDxfData_ = nullptr;
    delete plainDxfData_;
    plainDxfData_ = nullptr;
    morvel::ThreadPool::destroyGlobal();
    delete importedEvents_;
    importedEvents_ = nullptr;
    relaxationGrid_->clear();
    delete relaxationGrid_;
    relaxationGrid_ = nullptr;
    setProcessDomain(nullptr, nullptr);
    delete mpiCommunicator_;
    mpiCommunicator_ = nullptr;
    delete mpiDomain_;
    mpiDomain_ = nullptr;
    delete trace_;
    trace_ = nullptr;
    SpringModelLookup::models().clear();
    if (me_ == this) me_ = nullptr;
}

// ---- The model object ----

void LatticeInterface::deleteModel() {
    IGlobal* model = model_;
    model_ = nullptr;
    delete model; // Global's destructor clears the process-wide instance
}

void LatticeInterface::reset() {
    deleteModel();
    importedEvents_->clear();
}

void LatticeInterface::setGlobal(IGlobal* model, bool registerInstance) {
    model_ = model;
    if (Global* g = dynamic_cast<Global*>(model)) g->attachRunControl(run_);
    if (registerInstance) Global::setInstance(dynamic_cast<Global*>(model));
}

void LatticeInterface::resetGlobalInstance() {
    if (!model_) return;
    Global::setInstance(nullptr);
    model_ = nullptr;
}

const IGlobal* LatticeInterface::getGlobal() const { return model_; }

Global* LatticeInterface::heldModel() const { return static_cast<Global*>(model_); }

void* LatticeInterface::latticeData() { return model_; }

bool LatticeInterface::isValid() const { return model_ != nullptr; }

// ---- Settings ----

void LatticeInterface::setNoThreads(int n) {
    noThreads_ = std::max(n, 0); // no pool threads: the caller runs every pass
    morvel::ThreadPool::createGlobal(uint32_t(noThreads_));
}

void LatticeInterface::setMPIDomain(morvelxd::IMPIDomain* domain) {
    mpiDomain_ = domain;
    setProcessDomain(mpiDomain_, mpiCommunicator_);
}

void LatticeInterface::setMPIDomainCommunicator(morvelxd::IDomainInterComm* communicator) {
    mpiCommunicator_ = communicator;
    setProcessDomain(mpiDomain_, mpiCommunicator_);
}

void LatticeInterface::setTraceInterval(int steps) { trace_->interval = steps; }

void LatticeInterface::setTraceAfter(const double& time) { trace_->startTime = time; }

bool LatticeInterface::trace(const int& step, const double& time) const {
    const int interval = trace_->interval;
    if (interval <= 0) return false;
    return step % interval == 0 && time >= trace_->startTime;
}

ISpringModel* LatticeInterface::springModel(const QString& name) { return SpringModelLookup::find(name); }

int& LatticeInterface::majorVersion() { return StateVersion::writtenMajor(); }
int& LatticeInterface::majorRestoredVersion() { return StateVersion::restoredMajorInPlace(); }
int& LatticeInterface::minorVersion() { return StateVersion::writtenMinor(); }
int& LatticeInterface::minorRestoredVersion() { return StateVersion::restoredMinorInPlace(); }

void LatticeInterface::setAborted(bool b) { run_.setAborted(b); }

// ---- Counters and model queries ----

namespace {

// The held model as the library's own class; null without one.
Global* modelObject(IGlobal* model) { return static_cast<Global*>(model); }

} // namespace

int LatticeInterface::getNNodes() const {
    Global* g = modelObject(model_);
    if (!g || !g->L()) return 0;
    return int(g->getLattice()->nodeArray().size());
}

int LatticeInterface::getSpringCount() const {
    Global* g = modelObject(model_);
    if (!g || !g->L()) return 0;
    return int(g->getLattice()->springCount());
}

double LatticeInterface::getFluidTimeStep() const {
    Global* g = modelObject(model_);
    if (!g || !g->fluidNetwork()) return 0.0;
    return g->fluidNetwork()->timeStep_;
}

double LatticeInterface::getMatrixTimeStep() const {
    Global* g = modelObject(model_);
    if (!g || !g->L()) return 0.0;
    return g->getLattice()->matrixTimeStep();
}

int LatticeInterface::getSBNodeCount() const {
    Global* g = modelObject(model_);
    const SBLattice* sub = g ? g->subLattice() : nullptr;
    return sub ? int(sub->grid().nodeCount()) : 0;
}

// The sub-lattice's own spring list (its springs live in the grid's zones).
int LatticeInterface::getSBSpringCount() const {
    Global* g = modelObject(model_);
    const SBLattice* sub = g ? g->subLattice() : nullptr;
    return sub ? int(sub->springCount()) : 0;
}

bool LatticeInterface::isSubLatticeActive() const {
    Global* g = modelObject(model_);
    return g && g->isSubLatticeActive();
}

unsigned long LatticeInterface::stepCount() {
    Global* g = modelObject(model_);
    return g ? g->clock().stepCount : 0;
}

double LatticeInterface::simulationTime() {
    Global* g = modelObject(model_);
    return g ? g->clock().time : 0.0;
}

bool LatticeInterface::allowGuiAcess() { return model_ ? model_->isModelReady() : true; }

const IGrid* LatticeInterface::getRelaxationGrid() const { return relaxationGrid_; }

const IGrid* LatticeInterface::getSubLatticeGrid() const {
    Global* g = modelObject(model_);
    const SBLattice* sub = g ? g->subLattice() : nullptr;
    return sub ? &sub->grid() : nullptr;
}

// ---- Interface events ----

bool LatticeInterface::checkGuiEvents() { return run_.pollEvents(); }

bool LatticeInterface::pollGuiEvents() { return me_ ? me_->checkGuiEvents() : true; }

void LatticeInterface::RunListener::pumpEvents() {
    // A time loop polls after every step: posted events (a cancel request
    // among them) are taken at every poll unless the driver leaves them to
    // the full pass, the loop's full pass (timers, input, sockets, posted
    // events) once the last one is fullPassInterval_ old.
    // Dispatch is per thread, and so is the time of its last full pass.
    using Clock = std::chrono::steady_clock;
    thread_local Clock::time_point lastFullPass{};
    const Clock::time_point now = Clock::now();
    if (lastFullPass != Clock::time_point{} && now - lastFullPass < fullPassInterval_) {
        if (postedAtEveryPoll_) QCoreApplication::sendPostedEvents();
        return;
    }
    QCoreApplication::processEvents();
    lastFullPass = Clock::now();
}

void LatticeInterface::RunListener::aborted(bool aborted) { emit facade_.simulationAborted(aborted); }

void LatticeInterface::RunListener::historyPageChanged() { facade_.emitUpdateHistoryPageSignal(); }

void LatticeInterface::RunListener::sinkActivated(bool active) { facade_.emitSinkActive(active); }

void LatticeInterface::RunListener::jointSetsReplaced() { emit facade_.updateJointPage(); }

void LatticeInterface::RunListener::zoneGridRebuilt(const IGlobal& model, ModelData* description) {
    // Only the facade's own model carries the relaxation grid.
    if (facade_.getGlobal() == &model) facade_.buildRelaxationGrid(description);
}

void LatticeInterface::RunListener::cycleStarted(double duration) { facade_.emitCycleStarted(duration); }

void LatticeInterface::RunListener::stepCountChanged(int steps) { facade_.emitStepCountChanged(steps); }

void LatticeInterface::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&LatticeInterface::stepCountChanged))
        stepCountReceivers_.fetch_add(1, std::memory_order_relaxed);
}

void LatticeInterface::disconnectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&LatticeInterface::stepCountChanged))
        stepCountReceivers_.fetch_sub(1, std::memory_order_relaxed);
}

void LatticeInterface::RunListener::cycleCompleted() { facade_.emitCycleCompleted(); }

bool LatticeInterface::RunListener::exchangeNodeSums(int kind) {
    if (!facade_.MPIDomainCommunicator()) return false;
    facade_.mpiCommunicateMechNode(kind);
    return true;
}

bool LatticeInterface::RunListener::exchangeSubLattice(int tag) {
    if (!facade_.MPIDomainCommunicator()) return false;
    facade_.mpiCommunicateSB(tag);
    return true;
}

bool LatticeInterface::RunListener::exchangeFluidJoints(FluidJointValues values, int tag) {
    if (!facade_.MPIDomainCommunicator()) return false;
    switch (values) {
    case FluidJointValues::State:
        facade_.mpiCommunicateFJ(tag);
        break;
    case FluidJointValues::Pressure:
        facade_.mpiCommunicateFJPressure(tag);
        break;
    case FluidJointValues::Temperature:
        facade_.mpiCommunicateFJTemp(tag);
        break;
    case FluidJointValues::Implicit:
        facade_.mpiCommunicateImplicitFJ(tag);
        break;
    case FluidJointValues::ImplicitSolve:
        facade_.mpiCommunicateImplicitSolveFJ(tag);
        break;
    }
    return true;
}

} // namespace morvellattice
