/*
 * Tests the cluster record apart from its joint section: derived values, unit conversion, keys,
 * activation, shape tests, the velocity window, CSV output and the binary archive. Most tests
 * build a cluster, set its fields directly and check one method's result. The archive tests share
 * a small model with boreholes and springs: a filled cluster is stored to bytes, and a second
 * cluster of the same lattice reads them back, whole, cut short or rebuilt in an older layout.
 * Springs must be indexed by id before a restore, because the record can only be tied to springs
 * the lattice can look up.
 */
#include "../generation/ClusterPathSupport.h"
#include "../generation/ClusterTestSupport.h"
#include "fluid/PerforationClusters.h"

#include "core/Archive.h"
#include "core/Borehole.h"
#include "core/StateVersion.h"

#include "gorsk/Exception.h"

#include <QTextStream>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <streambuf>
#include <string>

using namespace clustertest;

namespace {

Clust blank() { return Clust(nullptr, {}, 0.0, 0, false, 0, 0, 0, 0, 0, 0, {}, {}, {}, 0); }

// Splits one CSV line into its fields (double-quoted fields may hold commas).
QStringList csvFields(const QString& line) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // A doubled quote inside a quoted field stands for one literal quote; the extra step
            // over the second one keeps it from being taken as the closing quote. The field \"say
            // \"\"one\"\"\" thus comes back as say \"one\".
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it, so it is added here. An empty line gives one empty
    // field, and a trailing comma gives an empty last field.
    fields << field;
    return fields;
}

QString header(const Clust& c, bool fieldUnits) {
    QString text;
    QTextStream out(&text);
    c.writeCsvHeader(fieldUnits, out);
    out.flush();
    return text;
}

QString row(const Clust& c, bool fieldUnits) {
    QString text;
    QTextStream out(&text);
    c.writeCsvRow(fieldUnits, out);
    out.flush();
    return text;
}

} // namespace

TEST(ClustFrictionCoefficient, isFactorOverNSquaredDToTheFourthCdSquared) {
    struct Case {
        bool withDrop;
        int32_t n;
        double d, cd, factor, expected;
    };
    // The first case works out as n^2 = 144, d^4 = 1e-8 and cd^2 = 0.7921, giving about 7.08e5.
    // The cases with a zero in the divisor expect 0 instead of an infinite coefficient, and the
    // 100000 case fails if n is squared in 32 bits.
    const Case cases[] = {
        {true, 12, 0.01, 0.89, 0.807249, 0.807249 / (144.0 * 1e-8 * 0.89 * 0.89)},
        {true, 1, 0.02, 0.6, 2.0, 2.0 / (1.6e-7 * 0.36)},    // one perforation tunnel
        {true, 100000, 0.01, 1.0, 1.0, 1.0 / (1e10 * 1e-8)}, // n^2 beyond 32 bits
        {true, 0, 0.01, 0.89, 0.807249, 0.0},                // no perforations
        {true, 12, 0.0, 0.89, 0.807249, 0.0},                // no diameter
        {true, 12, 0.01, 0.0, 0.807249, 0.0},                // no discharge coefficient
        {false, 12, 0.01, 0.89, 0.807249, 0.0},              // no pressure drop
    };
    for (const Case& k : cases) {
        const Clust c(nullptr, {}, 0.5, 1, k.withDrop, k.n, k.d, k.cd, k.factor, 0, 0, {}, {}, {}, 0);
        // The tolerance is relative, since the results range from 0.01 to above 1e7. For an
        // expected 0 it shrinks to 0, so those cases must give exactly zero.
        EXPECT_NEAR(c.perfFrictionCoefficient_, k.expected, 1e-12 * std::fabs(k.expected)) << k.n << " " << k.d;
    }
}

TEST(ClustReaders, convertOnTheWayOutAndKeepTheFirstPrintableIndex) {
    Clust c(nullptr, {1, 2, 3}, 0.5, 7, false, 0, 0, 0, 0, Clust::OpenHole, 1, {}, {}, {}, 0);
    // One psi in pascals; the apertures below are one and two inches in metres. Field units
    // therefore mean feet for positions but inches for apertures.
    c.pressure_ = 6894.757;
    c.avgAperture_ = 0.0254;
    c.maxAperture_ = 0.0508;
    EXPECT_EQ(c.getPosition(false), DVect3(1, 2, 3));
    EXPECT_NEAR(c.getPosition(true).z(), 3 / 0.3048, 1e-12);
    EXPECT_NEAR(c.getPressure(true), 1.0, 1e-9);
    EXPECT_NEAR(c.getAverageAperture(true), 1.0, 1e-12);
    EXPECT_NEAR(c.getMaxAperture(true), 2.0, 1e-12);
    EXPECT_EQ(c.getMaxAperture(false), 0.0508);
    EXPECT_EQ(c.getID(), 7u);
    // The stored indices count from 0 and the printed ones from 1, so 0, 2, 0 becomes 1-3-1.
    c.wellIndex_ = 0;
    c.segmentIndex_ = 2;
    c.clusterIndex_ = 0;
    EXPECT_EQ(c.getPrintableIndex(), QStringLiteral("1-3-1"));
    // Fresh formatting would now give 1-3-12. The first call's text is kept, so the indices must
    // be final before anyone asks for the printable form.
    c.clusterIndex_ = 11;
    EXPECT_EQ(c.getPrintableIndex(), QStringLiteral("1-3-1"));
}

