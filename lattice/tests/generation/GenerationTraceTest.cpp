// The debug trace of lattice generation: with the trace on, the build
// writes its counts to the model's output as information lines; with it
// off (the default) it writes none.

#include "LatticeBuildSupport.h"

#include "core/DebugTrace.h"
#include "generation/ExcludeContainer.h"
#include "generation/VoronoiSprings.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace buildtest;

namespace {

// The one line matching pattern (anchored), or an empty match.
QRegularExpressionMatch onlyLine(const RecordingOutput& out, const QString& pattern) {
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    QRegularExpressionMatch found;
    int hits = 0;
    for (const QString& line : out.informationLines) {
        const QRegularExpressionMatch m = re.match(line);
        if (m.hasMatch()) {
            found = m;
            ++hits;
        }
    }
    EXPECT_EQ(1, hits) << pattern.toStdString();
    return found;
}

} // namespace

// Base nodes report their replica counts and node total; Voronoi springs
// their block counts and spring count. The numbers are the lattice's own.
TEST(GenerationTrace, buildCountsAppearOnlyWithTheTraceOn) {
    for (bool voronoi : {false, true}) {
        {
            DebugTrace::Scope on(true);
            CubeModel m(1.0, 20.0, voronoi);
            if (voronoi) VoronoiSprings().addVoronoiSprings(*m.lattice, m.global);
            const RecordingOutput& out = m.output;

            const QRegularExpressionMatch replicas =
                onlyLine(out, QStringLiteral(" Creating multiple replicas of pbrick: (\\d+) (\\d+) (\\d+) = (\\d+)"));
            if (replicas.hasMatch()) {
                EXPECT_EQ(replicas.captured(1).toLongLong() * replicas.captured(2).toLongLong() *
                              replicas.captured(3).toLongLong(),
                          replicas.captured(4).toLongLong());
            }

            const QRegularExpressionMatch nodes = onlyLine(out, QStringLiteral("Number of nodes   =  (\\d+)"));
            if (voronoi) {
                onlyLine(out, QStringLiteral(" n_x \\d+ n_y \\d+ n_z \\d+"));
                const QRegularExpressionMatch springs =
                    onlyLine(out, QStringLiteral(" Number of Voronoi springs = (\\d+)"));
                EXPECT_EQ(m.lattice->statistics().nextSpringId, springs.captured(1).toInt());
                // Counted before the nodes outside the model were removed.
                EXPECT_LT(m.lattice->nodeArray().size(), nodes.captured(1).toULongLong());
            } else {
                EXPECT_EQ(m.lattice->nodeArray().size(), nodes.captured(1).toULongLong());
            }
        }
        CubeModel quiet(1.0, 20.0, voronoi);
        if (voronoi) VoronoiSprings().addVoronoiSprings(*quiet.lattice, quiet.global);
        EXPECT_TRUE(quiet.output.informationLines.empty()) << voronoi;
        EXPECT_FALSE(DebugTrace::enabled());
    }
}

TEST(GenerationTrace, exclusionListReportsItsDestruction) {
    RecordingOutput out;
    {
        DebugTrace::Scope on(true);
        ExcludeContainer list(&out);
        list.clear();
    }
    ASSERT_EQ(2u, out.informationLines.size()); // clear() and the destructor's
    EXPECT_EQ(QStringLiteral(" Destructing ExcludeContainer ..."), out.informationLines[0]);
    // A null output or the trace off writes nothing and does not fail.
    DebugTrace::Scope on(true);
    ExcludeContainer silent;
    silent.clear();
}
