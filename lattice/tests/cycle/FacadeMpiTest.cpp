// The facade across processes under mpirun: the process boxes and the
// communicator it creates from the description, the position key every
// process agrees on, and the exchange wrappers' failure report.
#include "../decomposition/SplitRunTestSupport.h"

#include "cycle/LatticeInterface.h"
#include "decomposition/DomainCommGhost.h"
#include "decomposition/MPIDomainSimple.h"
#include "model/ModelData.h"

#include "morvel/IKernelOutput.h"

#include <gtest/gtest.h>
#include <mpi.h>

#include <functional>
#include <string>
#include <vector>

using morvellattice::LatticeInterface;
using morvellattice::ModelData;
using morvelxd::IDomainInterComm;
using splittest::worldRank;
using splittest::worldSize;

namespace {

// The model box 300 m wide, 120 m long, 90 m high.
ModelData boxModel() {
    ModelData model;
    model.width = 300.0;
    model.length = 120.0;
    model.height = 90.0;
    return model;
}

struct QuietOutput : morvel::IKernelOutput {
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString&) override {}
    void progress(int, const QString&) override {}
    void waitNotice(const QString&) override {}
};

// A communicator whose exchanges record their calls and throw what throwing
// holds (nothing when it is empty).
struct RecordingComm : IDomainInterComm {
    std::vector<std::string> calls;
    std::function<void()> throwing;
    void record(const char* call) {
        calls.emplace_back(call);
        if (throwing) throwing();
    }
    QString getName() const override { return QStringLiteral("recording"); }
    void communicateNodeForces(MechNodeValues kind) override {
        record(kind == Forces ? "forces" : kind == Temperature ? "temperature" : "pressure");
    }
    void communicateFJ() override { record("fj"); }
    void communicateImplicitFJ() override { record("implicit"); }
    void communicateImplicitSolveFJ() override { record("implicit solve"); }
    void communicateFJTemp() override { record("fjTemp"); }
    void communicateFJPressure() override { record("fjPressure"); }
    void dumpFJCommMaps() override { calls.emplace_back("dump"); }
    void communicateSB() override { record("sb"); }
    void updateFJMultiMaps() override {}
    void updateSBMultiMaps() override {}
    void addFJointToMaps(morvellattice::FJoint*) override {}
    void addPipeToMaps(morvellattice::Pipe*) override {}
    void addSpringSBToMaps(morvellattice::SpringSB*) override {}
    void removeSpringNodesSB(morvellattice::SpringSB*) override {}
    void removeFJoint(morvellattice::FJoint*) override {}
    void removePipeJoints(morvellattice::Pipe*) override {}
};

struct Abort {
    QString message;
    int code = 0;
    int calls = 0;
};
Abort lastAbort;
void recordAbort(const QString& message, int code) {
    lastAbort.message = message;
    lastAbort.code = code;
    ++lastAbort.calls;
}

} // namespace

