// The history kinds: every registered class clones as itself and writes
// its own block; the Parts' labels, names and unit conversions; the
// acceleration chart's derivative.

#include "HistoryTestSupport.h"

#include "plotitems/history/HistoryKinds.h"

#include "cassel/SaveBlock.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>
#include <cstring>
#include <memory>

using morvellattice::History;
using morvellattice::HistoryKind;
using morvellattice::PlotItemsHistKind;

namespace {

// Looks the kind up by class name and type and lets its entry build the object. An unknown pair
// gives null, so callers that loop over a table check the result first; the caller owns what is
// returned.
std::unique_ptr<PlotItemsHistKind> make(const char* className, int type = 0) {
    const HistoryKind* k = PlotItemsHistKind::find(className, type);
    if (!k) return nullptr;
    return std::unique_ptr<PlotItemsHistKind>(static_cast<PlotItemsHistKind*>(k->make(nullptr, type)));
}

// The class names of the blocks in bytes, in order (the top level only).
QStringList blockNames(const QByteArray& bytes) {
    // Walks the stream header by header and jumps over each body by its stored length, so blocks
    // nested inside a body don't appear in the list. Each entry is the name and version, such as
    // "PlotItemsHistBase 6".
    QStringList names;
    QDataStream in(bytes);
    while (!in.atEnd()) {
        quint32 magic = 0;
        QString name;
        quint32 version = 0;
        quint64 length = 0;
        in >> magic >> name >> version >> length;
        // A header cut short ends the walk; its half-read values must not be listed or used as a
        // length.
        if (in.status() != QDataStream::Ok) break;
        names << QStringLiteral("%1 %2").arg(name).arg(version);
        // skipRawData takes an int, which is ample for the small blocks written here.
        in.skipRawData(int(length));
    }
    return names;
}

QByteArray saved(const morvel3d::PlotItem& item) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    item.save(out);
    return bytes;
}

} // namespace

// Goes through the whole registry, so a newly registered kind is checked without a line of its
// own, apart from the count at the end.
TEST(PlotItemsHistKind, everyKindClonesAsItselfAndWritesItsOwnEmptyBlock) {
    QSet<QString> typeNames;
    for (const HistoryKind& k : PlotItemsHistKind::kinds()) {
        SCOPED_TRACE(k.className);
        // The type is passed along with the class because one class can serve several entries, as
        // the stimulated area chart does with types 1 to 3.
        std::unique_ptr<PlotItemsHistKind> item = make(k.className, k.itemType);
        ASSERT_TRUE(item);
        // Qt reports the class name with its namespace, whereas the registry holds it without. The
        // offset steps over the prefix.
        EXPECT_STREQ(k.className, item->metaObject()->className() + std::strlen("morvellattice::"));
        std::unique_ptr<morvel3d::PlotItem> clone(item->getClone(nullptr));
        // Comparing the meta objects' addresses demands the very same class. A subclass that
        // forgot its own Q_OBJECT or its registry entry would show up as its base.
        EXPECT_EQ(item->metaObject(), clone->metaObject());
        EXPECT_EQ(item->getType(), clone->getType());
        EXPECT_EQ(item->getTypeName(), clone->getTypeName());
        EXPECT_FALSE(typeNames.contains(item->getTypeName())) << "type names pick prototypes: one each";
        typeNames.insert(item->getTypeName());
        const QList<morvel3d::PlotItem::Entry> entries = item->getTreeNames();
        ASSERT_FALSE(entries.isEmpty());
        EXPECT_TRUE(entries[0].path.startsWith("History/"));
        const QStringList blocks = blockNames(saved(*item));
        // One block for each level of the hierarchy, in the order plot item, history base, kind.
        // Files depend on this order and on the names, so a change here changes the saved format.
        ASSERT_EQ(3, blocks.size());
        EXPECT_TRUE(blocks[0].startsWith("PlotItem "));
        EXPECT_EQ("PlotItemsHistBase 6", blocks[1]);
        EXPECT_EQ(QStringLiteral("%1 0").arg(k.className), blocks[2]);
        for (int code : k.codes)
            EXPECT_TRUE(item->matchesHistoryType(code));
        // Code 0 must match no kind, or a history without a type would be offered by a chart.
        EXPECT_FALSE(item->matchesHistoryType(0));
    }
    // Pins the size of the registry: adding or removing a kind means changing this number
    // knowingly.
    EXPECT_EQ(54, PlotItemsHistKind::kinds().size());
}

