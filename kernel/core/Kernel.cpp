// The kernel object: lifecycle, forwarders to the facade, output and log,
// cancel flag and the refresh of plot items while a model cycles.

#include "core/Kernel.h"

#include "core/IGlobal.h"
#include "core/IMPIDomain.h"
#include "cycle/LatticeInterface.h"

#include "gorsk/Exception.h"
#include "model/UnitFactors.h"
#include "morvel/IKernelOutput.h"
#include "project/XmlContentHandler.h"

#include <QTimer>

#include <algorithm>

namespace morvellattice {

Kernel* Kernel::me_ = nullptr;

Kernel::Kernel() : QObject(nullptr) {
    // Both checks come before anything is allocated or registered, so a refused second
    // construction leaves the first kernel, its facade and the parse error sink as they were. The
    // destructor does not run for an object whose constructor threw.
    if (me_) throw Exception("The kernel is a singleton: a kernel exists already in this process");
    if (LatticeInterface::me_) throw Exception("The kernel owns the lattice facade: a facade exists already");
    lattice_ = new LatticeInterface;
    // Set before the sink is installed: the sink captures nothing and looks up me_ on every call,
    // so it needs a non-null me_ from then on.
    me_ = this;
    setInstance(this);
    XmlContentHandler::setParseErrorSink([](const QString& text) { me_->error(text); });

    LatticeInterface* f = lattice_;
    connect(f, &LatticeInterface::cycleStarted, this, &Kernel::onCycleStarted);
    // A plain callback, not a signal connection. It holds this, which stays valid because the
    // destructor deletes the facade while the kernel still exists.
    f->addStepHook([this](int steps) { onStepCountChanged(steps); });
    connect(f, &LatticeInterface::cycleCompleted, this, &Kernel::onCycleCompleted);
    connect(f, &LatticeInterface::updateJointPage, this, &Kernel::updateJointPage);
    connect(f, &LatticeInterface::updateHistoryPage, this, &Kernel::updateHistoryPage);
    connect(f, &LatticeInterface::updateProgress, this, &Kernel::updateProgress);
    connect(f, &LatticeInterface::simulationAborted, this, &Kernel::onSetAborted);
    connect(f, &LatticeInterface::sinkActive, this, &Kernel::updateActivateSink);
    connect(f, &LatticeInterface::multistepActive, this, &Kernel::updateActivateMultistep);

    // Writes through to the facade, so it can run only once lattice_ is set.
    setCanceled(false);
    logging_ = false;
}

Kernel::~Kernel() {
    // The model goes first, while the facade, me_ and the sink are still in place. A virtual call
    // made here runs Kernel's own resetModel, not an override.
    resetModel();
    resetTimer();
    removeMpiTempFile();
    delete lattice_;
    lattice_ = nullptr;
    if (me_ == this) {
        me_ = nullptr;
        setInstance(nullptr);
        XmlContentHandler::setParseErrorSink(nullptr);
    }
}

void Kernel::setOutput(morvel::IKernelOutput* output) {
    // The pointer is borrowed: the kernel does not delete it, so it must outlive its use here.
    // Null is allowed on the kernel's side, where each message method tests it.
    output_ = output;
    lattice_->setOutput(output);
}

bool Kernel::splitRun() const {
    const morvelxd::IMPIDomain* domain = lattice_->MPIDomain();
    // A domain that exists but is not initialised still counts as a single process.
    return domain && domain->isInitialized();
}

// The order of the test matters: MPIDomain() can be null, and getRank() is reached only after
// splitRun() has found a domain. With four ranks, rank 0 gets true and ranks 1 to 3 get false.
bool Kernel::writesFiles() const { return !splitRun() || lattice_->MPIDomain()->getRank() == 0; }

// ---- Forwarders ----

int Kernel::getNNodes() const { return lattice_->getNNodes(); }
int Kernel::getSpringCount() const { return lattice_->getSpringCount(); }
int Kernel::getSBNodeCount() const { return lattice_->getSBNodeCount(); }
int Kernel::getSBSpringCount() const { return lattice_->getSBSpringCount(); }
bool Kernel::isSubLatticeActive() const { return lattice_->isSubLatticeActive(); }
double Kernel::getFluidTimeStep() const { return lattice_->getFluidTimeStep(); }
double Kernel::getMatrixTimeStep() const { return lattice_->getMatrixTimeStep(); }
double Kernel::simulationTime() const { return lattice_->simulationTime(); }
unsigned long Kernel::stepCount() const { return lattice_->stepCount(); }
bool Kernel::allowGuiAcess() const { return lattice_->allowGuiAcess(); }
unsigned long long Kernel::seamFlag() const { return lattice_->seamFlag(); }
unsigned long long Kernel::excavationFlag() const { return lattice_->excavationFlag(); }
void Kernel::setNoThreads(int n) { lattice_->setNoThreads(n); }
void Kernel::setTraceInterval(int steps) { lattice_->setTraceInterval(steps); }
void Kernel::setTraceAfter(const double& time) { lattice_->setTraceAfter(time); }
void Kernel::setDomainSimple(const Vector3<int>& split) { lattice_->setDomainSimple(split); }
void Kernel::createMPIDomainAndCommunicator(ModelData* model) { lattice_->createMPIDomainAndCommunicator(model); }
void Kernel::setHistSamplingInterval(int steps) { lattice_->setHistSamplingInterval(steps); }
void Kernel::setEpsilon(const double& epsilon) { lattice_->setEpsilon(epsilon); }

void Kernel::setCes(bool on) { lattice_->setCes(on); }
void Kernel::readDxfFile(ModelData* model, const QString& path) { lattice_->readDxfFile(model, path); }
DXFData* Kernel::readDxfFile(const QString& path) { return lattice_->readDxfFile(path); }
void Kernel::applyBoreholeInitCondition(int borehole, const double& rate, const double& pressure, bool fieldUnits) {
    // The facade receives SI only. With fieldUnits, 1000 psi is passed on as about 6.89 MPa;
    // without it both values pass unchanged.
    lattice_->applyBoreholeInitCondition(borehole,
                                         units::toSI(rate, fieldUnits, units::cubicMetresPerSecondPerBblPerMin),
                                         units::toSI(pressure, fieldUnits, units::pascalPerPsi));
}
const IGlobal* Kernel::getGlobal() const { return lattice_->getGlobal(); }
const IGrid* Kernel::getRelaxationGrid() const { return lattice_->getRelaxationGrid(); }
const IGrid* Kernel::getSubLatticeGrid() const { return lattice_->getSubLatticeGrid(); }

bool Kernel::allowApertureChange() const {
    const IGlobal* model = getGlobal();
    // Throwing keeps "no model yet" distinct from a model whose flag is off.
    if (!model) throw Exception("Must run a simulation first");
    return model->allowApertureChange();
}

bool Kernel::microseismicityActive() const {
    const IGlobal* model = getGlobal();
    if (!model) throw Exception("Must run a simulation first");
    return model->isMicroseismicityActive();
}

// ---- Output and log ----

void Kernel::log(const QString& text) {
    if (logging_) logLines_.append(text);
}

void Kernel::information(const QString& text) {
    // log() drops the text while logging is off, so it reaches one place at most: the log, or else
    // the output. With logging off and no output installed it is lost.
    log(text);
    if (!logging_ && output_) output_->information(text);
}

// The kernel output shows the text alone; the other arguments are kept for
// the callers' sake.
void Kernel::warning(const QString& text, unsigned, int, const QString&) {
    log(text);
    if (!logging_ && output_) output_->warning(text);
}

void Kernel::error(const QString& text, int, const QString&, bool) {
    // Unlike information and warning, an error during a batch step goes to both the log and the
    // output. The fatal argument is ignored, so control returns to the caller either way.
    log(text);
    if (output_) output_->error(text);
}

void Kernel::progress(int percent, const QString& text) {
    // The log receives the text without the percentage.
    log(text);
    if (output_) output_->progress(percent, text);
}

// ---- Cancel flag ----

void Kernel::setCanceled(bool c) {
    // The flag is held twice, here for canceled() and in the facade. Change it through this
    // method, or the two can disagree.
    canceled_ = c;
    lattice_->setCanceled(c);
}

// ---- Plot refresh while cycling ----

void Kernel::onCycleStarted(double time) {
    if (updatePlotIntervalType_ == IntervalTime) {
        // A QTimer with interval 0 fires whenever the event loop is idle, so 0 and negative
        // settings become 1 ms.
        const int interval = std::max(1, updatePlotInterval_);
        if (plotTimer_) {
            // Reached when a cycle starts before the previous one was reported complete. Reusing
            // the timer avoids a second one that would double the refreshes.
            plotTimer_->setInterval(interval);
        } else {
            plotTimer_ = new QTimer(this);
            connect(plotTimer_, &QTimer::timeout, this, &Kernel::regeneratePlotItemsTime);
            plotTimer_->start(interval);
        }
    }
    emit cycleStarted(time);
}

void Kernel::onStepCountChanged(int stepCount) {
    // Zero is a multiple of every interval and would otherwise cause a refresh before the first
    // step.
    if (updatePlotIntervalType_ != IntervalSteps || stepCount == 0) return;
    // The lower bound of 1 also prevents a division by zero. With an interval of 500, counts 500
    // and 1000 refresh and 750 does not; with 0, every reported non-zero count does.
    if (stepCount % std::max(1, updatePlotInterval_) == 0) emit updatePlot(stepCount);
}

void Kernel::regeneratePlotItemsTime() { emit updatePlot(int(stepCount())); }

void Kernel::onCycleCompleted() {
    // Removed before the signal goes out, so slots that run on it directly no longer get timed
    // refreshes. The next cycle creates a timer with the interval then set.
    resetTimer();
    emit cycleCompleted();
}

void Kernel::resetTimer() {
    // Deleting null does nothing, so this may be called with no timer or twice in a row. The
    // pointer must be cleared because onCycleStarted uses it to choose between reusing and
    // creating a timer.
    delete plotTimer_;
    plotTimer_ = nullptr;
}

} // namespace morvellattice
