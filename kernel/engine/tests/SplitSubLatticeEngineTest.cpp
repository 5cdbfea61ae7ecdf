// The sub-lattice of a run split over processes goes on as on one process.
// The small sample with a sub-lattice is run by one process and saved; the
// state then goes on with mpirun on 1, 2 and 4 process boxes (-doms 1 1 1,
// 2 1 1, 1 1 2 and 2 2 1: the cuts at x = -1 and y = 0 run through the
// zones, the one at z = -1 below the upper zone, which the cracks of one
// process alone request) with double sums (-acc d) at one thread. Restored, all end with the same
// sub-lattice: the same active zones and spring count, every node's
// displacement and velocity bit for bit (nodes by their place) and the same
// broken springs. One case goes on for about 200 steps with its zone active
// throughout; in the other a zone activates in the split run itself.
// The start and each run are cases of their own (CTest entries side by
// side), each restoring its state; the comparison reads what they kept
// (SharedRuns.h).

#include "SharedRuns.h"

#include "assembly/Global.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "core/Node.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"
#include "sublattice/GridSB.h"
#include "sublattice/SBLattice.h"
#include "sublattice/ZoneSB.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

using programtest::ProgramResult;

namespace {

const QString engine = QStringLiteral(DRAVO_ENGINE_PATH);
const QString mpirun = QStringLiteral(DRAVO_MPIEXEC);
const QString sample = QStringLiteral(DRAVO_SAMPLES "/block-well-small-sublattice.xml");

int64_t bitsOf(double x) {
    int64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

using Place = std::array<int64_t, 3>;

Place placeOf(const DVect3& p) { return {bitsOf(p.x()), bitsOf(p.y()), bitsOf(p.z())}; }

// What a saved state holds of the sub-lattice, restored in this process.
struct SavedSubLattice {
    std::vector<int> activeZones;
    std::map<Place, std::array<int64_t, 6>> nodes; // place -> displacement, velocity
    std::set<std::pair<Place, Place>> broken;
    long long springs = 0;
};

SavedSubLattice restoredSubLattice(const QString& project) {
    using namespace morvellattice;
    SavedSubLattice r;
    Kernel kernel;
    ModelData model;
    BatchSimulation batch;
    const QStringList messages = kernel.loadXmlFile(project, &model, &batch, nullptr);
    EXPECT_TRUE(!messages.isEmpty() && messages.first().isEmpty());
    const QString failure = kernel.restoreState(project, &model);
    EXPECT_EQ(QString(), failure) << failure.toStdString();
    Global* global = Global::instance();
    if (!failure.isEmpty() || !global || !global->isSubLatticeActive()) {
        ADD_FAILURE() << "no active sub-lattice restored";
        return r;
    }
    const GridSB& grid = global->subLattice()->grid();
    for (const ZoneSB* zone : grid.zones()) {
        if (!zone->isActive()) continue;
        r.activeZones.push_back(zone->index());
        for (int32_t i : zone->nodeIndices()) {
            const Node* node = grid.nodes()[size_t(i)];
            std::array<int64_t, 6> values{};
            for (int axis = 0; axis < 3; ++axis) {
                values[size_t(axis)] = bitsOf(node->disp()[axis]);
                values[size_t(axis) + 3] = bitsOf(node->vel()[axis]);
            }
            r.nodes.emplace(placeOf(node->pos()), values);
        }
    }
    for (const ZoneSB* zone : grid.zones())
        for (const ISpring* s : zone->springs()) {
            ++r.springs;
            if (s->brokenState() == 0) continue;
            Place a = placeOf(grid.nodes()[size_t(s->end1())]->pos());
            Place b = placeOf(grid.nodes()[size_t(s->end2())]->pos());
            if (b < a) std::swap(a, b);
            r.broken.insert({a, b});
        }
    kernel.resetModel();
    return r;
}

// A restored sub-lattice as numbers kept beside its run, and back: the
// restores run in the runs' own entries, the comparison reads them.
std::vector<int64_t> flattened(const SavedSubLattice& r) {
    std::vector<int64_t> v{int64_t(r.activeZones.size())};
    v.insert(v.end(), r.activeZones.begin(), r.activeZones.end());
    v.push_back(r.springs);
    v.push_back(int64_t(r.nodes.size()));
    for (const auto& node : r.nodes) {
        v.insert(v.end(), node.first.begin(), node.first.end());
        v.insert(v.end(), node.second.begin(), node.second.end());
    }
    v.push_back(int64_t(r.broken.size()));
    for (const auto& spring : r.broken) {
        v.insert(v.end(), spring.first.begin(), spring.first.end());
        v.insert(v.end(), spring.second.begin(), spring.second.end());
    }
    return v;
}

SavedSubLattice unflattened(const std::vector<int64_t>& v) {
    sharedruns::NumberReader in{v};
    SavedSubLattice r;
    for (int64_t n = in.next(); n > 0 && !in.done(); --n)
        r.activeZones.push_back(int(in.next()));
    r.springs = in.next();
    for (int64_t n = in.next(); n > 0 && !in.done(); --n) {
        Place place{};
        std::array<int64_t, 6> values{};
        for (int64_t& x : place)
            x = in.next();
        for (int64_t& x : values)
            x = in.next();
        r.nodes.emplace(place, values);
    }
    for (int64_t n = in.next(); n > 0 && !in.done(); --n) {
        Place a{}, b{};
        for (int64_t& x : a)
            x = in.next();
        for (int64_t& x : b)
            x = in.next();
        r.broken.insert({a, b});
    }
    return r;
}

// The run's state restored in this process and kept beside it; the run
// complete once that has succeeded.
void keepRestored(const QString& name) {
    const SavedSubLattice saved = restoredSubLattice(sharedruns::folderOf(name) + "/sample.xml");
    if (::testing::Test::HasFailure()) return;
    ASSERT_TRUE(sharedruns::keepNumbers(name, flattened(saved)));
    sharedruns::markComplete(name);
}

QByteArray withItem(QByteArray xml, const QByteArray& item, const QByteArray& from, const QByteArray& to) {
    const QByteArray a = "<item name=\"" + item + "\" type=\"" + from + "<";
    EXPECT_EQ(1, xml.count(a)) << item.toStdString();
    xml.replace(a, "<item name=\"" + item + "\" type=\"" + to + "<");
    return xml;
}

struct Case {
    const char* name;
    QByteArray time;         // of the start, and of each run from its state
    QByteArray lower, upper; // sub-lattice extent
    QByteArray resolution;   // of the sub-lattice (cm)
    size_t activeAtStart;    // zones active in the saved start
    size_t activeAtEnd;
    bool explicitFluidStep = false; // factor 1 in place of the sample's implicit 100
};

// The sample with the case's sub-lattice, run for the case's time.
QByteArray fixture(const Case& c) {
    QFile f(sample);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray xml = f.readAll();
    xml = withItem(xml, "simulation time", "double\">3.000000000e-02", "double\">" + c.time);
    xml = withItem(xml, "subgrid extent lower", "vector\">-1.250000000e+00,-5.000000000e-01,-1.500000000e+00",
                   "vector\">" + c.lower);
    xml = withItem(xml, "subgrid extent upper", "vector\">-7.500000000e-01,5.000000000e-01,-5.000000000e-01",
                   "vector\">" + c.upper);
    xml = withItem(xml, "subgrid resolution", "double\">1.000000000e+01", "double\">" + c.resolution);
    if (c.explicitFluidStep) {
        // the Solution page's factor and the batch step's, which a full-flow step applies
        xml = withItem(xml, "fluid time step factor", "double\" hint=\"fluid time step factor\">1.000000000e+02",
                       "double\" hint=\"fluid time step factor\">1.000000000e+00");
        xml = withItem(xml, "fluid time step factor", "double\">1.000000000e+02", "double\">1.000000000e+00");
    }
    return xml;
}

// A case's runs keep their folders under <case>/ of the work folder.
QString startName(const Case& c) { return QString::fromLatin1(c.name) + QStringLiteral("/start"); }

struct Split {
    int processes, nx, ny, nz;
    QString name() const { return QStringLiteral("np%1_%2%3%4").arg(processes).arg(nx).arg(ny).arg(nz); }
};

// The one-process run first: the others are compared with it.
const std::vector<Split> splits = {{1, 1, 1, 1}, {2, 2, 1, 1}, {2, 1, 1, 2}, {4, 2, 2, 1}};

QString runName(const Case& c, const Split& s) { return QString::fromLatin1(c.name) + "/" + s.name(); }

// The case's sample run by one process, its state saved; the case's earlier
// runs are removed with it.
void makeStart(const Case& c) {
    QDir(sharedruns::folderOf(QString::fromLatin1(c.name))).removeRecursively();
    const QString folder = sharedruns::freshFolder(startName(c));
    ASSERT_TRUE(sharedruns::writeFile(folder + "/sample.xml", fixture(c)));
    const ProgramResult start =
        sharedruns::runIn(startName(c), engine, {"-in", folder + "/sample.xml", "-procs", "1", "-acc", "d"});
    ASSERT_EQ(0, start.exitCode) << start.out << start.err;
    keepRestored(startName(c));
}

// The saved start going on with mpirun on the split's process boxes.
void makeRun(const Case& c, const Split& s) {
    if (!sharedruns::isComplete(startName(c))) {
        ASSERT_NO_FATAL_FAILURE(makeStart(c));
    }
    const QString folder = sharedruns::freshFolder(runName(c, s));
    for (const char* file : {"sample.xml", "sample.sav"})
        ASSERT_TRUE(QFile::copy(sharedruns::folderOf(startName(c)) + "/" + file, folder + "/" + file));
    QTemporaryDir session;
    const QStringList arguments = {"--oversubscribe",
                                   "-np",
                                   QString::number(s.processes),
                                   engine,
                                   "-in",
                                   folder + "/sample.xml",
                                   "-doms",
                                   QString::number(s.nx),
                                   QString::number(s.ny),
                                   QString::number(s.nz),
                                   "-procs",
                                   "1",
                                   "-acc",
                                   "d"};
    const ProgramResult r =
        sharedruns::runIn(runName(c, s), mpirun, arguments, programtest::mpirunEnvironment(session.path()));
    ASSERT_EQ(0, r.exitCode) << r.out << r.err;
    keepRestored(runName(c, s));
}

// The one zone of the sample's extent at 5 cm, active from the first step,
// for 3 ms and 3 ms more (about 200 steps each); and two zones at 4 cm
// stacked along z inside the model, the upper one requested by the cracks
// of the second step: the start makes one step, each run from its state
// another, in which the split run builds that zone's springs. The second
// case takes the explicit fluid step (up to 100 sub-steps a step): with the
// sample's implicit one (one a step) the second step requests no zone.
const auto cases =
    ::testing::Values(Case{"goingOn", "3.000000000e-03", "-1.250000000e+00,-5.000000000e-01,-1.500000000e+00",
                           "-7.500000000e-01,5.000000000e-01,-5.000000000e-01", "5.000000000e+00", 1, 1},
                      Case{"activating", "1.500000000e-05", "-1.250000000e+00,-2.500000000e-01,-1.000000000e+00",
                           "-7.500000000e-01,2.500000000e-01,0.000000000e+00", "4.000000000e+00", 1, 2, true});

// The start and the runs from it, each an entry of its own under CTest.
class SplitSubLatticeStart : public ::testing::TestWithParam<Case> {};
class SplitSubLatticeRun : public ::testing::TestWithParam<std::tuple<Case, Split>> {};
// The runs compared.
class SplitSubLattice : public ::testing::TestWithParam<Case> {};

INSTANTIATE_TEST_SUITE_P(Cases, SplitSubLatticeStart, cases,
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Runs, SplitSubLatticeRun, ::testing::Combine(cases, ::testing::ValuesIn(splits)),
                         [](const ::testing::TestParamInfo<std::tuple<Case, Split>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name().toStdString();
                         });
INSTANTIATE_TEST_SUITE_P(Cases, SplitSubLattice, cases,
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_P(SplitSubLatticeStart, runsOnOneProcess) { makeStart(GetParam()); }

TEST_P(SplitSubLatticeRun, runsOnItsProcessBoxes) { makeRun(std::get<0>(GetParam()), std::get<1>(GetParam())); }

TEST_P(SplitSubLattice, goesOnOverProcessBoxesAsOnOneProcess) {
    const Case& c = GetParam();
    if (!sharedruns::isComplete(startName(c))) {
        ASSERT_NO_FATAL_FAILURE(makeStart(c));
    }
    const SavedSubLattice before = unflattened(sharedruns::keptNumbers(startName(c)));
    ASSERT_EQ(c.activeAtStart, before.activeZones.size());

    std::vector<SavedSubLattice> outcomes;
    std::vector<QByteArray> summaries; // the closing summary's sub-lattice line
    for (const Split& s : splits) {
        SCOPED_TRACE(runName(c, s).toStdString());
        if (!sharedruns::isComplete(runName(c, s))) {
            ASSERT_NO_FATAL_FAILURE(makeRun(c, s));
        }
        outcomes.push_back(unflattened(sharedruns::keptNumbers(runName(c, s))));
        const QByteArray out = sharedruns::readFile(sharedruns::folderOf(runName(c, s)) + "/run.out");
        const int at = out.indexOf("  sub-lattice: ");
        summaries.push_back(at < 0 ? QByteArray() : out.mid(at, out.indexOf('\n', at) - at));
    }
    // The summary counts the whole sub-lattice on every split, not rank 0's part.
    EXPECT_FALSE(summaries.front().isEmpty());
    for (size_t k = 1; k < summaries.size(); ++k)
        EXPECT_EQ(summaries.front().toStdString(), summaries[k].toStdString()) << splits[k].name().toStdString();
    const SavedSubLattice& one = outcomes.front();
    EXPECT_EQ(c.activeAtEnd, one.activeZones.size());
    EXPECT_TRUE(before.nodes != one.nodes) << "the sub-lattice did not move";
    for (size_t k = 1; k < outcomes.size(); ++k) {
        const SavedSubLattice& split = outcomes[k];
        EXPECT_EQ(one.activeZones, split.activeZones);
        EXPECT_EQ(one.springs, split.springs);
        EXPECT_EQ(one.broken, split.broken);
        ASSERT_EQ(one.nodes.size(), split.nodes.size());
        size_t differ = 0;
        for (const auto& entry : one.nodes) {
            const auto it = split.nodes.find(entry.first);
            differ += it == split.nodes.end() || it->second != entry.second ? 1 : 0;
        }
        EXPECT_EQ(0u, differ) << "of " << one.nodes.size() << " sub-lattice nodes";
    }
}

} // namespace