TEST(FacadeMpi, positionKeysOverTheModelBox) {
    LatticeInterface facade;
    ModelData model = boxModel();
    // The box as the lattice spans it: x over the length, y over the width.
    const double X = 120.0, Y = 300.0, H = 90.0, n = 2.0e6;
    const long long cells = 2000000LL;
    struct Case {
        const char* what;
        Vector3<double> pos;
        long long key;
    } cases[] = {
        {"lower corner", {-X, -Y / 2, -H}, 0},
        {"one and a half cells along x", {-X + 1.5 * X / n, -Y / 2, -H}, 1},
        {"one and a half cells along y", {-X, -Y / 2 + 1.5 * Y / n, -H}, cells},
        {"one and a half cells along z", {-X, -Y / 2, -H + 1.5 * H / n}, cells * cells},
        // The upper faces lie in the last cell of their axis, not the next axis.
        {"upper x face", {0.0, -Y / 2, -H}, cells - 1},
        {"upper corner", {0.0, Y / 2, 0.0}, (cells - 1) + cells * (cells - 1) + cells * cells * (cells - 1)},
        {"1 mm beyond x = 0", {0.001, 0.0, -1.0}, -1},
        {"1 mm beyond x = -X", {-X - 0.001, 0.0, -1.0}, -1},
        {"1 mm beyond y = Y/2", {-1.0, Y / 2 + 0.001, -1.0}, -1},
        {"1 mm beyond y = -Y/2", {-1.0, -Y / 2 - 0.001, -1.0}, -1},
        {"1 mm beyond z = 0", {-1.0, 0.0, 0.001}, -1},
        {"1 mm beyond z = -H", {-1.0, 0.0, -H - 0.001}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.key, facade.generateGlobalIDBasedOnPos(&model, c.pos)) << c.what;

    // Feet are converted before the test: one physical point, one key.
    ModelData feet;
    feet.width = 1000.0;
    feet.length = 400.0;
    feet.height = 300.0;
    feet.useFieldUnits = true;
    ModelData metres;
    metres.width = 1000.0 * 0.3048;
    metres.length = 400.0 * 0.3048;
    metres.height = 300.0 * 0.3048;
    const Vector3<double> corner(-metres.length, -metres.width / 2, -metres.height);
    for (const Vector3<double>& p : {Vector3<double>(-100.4, 117.5, -60.25), corner}) {
        EXPECT_NE(-1, facade.generateGlobalIDBasedOnPos(&metres, p));
        EXPECT_EQ(facade.generateGlobalIDBasedOnPos(&metres, p), facade.generateGlobalIDBasedOnPos(&feet, p));
    }
    EXPECT_EQ(-1, facade.generateGlobalIDBasedOnPos(nullptr, Vector3<double>(-1.0, 0.0, -1.0)));
}

TEST(FacadeMpi, createsTheBoxesAndTheCommunicatorTheDescriptionNames) {
    const int p = worldSize();
    LatticeInterface facade;
    QuietOutput output;
    facade.setOutput(&output);
    ModelData model = boxModel();

    struct Case {
        const char* what;
        Vector3<int> split;
        QString communicator;
        bool on;       // the domain is set up
        bool withComm; // a ghost communicator exists
    } cases[] = {
        {"a split of every process along x", {p, 1, 1}, QString(), p > 1, p > 1},
        {"a component below 1: the automatic split", {0, 2, 2}, QString(), p > 1, p > 1},
        {"a split that does not match the processes", {p + 1, 1, 1}, QString(), false, false},
        {"an unknown communicator", {p, 1, 1}, QStringLiteral("NoSuchCommunicator"), p > 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        facade.setDomainSimple(c.split);
        model.mpiDomainCommunicator = c.communicator;
        facade.createMPIDomainAndCommunicator(&model);
        EXPECT_EQ(c.on, facade.mpiOn());
        EXPECT_EQ(c.on, facade.MPIDomain() != nullptr); // a failed set-up leaves no domain
        ASSERT_EQ(c.withComm, facade.MPIDomainCommunicator() != nullptr);
        if (c.withComm) {
            EXPECT_EQ(morvelxd::DomainCommGhost::name(), facade.MPIDomainCommunicator()->getName());
            EXPECT_EQ(p, static_cast<morvelxd::MPIDomainSimple*>(facade.MPIDomain())->getSize());
        }
        facade.deleteMpi();
        EXPECT_FALSE(facade.mpiOn());
        EXPECT_EQ(nullptr, facade.MPIDomainCommunicator());
    }
    // A failed set-up over a split one leaves no communicator behind on the
    // deleted domain.
    model.mpiDomainCommunicator.clear();
    facade.setDomainSimple({p, 1, 1});
    facade.createMPIDomainAndCommunicator(&model);
    facade.setDomainSimple({p + 1, 1, 1});
    facade.createMPIDomainAndCommunicator(&model);
    EXPECT_FALSE(facade.mpiOn());
    EXPECT_EQ(nullptr, facade.MPIDomainCommunicator());
    facade.deleteMpi();

    // Only rank 0 of a split run keeps its output.
    EXPECT_EQ(p > 1 && worldRank() != 0, facade.output() != &output);
    EXPECT_NE(nullptr, facade.output());
    facade.setOutput(nullptr);
}

// The process boxes cover the box the lattice fills (x over the length, y
// over the width), also where length and width differ: every point of it
// has an owner, a point beyond it has none.
TEST(FacadeMpi, theProcessBoxesCoverTheLatticesBox) {
    const int p = worldSize();
    if (p < 2) GTEST_SKIP() << "needs a split run";
    LatticeInterface facade;
    QuietOutput output;
    facade.setOutput(&output);
    const ModelData model = boxModel(); // length 120 m, width 300 m
    facade.setDomainSimple({p, 1, 1});
    ModelData m = model;
    facade.createMPIDomainAndCommunicator(&m);
    ASSERT_TRUE(facade.mpiOn());
    const auto* domain = static_cast<const morvelxd::MPIDomainSimple*>(facade.MPIDomain());
    const struct {
        const char* what;
        DVect3 point;
        bool owned;
    } cases[] = {
        {"lower corner", {-120.0, -150.0, -90.0}, true},
        {"upper corner", {0.0, 150.0, 0.0}, true},
        {"far along y", {-60.0, 149.0, -45.0}, true},
        {"beyond the length", {-121.0, 0.0, -45.0}, false},
        {"beyond half the width", {-60.0, 151.0, -45.0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.owned, domain->rankOfPoint(c.point) >= 0) << c.what;
    // Slabs along x split the length: the first and the last end of it lie
    // in the first and the last box.
    EXPECT_EQ(0, domain->rankOfPoint(DVect3(-119.0, 0.0, -45.0)));
    EXPECT_EQ(p - 1, domain->rankOfPoint(DVect3(-1.0, 0.0, -45.0)));
    facade.deleteMpi();
    facade.setOutput(nullptr);
}

TEST(FacadeMpi, exchangeWrappersReportAFailedReceiveAndAbort) {
    LatticeInterface facade;
    LatticeInterface::setMpiAbort(&recordAbort);
    lastAbort = Abort();
    // Without a communicator every wrapper does nothing.
    facade.mpiCommunicateFJ(1000);
    facade.mpiCommunicateMechNode(0);
    EXPECT_EQ(0, lastAbort.calls);

    auto* comm = new RecordingComm;
    facade.setMPIDomainCommunicator(comm); // owned by the facade from here
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> calls; // on the communicator, a failure's dump included
        const char* prefix;
        int tag;
    } cases[] = {
        {"joint state",
         [&] { facade.mpiCommunicateFJ(1002); },
         {"fj", "dump"},
         "DomainCommGhost::communicateFJ() MPI_Recv: tag=3435",
         1002},
        {"implicit data",
         [&] { facade.mpiCommunicateImplicitFJ(1012); },
         {"implicit", "dump"},
         "DomainCommGhost::communicateFJ() MPI_Recv: tag=3495",
         1012},
        {"pressure",
         [&] { facade.mpiCommunicateFJPressure(1008); },
         {"fjPressure", "dump"},
         "DomainCommGhost::communicateFJPressure() MPI_Recv: tag=3439",
         1008},
        {"temperature",
         [&] { facade.mpiCommunicateFJTemp(1020); },
         {"fjTemp", "dump"},
         "DomainCommGhost::communicateFJTemp() MPI_Recv: tag=3439",
         1020},
        {"sub-lattice",
         [&] { facade.mpiCommunicateSB(4000); },
         {"sb"},
         "DomainCommGhost::communicateSB() MPI_Recv: tag=1435",
         4000},
        {"node pressure sums",
         [&] { facade.mpiCommunicateMechNode(2); },
         {"pressure"},
         "DomainCommGhost::communicateNodeForces() MPI_Recv: tag=3335",
         3357},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        comm->throwing = nullptr;
        comm->calls.clear();
        lastAbort = Abort();
        c.call();
        EXPECT_EQ(0, lastAbort.calls);
        ASSERT_EQ(1u, comm->calls.size());

        comm->throwing = [] { throw int(MPI_ERR_TRUNCATE); };
        comm->calls.clear();
        c.call();
        EXPECT_EQ(c.calls, comm->calls);
        ASSERT_EQ(1, lastAbort.calls);
        EXPECT_EQ(MPI_ERR_TRUNCATE, lastAbort.code);
        int errorClass = 0;
        MPI_Error_class(MPI_ERR_TRUNCATE, &errorClass);
        const QString expected = QStringLiteral("%1 Tag=%2  Rank=-1 Time=0 Error class='%3' Error='")
                                     .arg(QLatin1String(c.prefix))
                                     .arg(c.tag)
                                     .arg(errorClass);
        EXPECT_TRUE(lastAbort.message.startsWith(expected)) << lastAbort.message.toStdString();
    }
    facade.deleteMpi();
    LatticeInterface::setMpiAbort(nullptr);
}
