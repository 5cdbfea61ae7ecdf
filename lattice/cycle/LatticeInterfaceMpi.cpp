// The process decomposition held by the facade: the process boxes and the
// ghost communicator of a split run, the exchanges of the time loop with
// their abort, and the position key every process agrees on.

#include "assembly/Global.h"
#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "cycle/LatticeInterface.h"
#include "decomposition/CheckedReceive.h"
#include "decomposition/DomainCommGhost.h"
#include "decomposition/MPIDomainSimple.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "morvel/IKernelOutput.h"
#include "worrin/Timer.h"

#include <QDebug>

#include <atomic>
#include <cmath>
#include <mpi.h>

namespace morvellattice {

namespace {

// Builds the domain and the ghost communicator from the model description, publishes both through
// setProcessDomain and owns them until deleteMpi. The exchanges of the time loop go through
// guardedExchange, which turns a failure into one message and hands it to the process-wide abort
// handler. The position key needs no domain: it follows from the model box and the coordinates
// alone, so equal input gives the same key on every rank. createMPIDomainAndCommunicator has to
// run before the exchanges, which do nothing without a communicator.
constexpr double cellsPerAxis = 2.0e6; // fine cells of the position key

// A success code is replaced by 1, so that an aborted job does not end with the exit code of a
// good one.
void abortAll(const QString&, int code) { MPI_Abort(MPI_COMM_WORLD, code == MPI_SUCCESS ? 1 : code); }

// Shared by all facades of the process; atomic because setMpiAbort may replace it while an
// exchange on another thread reads it.
std::atomic<LatticeInterface::MpiAbort> mpiAbort{&abortAll};

// The sink of every rank but 0 of a split run: rank 0 alone reports.
class SilentOutput final : public morvel::IKernelOutput {
public:
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString&) override {}
    void progress(int, const QString&) override {}
    void waitNotice(const QString&) override {}
};
// Static storage keeps the pointer given to run_ valid after createMPIDomainAndCommunicator
// returns.
SilentOutput silentOutput;

// The model box's extents along x, y and z (m): the lattice spans x in
// [-length, 0], y in [-width/2, width/2], z in [-height, 0], and the process
// boxes and position ids follow it.
struct ModelBox {
    double x, y, z;
};

ModelBox modelBox(const ModelData& model) {
    const ModelInSI::Frame frame = ModelInSI::Frame::of(model);
    return {frame.length, frame.width, frame.height};
}

QString orDefault(const QString& name, const char* fallback) {
    return name.isEmpty() ? QString::fromLatin1(fallback) : name;
}

// Index of v in [0, extent] split into cellsPerAxis cells, the upper face in
// the last cell.
long long cellOf(double v, double extent) {
    const double cell = extent / cellsPerAxis;
    const long long i = static_cast<long long>(std::trunc(v / cell));
    // With an extent of 10 a cell is 0.000005 wide: v = 10 lands at about 2,000,000 and is cut to
    // 1,999,999, the last index.
    return std::min(i, static_cast<long long>(cellsPerAxis) - 1);
}

} // namespace

// A null handler brings back abortAll, so the stored pointer can be called without a check.
void LatticeInterface::setMpiAbort(MpiAbort abort) { mpiAbort.store(abort ? abort : &abortAll); }

void LatticeInterface::deleteMpi() {
    // The published pointers are cleared first, so that no one reaches a deleted object through
    // them; the communicator then goes before the domain it works on.
    setProcessDomain(nullptr, nullptr);
    delete mpiCommunicator_;
    mpiCommunicator_ = nullptr;
    delete mpiDomain_;
    mpiDomain_ = nullptr;
}

bool LatticeInterface::mpiOn() const { return mpiDomain_ && mpiDomain_->isInitialized(); }

