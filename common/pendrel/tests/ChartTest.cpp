// The chart display item and the chart plot-item bases: series and their
// colours, the points a generation leaves, axis ticks, the chart's block
// (refused whole when damaged, NaN ranges read as automatic), and a failed
// generation cleared and reported once.

#include "cassel/DI2Chart.h"
#include "cassel/PlotItemChart.h"
#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

#include "support/EntityProbes.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using morvel3d::DI2Chart;

// The block of a chart with the given number of series, named s0, s1 and so on with ids from 1.
// The axis label is there so that a restore that stops half way would show: the chart it was read
// into would have taken the label.
QByteArray chartWith(int series) {
    DI2Chart chart;
    chart.getXAxis()->setLabel("Time (sec)");
    for (int i = 0; i < series; ++i)
        chart.addSeries(QStringLiteral("s%1").arg(i), quintptr(i + 1));
    return testsupport::saved(chart);
}

// A chart item whose generation fails while told to.
class FailingChart : public morvel3d::PlotItemChart {
public:
    QString getTypeName() const override { return "Failing"; }
    QString getTypeNameString() const override { return "Failing"; }
    PlotItem* getClone(QObject*) const override { return nullptr; }
    void generate(morvel3d::RenderTarget*) override {
        ++generations;
        // The points are set before the throw, so a failed generation leaves something behind that
        // render has to clear. They go to series 0, which is why the tests add a series before
        // they render.
        getChart()->setPoints(0, {DVect2(0, 1), DVect2(1, 2)});
        if (fail) throw std::runtime_error("Invalid history data");
    }
    bool fail = true;
    int generations = 0;
};

} // namespace

// addSeries returns the new index. Lookups that find nothing do not throw: an unknown name gives
// -1, an index out of range gives id 0 or null attributes.
TEST(DI2Chart, seriesKeepTheirNameIdAndPaletteColourAndAnnounceColourChanges) {
    DI2Chart chart;
    EXPECT_EQ(0, chart.addSeries("W1-S1-1-p", 3));
    EXPECT_EQ(1, chart.addSeries("2 flow", 2));
    EXPECT_EQ(2, chart.size());
    EXPECT_EQ(1, chart.getSeriesIndex("2 flow"));
    EXPECT_EQ(-1, chart.getSeriesIndex("none"));
    EXPECT_EQ(quintptr(3), chart.getSeriesID(0));
    EXPECT_EQ(quintptr(0), chart.getSeriesID(5));
    EXPECT_EQ(nullptr, chart.getSeriesAttributes(-1));
    EXPECT_EQ(DI2Chart::paletteColor(0), chart.getSeriesAttributes(0)->getLine()->getColor());
    EXPECT_EQ(DI2Chart::paletteColor(1), chart.getSeriesAttributes(1)->getLine()->getColor());
    EXPECT_NE(DI2Chart::paletteColor(0), DI2Chart::paletteColor(1));

    QSignalSpy colour(&chart, &DI2Chart::seriesColorChanged);
    // The colour is set on the line attribute, not on the chart; the chart passes the change on
    // with the colour and the name of the series.
    chart.getSeriesAttributes(1)->getLine()->setColor(Qt::darkYellow);
    ASSERT_EQ(1, colour.count());
    EXPECT_EQ(QColor(Qt::darkYellow), colour.at(0).at(0).value<QColor>());
    EXPECT_EQ("2 flow", colour.at(0).at(1).toString());

    // clear forgets the points, not the series
    chart.setPoints(0, {DVect2(0, 1)});
    chart.clear();
    EXPECT_EQ(2, chart.size());
    EXPECT_TRUE(chart.getPoints(0).isEmpty());
}

// The range covers all series that are on and leaves out the point with the NaN, so the first
// series adds x from 0 to 2 and y from -3 to 1.
TEST(DI2Chart, dataRangeTakesFinitePointsOfSeriesSwitchedOn) {
    DI2Chart chart;
    chart.addSeries("a", 1);
    chart.addSeries("b", 2);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    chart.setPoints(0, {DVect2(0, 1), DVect2(1, nan), DVect2(2, -3)});
    chart.setPoints(1, {DVect2(10, 100)});
    DVect2 lo, hi;
    chart.dataRange(&lo, &hi);
    EXPECT_EQ(DVect2(0, -3), lo);
    EXPECT_EQ(DVect2(10, 100), hi);
    chart.getSeriesAttributes(1)->setBool(false);
    // Reversing negates y: with the other series off, 1 and -3 become -1 and 3, so the lower bound
    // is -1 and the upper 3.
    chart.getSeriesAttributes(0)->setYReversed(true);
    chart.dataRange(&lo, &hi);
    EXPECT_EQ(DVect2(0, -1), lo);
    EXPECT_EQ(DVect2(2, 3), hi);
}

