// The predicted and imported microseismic-event items: which events are
// drawn under each emission type and magnitude window and in which order,
// their radii against the automatic scale, their colour values, positions
// in either unit system, mouse-over texts, captions and plot blocks.

#include "CrackFixture.h"

#include "plotitems/cracks/PlotItemsAcousticEmission.h"
#include "plotitems/cracks/PlotItemsAcousticEmissionImported.h"

#include "support/QtPrinters.h"

#include "cassel/SaveBlock.h"

#include <QDataStream>

#include <cmath>
#include <limits>
#include <memory>

using namespace morvellattice;

namespace {

// Feet in one metre: the factor on expected positions and radii when the model uses field units.
constexpr double ft = 3.280839895013123;

// Four events with distinct magnitudes and start times, two of each kind, so that a wrong choice
// or order shows up in the list of magnitudes. Both signs occur, because the window works on
// signed magnitudes while the scale works on absolute ones.
struct PredictedEvents : ::testing::Test {
    void SetUp() override {
        f.build();
        // the model box's diagonal: the view size without a target
        size = (f.global()->extentMax() - f.global()->extentMin()).mag();
        // The arguments are position, magnitude and start time.
        f.addSlipEvent(DVect3(-0.5, 0.0, -0.5), -1.0, 0.01);
        f.addSlipEvent(DVect3(-0.4, 0.1, -0.5), 2.0, 0.02);
        f.addTensionEvent(DVect3(-0.3, 0.0, -0.4), -10.0, 0.03); // no positive moment
        f.addTensionEvent(DVect3(-0.2, 0.0, -0.3), 4.0, 0.04);
    }
    // Lists the drawn magnitudes in record order. The comparison can be exact because the small
    // whole numbers used here have exact float values.
    static std::vector<float> magnitudes(const PlotItemsAcousticEmission& item) {
        std::vector<float> list;
        for (const PredictedEventRecord& r : item.records())
            list.push_back(r.magnitude);
        return list;
    }
    cracktest::CrackFixture f;
    double size = 0.0;
};

TEST(PredictedEventsEmpty, noModelOrNoEventDrawsNothing) {
    cracktest::CrackFixture f;
    PlotItemsAcousticEmission item;
    item.generate(nullptr);
    EXPECT_EQ(0, item.spheres().size());
    f.build();
    // The model now exists but holds no events, which has to give the same empty result as having
    // no model.
    item.generate(nullptr);
    EXPECT_EQ(0, item.spheres().size());
    EXPECT_TRUE(item.records().empty());
    EXPECT_EQ((QStringList{"Color by: magnitude", "Emission Type: all"}), cracktest::captionTail(item, 2));
    // no event in the window: the largest magnitude of interest is the largest double
    EXPECT_EQ(std::numeric_limits<double>::max(), item.largestMagnitude());
}

TEST_F(PredictedEvents, typeAndWindowChooseTheEventsSlipEventsFirst) {
    struct Case {
        const char* what;
        int type;
        double min, max;
        std::vector<float> drawn;
        double largest;
    };
    const Case cases[] = {
        {"all", 0, -30000, 30000, {-1, 2, -10, 4}, 10},
        {"joint slip", 1, -30000, 30000, {-1, 2}, 2},
        {"broken spring", 2, -30000, 30000, {-10, 4}, 10},
        {"window bounds are inclusive", 0, -1, 2, {-1, 2}, 2},
        // the scan clips the events' span to the window: 1.999
        {"just outside", 0, -0.999, 1.999, {}, 1.999},
        {"no such type", 3, -30000, 30000, {}, std::numeric_limits<double>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotItemsAcousticEmission item;
        item.setEmissionType(c.type);
        item.setMinRange(c.min);
        item.setMaxRange(c.max);
        // Asked before generate, so the answer must follow from the settings and the model's
        // events alone.
        EXPECT_EQ(c.largest, item.largestMagnitude());
        item.generate(nullptr);
        EXPECT_EQ(c.drawn, magnitudes(item));
        ASSERT_EQ(int(c.drawn.size()), item.spheres().size());
        // Ordinals count the drawn records from 1, without gaps for events that the type or window
        // left out.
        for (size_t n = 0; n < item.records().size(); ++n)
            EXPECT_EQ(int32_t(n + 1), item.records()[n].ordinal);
    }
}

// A radius is the magnitude plus the largest absolute magnitude, times the scale. With 10 as the
// largest, -1 gives 9, 2 gives 12 and 4 gives 14 scale units. The event at -10 gives zero, yet it
// keeps its place among the spheres, so sphere and record indices still agree.
TEST_F(PredictedEvents, spheresGrowWithMagnitudeFromTheAutomaticScale) {
    for (const bool field : {false, true}) {
        SCOPED_TRACE(field ? "field units" : "SI");
        f.model.useFieldUnits = field;
        const double unit = field ? ft : 1.0;
        PlotItemsAcousticEmission item;
        item.generate(nullptr);
        // the largest |M| (10) as large as 5 % of the model's diagonal
        const double scale = 0.05 * size * unit / 10.0;
        EXPECT_NEAR(scale, item.scale().getScale(), 1e-12);
        ASSERT_EQ(4, item.spheres().size());
        EXPECT_NEAR(9.0 * scale, item.spheres().getRadius(0), 1e-12);
        EXPECT_NEAR(12.0 * scale, item.spheres().getRadius(1), 1e-12);
        EXPECT_EQ(0.0, item.spheres().getRadius(2));
        EXPECT_NEAR(14.0 * scale, item.spheres().getRadius(3), 1e-12);
        // Positions are converted to the display unit along with the radii: -0.4 m is about -1.312
        // ft. The colour values checked below are the same in both systems.
        EXPECT_NEAR(-0.4 * unit, item.spheres().getVertex(1).x(), 1e-12);
        EXPECT_NEAR(-0.3 * unit, item.spheres().getVertex(3).z(), 1e-12);
        EXPECT_EQ(2.0, item.spheres().getValue(1));
        item.setColorBy(1);
        // Colour values are filled in by generate, so a new choice shows in the spheres only after
        // another run.
        item.generate(nullptr);
        EXPECT_EQ(0.02, item.spheres().getValue(1));
        // the scale sets itself without asking for another generation
        cracktest::PickedTarget target;
        item.render(&target, false, 0);
        EXPECT_FALSE(item.getRegenerate());
    }
}

TEST_F(PredictedEvents, mouseOverCaptionAndSurfacePosition) {
    PlotItemsAcousticEmission item;
    item.setColorBy(1);
    // Only the two tension events remain, so index 1 is the event of magnitude 4 and index 2 is
    // one past the end, which yields no text.
    item.setEmissionType(2);
    item.generate(nullptr);
    EXPECT_EQ((QStringList{"Magnitude = 4.000e+00, Start time = 4.000e-02"}), cracktest::over(item, 1, 2));
    EXPECT_TRUE(cracktest::over(item, 2, 3).isEmpty());
    EXPECT_EQ((QStringList{"Color by: start time", "Emission Type: broken spring"}), cracktest::captionTail(item, 2));
    DVect3 at;
    EXPECT_TRUE(item.getSurfacePosition(nullptr, QPoint(), 1, &at));
    EXPECT_EQ(DVect3(-0.2, 0.0, -0.3), at);
    EXPECT_TRUE(item.getSurfacePosition(nullptr, QPoint(), 7, nullptr)); // vertex-bounded: always true
}

// Covers a full round trip first, then hand-written blocks restored into an item that already has
// non-default settings. A refused block must leave all of these as they were, and a version 1
// block must replace colour and type only.
TEST_F(PredictedEvents, theBlockKeepsTheSettingsAndAVersionOneBlockTheWindow) {
    PlotItemsAcousticEmission from;
    from.setColorBy(1);
    from.setEmissionType(2);
    from.setMinRange(-3.0);
    from.setMaxRange(3.0);
    from.scale().setTarget(0.2);
    PlotItemsAcousticEmission to;
    cracktest::roundTrip(from, to);
    EXPECT_EQ(1, to.colorBy());
    EXPECT_EQ(2, to.emissionType());
    EXPECT_EQ(-3.0, to.minRange());
    EXPECT_EQ(3.0, to.maxRange());
    EXPECT_EQ(0.2, to.scale().getTarget());

    struct Block {
        const char* what;
        quint32 version;
        qint32 colorBy, type;
        bool refused;
    };
    const Block blocks[] = {
        {"version 1: the window stays", 1, 0, 1, false},
        {"a colour outside the list", 2, 7, 0, true},
        {"an emission type outside the list", 2, 0, -1, true},
    };
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.what);
        QByteArray bytes;
        {
            // The stream and the block live in this inner scope, so both are destroyed, the block
            // first, before the bytes are read back.
            QDataStream out(&bytes, QIODevice::WriteOnly);
            PlotItemsAcousticEmission plain;
            // The qualified call writes the base part only, so that the item's own block can
            // follow with a chosen version and chosen values.
            plain.PlotItem::save(out);
            morvel3d::SaveBlock block(out, b.version, QStringLiteral("PlotItemsAcousticEmission"));
            plain.scale().save(out);
            out << b.colorBy << b.type;
            // The window is in the block from version 2 on. It differs from the item's -3 to 3, so
            // a refused block that had still applied its window would be noticed.
            if (b.version >= 2) out << -1.0 << 1.0;
        }
        QDataStream in(bytes);
        PlotItemsAcousticEmission item;
        // Gives the item colour 1, type 2 and the window -3 to 3 before the block under test is
        // read.
        cracktest::roundTrip(from, item);
        if (b.refused) {
            EXPECT_ANY_THROW(item.restore(in));
            EXPECT_EQ(1, item.colorBy());
            EXPECT_EQ(2, item.emissionType());
        } else {
            item.restore(in);
            EXPECT_EQ(b.colorBy, item.colorBy());
            EXPECT_EQ(b.type, item.emissionType());
        }
        EXPECT_EQ(-3.0, item.minRange());
        EXPECT_EQ(3.0, item.maxRange());
    }
}

