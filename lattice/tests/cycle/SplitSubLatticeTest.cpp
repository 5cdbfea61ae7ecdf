// A run split over processes restores and saves the sub-lattice as one
// process does: the sub-lattice cube (SplitSubLatticeModel.h, zones active,
// saved by one process) is restored and saved under mpirun on one process
// and on 2x1x1 and 2x2x1 boxes (lattice_split_sublattice_run), and each
// file is restored here by one process. The nodes come back byte for byte,
// the springs with the same states between the same nodes, the contact
// lists with the same contacts, the zones with the same flags; a split
// run's file holds its nodes in ascending global id (the position key) and
// numbers each zone's springs 0, 1, 2, ... Each rank of a split restore
// keeps its own nodes and every spring with an end in its box. A key
// collision and a failed write fail the save on every rank and leave the
// previous file as it was. A split results save keeps every spring. Every
// rank of a split restore computes the one-process critical time step of
// the sub-lattice.

#include "../../../common/tests/RunProgram.h"
#include "FacadeScope.h"
#include "SplitRunFixture.h"
#include "SplitSubLatticeModel.h"

#include "assembly/Global.h"
#include "core/Node.h"
#include "core/NodeSB.h"
#include "core/PackedWriter.h"
#include "core/Spring.h"
#include "core/SpringData.h"
#include "core/SpringML.h"
#include "cycle/LatticeInterface.h"
#include "decomposition/ProcessBoxes.h"
#include "model/ModelData.h"
#include "sublattice/GridSB.h"
#include "sublattice/SBLattice.h"
#include "sublattice/ZoneSB.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace morvellattice;