// Ticks are whole multiples of the step that lie inside the range, so they need not start at its
// lower end: -0.5 to 0.5 has a step of 0.2 and begins at -0.4. A range without length or with an
// infinite end has no ticks.
TEST(DI2Chart, ticksStepByOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        double lower, upper;
        QVector<double> ticks;
    };
    const Case cases[] = {
        {0, 10, {0, 2, 4, 6, 8, 10}},
        {-0.5, 0.5, {-0.4, -0.2, 0, 0.2, 0.4}},
        {0, 2.5e6, {0, 500000, 1e6, 1.5e6, 2e6, 2.5e6}},
        {1, 1, {}},
        {0, std::numeric_limits<double>::infinity(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upper);
        const QVector<double> t = DI2Chart::ticks(c.lower, c.upper);
        // The sizes must agree before the loop indexes both lists. The tolerance there grows with
        // the tick but never falls below 1e-9, which a tick at 0 needs.
        ASSERT_EQ(c.ticks.size(), t.size());
        for (int i = 0; i < t.size(); ++i)
            EXPECT_NEAR(c.ticks[i], t[i], 1e-9 * (1 + std::fabs(c.ticks[i])));
    }
}

TEST(DI2Chart, blockKeepsAxesAndSeriesAndIsRefusedWholeWhenDamaged) {
    DI2Chart chart;
    chart.getYAxis()->setRange(-1, 5);
    chart.addSeries("one", 7);
    // An id above 32 bits, to show that the block keeps its full width.
    chart.addSeries("two", 1ull << 40);
    chart.getSeriesAttributes(1)->getLine()->setColor(Qt::cyan);
    chart.setPoints(0, {DVect2(1, 1)});
    const QByteArray bytes = testsupport::saved(chart);

    DI2Chart back;
    QDataStream in(bytes);
    back.restore(in);
    ASSERT_EQ(2, back.size());
    EXPECT_EQ("two", back.getSeriesName(1));
    EXPECT_EQ(quintptr(1ull << 40), back.getSeriesID(1));
    EXPECT_EQ(QColor(Qt::cyan), back.getSeriesAttributes(1)->getLine()->getColor());
    // setRange switched the automatic range off, and that choice is saved along with the limits.
    EXPECT_FALSE(back.getYAxis()->getAutoRange());
    EXPECT_EQ(5.0, back.getYAxis()->getMaximum());
    EXPECT_TRUE(back.getPoints(0).isEmpty()); // points are generated, not saved

    // a count the block cannot hold, and a block cut short
    QByteArray huge;
    {
        // A valid start with both axes, then a count of 2147483647 with no series behind it. The
        // count has to be checked against what the block holds before it is used.
        QDataStream out(&huge, QIODevice::WriteOnly);
        morvel3d::SaveBlock block(out, 1, "DI2Chart");
        morvel3d::AttAxis x, y;
        x.setLabel("from the damaged block");
        x.save(out);
        y.save(out);
        out << qint32(0x7fffffff);
    }
    const QByteArray whole = chartWith(3);
    // Ten bytes short, so the damage comes only after the axes have been read.
    const QByteArray cut = whole.left(whole.size() - 10);
    for (const QByteArray& damaged : {huge, cut}) {
        // Has contents of its own, which a failed restore must leave untouched. Both damaged
        // blocks carry a label for the x axis, so the empty label at the end proves that nothing
        // was applied before the error.
        DI2Chart kept;
        kept.addSeries("mine", 9);
        QDataStream d(damaged);
        EXPECT_THROW(kept.restore(d), Exception);
        ASSERT_EQ(1, kept.size());
        EXPECT_EQ("mine", kept.getSeriesName(0));
        EXPECT_TRUE(kept.getXAxis()->getLabel().isEmpty());
    }
}