TEST(ClustKey, matchesOnlyAnEqualKeyOfAWellAndSegmentOfTheModel) {
    ModelData model;
    addWell(model, 0, {0, 0, 0}, {1, 0, 0}).segments.resize(3);
    addWell(model, 0, {0, 0, 0}, {1, 0, 0});
    struct Case {
        ClusterKey own, asked;
        bool matches;
    };
    // Equal keys are not enough: the well and segment must exist in the model too. The cluster
    // number is only compared, not checked against the model, which is why {1, 0, 4} matches.
    const Case cases[] = {
        {{0, 2, 0}, {0, 2, 0}, true},        {{1, 0, 4}, {1, 0, 4}, true},  {{0, 2, 0}, {0, 2, 1}, false},
        {{0, 2, 0}, {1, 2, 0}, false},       {{0, 3, 0}, {0, 3, 0}, false}, // no fourth segment
        {{2, 0, 0}, {2, 0, 0}, false},                                      // no third well
        {{-1, -1, -1}, {-1, -1, -1}, false},                                // indices never set
    };
    for (const Case& k : cases) {
        Clust c = blank();
        c.wellIndex_ = k.own.wellIndex;
        c.segmentIndex_ = k.own.segmentIndex;
        c.clusterIndex_ = k.own.clusterIndex;
        EXPECT_EQ(c.key(), k.own);
        EXPECT_EQ(c.matchesKey(k.asked, model), k.matches) << k.own.wellIndex << k.own.segmentIndex;
    }
}

TEST(ClustActivation, needsInsideFluidNodesAndAttachesTheInnerJointsOnce) {
    HandLattice h;
    Clust& c = *h.lattice->perforationClusters().addCluster(nullptr, {}, 1.0, 1, false, 0, 0, 0, 0, Clust::OpenHole, 0,
                                                            {}, {}, {});
    SpringML& s = h.spring({0, 0, 0}, {0.1, 0, 0});
    // Filling the list directly leaves the global joint count at 0, which is the state the
    // activation has to reject.
    c.springsIn_.push_back(&s);

    c.setActive(false, *h.lattice); // deactivating never throws
    try {
        c.setActive(true, *h.lattice);
        FAIL() << "a cluster without fluid nodes was activated";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Error: Active cluster has 0 fluid nodes");
    }
    // The failed call still leaves the cluster active, but the first activation is not used up and
    // the node of the spring is not marked. A later call with joints present can therefore still
    // do the attaching.
    EXPECT_TRUE(c.isActive());
    EXPECT_TRUE(c.firstActivation_);
    EXPECT_EQ(h.nodeAt(s.end1()).mark_, 0);

    c.globalFluidJointCount_ = 1; // as attaching one inside joint sets it
    c.setActive(true, *h.lattice);
    EXPECT_EQ(h.nodeAt(s.end1()).mark_, 1);
    EXPECT_FALSE(c.firstActivation_);
    // Clearing the mark by hand makes a second attachment visible: if reactivation attached the
    // joints again, the mark would return to 1.
    h.lattice->nodeArray()[size_t(s.end1())]->mark_ = 0;
    c.setActive(false, *h.lattice);
    c.setActive(true, h.lattice);           // the model's lattice
    EXPECT_EQ(h.nodeAt(s.end1()).mark_, 0); // not attached again
}

TEST(ClustInside, cylindersIncludeTheirEndPlanesAndSpheresTheirSurface) {
    const Clust ball(nullptr, {0, 0, 0}, 1.0, 1, false, 0, 0, 0, 0, 0, 0, {}, {}, {}, 0);
    const Clust tube(nullptr, {0, 0, 0}, 1.0, 2, false, 0, 0, 0, 0, 0, Clust::cylinderShape, {-1, 0, 0}, {1, 0, 0}, {},
                     0);
    // The sphere includes its surface: distance 1 is inside, while {1, 0.01, 0} has a squared
    // distance of 1.0001 and is out. The cylinder is closed along its axis, so the end plane x = 1
    // belongs to it, but open radially, so a point at exactly the radius does not.
    EXPECT_TRUE(ball.isInside({1, 0, 0}));
    EXPECT_FALSE(ball.isInside({1, 0.01, 0}));
    EXPECT_TRUE(tube.isInside({1, 0.5, 0}));
    EXPECT_TRUE(tube.isInside({0, 0.99, 0}));
    EXPECT_FALSE(tube.isInside({0, 1.0, 0})); // exactly the radius from the axis
    EXPECT_FALSE(tube.isInside({1.01, 0, 0}));
}

