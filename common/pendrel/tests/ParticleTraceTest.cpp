// The particle trace item over the test kernel's traces: the polylines of
// a trace with a gap, a single record, traces that draw nothing (no id, an
// unknown id, an index outside the records), its title, the picker and
// command word, the value under the pointer and its block.

#include "brandol/PlotItemParticleTrace.h"

#include "support/EntityProbes.h"
#include "support/FrameworkKernel.h"
#include "support/PlanTarget.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QListWidgetItem>
#include <QSignalSpy>

namespace {

using morvel3d::PlotItemParticleTrace;
using testsupport::FrameworkKernel;
using testsupport::saved;
using testsupport::Words;

struct PickedTarget : PlanTarget {
    QList<unsigned> picked;
    QList<unsigned> getPIndices() override { return picked; }
};

PlotItemParticleTrace* traced(PlotItemParticleTrace& item, quint64 id) {
    Words words{QString::number(id)};
    EXPECT_TRUE(item.modify(words));
    return &item;
}

TEST(ParticleTraceTest, ARecordWithoutTheTraceEndsItsLine) {
    FrameworkKernel kernel;
    ProgramInAccess held(&kernel.program);
    struct Case {
        quint64 id;
        QVector<int> counts; // vertices per line
    };
    const Case cases[] = {
        {5, {5, 2}}, // records 0 to 4, then 8 and 9
        {6, {1}},    // one record: one vertex, no segment
        {0, {}},     // never chosen
        {99, {}},    // unknown to the kernel
        {8, {}},     // its index lies outside the records
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        PlotItemParticleTrace item;
        traced(item, c.id)->generate(nullptr);
        QVector<int> counts;
        for (int i = 0; i < item.getLines()->size(); ++i)
            counts << item.getLines()->getObject(i).count;
        EXPECT_EQ(c.counts, counts);
    }
    PlotItemParticleTrace item;
    traced(item, 5)->generate(nullptr);
    // the speed at each record: |(3, 4, 0)| (r + 1)
    EXPECT_DOUBLE_EQ(5.0, item.getLines()->getVertexValue(0));
    EXPECT_DOUBLE_EQ(45.0, item.getLines()->getVertexValue(5));
    EXPECT_EQ(DVect3(8, 0, 0), item.getLines()->getVertex(5));
}

TEST(ParticleTraceTest, TheTitleNamesTheTraceAndThePickerChoosesIt) {
    FrameworkKernel kernel;
    ProgramInAccess held(&kernel.program);
    PlotItemParticleTrace item;
    EXPECT_EQ(QStringLiteral("Particle Trace"), item.getTypeNameString());
    traced(item, 5);
    EXPECT_EQ(QStringLiteral("Particle Trace-A"), item.getTypeNameString());
    // a command word does not ask for a drawing; the picker does, with its text
    PlanTarget target;
    item.render(&target, false, 0);
    traced(item, 6);
    EXPECT_FALSE(item.getRegenerate());
    QSignalSpy names(&item, &PlotItemParticleTrace::particleTraceNameChanged);
    QListWidgetItem entry(QStringLiteral("C"));
    entry.setData(Qt::DecorationRole, QVariant::fromValue<qulonglong>(8));
    item.setParticleTrace(&entry);
    EXPECT_EQ(8u, item.getParticleTraceId());
    EXPECT_TRUE(item.getRegenerate());
    ASSERT_EQ(1, names.count());
    EXPECT_EQ(QStringLiteral("C"), names.at(0).at(0).toString());
    EXPECT_TRUE(item.getCommandSwitches().contains(QStringLiteral("8")));
    Words notANumber{QStringLiteral("trace")};
    EXPECT_FALSE(item.modify(notANumber));
}

TEST(ParticleTraceTest, TheValueUnderThePointerIsTheSpeedThere) {
    FrameworkKernel kernel;
    ProgramInAccess held(&kernel.program);
    PlotItemParticleTrace item;
    traced(item, 5);
    PickedTarget target;
    item.render(&target, false, 10);
    target.picked = {10};
    // the window point of (0, 0, 0), where the trace starts at speed 5
    const QStringList lines = item.processMouseOver(&target, QPoint(200, 150));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(QStringLiteral("Value 5"), lines.first());
    target.picked = {};
    EXPECT_EQ(QStringList(), item.processMouseOver(&target, QPoint(200, 150)));
    EXPECT_EQ(QStringList(), item.processMouseOver(nullptr, QPoint(200, 150)));
}

TEST(ParticleTraceTest, TheBlockKeepsTheTraceWithoutAskingForADrawing) {
    PlotItemParticleTrace item;
    traced(item, 5);
    item.getLines()->getAttLine()->setWidth(6);
    const QByteArray bytes = saved(item);
    PlotItemParticleTrace back;
    QDataStream in(bytes);
    back.restore(in);
    EXPECT_EQ(5u, back.getParticleTraceId());
    EXPECT_EQ(6.0, back.getLines()->getAttLine()->getWidth());
    EXPECT_FALSE(back.getHelp().filter(QStringLiteral("PARticletrace")).isEmpty());
}

} // namespace