namespace {

const QString runner = QStringLiteral(DRAVO_SPLIT_SUBLATTICE_RUN);
const QString mpirun = QStringLiteral(DRAVO_MPIEXEC);

// The model box of the cube.
const morvelxd::ProcessBoxes boxesOf(int nx, int ny) {
    return morvelxd::ProcessBoxes({nx, ny, 1}, DVect3(-1.0, -0.5, -1.0), DVect3(0.0, 0.5, 0.0));
}

// As the runner writes a place.
std::string place(const DVect3& p) {
    char text[96];
    std::snprintf(text, sizeof text, "%.17g %.17g %.17g", p.x(), p.y(), p.z());
    return text;
}

using SpringKey = std::tuple<int32_t, std::string, std::string>; // zone, end places in order

// A sub-lattice restored by one process, by what does not depend on the
// numbering: nodes, contacts and springs by places.
struct SubLattice {
    std::map<std::string, std::string> nodes; // place -> record
    std::vector<DVect3> nodeOrder;
    std::map<SpringKey, std::string> springs;                   // record after its id and ends
    std::map<std::string, std::multiset<std::string>> contacts; // other place, area, centroid
    std::vector<std::pair<bool, size_t>> zones;                 // active, springs
    std::vector<std::vector<int64_t>> springIds;
    double margin = 0.0; // the main lattice's longest spring
};

SpringKey keyOf(int32_t zone, const NodeArray& nodes, const ISpring& s) {
    std::string a = place(nodes[size_t(s.end1())]->pos()), b = place(nodes[size_t(s.end2())]->pos());
    if (b < a) std::swap(a, b);
    return {zone, a, b};
}

SubLattice restored(const QString& path, bool outside = false) {
    facadetest::FacadeScope scope;
    ModelData model;
    splitsublattice::describe(model, outside);
    std::fstream in(path.toStdString(), std::ios::in | std::ios::binary);
    scope.facade.archive(true, &model, in, false, false);
    SubLattice r;
    const Global& global = *Global::instance();
    EXPECT_TRUE(global.isSubLatticeActive());
    if (!global.isSubLatticeActive()) return r;
    const NodeArray& mainNodes = global.L()->nodeArray();
    for (const SpringML* s : global.L()->springs())
        r.margin =
            std::max(r.margin, (mainNodes[size_t(s->end2())]->pos() - mainNodes[size_t(s->end1())]->pos()).mag());
    const GridSB& grid = global.subLattice()->grid();
    const NodeArray& nodes = grid.nodes();
    PackedWriter out;
    for (const Node* node : nodes) {
        out.clear();
        static_cast<const NodeSB*>(node)->packRecordTo(out);
        EXPECT_TRUE(r.nodes.emplace(place(node->pos()), std::string(out.data(), out.size())).second);
        r.nodeOrder.push_back(node->pos());
    }
    for (size_t n = 0; n < nodes.size(); ++n)
        for (const ConnectivityPoint& p : grid.connectivity()[n].points)
            if (!p.used)
                r.contacts[place(nodes[n]->pos())].insert(place(nodes[size_t(p.other)]->pos()) + " " +
                                                          std::to_string(p.area) + " " + place(p.point));
    for (const ZoneSB* zone : grid.zones()) {
        r.zones.emplace_back(zone->isActive(), zone->springs().size());
        r.springIds.emplace_back();
        for (const ISpring* s : zone->springs()) {
            const Spring& spring = *s->spring();
            out.clear();
            spring.packBaseStateTo(out, 0, 0);
            if (!spring.hasFlag(Spring::FLAG_100000)) spring.dataPart("test").packStateTo(out, false, 0, 0);
            EXPECT_TRUE(
                r.springs.emplace(keyOf(zone->index(), nodes, *s), std::string(out.data() + 24, out.size() - 24))
                    .second);
            r.springIds.back().push_back(spring.id_);
        }
    }
    scope.facade.reset();
    return r;
}

// What one rank kept, from the runner's OUT.rankR.
struct Kept {
    std::set<std::string> nodes;
    std::set<SpringKey> springs;
};

Kept keptBy(const QString& path) {
    Kept k;
    std::ifstream in(path.toStdString());
    std::string tag;
    while (in >> tag) {
        double v[6];
        int32_t zone = -1;
        if (tag == "n") {
            in >> v[0] >> v[1] >> v[2];
            k.nodes.insert(place(DVect3(v[0], v[1], v[2])));
        } else {
            in >> zone >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5];
            k.springs.insert({zone, place(DVect3(v[0], v[1], v[2])), place(DVect3(v[3], v[4], v[5]))});
        }
    }
    return k;
}

DVect3 parsePlace(const std::string& text) {
    double x = 0, y = 0, z = 0;
    std::sscanf(text.c_str(), "%lf %lf %lf", &x, &y, &z);
    return DVect3(x, y, z);
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SplitSubLattice : public splitcycle::SplitRunFixture {
protected:
    void SetUp() override {
        SplitRunFixture::SetUp();
        ASSERT_NO_THROW(splitsublattice::saveCube(dir.path(), statePath));
    }
    programtest::ProgramResult savedRun(int nx, int ny, const QString& out, const QStringList& extra = {}) {
        return runSplit(mpirun, runner, nx, ny, 1, 0, out, extra);
    }
};

} // namespace