TEST(ClustFrontVelocity, averagesTheGrowthOfTheRootAreaOverTheWholeWindow) {
    Clust c = blank();
    EXPECT_EQ(c.averageVelocity_, 0.0);
    c.oldArea_ = 1.0;
    c.area_ = 4.0;
    c.addVelocitySample(0.0); // dt = 0: nothing recorded
    EXPECT_EQ(c.velocitySamples_.next, 0);
    // A sample is the growth of the square root of the area, divided by 4 and by the time step,
    // here 0.5.
    c.addVelocitySample(0.5); // (2 - 1) / 4 / 0.5
    // The divisor is the full window of 5000 slots even when only one is filled, so the average
    // starts low and rises as samples come in.
    c.updateAverageVelocity();
    EXPECT_EQ(c.velocitySamples_.values[0], 0.5);
    EXPECT_NEAR(c.averageVelocity_, 0.5 / 5000.0, 1e-18);

    // Unlike a zero time step, which leaves the window untouched, a step without growth takes up a
    // slot and pulls the average down.
    c.oldArea_ = 4.0; // no growth: a zero sample
    c.addVelocitySample(0.5);
    EXPECT_EQ(c.velocitySamples_.next, 2);
    EXPECT_EQ(c.velocitySamples_.values[1], 0.0);

    c.oldArea_ = 0.0;
    c.area_ = 1.0;
    // Fills slots 2 to 4999, that is 4998 samples of (1 - 0) / 4 / 1. The position then rests at
    // 5000, one past the end, and wraps only when the next sample is written.
    for (int i = 2; i < 5000; ++i)
        c.addVelocitySample(1.0); // 0.25 each
    EXPECT_EQ(c.velocitySamples_.next, 5000);
    c.addVelocitySample(0.125); // the 5001st overwrites slot 0
    EXPECT_EQ(c.velocitySamples_.next, 1);
    EXPECT_EQ(c.velocitySamples_.values[0], 2.0);
    // Slot 0 now holds (1 - 0) / 4 / 0.125 = 2 in place of the first 0.5, and slot 1 still holds
    // the zero sample: (2 + 0 + 1249.5) / 5000 = 0.2503.
    c.updateAverageVelocity();
    EXPECT_NEAR(c.averageVelocity_, (2.0 + 4998 * 0.25) / 5000.0, 1e-12);
}

TEST(ClustCsv, headerLinesAreVerbatimAndEveryRowFillsEachColumn) {
    const Clust c = blank();
    const QString si = header(c, false);
    const QString field = header(c, true);
    // The two headers differ in more than units: the 26th column has no name here and is temp
    // Volume Change in field units. Both have 39 columns, so one row layout serves either.
    const char* const expectedSi =
        "Stage Name, active, id, printable index, x(m), y(m), z(m), Pressure(Pa),radius(m), num f j"
        "oints, no springs in, no springs intersect, pipe count, no fJoints In, no fJoints InOut,av"
        "g aperture, avg aperture0, max Avg Aperture, max aperture,  avg aperture count,Prop Volume"
        ", Volume,  Plugged Volume, Stage Prop Conc Inc, Old Volume,,No Fld nodes path 1 , Total Ca"
        "rter Leakoff, CarterIncVol, No Balls Plugged, Pressure Drop,Area, Old Area, Fines Volume, "
        "Acc. Volume Change, Drop Exceeded, Bucket Prop Conc, Volume Inc, no GlobalFluidJoints";
    const char* const expectedField =
        "Stage Name, active, id, printable index, x(ft), y(ft), z(ft), Pressure(psi),radius(ft), nu"
        "m fluid joints, no springs in, no springs intersect, pipe count, no fJoints In, no fJoints"
        " InOut,avg aperture, avg aperture0, max Avg Aperture, max aperture,  avg aperture count,Pr"
        "op Volume, Volume,  Plugged Volume, Stage Prop Conc Inc, Old Volume, temp Volume Change,No"
        " Fld nodes path 1 , Total Carter Leakoff, CarterIncVol, No Balls Plugged, Pressure Drop,Ar"
        "ea, Old Area, Fines Volume, Acc. Volume Change, Drop Exceeded, Bucket Prop Conc, Volume In"
        "c, no GlobalFluidJoints";
    EXPECT_EQ(si, QString::fromLatin1(expectedSi) + '\n');
    EXPECT_EQ(field, QString::fromLatin1(expectedField) + '\n');

    struct Case {
        QString stageName;
        bool active, dropExceeded, fieldUnits;
    };
    // Stage names with a comma or quotes would shift or alter the columns if they were written
    // bare, and the empty name must still take up its column.
    const Case cases[] = {
        {QStringLiteral("Stage 1"), true, true, false},
        {QStringLiteral("Stage 1,Stage 2"), false, false, true}, // a cluster of two stages
        {QStringLiteral("say \"one\""), true, false, false},
        {QString(), false, true, true},
    };
    for (const Case& k : cases) {
        Clust r(nullptr, {1, 2, 3}, 0.5, 4, false, 0, 0, 0, 0, 0, 0, {}, {}, k.stageName, 0);
        r.active_ = k.active;
        r.dropExceeded_ = k.dropExceeded;
        r.totalCarterLeakoff_ = 0.75;
        const QString line = row(r, k.fieldUnits);
        EXPECT_FALSE(line.contains('\n'));
        // The header ends with a newline and the row does not, so the newline is cut off before
        // splitting; otherwise it would stick to the last column name.
        const QStringList columns = csvFields(header(r, k.fieldUnits).chopped(1));
        const QStringList values = csvFields(line);
        ASSERT_EQ(values.size(), columns.size()) << line.toStdString();
        EXPECT_EQ(values[0], k.stageName);
        EXPECT_EQ(values[1], k.active ? "Active" : "Inactive");
        // The lookup needs the leading space, which is part of the column name. Finding 0.75 there
        // shows that the columns before it are aligned as well.
        EXPECT_EQ(values[columns.indexOf(QStringLiteral(" Total Carter Leakoff"))], "0.75");
        EXPECT_EQ(values[columns.indexOf(QStringLiteral(" Drop Exceeded"))],
                  k.dropExceeded ? "DropExc=yes" : "DropExc=no");
    }
}