// Three imported events placed 90 s after, 1.5 s before and exactly at the reference time, with
// stages 1 to 3. The list is cleared before filling and again after each test, so the counts rest
// on these three alone.
struct ImportedEvents : ::testing::Test {
    void SetUp() override {
        f.build();
        reference = QDateTime(QDate(2021, 6, 15), QTime(10, 0, 0));
        f.imported().clear();
        f.imported() << ImportedMicroseismicEvent(DVect3(-0.5, 0.0, -0.5), reference.addSecs(90), 2.0, 1)
                     << ImportedMicroseismicEvent(DVect3(-0.3, 0.2, -0.4), reference.addMSecs(-1500), -4.0, 2)
                     << ImportedMicroseismicEvent(DVect3(-0.1, 0.0, -0.2), reference, 1.0, 3);
    }
    void TearDown() override { f.imported().clear(); }
    cracktest::CrackFixture f;
    QDateTime reference;
};

// Under colour choice 1 the value is the signed offset from the reference in seconds, so the
// reference has to be set before generate. The event 1500 ms earlier gets -1.5.
TEST_F(ImportedEvents, everyEventIsASphereByAmplitudeTimeOrStage) {
    PlotItemsAcousticEmissionImported item;
    item.setReferenceDateTime(reference);
    struct Case {
        int colorBy;
        std::vector<double> values;
        const char* caption;
    };
    const Case cases[] = {
        {0, {2.0, -4.0, 1.0}, "Color by: amplitude"},
        {1, {90.0, -1.5, 0.0}, "Color by: date/time-secs"},
        {2, {1.0, 2.0, 3.0}, "Color by: stage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        item.setColorBy(c.colorBy);
        item.generate(nullptr);
        ASSERT_EQ(3, item.spheres().size());
        ASSERT_EQ(3u, item.records().size());
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(c.values[size_t(n)], item.spheres().getValue(n));
        EXPECT_EQ(c.caption, cracktest::captionTail(item, 1).value(0));
    }
    // the largest amplitude (2, made absolute) as large as 5 % of the events' extent
    const double size = (DVect3(-0.1, 0.2, -0.2) - DVect3(-0.5, 0.0, -0.5)).mag();
    EXPECT_NEAR(0.05 * size / 2.0, item.scale().getScale(), 1e-12);
    EXPECT_NEAR(2.0 * item.scale().getScale(), item.spheres().getRadius(0), 1e-12);
    EXPECT_EQ(DVect3(-0.3, 0.2, -0.4), item.spheres().getVertex(1));
    // The record keeps the offset in whole milliseconds, while the colour value above is in
    // seconds.
    EXPECT_EQ(-1500, item.records()[1].offsetMs);
    // an event before the reference shows its own date-time
    EXPECT_EQ((QStringList{"Magnitude = -4.000e+00, Time = 06-15-2021 09:59:58.500"}), cracktest::over(item, 1, 3));
    EXPECT_TRUE(cracktest::over(item, 3, 4).isEmpty());
    // without events: nothing, with or without a model
    f.imported().clear();
    // The item still holds three spheres from the last pass, so this also shows that generate
    // drops earlier results.
    item.generate(nullptr);
    EXPECT_EQ(0, item.spheres().size());
    EXPECT_TRUE(item.records().empty());
}

TEST_F(ImportedEvents, theBlockKeepsTheChoiceAndTheReference) {
    PlotItemsAcousticEmissionImported from;
    from.setColorBy(2);
    from.setReferenceDateTime(reference);
    PlotItemsAcousticEmissionImported to;
    cracktest::roundTrip(from, to);
    EXPECT_EQ(2, to.colorBy());
    EXPECT_EQ(reference, to.referenceDateTime());
    // a colour choice outside the list is refused and changes nothing
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        PlotItemsAcousticEmissionImported plain;
        plain.PlotItem::save(out);
        morvel3d::SaveBlock block(out, 0, QStringLiteral("PlotItemsAcousticEmissionImported"));
        // Valid choices run from 0 to 2, so 3 is the first one outside. The null date-time beside
        // it would replace the reference if the block were applied in part.
        out << qint32(3) << QDateTime();
    }
    QDataStream in(bytes);
    EXPECT_ANY_THROW(to.restore(in));
    EXPECT_EQ(2, to.colorBy());
    EXPECT_EQ(reference, to.referenceDateTime());
}

TEST(EventItemsIdentity, namesAndClones) {
    PlotItemsAcousticEmission predicted;
    PlotItemsAcousticEmissionImported imported;
    EXPECT_EQ("pae", predicted.getKeyword());
    EXPECT_EQ("Predicted Microseismicity", predicted.getTypeName());
    EXPECT_EQ("Microseismicity/Predicted", predicted.getTreeNames().value(0).path);
    EXPECT_EQ("iae", imported.getKeyword());
    EXPECT_EQ("Imported Microseismic Events", imported.getTypeName());
    EXPECT_EQ("Microseismicity/Imported", imported.getTreeNames().value(0).path);
    // The test owns the returned clones and deletes them through the unique pointers. The casts
    // below give null for another class, so they check the clone's real type.
    std::unique_ptr<morvel3d::PlotItem> a(predicted.getClone(nullptr)), b(imported.getClone(nullptr));
    EXPECT_NE(nullptr, qobject_cast<PlotItemsAcousticEmission*>(a.get()));
    EXPECT_NE(nullptr, qobject_cast<PlotItemsAcousticEmissionImported*>(b.get()));
}

} // namespace