TEST_F(SplitSubLattice, savedOnAnySplitReadsBackAsTheOneProcessSubLattice) {
    const SubLattice expected = restored(statePath);
    ASSERT_GT(expected.nodes.size(), 100u);
    ASSERT_GT(expected.springs.size(), 100u);
    // Nodes of inactive zones keep open contacts; active zones made springs.
    ASSERT_GT(expected.contacts.size(), 10u);
    ASSERT_LT(expected.contacts.size(), expected.nodes.size());
    size_t active = 0;
    for (const auto& zone : expected.zones)
        active += zone.first ? 1 : 0;
    ASSERT_GT(active, 0u);
    ASSERT_LT(active, expected.zones.size());

    struct Case {
        const char* name;
        int nx, ny;
        const char* from; // the state restored: the cube's or an earlier case's file
    } cases[] = {
        {"one process", 1, 1, nullptr},
        {"2x1x1", 2, 1, nullptr},
        {"2x2x1", 2, 2, nullptr},
        {"2x1x1 from the 2x2x1 file", 2, 1, "2x2x1"},
    };
    const QString cube = statePath;
    QByteArray oneProcessStep; // the sub-lattice's critical step, as "%a"
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statePath = c.from ? dir.filePath(QString(c.from) + ".sav") : cube;
        const QString out = dir.filePath(QString(c.name) + ".sav");
        const programtest::ProgramResult run = savedRun(c.nx, c.ny, out);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const SubLattice got = restored(out);
        EXPECT_EQ(got.zones, expected.zones);
        EXPECT_EQ(got.nodes.size(), expected.nodes.size());
        EXPECT_TRUE(got.nodes == expected.nodes) << "node records differ";
        EXPECT_EQ(got.springs.size(), expected.springs.size());
        EXPECT_TRUE(got.springs == expected.springs) << "springs missing or differing";
        EXPECT_TRUE(got.contacts == expected.contacts) << "contact lists differ";
        // Every rank of a split run takes the one-process time step, bit for
        // bit: the minimum over ranks of what each rank's springs give.
        if (c.nx * c.ny == 1) {
            oneProcessStep = contents(out + ".step0");
            const double step = std::strtod(oneProcessStep.constData(), nullptr);
            EXPECT_TRUE(step > 0.0 && step < 1e20) << oneProcessStep.toStdString();
            continue;
        }
        for (int r = 0; r < c.nx * c.ny; ++r)
            EXPECT_EQ(contents(out + ".step" + QString::number(r)), oneProcessStep) << "rank " << r;

        // Rank 0's layout: nodes in ascending global id, spring ids their
        // places in their zone.
        const morvelxd::ProcessBoxes boxes = boxesOf(c.nx, c.ny);
        for (size_t n = 1; n < got.nodeOrder.size(); ++n)
            ASSERT_LT(boxes.cellIndexOfPoint(got.nodeOrder[n - 1]), boxes.cellIndexOfPoint(got.nodeOrder[n])) << n;
        for (const std::vector<int64_t>& ids : got.springIds)
            for (size_t j = 0; j < ids.size(); ++j)
                ASSERT_EQ(ids[j], int64_t(j));

        // Each rank kept its own nodes, nodes near its box only, and every
        // spring with an end in its box.
        for (int r = 0; r < c.nx * c.ny; ++r) {
            SCOPED_TRACE(r);
            const Kept kept = keptBy(out + ".rank" + QString::number(r));
            std::set<SpringKey> springs;
            for (const auto& entry : expected.springs)
                if (boxes.rankOfPoint(parsePlace(std::get<1>(entry.first))) == r ||
                    boxes.rankOfPoint(parsePlace(std::get<2>(entry.first))) == r)
                    springs.insert(entry.first);
            EXPECT_FALSE(springs.empty());
            EXPECT_TRUE(kept.springs == springs) << kept.springs.size() << " springs kept of " << springs.size();
            const morvelxd::BoxBounds near = boxes.rankCellBox(r).grown(expected.margin);
            size_t own = 0, missing = 0, far = 0;
            for (const auto& entry : expected.nodes) {
                const bool mine = boxes.rankOfPoint(parsePlace(entry.first)) == r;
                own += mine ? 1 : 0;
                missing += mine && !kept.nodes.count(entry.first) ? 1 : 0;
            }
            for (const std::string& node : kept.nodes)
                far += expected.nodes.count(node) && near.contains(parsePlace(node)) ? 0 : 1;
            EXPECT_GT(own, 0u);
            EXPECT_EQ(missing, 0u) << "own nodes not kept";
            EXPECT_EQ(far, 0u) << "nodes kept beyond the margin or not in the file";
            EXPECT_LT(kept.nodes.size(), expected.nodes.size());
        }
    }
}