TEST(ClustCsv, rowWritesEachValueUnderItsColumnConvertingOnlyPositionPressureAndRadius) {
    HandLattice h;
    Clust c(nullptr, {0.3048, 0.6096, -0.3048}, 0.1524, 3, false, 0, 0, 0, 0, 0, 0, {}, {}, "S2", 0);
    c.wellIndex_ = 0;
    c.segmentIndex_ = 1;
    c.clusterIndex_ = 2;
    c.active_ = true;
    c.pressure_ = 68947.57;
    // Set apart from the joint lists, which stay empty: the row shows 5 as the joint count but 0
    // for both the inside and the crossing joints.
    c.fluidJointCount_ = 5;
    c.springsIn_.push_back(&h.spring({0, 0, 0}, {0.1, 0, 0}));
    c.springsIntersect_.push_back(&h.spring({1, 0, 0}, {1.1, 0, 0}));
    c.springsIntersect_.push_back(&h.spring({2, 0, 0}, {2.1, 0, 0}));
    c.pipeCount_ = 9;
    c.avgAperture_ = 0.001;
    c.avgAperture0_ = 0.002;
    c.maxAvgAperture_ = 0.003;
    c.maxAperture_ = 0.004;
    c.avgApertureCount_ = 6;
    c.propVolume_ = 1.5;
    c.volume_ = 2.5;
    c.pluggedVolume_ = 3.5;
    c.stagePropConcInc_ = 0.125;
    c.oldVolume_ = 2.25;
    FJoint joint(0);
    c.fluidJointSet_.insert(&joint);
    c.totalCarterLeakoff_ = 0.5;
    c.carterIncVol_ = 0.25;
    c.ballsPlugged_ = 7;
    c.pressureDrop_ = 1e6;
    c.area_ = 12.5;
    c.oldArea_ = 11.5;
    c.finesVolume_ = 0.0625;
    c.accVolumeChange_ = -1.5;
    c.bucketPropConc_ = 0.2;
    c.volumeInc_ = 0.3;
    c.globalFluidJointCount_ = 8;
    // The numbers have six significant digits, the default of QTextStream, so 68947.57 appears as
    // 68947.6. The empty field after 2.25 is the 26th column, which gets no value in either unit
    // system.
    EXPECT_EQ(row(c, false), QStringLiteral("S2,Active,3,1-2-3,0.3048,0.6096,-0.3048,68947.6,0.1524,5,1,2,9,0,0,0.001,"
                                            "0.002,0.003,0.004,6,1.5,2.5,3.5,0.125,2.25,,1,0.5,0.25,7,1e+06,12.5,11.5,"
                                            "0.0625,-1.5,DropExc=no,0.2,0.3,8"));
    // Position, pressure and radius change: 0.3048 m becomes 1, 68947.57 Pa becomes 10 and 0.1524
    // m becomes 0.5. The apertures and the pressure drop keep their SI values, although the
    // aperture getters do convert.
    EXPECT_EQ(row(c, true), QStringLiteral("S2,Active,3,1-2-3,1,2,-1,10,0.5,5,1,2,9,0,0,0.001,0.002,0.003,0.004,6,1.5,"
                                           "2.5,3.5,0.125,2.25,,1,0.5,0.25,7,1e+06,12.5,11.5,0.0625,-1.5,DropExc=no,"
                                           "0.2,0.3,8"));
}