void LatticeInterface::createMPIDomainAndCommunicator(ModelData* model) {
    if (!model) return;
    morvelxd::MPIDomainSimple* simple = nullptr;
    if (orDefault(model->mpiDomain, ModelData::defaultMpiDomain) == QLatin1String("SimpleRectangularDomain")) {
        const ModelBox box = modelBox(*model);
        // The communicator works on the domain: it goes with it.
        deleteMpi();
        const Vector3<int>& n = domainSplit_;
        // One component below 1 is enough to drop the whole requested split and use the
        // constructor that gets the box alone.
        simple = n.x() < 1 || n.y() < 1 || n.z() < 1
                     ? new morvelxd::MPIDomainSimple(box.x, box.y, box.z)
                     : new morvelxd::MPIDomainSimple(n.x(), n.y(), n.z(), box.x, box.y, box.z);
        if (simple->isInitialized()) {
            mpiDomain_ = simple;
            if (simple->getRank() != 0 && run_.output()) run_.setOutput(&silentOutput);
        } else {
            qDebug().noquote() << QStringLiteral("mpiDomain invalid init. ") + simple->errorText();
            // deleteMpi has already cleared both members, so after this failure the communicator
            // branch is skipped and null pointers are published.
            delete simple;
            simple = nullptr;
        }
    }
    if (orDefault(model->mpiDomainCommunicator, ModelData::defaultMpiDomainCommunicator) ==
            morvelxd::DomainCommGhost::name() &&
        mpiDomain_) {
        delete mpiCommunicator_;
        // The cast is unchecked: a domain held here has to be an MPIDomainSimple, as the one
        // assigned above is.
        mpiCommunicator_ =
            new morvelxd::DomainCommGhost(static_cast<morvelxd::MPIDomainSimple*>(mpiDomain_), nullptr, nullptr);
        setProcessDomain(mpiDomain_, mpiCommunicator_);
        if (mpiDomain_->getRank() == 0) qDebug().noquote() << "mpiDomain and MPIDomainCommunicator  -- has been set.";
        return;
    }
    setProcessDomain(mpiDomain_, mpiCommunicator_);
    qDebug().noquote() << "mpiDomain and MPIDomainCommunicator  -- HAS NOT BEEN SET!";
}

long long LatticeInterface::generateGlobalIDBasedOnPos(ModelData* model, const Vector3<double>& pos) const {
    if (!model) return -1;
    const ModelBox box = modelBox(*model);
    const double x = pos.x() + box.x;
    const double y = pos.y() + box.y / 2.0;
    const double z = pos.z() + box.z;
    // Both faces of the box count as inside. The negated form also sends a NaN coordinate to -1.
    if (!(x >= 0.0 && x <= box.x && y >= 0.0 && y <= box.y && z >= 0.0 && z <= box.z)) return -1;
    // A box with a zero extent can pass the test above at its single coordinate, and cellOf would
    // then divide zero by zero.
    if (!(box.x > 0.0 && box.y > 0.0 && box.z > 0.0)) return -1;
    const long long n = static_cast<long long>(cellsPerAxis);
    // Cells (3, 2, 1) give 3 + 4,000,000 + 4,000,000,000,000 = 4,000,004,000,003. The largest key
    // is just under 8.0e18 and fits a signed 64-bit integer; raising cellsPerAxis beyond about
    // 2.09e6 would overflow it, and any change alters the keys.
    return cellOf(x, box.x) + n * cellOf(y, box.y) + n * n * cellOf(z, box.z);
}

void LatticeInterface::dumpFJCommMaps() {
    if (mpiCommunicator_) mpiCommunicator_->dumpFJCommMaps();
}

QString LatticeInterface::formatMpiErrorMsg(int errorCode, int tag, const QString& prefix) const {
    int errorClass = 0;
    if (MPI_Error_class(errorCode, &errorClass) != MPI_SUCCESS) errorClass = MPI_ERR_UNKNOWN;
    char text[MPI_MAX_ERROR_STRING] = {};
    int length = 0;
    // A code that MPI cannot describe leaves the error text empty instead of failing the report.
    // Without a model the time reads 0, without a domain the rank reads -1.
    if (MPI_Error_string(errorCode, text, &length) != MPI_SUCCESS) length = 0;
    const Global* g = model_ ? dynamic_cast<const Global*>(model_) : nullptr;
    const double time = g ? g->clock().time : 0.0;
    const int rank = mpiDomain_ ? mpiDomain_->getRank() : -1;
    return prefix + QStringLiteral(" Tag=%1  Rank=%2 Time=%3 Error class='%4' Error='%5'")
                        .arg(tag)
                        .arg(rank)
                        .arg(time, 0, 'g')
                        .arg(errorClass)
                        .arg(QString::fromLocal8Bit(text, length));
}