// Two sub-lattice nodes of the last rank under one global id, and a state
// file that rank 0 cannot write to the end: every rank learns of it,
// nothing is written.
TEST_F(SplitSubLattice, aRefusedSaveFailsOnEveryRankAndKeepsThePreviousFile) {
    struct Case {
        const char* option;
        std::string rank0, rank1; // how the ranks' messages begin
    } cases[] = {
        {"collide", "two elements of rank 1 share the key ",
         "Gathering the records of the state file was refused by rank 0: two elements of rank 1 share the key "},
        {"failwrite", "Unable to save model state: the state file could not be written",
         "Unable to save model state: writing the sub-lattice failed on process 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        const QString out = dir.filePath(QString("kept-%1.sav").arg(c.option));
        QFile previous(out);
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("the previous state");
        previous.close();
        const programtest::ProgramResult r = savedRun(2, 1, out, {QString(c.option)});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(contents(out), QByteArray("the previous state"));
        const QList<QByteArray> lines = contents(out + ".refused").split('\n');
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(lines[0].startsWith(QByteArray::fromStdString("rank 0: " + c.rank0))) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith(QByteArray::fromStdString("rank 1: " + c.rank1))) << lines[1].toStdString();
    }
}

// A results save of one process keeps only broken springs and springs with
// a joint property (the cube has neither); a split run's writes every
// spring some rank claims.
TEST_F(SplitSubLattice, aSplitResultsSaveWritesEverySpringARankClaims) {
    const SubLattice all = restored(statePath);
    ASSERT_FALSE(all.springs.empty());
    struct Case {
        int nx, ny;
        bool everySpring;
    } cases[] = {{1, 1, false}, {2, 1, true}, {2, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nx * c.ny);
        const QString out = dir.filePath(QString("results-%1%2.sav").arg(c.nx).arg(c.ny));
        const programtest::ProgramResult run = savedRun(c.nx, c.ny, out, {QStringLiteral("results")});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const SubLattice got = restored(out);
        EXPECT_TRUE(got.nodes == all.nodes);
        if (c.everySpring)
            EXPECT_TRUE(got.springs == all.springs) << got.springs.size() << " springs of " << all.springs.size();
        else
            EXPECT_TRUE(got.springs.empty()) << got.springs.size();
    }
}

// A sub-lattice box reaching beyond the model box ends at it: one process
// makes no node where no process box could own one, and a split run keeps
// and saves the same sub-lattice.
TEST_F(SplitSubLattice, aSubLatticeBoxBeyondTheModelBoxEndsAtItOnEverySplit) {
    const QString cut = dir.filePath("outside.sav");
    ASSERT_NO_THROW(splitsublattice::saveCube(dir.path(), cut, true));
    const SubLattice one = restored(cut, true);
    ASSERT_GT(one.nodes.size(), 100u);
    ASSERT_GT(one.springs.size(), 100u);
    const morvelxd::ProcessBoxes model = boxesOf(1, 1);
    size_t beyond = 0, nearTop = 0;
    for (const auto& node : one.nodes) {
        const DVect3 p = parsePlace(node.first);
        beyond += model.rankOfPoint(p) == 0 ? 0 : 1;
        nearTop += p.z() > -0.05 ? 1 : 0;
    }
    EXPECT_GT(nearTop, 0u) << "the grid reaches the model's top face";
    EXPECT_EQ(beyond, 0u) << "nodes beyond the model box";

    statePath = cut;
    const QString out = dir.filePath("outside-2x1x1.sav");
    const programtest::ProgramResult run = savedRun(2, 1, out, {QStringLiteral("outside")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const SubLattice split = restored(out, true);
    EXPECT_EQ(split.zones, one.zones);
    EXPECT_EQ(split.nodes.size(), one.nodes.size());
    EXPECT_TRUE(split.nodes == one.nodes) << "node records differ";
    EXPECT_TRUE(split.springs == one.springs) << split.springs.size() << " springs of " << one.springs.size();
    EXPECT_TRUE(split.contacts == one.contacts) << "contact lists differ";
}