TEST(ClustSampleWindow, restoreReadsAtMostItsCapacityAndSkipsTheRest) {
    std::stringstream bytes;
    {
        Archive out(&bytes, true, true, false);
        int32_t next = 3;
        // Two more values than the window can hold. They must still be consumed, or the sentinel
        // behind them would be read from the middle of the samples.
        int32_t capacity = 5002;
        out.archiveInt32(next);
        out.archiveInt32(capacity);
        for (int32_t i = 0; i < capacity; ++i) {
            double v = i + 1;
            out.archiveDouble(v);
        }
        int32_t sentinel = 77;
        out.archiveInt32(sentinel);
    }
    Archive in(&bytes, false, true, false);
    Clust::SampleWindow w;
    // A value the stream does not contain, so the later check shows that the last slot was really
    // overwritten.
    w.values[4999] = -1.0;
    w.archive(in);
    EXPECT_EQ(w.next, 3);
    // The window keeps its own capacity and does not take over the stored 5002, which would no
    // longer agree with the size of its values.
    EXPECT_EQ(w.capacity, 5000);
    EXPECT_EQ(w.values.size(), 5000u);
    EXPECT_EQ(w.values[0], 1.0);
    EXPECT_EQ(w.values[4999], 5000.0);
    int32_t sentinel = 0;
    in.archiveInt32(sentinel);
    EXPECT_EQ(sentinel, 77);
}

TEST(ClustSampleWindow, refusesANegativeStartOrCount) {
    for (const auto& stored : {std::make_pair(-1, 1), std::make_pair(0, -1)}) {
        std::stringstream bytes;
        Archive out(&bytes, true, true, false);
        int32_t next = stored.first;
        int32_t capacity = stored.second;
        out.archiveInt32(next);
        out.archiveInt32(capacity);
        // One sample follows the two numbers, enough for the stored count of 1. The refusal must
        // therefore come from the negative number and not from running out of data.
        double v = 0.0;
        out.archiveDouble(v);
        Archive in(&bytes, false, true, false);
        Clust::SampleWindow w;
        EXPECT_THROW(w.archive(in), Exception) << stored.first << " " << stored.second;
    }
}