// Holds the texts letter by letter, including doubled spaces. They may look uneven, but a tidied
// label or type name is a change that the table will report.
TEST(PlotItemsHistKind, labelsAndNamesAsTheProgramShowsThem) {
    historytest::Description d;
    struct Case {
        const char* className;
        int type;
        const char* beforeInitialize;
        const char* si;
        const char* field;
        const char* typeName;
    };
    // The label before initialize is not simply the SI one: some kinds start without a unit, the
    // fluid time step starts empty, and the aperture chart loses the word History in SI but has it
    // in field units.
    const Case cases[] = {
        {"PlotItemsFluidPressureHistory", 0, "FluidPressure History (Pa)", "FluidPressure History (Pa)",
         "FluidPressure History (psi)", "Fluid Pressure History"},
        {"PlotItemsViscosityHistory", 0, "Viscosity History", "Viscosity History", "Viscosity History",
         "Average Fluid Viscosity  History"},
        {"PlotItemsCrackHistory", 0, "Cracks History (No. of cracks)", "Cracks History (No. of cracks)",
         "Cracks History (No. of cracks)", "Cracks  History"},
        {"PlotItemsDisplacementHistory", 0, "Displacement  History (m)", "Displacement  History (m)",
         "Displacement  History (in)", "Displacement  History"},
        {"PlotItemsStimulatedAreaHistory", 2, "Stimulated Area Shear History", "Stimulated Area Shear History (m2)",
         "Stimulated Area Shear History (ft^2)", "Stimulated Area Shear History"},
        {"PlotItemClusterPlacedProppantHist", 0, "Cluster Placed Proppant History",
         "Cluster Placed Proppant History (kg)", "Cluster Placed Proppant History (lb)",
         "Cluster Placed Proppant  History"},
        {"PlotItemStageTotalCarterLeakoffHist", 0, "Stage Total Carter Leak-off History",
         "Stage Total Carter Leak-off History (m3)", "Stage Total Carter Leak-off History (ft3)",
         "Stage Total Carter Leak-off History"},
        {"PlotItemFluidTimeStepHistory", 0, "", "Fluid Time Step History (secs)", "Fluid Time Step History (min)",
         "Fluid Time Step History"},
        {"PlotItemApertureHistory", 0, "Aperture History (m)", "Aperture (m)", "Aperture History (in)",
         "Aperture History"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        for (bool field : {false, true}) {
            d.model.useFieldUnits = field;
            std::unique_ptr<PlotItemsHistKind> item = make(c.className, c.type);
            ASSERT_TRUE(item);
            EXPECT_EQ(c.typeName, item->getTypeName());
            // Checked in both passes of the unit loop, so the label a chart is constructed with
            // may not depend on the description's units.
            EXPECT_EQ(c.beforeInitialize, item->getChart()->getYAxis()->getLabel());
            item->initialize(nullptr);
            // Initialize is the step that reads the unit flag and writes both axis labels; the
            // flag therefore has to be set before it.
            EXPECT_EQ(field ? c.field : c.si, item->getChart()->getYAxis()->getLabel());
            EXPECT_EQ(field ? "Time (min)" : "Time (sec)", item->getChart()->getXAxis()->getLabel());
        }
    }
    // spelled as the program spells them
    EXPECT_EQ("History/Fluid Temperarure", make("PlotItemFluidTemperatureHistory")->getTreeNames()[0].path);
    EXPECT_EQ("", make("PlotItemClusterTotalCarterLeakoffHist")->getKeyword());
    EXPECT_EQ("stimhist", make("PlotItemsStimulatedAreaHistory", 3)->getKeyword());
}

// One class stands for three charts, and the type alone decides which history it offers. Type 1
// goes with code 20, type 2 with 21 and type 3 with 22.
TEST(PlotItemsHistKind, stimulatedAreaTypesOfferDifferentHistories) {
    struct Case {
        int type;
        int code;
        morvellattice::HistoryType offered;
        const char* path;
    };
    const Case cases[] = {{1, 20, morvellattice::HtStimulatedAreaTension, "History/Stimulated Area Tension"},
                          {2, 21, morvellattice::HtStimulatedAreaShear, "History/Stimulated Area Shear"},
                          {3, 22, morvellattice::HtStimulatedAreaTotal, "History/Stimulated Area Total"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<PlotItemsHistKind> item = make("PlotItemsStimulatedAreaHistory", c.type);
        EXPECT_EQ(c.type, item->getType());
        // Each type is tried against all three codes, so accepting a neighbour's history fails as
        // surely as refusing its own.
        for (int code : {20, 21, 22})
            EXPECT_EQ(code == c.code, item->matchesHistoryType(code));
        EXPECT_EQ(c.offered, item->historyType());
        const QList<morvel3d::PlotItem::Entry> entries = item->getTreeNames();
        // An object of any of the three types lists all three tree entries. Types count from 1 and
        // the list from 0, hence the index type - 1.
        ASSERT_EQ(3, entries.size());
        EXPECT_EQ(c.path, entries[c.type - 1].path);
        EXPECT_EQ(c.type, entries[c.type - 1].type);
    }
}

// Each value is converted twice, once per unit system. In SI it must come back as it went in; in
// field units 100 degrees becomes 100 * 1.8 + 32 = 212 and 90 s becomes 1.5 min.
TEST(PlotItemsHistKind, convertsToFieldUnitsOnlyWhenTheModelUsesThem) {
    historytest::Description d;
    struct Case {
        const char* className;
        double si;
        double field;
    };
    // Equal numbers in both columns mark kinds without a conversion. That includes the fluid cycle
    // time, which stays at 12.5 although the fluid time step is turned into minutes.
    const Case cases[] = {
        {"PlotItemsDisplacementHistory", 1.0, 39.37007874015748},
        {"PlotItemsTemperatureHistory", 100.0, 212.0},
        {"PlotItemClusterTemperatureHistory", 20.0, 68.0},
        {"PlotItemsCrackHistory", 12.0, 12.0},
        {"PlotItemsFlowRateHistory", 1.0, 377.38864623},
        {"PlotItemsViscosityHistory", 0.001, 1.0},
        {"PlotitemTotalVolumeHistory", 2.0, 70.62933344297718},
        {"PlotItemsFluidPressureHistory", 1e6, 145.0377438972831},
        {"PlotitemSinkFlowRateHistory", 0.5, 188.694323115},
        {"PlotitemSinkTotalEnergyHistory", 5e6, 5e6},
        {"PlotItemFluidTimeStepHistory", 90.0, 1.5},
        {"PlotItemFluidCycleTimeHistory", 12.5, 12.5},
        {"PlotItemStageRelUnbalVolHistory", 0.25, 0.25},
        {"PlotItemStageInjectedProppantHist", 1.0, 2.20462262},
        {"PlotItemStageVolumeHist", 1.0, 35.31466672148859},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        for (bool field : {false, true}) {
            d.model.useFieldUnits = field;
            std::unique_ptr<PlotItemsHistKind> item = make(c.className);
            item->initialize(nullptr);
            // The tolerance is relative to the expected size, as the values run from 0.001 to 5e6
            // and one absolute bound would not suit them all.
            EXPECT_NEAR(field ? c.field : c.si, item->toDisplayUnits(c.si), 1e-12 * std::fabs(c.field));
        }
    }
}

// Each point is the change in velocity over the change in time since the row before, starting from
// velocity 0 at time 0. In the SI case that gives 0 / 1 = 0, then 2 / 1 = 2, then (6 - 2) / 1 = 4.
TEST(PlotItemsHistKind, accelerationDifferentiatesTheVelocityPerSecond) {
    historytest::Description d;
    d.model.histories = {historytest::history(History::ZVelocity, "vz")};
    struct Case {
        const char* what;
        bool field;
        std::vector<std::vector<double>> rows;
        QVector<DVect2> points;
    };
    // Feet in a metre. In field units the velocity is scaled by it, but the divisor stays in
    // seconds: 2 m/s over 1 s gives 2 * ft, not sixty times as much, although the axis shows 1/60
    // min steps.
    const double ft = 3.280839895013123;
    // With the repeated time, the row {1, 3} gives no point but still becomes the previous row:
    // the last point is (5 - 3) / 1 = 2. Keeping the 2 of the first row would give 3.
    const Case cases[] = {
        {"SI", false, {{1, 0}, {2, 2}, {3, 6}}, {DVect2(1, 0), DVect2(2, 2), DVect2(3, 4)}},
        {"field units: minutes on the axis, still per second",
         true,
         {{1, 0}, {2, 2}, {3, 6}},
         {DVect2(1 / 60.0, 0), DVect2(2 / 60.0, 2 * ft), DVect2(3 / 60.0, 4 * ft)}},
        // two rows at one time give no point: the quotient has no value
        {"a repeated sample time", false, {{1, 2}, {1, 3}, {2, 5}}, {DVect2(1, 2), DVect2(2, 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.model.useFieldUnits = c.field;
        std::unique_ptr<PlotItemsHistKind> item = make("PlotItemsAccelerationHistory");
        item->initialize(nullptr);
        item->addHistory(1);
        // The second pass catches a previous row carried over from the first. Starting from time 3
        // and velocity 6, the first SI point would be (0 - 6) / (1 - 3) = 3 instead of 0; points
        // appended to the old ones would fail the size check.
        for (int pass = 0; pass < 2; ++pass) { // again with the same data: the same points
            historytest::Records records(c.rows);
            item->plotSamples(records, [] { return true; });
            // Fetched after plotSamples in each pass, so the reference is to the points of that
            // generation.
            const QVector<DVect2>& got = item->getChart()->getPoints(0);
            ASSERT_EQ(c.points.size(), got.size());
            for (int i = 0; i < got.size(); ++i) {
                EXPECT_NEAR(c.points[i].x(), got[i].x(), 1e-12);
                EXPECT_NEAR(c.points[i].y(), got[i].y(), 1e-12);
            }
        }
    }
}