TEST(DI2Chart, aStoredRangeWithNaNReadsAsAutomatic) {
    morvel3d::AttAxis axis;
    axis.setRange(0, 1);
    QByteArray real = testsupport::saved(axis);
    // the range is the block's last two doubles
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QByteArray tail;
    {
        QDataStream t(&tail, QIODevice::WriteOnly);
        t << nan << 1.0;
    }
    // Two doubles of eight bytes each: the lower limit becomes NaN, the upper stays 1.
    real.replace(real.size() - 16, 16, tail);
    morvel3d::AttAxis back;
    // Turns the automatic range off first, so the true at the end can only come from the restore.
    back.setRange(2, 3);
    QDataStream in(real);
    back.restore(in);
    EXPECT_TRUE(back.getAutoRange());
}

TEST(PlotItemChart, makesAndOwnsAChartOrDrawsTheOneItIsGiven) {
    FailingChart own;
    ASSERT_NE(nullptr, own.getChart());
    EXPECT_EQ(2, own.dimension());
    EXPECT_TRUE(own.getExtent().isEmpty());
    DI2Chart given;
    class Given : public morvel3d::PlotItemChart {
    public:
        explicit Given(DI2Chart* c) : PlotItemChart(nullptr, c) {}
        QString getTypeName() const override { return "Given"; }
        QString getTypeNameString() const override { return "Given"; }
        PlotItem* getClone(QObject*) const override { return nullptr; }
    };
    {
        // The scope ends the item while the chart lives on. The chart is a local variable, so an
        // item that deleted it would break the test at this point.
        Given item(&given);
        EXPECT_EQ(&given, item.getChart());
    }
    given.addSeries("still here", 1); // the item did not delete it
    EXPECT_EQ(1, given.size());
}

TEST(PlotItemChart, aFailedGenerationClearsTheChartAndIsReportedOnce) {
    FailingChart item;
    item.getChart()->addSeries("s", 1);
    int warnings = 0;
    // The message handler is a plain function pointer, so its lambda cannot capture anything; it
    // reaches the count through this static pointer.
    static int* counter = nullptr;
    counter = &warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
            if (type == QtWarningMsg && m.contains("Invalid history data")) ++*counter;
        });
    // Every pass asks for a new generation and gets one, three in all, but the same failure is
    // reported only the first time.
    for (int pass = 0; pass < 3; ++pass) {
        item.regenerateRequired(true);
        item.render(nullptr, false, 0);
    }
    EXPECT_EQ(3, item.generations);
    EXPECT_EQ(1, warnings);
    EXPECT_EQ("Invalid history data", item.getGenerateError());
    // The points set before the throw are gone, while the series itself stays.
    EXPECT_TRUE(item.getChart()->getPoints(0).isEmpty());
    EXPECT_EQ(1, item.getChart()->size());
    // a good generation, then a failure is reported again
    item.fail = false;
    // A success empties the stored error, and with it the memory of what was reported, so the next
    // failure warns again with the same text.
    item.regenerateRequired(true);
    item.render(nullptr, false, 0);
    EXPECT_TRUE(item.getGenerateError().isEmpty());
    EXPECT_EQ(2, item.getChart()->getPoints(0).size());
    item.fail = true;
    item.regenerateRequired(true);
    item.render(nullptr, false, 0);
    EXPECT_EQ(2, warnings);
    // The handler must be put back before the test returns, since it writes to a local variable.
    qInstallMessageHandler(previous);
}

// Asking for a regeneration and rendering from inside generate would call generate again without
// end if render did not notice that it is already running. The inner call must skip the generation
// and leave the request standing.
TEST(PlotItemChart, aRenderFromInsideItsOwnGenerationDrawsNothing) {
    // an event pass inside a long generation reaches the item's render again
    class Reentered : public FailingChart {
    public:
        void generate(morvel3d::RenderTarget* target) override {
            FailingChart::generate(target);
            regenerateRequired(true);
            nested = render(target, false, 7);
        }
        unsigned nested = 0;
    };
    Reentered item;
    item.fail = false;
    item.getChart()->addSeries("s", 1);
    // No request is made first: a new item generates on its first render.
    item.render(nullptr, false, 0);
    EXPECT_EQ(1, item.generations);
    // The inner render was given 7 as its third argument and returns that plus the one series, 8.
    EXPECT_EQ(8u, item.nested);        // drew what was there: its one series
    EXPECT_TRUE(item.getRegenerate()); // the request made inside waits for the next drawing
}