namespace {

// A cluster record with a value in every stored field.
void fill(Clust& c, Borehole* owner, SpringML& in1, SpringML& in2, SpringML& crossing) {
    // A field added to the record needs a value here that differs from its default, and a line in
    // expectSameRecord; otherwise the round trip cannot show that it is lost.
    c.owner_ = owner;
    c.position_ = {1, 2, 3};
    c.radius_ = 0.75;
    c.id_ = 12;
    c.clusterIndex_ = 2;
    c.segmentIndex_ = 1;
    c.wellIndex_ = 0;
    c.fluidJointCount_ = 17;
    c.perfFrictionCoefficient_ = 3.5e9;
    c.pipeCount_ = 33;
    c.kind_ = Clust::PerforationTunnel;
    c.avgAperture_ = 0.001;
    c.maxAvgAperture_ = 0.002;
    c.avgAperture0_ = 0.0005;
    c.perforationCount_ = 6;
    c.shape_ = Clust::cylinderShape;
    c.axisStart_ = {0, 0, 1};
    c.axisEnd_ = {0, 0, 2};
    c.stageName_ = QStringLiteral("Stage 3");
    c.pluggedVolume_ = 0.5;
    c.averageVelocity_ = 0.01;
    c.totalCarterLeakoff_ = 1.25;
    c.oldVolume_ = 2.0;
    c.ballsPlugged_ = 2;
    c.active_ = true;
    c.area_ = 5.0;
    c.oldArea_ = 4.0;
    c.finesVolume_ = 0.125;
    c.accVolumeChange_ = 0.375;
    c.bucketPropConc_ = 0.1;
    c.volumeInc_ = 0.2;
    // The two windows get different numbers of samples, so their positions end at 2 and 1 and a
    // mix-up between them shows.
    c.velocitySamples_.write(0.5);
    c.velocitySamples_.write(0.25);
    c.spareSamples_.write(-1.0);
    // Assigning the lists does not touch the springs' own links to a cluster; a link found after a
    // restore is the work of the restore.
    c.springsIn_ = {&in1, &in2};
    c.springsIntersect_ = {&crossing};
    c.globalFluidJointCount_ = 4;
    c.pressure_ = 2e7;
    c.pressureDrop_ = 3e5;
    c.propVolume_ = 0.3;
    c.volume_ = 2.5;
    c.placedFines_ = 0.0625;
    // From minor 37.
    c.firstActivation_ = false;
    c.areaIncrement_.add(0.03125);
    c.maxAperture_ = 0.004;
    c.placedProppant_ = 0.015625;
    c.stagePropConcInc_ = 0.05;
    c.carterIncVol_ = 0.0078125;
    c.flowVolumeSum_ = 7.5;
    c.oldFlowVolumeSum_ = 6.5;
    c.avgApertureCount_ = 9;
    c.dropExceeded_ = true;
    c.springsInCount_ = 2;
    c.stateValue_ = 1;
}

void expectSameRecord(const Clust& a, const Clust& b) {
    // Doubles are compared exactly because a binary round trip must not change a bit. Owner and
    // springs are compared as pointers, which works only when both clusters belong to the same
    // lattice.
    EXPECT_EQ(a.owner_, b.owner_);
    EXPECT_EQ(a.position_, b.position_);
    EXPECT_EQ(a.radius_, b.radius_);
    EXPECT_EQ(a.id_, b.id_);
    EXPECT_EQ(b.getID(), uint64_t(b.id_));
    EXPECT_EQ(a.key(), b.key());
    EXPECT_EQ(a.fluidJointCount_, b.fluidJointCount_);
    EXPECT_EQ(a.perfFrictionCoefficient_, b.perfFrictionCoefficient_);
    EXPECT_EQ(a.pipeCount_, b.pipeCount_);
    EXPECT_EQ(a.kind_, b.kind_);
    EXPECT_EQ(a.avgAperture_, b.avgAperture_);
    EXPECT_EQ(a.maxAvgAperture_, b.maxAvgAperture_);
    EXPECT_EQ(a.avgAperture0_, b.avgAperture0_);
    EXPECT_EQ(a.perforationCount_, b.perforationCount_);
    EXPECT_EQ(a.shape_, b.shape_);
    EXPECT_EQ(a.axisStart_, b.axisStart_);
    EXPECT_EQ(a.axisEnd_, b.axisEnd_);
    EXPECT_EQ(a.stageName_, b.stageName_);
    EXPECT_EQ(a.pluggedVolume_, b.pluggedVolume_);
    EXPECT_EQ(a.averageVelocity_, b.averageVelocity_);
    EXPECT_EQ(a.totalCarterLeakoff_, b.totalCarterLeakoff_);
    EXPECT_EQ(a.oldVolume_, b.oldVolume_);
    EXPECT_EQ(a.ballsPlugged_, b.ballsPlugged_);
    EXPECT_EQ(a.active_, b.active_);
    EXPECT_EQ(a.area_, b.area_);
    EXPECT_EQ(a.oldArea_, b.oldArea_);
    EXPECT_EQ(a.finesVolume_, b.finesVolume_);
    EXPECT_EQ(a.accVolumeChange_, b.accVolumeChange_);
    EXPECT_EQ(a.bucketPropConc_, b.bucketPropConc_);
    EXPECT_EQ(a.volumeInc_, b.volumeInc_);
    EXPECT_EQ(a.velocitySamples_.next, b.velocitySamples_.next);
    EXPECT_EQ(a.velocitySamples_.values, b.velocitySamples_.values);
    EXPECT_EQ(a.spareSamples_.next, b.spareSamples_.next);
    EXPECT_EQ(a.spareSamples_.values, b.spareSamples_.values);
    EXPECT_EQ(a.springsIn_, b.springsIn_);
    EXPECT_EQ(a.springsIntersect_, b.springsIntersect_);
    EXPECT_EQ(a.globalFluidJointCount_, b.globalFluidJointCount_);
    EXPECT_EQ(a.pressure_, b.pressure_);
    EXPECT_EQ(a.pressureDrop_, b.pressureDrop_);
    EXPECT_EQ(a.propVolume_, b.propVolume_);
    EXPECT_EQ(a.volume_, b.volume_);
    EXPECT_EQ(a.placedFines_, b.placedFines_);
    EXPECT_EQ(a.firstActivation_, b.firstActivation_);
    EXPECT_EQ(a.areaIncrement_.value(), b.areaIncrement_.value());
    EXPECT_EQ(a.maxAperture_, b.maxAperture_);
    EXPECT_EQ(a.placedProppant_, b.placedProppant_);
    EXPECT_EQ(a.stagePropConcInc_, b.stagePropConcInc_);
    EXPECT_EQ(a.carterIncVol_, b.carterIncVol_);
    EXPECT_EQ(a.flowVolumeSum_, b.flowVolumeSum_);
    EXPECT_EQ(a.oldFlowVolumeSum_, b.oldFlowVolumeSum_);
    EXPECT_EQ(a.avgApertureCount_, b.avgApertureCount_);
    EXPECT_EQ(a.dropExceeded_, b.dropExceeded_);
    EXPECT_EQ(a.springsInCount_, b.springsInCount_);
    EXPECT_EQ(a.stateValue_, b.stateValue_);
}

// A lattice with two boreholes and four separate springs, for storing a cluster and restoring it
// into another one. Clusters made here belong to the lattice, so the references handed out are
// valid only as long as the model.
struct RecordModel : HandLattice {
    SpringML* springs[4];
    RecordModel() {
        lattice->perforationClusters().createBorehole(1.0, 0.0, 0.0);
        lattice->perforationClusters().createBorehole(2.0, 0.0, 0.0);
        for (int i = 0; i < 4; ++i)
            springs[i] = &spring({double(i), 0, 0}, {i + 0.1, 0, 0});
        // The record names its springs by id, so without this index a restore would find none of
        // them and come back with empty spring lists.
        lattice->indexSpringsById(4);
    }
    Clust& blankCluster() {
        return *lattice->perforationClusters().addCluster(nullptr, {}, 0, 0, false, 0, 0, 0, 0, 0, 0, {}, {}, {});
    }
    // Stores under the state version in force at the call. Tests that need the current layout call
    // it before they open a version scope.
    std::string stored(Clust& c) {
        std::stringstream bytes;
        Archive out(&bytes, true, true, false);
        c.archive(out, *lattice);
        return bytes.str();
    }
};

} // namespace