// Runs one exchange and reports its failure. The tag serves the message only and is not passed to
// the exchange.
template <typename Exchange>
void LatticeInterface::guardedExchange(Exchange exchange, bool dumpMaps, const char* prefix, int tag) {
    if (!mpiCommunicator_) return;
    int code = MPI_SUCCESS;
    QString detail;
    try {
        exchange(*mpiCommunicator_);
        return;
    } catch (int c) {
        code = c;
    } catch (const morvelxd::ExchangeFailure& e) {
        // Keeps the failure's own code for the message and the abort, where the general handler
        // below can only give MPI_ERR_OTHER.
        code = e.code();
        detail = QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        code = MPI_ERR_OTHER;
        detail = QString::fromUtf8(e.what());
    }
    // Has to come before the abort, since the default handler ends the process.
    if (dumpMaps) mpiCommunicator_->dumpFJCommMaps();
    QString message = formatMpiErrorMsg(code, tag, QString::fromLatin1(prefix));
    if (!detail.isEmpty()) message += QStringLiteral(" (") + detail + QLatin1Char(')');
    qDebug().noquote() << message;
    // If a handler set through setMpiAbort returns, this method returns normally too and the
    // caller carries on as after a good exchange.
    mpiAbort.load()(message, code);
}

// The exchanges with FJ in their names ask for the map dump on failure; the other two pass false.
void LatticeInterface::mpiCommunicateFJ(int tag) {
    guardedExchange([](morvelxd::IDomainInterComm& c) { c.communicateFJ(); }, true,
                    "DomainCommGhost::communicateFJ() MPI_Recv: tag=3435", tag);
}

void LatticeInterface::mpiCommunicateImplicitFJ(int tag) {
    guardedExchange([](morvelxd::IDomainInterComm& c) { c.communicateImplicitFJ(); }, true,
                    "DomainCommGhost::communicateFJ() MPI_Recv: tag=3495", tag);
}

void LatticeInterface::mpiCommunicateImplicitSolveFJ(int tag) {
    guardedExchange([](morvelxd::IDomainInterComm& c) { c.communicateImplicitSolveFJ(); }, true,
                    "DomainCommGhost::communicateImplicitSolveFJ() MPI_Recv: tag=3495", tag);
}

void LatticeInterface::mpiCommunicateFJPressure(int tag) {
    guardedExchange([](morvelxd::IDomainInterComm& c) { c.communicateFJPressure(); }, true,
                    "DomainCommGhost::communicateFJPressure() MPI_Recv: tag=3439", tag);
}

void LatticeInterface::mpiCommunicateFJTemp(int tag) {
    guardedExchange([](morvelxd::IDomainInterComm& c) { c.communicateFJTemp(); }, true,
                    "DomainCommGhost::communicateFJTemp() MPI_Recv: tag=3439", tag);
}

void LatticeInterface::mpiCommunicateSB(int tag) {
    guardedExchange([](morvelxd::IDomainInterComm& c) { c.communicateSB(); }, false,
                    "DomainCommGhost::communicateSB() MPI_Recv: tag=1435", tag);
}

// The kind selects the values to exchange and also shifts the reported tag: kind 2 appears as
// Tag=3357. The scoped timer covers failure handling as well as the exchange.
void LatticeInterface::mpiCommunicateMechNode(int kind) {
    morvel::ScopedTimer timer("Node forces comm time");
    guardedExchange(
        [kind](morvelxd::IDomainInterComm& c) {
            c.communicateNodeForces(static_cast<morvelxd::IDomainInterComm::MechNodeValues>(kind));
        },
        false, "DomainCommGhost::communicateNodeForces() MPI_Recv: tag=3335", kind + 3355);
}

} // namespace morvellattice