TEST(ClustArchive, restoreReproducesEveryStoredFieldAndRelinksTheSprings) {
    RecordModel m;
    Clust& original = m.blankCluster();
    fill(original, m.lattice->wells().boreholes[1], *m.springs[0], *m.springs[2], *m.springs[3]);
    const std::string bytes = m.stored(original);

    std::stringstream in(bytes);
    Archive ar(&in, false, true, false);
    Clust& restored = m.blankCluster();
    restored.archive(ar, *m.lattice);
    // Nothing left over means that reading consumed exactly what writing produced; a field handled
    // on one side only would show here.
    EXPECT_EQ(ar.bytesRemaining(), 0);
    expectSameRecord(original, restored);
    for (SpringML* s : {m.springs[0], m.springs[2], m.springs[3]})
        EXPECT_EQ(Clust::ofSpring(*s), &restored);
    // This spring is in neither list of the record, so the restore must not link it.
    EXPECT_EQ(Clust::ofSpring(*m.springs[1]), nullptr);
    // A cluster activated before the save does not attach the joints of
    // its inner springs a second time.
    EXPECT_FALSE(restored.firstActivation_);
    // The second cluster of the lattice keeps its own place in the list instead of taking over
    // that of the stored one.
    EXPECT_EQ(restored.listIndex_, 1);
    // Storing the restored cluster again must give identical bytes, which also covers stored
    // values that the field comparison may not name.
    EXPECT_EQ(m.stored(restored), bytes);
}

TEST(ClustOfSpring, givesTheLinkingClusterAndNothingForAnotherKindOfLink) {
    RecordModel m;
    Clust& cluster = m.blankCluster();
    // Something that can be linked but is not a cluster. The lookup has to tell the kinds apart
    // and return null instead of a wrongly cast pointer.
    morvel::ThingID other;
    m.springs[0]->setFluidLink(&cluster);
    m.springs[1]->setFluidLink(&other);
    EXPECT_EQ(Clust::ofSpring(*m.springs[0]), &cluster);
    EXPECT_EQ(Clust::ofSpring(*m.springs[1]), nullptr);
    EXPECT_EQ(Clust::ofSpring(*m.springs[2]), nullptr);
    // The links are cleared before the test ends because other is destroyed before the model,
    // which would leave a spring pointing at a dead object.
    m.springs[0]->setFluidLink(nullptr);
    m.springs[1]->setFluidLink(nullptr);
}

TEST(ClustArchive, unknownOwnerAndSpringsAreDroppedOnRestore) {
    RecordModel m;
    Clust& original = m.blankCluster();
    fill(original, m.lattice->wells().boreholes[1], *m.springs[0], *m.springs[2], *m.springs[3]);
    const std::string bytes = m.stored(original);

    // The restoring lattice holds no borehole of the owner's id and not the
    // spring of id 3.
    m.lattice->wells().boreholes[1]->id_ = 99;
    m.lattice->springIndex().remove(m.springs[2]->id_);
    // With the links cleared, the one found on spring 3 at the end can only have been set by the
    // restore.
    m.springs[0]->setFluidLink(nullptr);
    m.springs[3]->setFluidLink(nullptr);
    std::stringstream in(bytes);
    Archive ar(&in, false, true, false);
    Clust& restored = m.blankCluster();
    restored.archive(ar, *m.lattice);
    EXPECT_EQ(restored.owner_, nullptr);
    // The unknown spring leaves no null entry behind: the list of two closes up to the one spring
    // that was found.
    EXPECT_EQ(restored.springsIn_, QVector<ISpring*>{m.springs[0]});
    EXPECT_EQ(restored.springsIntersect_, QVector<ISpring*>{m.springs[3]});
    EXPECT_EQ(Clust::ofSpring(*m.springs[3]), &restored);
}

TEST(ClustArchive, olderRecordsEndEarlierAndReadTheLegacyList) {
    RecordModel m;
    Clust& original = m.blankCluster();
    fill(original, nullptr, *m.springs[0], *m.springs[1], *m.springs[2]);
    std::string current = m.stored(original);
    // Tail of a current record: active, pressure, drop (17) + two volumes
    // (16) + an empty legacy list (4) + placed fines (8) + from minor 37 the
    // run values (70).
    const size_t base = current.size() - 45 - 70;
    struct Case {
        int32_t version;
        std::string tail; // bytes after the inside count
    };
    // Copies a value's bytes as they lie in memory, so the argument's type sets the width: the
    // int32_t casts give four bytes and the doubles eight.
    auto raw = [](auto v) { return std::string(reinterpret_cast<const char*>(&v), sizeof v); };
    // The first 33 bytes of the tail are the active flag, pressure, drop and two volumes. Version
    // 9 adds a list count and two doubles per entry; version 21 has three per entry and then the
    // placed fines, here 0.5. Version 36 takes all 45 bytes, with an empty list, and lacks only
    // the 70 bytes of run values.
    const Case cases[] = {
        {1, ""},
        {3, current.substr(base, 33)},
        // Two legacy entries of two doubles each before version 21.
        {9, current.substr(base, 33) + raw(int32_t(2)) + raw(1.0) + raw(2.0) + raw(3.0) + raw(4.0)},
        {21, current.substr(base, 33) + raw(int32_t(1)) + raw(1.0) + raw(2.0) + raw(3.0) + raw(0.5)},
        {36, current.substr(base, 45)},
    };
    for (const Case& k : cases) {
        // Only the reading happens under the older version; the bytes were stored before the scope
        // began and are in the current layout up to base.
        StateVersion::Scope scope(k.version);
        std::stringstream in(current.substr(0, base) + k.tail);
        Archive ar(&in, false, true, false);
        Clust& restored = m.blankCluster();
        restored.archive(ar, *m.lattice);
        EXPECT_EQ(ar.bytesRemaining(), 0) << k.version;
        EXPECT_EQ(restored.pressure_, k.version >= 2 ? original.pressure_ : 0.0);
        EXPECT_EQ(restored.volume_, k.version >= 3 ? original.volume_ : 0.0);
        // The fines come from the original only where its tail was copied that far. Version 21
        // gets the 0.5 written by hand, and older records keep the default of 0.
        EXPECT_EQ(restored.placedFines_, k.version >= 36 ? original.placedFines_ : k.version >= 21 ? 0.5 : 0.0);
        // The original had already been activated, but these records do not carry that flag, so
        // the default stays and the next activation counts as the first.
        EXPECT_TRUE(restored.firstActivation_) << k.version;
        EXPECT_EQ(restored.carterIncVol_, 0.0) << k.version;
    }
}

// A legacy list of 2^30 entries of three doubles is 3 x 2^30 values, more
// than an int32 counts; from a stream that cannot tell its length the
// reading must run into the end of the data, not wrap round and skip it.
TEST(ClustArchive, aHugeLegacyListFromAStreamOfUnknownLengthEndsAtTheData) {
    struct OneWay : std::streambuf {
        // Sets up a read area and nothing else. The default streambuf refuses to seek and reports
        // the end once the area is used up, so the length cannot be found out in advance. The area
        // points into the bytes member, so the buffer must not be moved or copied while it is
        // read.
        explicit OneWay(std::string b) : bytes(std::move(b)) {
            char* p = &bytes[0];
            setg(p, p, p + bytes.size());
        }
        std::string bytes;
    };
    RecordModel m;
    Clust& original = m.blankCluster();
    fill(original, nullptr, *m.springs[0], *m.springs[1], *m.springs[2]);
    const std::string current = m.stored(original);
    const size_t base = current.size() - 45 - 70;
    const int32_t count = int32_t(1) << 30;
    std::string bytes = current.substr(0, base + 33);
    bytes.append(reinterpret_cast<const char*>(&count), sizeof count);
    // Room for eight doubles, so the reading of the list starts normally and meets the end of the
    // data inside it.
    bytes.append(64, '\0');
    StateVersion::Scope scope(21);
    OneWay buffer(bytes);
    std::istream in(&buffer);
    Archive ar(&in, nullptr, false, true, false);
    // Makes sure the length really is unknown; with a known length the count could be refused up
    // front and the long read would not be tested.
    ASSERT_EQ(ar.bytesRemaining(), -1);
    EXPECT_THROW(m.blankCluster().archive(ar, *m.lattice), Exception);
}

TEST(ClustArchive, aTruncatedRecordIsADamagedFile) {
    RecordModel m;
    Clust& original = m.blankCluster();
    fill(original, nullptr, *m.springs[0], *m.springs[1], *m.springs[2]);
    const std::string bytes = m.stored(original);
    // The cuts fall near the start, further in, and one byte before the end. The last one shows
    // that even a record lacking a single byte is refused and not completed with defaults.
    for (size_t cut : {size_t(10), size_t(200), bytes.size() - 1}) {
        std::stringstream in(bytes.substr(0, cut));
        Archive ar(&in, false, true, false);
        EXPECT_THROW(m.blankCluster().archive(ar, *m.lattice), Exception) << cut;
    }
}
