// Resolution domains around perforation tunnels: the nested cylinders a
// perforated segment gains (radii, lengths, resolutions, names, orientation,
// flags), which segments count, a failed tunnel design, and the dialog that
// asks for the values with the action that runs it.

#include "ModalAnswer.h"
#include "NamedWidget.h"

#include "tunnels/AddPerfTunnelResolutionDlg.h"
#include "tunnels/PerfTunnelResolution.h"

#include "core/KernelTestSupport.h"

#include "model/DomainRecords.h"
#include "model/ModelData.h"
#include "model/WellRecords.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using morvellattice::HfBorehole;
using morvellattice::ModelData;
using morvellattice::ResolutionSpecification;
using morvellattice::Segment;

namespace {

// Absolute tolerance for computed lengths, radii and resolutions. Angles checked against fixed
// values are given a looser 1e-9 where they are compared.
constexpr double tol = 1e-12;

// A perforated segment along start -> end with one station of perPlane
// tunnels of length 0.3 in its middle.
Segment perforated(const DVect3& start, const DVect3& end, int perPlane) {
    // The three radii differ on purpose of the checks: 0.02 is the largest, and the domains are
    // sized from the largest, so a test that leaves them alone works with R = 0.02. The start and
    // end must differ, because their distance is a divisor below.
    Segment s;
    s.type = Segment::PerforationTunnel;
    s.start = start;
    s.end = end;
    // Density times segment length comes to one whatever the length: a segment of length 1 gets
    // 1.0 per unit, one of length 10 gets 0.1. The number of tunnels is then perPlane alone.
    s.tunnelsPerLength = 1.0 / (end - start).mag();
    s.tunnelsPerPlane = perPlane;
    s.tunnelLength = 0.3;
    s.tunnelRadius = 0.01;
    s.tunnelRadiusAtTip = 0.005;
    s.zedEredInclinedRadius = 0.02;
    return s;
}

// One unit long and pointing down, so its station lies at z = -0.5 and its tunnels are horizontal.
Segment vertical(int perPlane) { return perforated({0, 0, 0}, {0, 0, -1}, perPlane); }

// The flag belongs to the well, not to its segments; the domains made from any of its segments are
// expected to carry it.
HfBorehole well(std::vector<Segment> segments, bool global = false) {
    HfBorehole w;
    w.segments = std::move(segments);
    w.usesGlobalCoordinate = global;
    return w;
}

TEST(PerfTunnelResolution, twoLevelsOfSixTunnelsFollowTheRecordsAlreadyThere) {
    ModelData model;
    // Three default records stand in the list beforehand, so the new domains must start at index 3
    // and leave these in place.
    model.resolutionSpecifications.resize(3);
    model.boreholes.push_back(well({vertical(6)}));
    PerfTunnelResolutionOptions o;
    o.numberOfResolutions = 2;
    o.resolution = 7.0;
    // The result counts perforated segments, not domains: this one segment yields 6 tunnels x 2
    // levels = 12 domains and still returns 1.
    EXPECT_EQ(1, PerfTunnelResolution::addDomains(model, o));

    // 3 records already there + 12 new ones. The check is fatal because the loops below index up
    // to 14.
    ASSERT_EQ(15u, model.resolutionSpecifications.size());
    for (size_t i = 3; i < 15; ++i) {
        const ResolutionSpecification& d = model.resolutionSpecifications[i];
        SCOPED_TRACE(d.resolutionName.toStdString());
        // Domains are stored level by level, not tunnel by tunnel: indices 3 to 8 are the inner
        // cylinders of the six tunnels, 9 to 14 the outer ones.
        const bool inner = i < 9;
        // A domain is named by its one-based position in the whole list, so the first new one is
        // "4" and the last "15".
        EXPECT_EQ(QString::number(i + 1), d.resolutionName);
        // largest radius 0.02: level 0 r = 0.1, level 1 r = 0.2
        EXPECT_NEAR(inner ? 0.2 : 0.4, d.thickness, tol);
        // A cylinder is longer than its tunnel by the step from the next smaller radius to its
        // own: 0.1 - 0.02 = 0.08 at level 0, where the tunnel's own radius is the smaller one, and
        // 0.2 - 0.1 = 0.1 at level 1.
        EXPECT_NEAR(inner ? 0.3 + 0.08 : 0.3 + 0.1, d.length, tol);
        // The resolution asked for applies to the innermost level as it is; the factor 1.33 comes
        // in once for each level further out.
        EXPECT_NEAR(inner ? 7.0 : 7.0 * 1.33, d.localResolution, tol);
        EXPECT_NEAR(0.0, (d.origin - DVect3(0, 0, -0.5)).mag(), tol); // the tunnels' root on the axis
        EXPECT_EQ(ResolutionSpecification::Cylinder, d.shape);
        EXPECT_EQ(ResolutionSpecification::ClosedVolume, d.seamType);
        EXPECT_EQ(360.0, d.width);
        EXPECT_EQ(DVect3(0, 0, 0), d.point1);
        EXPECT_EQ(DVect3(0, 0, 0), d.point2);
        EXPECT_FALSE(d.usesGlobalCoordinate);
        EXPECT_FALSE(d.usesFlatJointModel);
        EXPECT_EQ(0.5, d.flatJointDiskRadiusMultiplier);
        EXPECT_EQ(3, d.flatJointNumberOfContactPoints);
        EXPECT_FALSE(d.fromWellTrajectoryBuild);
        EXPECT_NEAR(0.0, d.dip, 1e-9); // horizontal tunnels of a vertical well
    }
    // the six level-0 domains keep the tunnels' order, the same at level 1
    for (size_t i = 3; i < 9; ++i)
        EXPECT_NEAR(model.resolutionSpecifications[i].dipDirection, model.resolutionSpecifications[i + 6].dipDirection,
                    tol);
}

TEST(PerfTunnelResolution, nestedLevelsGrowByTheirFactors) {
    // Each row puts the largest radius R in a different one of the three radius fields, so a
    // maximum that overlooked one of them would fail a row.
    struct Case {
        const char* what;
        double tip, radius, zedered; // the largest is R
        int levels;
        double radiusFactor, outerFactor, resolutionFactor;
        // The radii are full radii, while the extras are what is added to the tunnel length of
        // 0.3: each is the level's radius less the one before it, starting from R. For radii 5R,
        // 10R and 20R that gives 4R, 5R and 10R.
        std::vector<double> radii, extras, resolutions; // per level, resolution s = 2
    };
    const double R = 0.04;
    // The first radius is R times the radius factor, and each further one multiplies by the outer
    // factor: 3R, then 3R x 1.5 = 4.5R in the second row. Resolutions go the same way from 2, so a
    // factor of 0.5 gives 2 and then 1. In the last row an outer factor of 100 would be hard to
    // miss if it were applied to the first level.
    const Case cases[] = {
        {"defaults, R the tip radius",
         R,
         0.01,
         0.0,
         3,
         5.0,
         2.0,
         1.33,
         {5 * R, 10 * R, 20 * R},
         {4 * R, 5 * R, 10 * R},
         {2.0, 2.0 * 1.33, 2.0 * 1.7689}},
        {"R the tunnel radius", 0.0, R, 0.01, 2, 3.0, 1.5, 0.5, {3 * R, 4.5 * R}, {2 * R, 1.5 * R}, {2.0, 1.0}},
        {"one level takes neither outer factor", 0.0, 0.0, R, 1, 2.0, 100.0, 2.0, {2 * R}, {R}, {2.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With a single tunnel there is one domain per level, so the index into the list is the
        // level itself.
        Segment s = vertical(1);
        s.tunnelRadiusAtTip = c.tip;
        s.tunnelRadius = c.radius;
        s.zedEredInclinedRadius = c.zedered;
        ModelData model;
        model.boreholes.push_back(well({s}));
        PerfTunnelResolutionOptions o;
        o.resolution = 2.0;
        o.numberOfResolutions = c.levels;
        o.radiusFactor = c.radiusFactor;
        o.outerRadiusFactor = c.outerFactor;
        o.resolutionFactor = c.resolutionFactor;
        PerfTunnelResolution::addDomains(model, o);
        ASSERT_EQ(size_t(c.levels), model.resolutionSpecifications.size());
        for (int k = 0; k < c.levels; ++k) {
            // The thickness compared below is the cylinder's diameter, hence twice the expected
            // radius.
            const ResolutionSpecification& d = model.resolutionSpecifications[size_t(k)];
            EXPECT_NEAR(2 * c.radii[size_t(k)], d.thickness, tol) << "level " << k;
            EXPECT_NEAR(0.3 + c.extras[size_t(k)], d.length, tol) << "level " << k;
            EXPECT_NEAR(c.resolutions[size_t(k)], d.localResolution, tol) << "level " << k;
        }
    }
}

TEST(PerfTunnelResolution, domainsAreTiltedNormalToTheirTunnels) {
    // the plane normal to a horizontal tunnel is vertical (dip 90, domain
    // dip 0); normal to a vertical tunnel it is horizontal (domain dip -90)
    struct Case {
        const char* what;
        Segment segment;
        std::vector<double> dips;
        // Given in ascending order, since the computed directions are sorted before they are
        // compared.
        std::vector<double> dipDirections; // empty: not checked
    };
    // Four tunnels per plane stand 90 degrees apart around the well. Around a vertical well all
    // four are horizontal; around a horizontal one two point up and down, which gives the two dips
    // of -90.
    const Case cases[] = {
        {"vertical well, four horizontal tunnels", vertical(4), {0, 0, 0, 0}, {0, 90, 180, 270}},
        {"horizontal well, two vertical and two horizontal tunnels",
         perforated({0, 0, -5}, {10, 0, -5}, 4),
         {-90, -90, 0, 0},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelData model;
        model.boreholes.push_back(well({c.segment}));
        // The default options ask for one level, so the number of domains equals the number of
        // tunnels.
        PerfTunnelResolution::addDomains(model, PerfTunnelResolutionOptions());
        ASSERT_EQ(c.dips.size(), model.resolutionSpecifications.size());
        std::vector<double> dips;
        std::vector<double> directions;
        for (const ResolutionSpecification& d : model.resolutionSpecifications) {
            dips.push_back(d.dip);
            // Shifting by half a degree before the wrap keeps rounding noise next to north
            // together: 359.9999 becomes 360.4999, wraps to 0.4999 and ends at -0.0001, while 90
            // stays 90. Without it such a value would sort last and be compared with 270.
            directions.push_back(std::fmod(d.dipDirection + 0.5, 360.0) - 0.5); // 359.99... reads as 0
        }
        // Sorting makes the check independent of the tunnels' order. The two lists are sorted
        // separately, so dips[i] and directions[i] need no longer belong to the same domain; that
        // does no harm here, as all dips are equal in the row that checks directions.
        std::sort(dips.begin(), dips.end());
        std::sort(directions.begin(), directions.end());
        for (size_t i = 0; i < dips.size(); ++i) {
            EXPECT_NEAR(c.dips[i], dips[i], 1e-9);
            if (!c.dipDirections.empty()) {
                EXPECT_NEAR(c.dipDirections[i], directions[i], 1e-9);
            }
        }
    }
}

TEST(PerfTunnelResolution, onlyPerforatedSegmentsCountAndEachDomainTakesItsWellsFlag) {
    // Both of these carry tunnel values just like a perforated segment, so only their type can
    // keep them out.
    Segment plain = vertical(2);
    plain.type = Segment::ClusterSegment;
    Segment openHole = vertical(2);
    openHole.type = Segment::OpenHole;
    // This one keeps the perforated type but has a density of zero: it is counted, yet it adds no
    // domain.
    Segment noTunnels = vertical(2);
    noTunnels.tunnelsPerLength = 0.0;

    struct Case {
        const char* what;
        std::vector<HfBorehole> wells;
        int perforated;
        std::vector<bool> globalFlags; // one per domain added
    };
    // In the last row the count is 2, one perforated segment in each well, while three domains are
    // added: two from the local well and then one from the global well. The flags therefore also
    // check that domains follow the order of the wells.
    const Case cases[] = {
        {"no wells", {}, 0, {}},
        {"plain and open-hole segments only", {well({plain, openHole})}, 0, {}},
        {"a perforated segment without tunnels", {well({noTunnels})}, 1, {}},
        {"perforated segments of a local and a global well",
         {well({plain, vertical(2)}), well({openHole, vertical(1)}, true)},
         2,
         {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelData model;
        model.boreholes = c.wells;
        PerfTunnelResolutionOptions o;
        // The flat joint values differ from the defaults of 0.5 and 3, so finding them in a domain
        // shows that they were copied from the options.
        o.flatJoint = true;
        o.diskRadiusMultiplier = 0.7;
        o.numberOfContactPoints = 5;
        EXPECT_EQ(c.perforated, PerfTunnelResolution::addDomains(model, o));
        ASSERT_EQ(c.globalFlags.size(), model.resolutionSpecifications.size());
        for (size_t i = 0; i < c.globalFlags.size(); ++i) {
            const ResolutionSpecification& d = model.resolutionSpecifications[i];
            EXPECT_EQ(c.globalFlags[i], d.usesGlobalCoordinate) << i;
            EXPECT_TRUE(d.usesFlatJointModel);
            EXPECT_EQ(0.7, d.flatJointDiskRadiusMultiplier);
            EXPECT_EQ(5, d.flatJointNumberOfContactPoints);
        }
    }
}

TEST(PerfTunnelResolution, aFailedTunnelDesignAddsNothing) {
    Segment dense = vertical(1);
    dense.tunnelsPerLength = 1e8; // more tunnels than a design may make
    ModelData model;
    model.resolutionSpecifications.resize(2);
    // The segment that can be designed comes first. Its three domains must not be left behind when
    // the second one throws, so the call has to be all or nothing.
    model.boreholes.push_back(well({vertical(3), dense}));
    EXPECT_THROW(PerfTunnelResolution::addDomains(model, PerfTunnelResolutionOptions()), Exception);
    // Only the two records from before the call remain.
    EXPECT_EQ(2u, model.resolutionSpecifications.size());
}

// --- the dialog and the action

QDoubleSpinBox* dsb(const QWidget& d, const char* name) { return namedChild<QDoubleSpinBox>(d, name); }
QSpinBox* sb(const QWidget& d, const char* name) { return namedChild<QSpinBox>(d, name); }

TEST(AddPerfTunnelResolutionDlg, startsFromHalfTheModelResolutionWithItsFormsRanges) {
    struct Case {
        double modelResolution;
        bool fieldUnits;
        double shown;
        const char* label;
    };
    // The box starts at half the model resolution, 40 giving 20, and is held within its own range:
    // half of 0 is raised to the minimum 0.000001, and half of 3e9 is lowered to 999999999.99.
    const Case cases[] = {{40.0, false, 20.0, "Resolution (cm)"},
                          {0.0, true, 0.000001, "Resolution (ft)"},
                          {3e9, false, 999999999.99, "Resolution (cm)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelResolution);
        ModelData model;
        model.modelResolution = c.modelResolution;
        AddPerfTunnelResolutionDlg d(&model, c.fieldUnits);
        EXPECT_EQ("Add Perforation Tunnel Resolution Dialog", d.windowTitle());
        EXPECT_EQ(c.label, namedChild<QLabel>(d, "resolutionLbl")->text());
        EXPECT_DOUBLE_EQ(c.shown, dsb(d, "resolutionDsb")->value());
        EXPECT_EQ(1, sb(d, "numberOfResolutionsSb")->value());
        EXPECT_EQ(5.0, dsb(d, "radiusFactorDsb")->value());
        EXPECT_EQ(2.0, dsb(d, "outerRadiusFactorDsb")->value());
        EXPECT_EQ(1.33, dsb(d, "resolutionFactorDsb")->value());
        EXPECT_FALSE(namedChild<QCheckBox>(d, "flatJointChk")->isChecked());
        EXPECT_EQ(0.5, dsb(d, "fjDiskRadiusMultiplierDsb")->value());
        EXPECT_EQ(3, sb(d, "fjNumberContactPointsSb")->value());

        // OK takes what the boxes show
        namedChild<QPushButton>(d, "okButton")->click();
        // The dialog is never shown here; clicking the button is enough to run its slot and set
        // the result.
        EXPECT_EQ(QDialog::Accepted, d.result());
        EXPECT_DOUBLE_EQ(c.shown, d.options().resolution);
    }

    ModelData model;
    AddPerfTunnelResolutionDlg d(&model, false);
    struct Range {
        const char* name;
        double min, max;
        int decimals;
    };
    // The radius factor's box lets zero and negative numbers through, and the outer factor's box
    // lets zero through. Their ranges do not rule out factors that give no radius, so the OK
    // button has to.
    const Range ranges[] = {{"resolutionDsb", 0.000001, 999999999.99, 6},
                            {"radiusFactorDsb", -1e12, 1e12, 3},
                            {"outerRadiusFactorDsb", 0.0, 100000.0, 4},
                            {"resolutionFactorDsb", 0.5, 2.0, 4},
                            {"fjDiskRadiusMultiplierDsb", 0.001, 1.1, 3}};
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.name);
        EXPECT_DOUBLE_EQ(r.min, dsb(d, r.name)->minimum());
        EXPECT_DOUBLE_EQ(r.max, dsb(d, r.name)->maximum());
        EXPECT_EQ(r.decimals, dsb(d, r.name)->decimals());
    }
    EXPECT_EQ(0.1, dsb(d, "fjDiskRadiusMultiplierDsb")->singleStep());
    for (const char* name : {"numberOfResolutionsSb", "fjNumberContactPointsSb"}) {
        EXPECT_EQ(1, sb(d, name)->minimum()) << name;
        EXPECT_EQ(99, sb(d, name)->maximum()) << name;
    }
}

TEST(AddPerfTunnelResolutionDlg, showsItsTextsAndTabsThroughTheFieldsInOrder) {
    ModelData model;
    AddPerfTunnelResolutionDlg d(&model, false);
    struct Text {
        const char* name;
        const char* text; // plain, rich texts read without their markup
    };
    const Text texts[] = {
        {"label_4", "Number of resolution domains"},
        {"radiusFactorbl", "Radius factor"},
        {"outerRadiusFactorLbl", "Outer radius factor (note)"},
        {"resolutionFactorLbl", "Resolution Factor"},
        {"label_7", "Disk radius multiplier"},
        {"label_11", "Number of contact points"},
        {"label_5",
         "Note: \u2018Outer Radius Factor\u2019 is applied only to\nresolution domains outside the first domain."},
    };
    for (const Text& t : texts) {
        QLabel* label = namedChild<QLabel>(d, t.name);
        ASSERT_NE(nullptr, label);
        // Some labels hold rich text. Passing each through a document drops the markup, and plain
        // labels come out unchanged, so one comparison serves both.
        QTextDocument doc;
        doc.setHtml(label->text());
        EXPECT_EQ(QString::fromUtf8(t.text), doc.toPlainText()) << t.name;
    }
    EXPECT_EQ(QFrame::Box, namedChild<QLabel>(d, "label_5")->frameShape());
    EXPECT_EQ("Flat Joint Model", namedChild<QGroupBox>(d, "groupBox_14")->title());
    EXPECT_EQ("Uses Flat Joint Model", namedChild<QCheckBox>(d, "flatJointChk")->text());
    EXPECT_EQ("OK", namedChild<QPushButton>(d, "okButton")->text());
    EXPECT_EQ("Cancel", namedChild<QPushButton>(d, "cancelButton")->text());
    for (const char* f : {"fjDiskRadiusMultiplierDsb", "fjNumberContactPointsSb", "flatJointChk", "label_7"})
        EXPECT_TRUE(namedChild<QGroupBox>(d, "groupBox_14")->isAncestorOf(namedChild<QWidget>(d, f))) << f;

    // Tab order from the resolution box on, by object name.
    const QStringList order = {
        "resolutionDsb",       "numberOfResolutionsSb", "radiusFactorDsb",           "outerRadiusFactorDsb",
        "resolutionFactorDsb", "flatJointChk",          "fjDiskRadiusMultiplierDsb", "fjNumberContactPointsSb"};
    QStringList seen;
    QWidget* w = namedChild<QWidget>(d, "resolutionDsb");
    // The focus chain is a ring that also holds widgets not listed above, which are skipped. The
    // step limit ends the walk if a listed name never turns up; the lists then differ and the test
    // fails instead of looping for ever.
    for (int step = 0; w && step < 200 && seen.size() < order.size(); ++step, w = w->nextInFocusChain())
        if (order.contains(w->objectName()) && !seen.contains(w->objectName())) seen << w->objectName();
    EXPECT_EQ(order, seen);
}

TEST(AddPerfTunnelResolutionDlg, factorAndFlatJointFieldsFollowTheirControls) {
    ModelData model;
    AddPerfTunnelResolutionDlg d(&model, false);
    const char* factorFields[] = {"outerRadiusFactorLbl", "outerRadiusFactorDsb", "resolutionFactorLbl",
                                  "resolutionFactorDsb"};
    const char* flatJointFields[] = {"fjDiskRadiusMultiplierDsb", "fjNumberContactPointsSb"};
    auto enabled = [&d](const char* name) { return namedChild<QWidget>(d, name)->isEnabled(); };
    // Before anything is touched there is one domain and the flat joint box is clear, so both
    // groups start disabled.
    for (const char* f : factorFields)
        EXPECT_FALSE(enabled(f)) << f;
    for (const char* f : flatJointFields)
        EXPECT_FALSE(enabled(f)) << f;

    struct Case {
        int domains;
        bool flatJoint;
    };
    // All rows run on the same dialog, so they check switching off as well as on. The domain count
    // and the check box are paired in all four ways, which shows that neither control affects the
    // other's fields.
    for (const Case& c : {Case{2, true}, Case{1, false}, Case{5, false}, Case{1, true}}) {
        SCOPED_TRACE(c.domains);
        sb(d, "numberOfResolutionsSb")->setValue(c.domains);
        namedChild<QCheckBox>(d, "flatJointChk")->setChecked(c.flatJoint);
        for (const char* f : factorFields)
            EXPECT_EQ(c.domains >= 2, enabled(f)) << f;
        for (const char* f : flatJointFields)
            EXPECT_EQ(c.flatJoint, enabled(f)) << f;
    }
}

TEST(AddPerfTunnelResolutionDlg, okCopiesEveryBoxAndRefusesFactorsThatGiveNoRadius) {
    ModelData model;
    AddPerfTunnelResolutionDlg d(&model, false);
    namedChild<QCheckBox>(d, "flatJointChk")->setChecked(true);
    dsb(d, "fjDiskRadiusMultiplierDsb")->setValue(0.8);
    sb(d, "fjNumberContactPointsSb")->setValue(7);
    sb(d, "numberOfResolutionsSb")->setValue(3);
    dsb(d, "resolutionDsb")->setValue(4.5);
    dsb(d, "radiusFactorDsb")->setValue(6.0);
    dsb(d, "outerRadiusFactorDsb")->setValue(1.5);
    dsb(d, "resolutionFactorDsb")->setValue(1.25);

    struct Case {
        const char* what;
        double radiusFactor, outerFactor;
        int domains;
        const char* message; // empty: accepted
        const char* focus;
    };
    // Each row breaks one factor and leaves the other valid, so the message and the focused box
    // can be told apart. The outer factor is refused only while there are nested domains for it to
    // act on.
    const Case cases[] = {
        {"zero radius factor", 0.0, 1.5, 3, "The radius factor must be greater than zero.", "radiusFactorDsb"},
        {"negative radius factor", -2.0, 1.5, 3, "The radius factor must be greater than zero.", "radiusFactorDsb"},
        {"zero outer factor with nested domains", 6.0, 0.0, 3, "The outer radius factor must be greater than zero.",
         "outerRadiusFactorDsb"},
    };
    // The dialog must be on screen for its visibility to show, after a refused OK, that it stayed
    // open.
    d.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dsb(d, "radiusFactorDsb")->setValue(c.radiusFactor);
        dsb(d, "outerRadiusFactorDsb")->setValue(c.outerFactor);
        sb(d, "numberOfResolutionsSb")->setValue(c.domains);
        QString shown;
        // The answer has to be set up before the click, because the message box holds up the click
        // until it is closed.
        auto answer = modal::answer([&shown](QWidget* w) {
            shown = modal::text(w);
            modal::press(w, "OK");
        });
        namedChild<QPushButton>(d, "okButton")->click();
        EXPECT_EQ(c.message, shown);
        EXPECT_TRUE(d.isVisible());
        // Rejected is also the result of a dialog that has not finished, so this line rules out
        // acceptance only; the visibility check above rules out closing.
        EXPECT_EQ(QDialog::Rejected, d.result());
        EXPECT_EQ(d.findChild<QWidget*>(QLatin1String(c.focus)), d.focusWidget());
    }
    // one domain takes no outer factor, so a zero one passes
    sb(d, "numberOfResolutionsSb")->setValue(1);
    // The outer factor is left at the 0 of the last refused row, which is the value this OK has to
    // let through.
    dsb(d, "radiusFactorDsb")->setValue(6.0);
    namedChild<QPushButton>(d, "okButton")->click();
    ASSERT_EQ(QDialog::Accepted, d.result());
    const PerfTunnelResolutionOptions& o = d.options();
    EXPECT_TRUE(o.flatJoint);
    EXPECT_EQ(0.8, o.diskRadiusMultiplier);
    EXPECT_EQ(7, o.numberOfContactPoints);
    EXPECT_EQ(1, o.numberOfResolutions);
    EXPECT_EQ(4.5, o.resolution);
    EXPECT_EQ(6.0, o.radiusFactor);
    // The unused zero is handed over as it stands and not replaced by a default.
    EXPECT_EQ(0.0, o.outerRadiusFactor);
    EXPECT_EQ(1.25, o.resolutionFactor);
}

// The input form as the action sees it: the unit switch and the refresh of
// its resolution tables.
class TunnelInputForm : public QWidget {
    Q_OBJECT

public:
    // The class exists only in this test, so the action cannot know its type. It has to reach the
    // check box through the object tree, where the object name identifies it, and the refresh
    // through Qt's meta-object.
    TunnelInputForm() {
        useFieldUnits = new QCheckBox(this);
        useFieldUnits->setObjectName(QStringLiteral("useFieldUnitsChk"));
    }
    QCheckBox* useFieldUnits;
    int refreshes = 0;

public slots:
    // Must stay a slot with this exact name and no arguments. It only counts its calls, so a test
    // can tell one refresh from none or several.
    void onUpdateResolutionSpecPage() { ++refreshes; }
};

TEST(PerfTunnelResolution, theActionAddsAndRefreshesOnlyWhenAcceptedOverPerforatedSegments) {
    kerneltest::KernelScope s;
    Segment openHole = vertical(2);
    openHole.type = Segment::OpenHole;
    struct Case {
        const char* what;
        std::vector<HfBorehole> wells;
        const char* button;
        bool fieldUnits;
        size_t added;
        int refreshes;
    };
    // The accepted row adds two domains but expects one refresh: the action refreshes once per
    // run, not once per domain. The last two rows press OK as well, yet nothing is added and
    // nothing may be refreshed.
    const Case cases[] = {
        {"accepted", {well({vertical(2)})}, "OK", true, 2, 1},
        {"cancelled", {well({vertical(2)})}, "Cancel", false, 0, 0},
        {"no wells", {}, "OK", false, 0, 0},
        {"no perforated segment", {well({openHole})}, "OK", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelData model;
        model.modelResolution = 10.0;
        model.boreholes = c.wells;
        TunnelInputForm form;
        form.useFieldUnits->setChecked(c.fieldUnits);
        // Made anew for each row, so the count of sketch updates starts from zero.
        QSignalSpy sketch(s.kernel.get(), &morvellattice::Kernel::updateSketch);
        QString label;
        auto answer = modal::answer([&](QWidget* w) {
            // Read before the button is pressed, since that ends the dialog. The label is expected
            // in every row, so the dialog must come up even when there is no perforated segment.
            label = namedChild<QLabel>(*w, "resolutionLbl")->text();
            modal::press(w, c.button);
        });
        // True means that domains were added; an accepted dialog over nothing perforated returns
        // false.
        EXPECT_EQ(c.added > 0, PerfTunnelResolution::run(&model, s.kernel.get(), &form));
        EXPECT_EQ(c.fieldUnits ? "Resolution (ft)" : "Resolution (cm)", label);
        ASSERT_EQ(c.added, model.resolutionSpecifications.size());
        if (c.added) {
            // Half of the model resolution 10. This row uses field units, so the unit switch
            // changes the label and leaves the number as it is.
            EXPECT_EQ(5.0, model.resolutionSpecifications[0].localResolution);
        }
        EXPECT_EQ(c.refreshes, sketch.size());
        EXPECT_EQ(c.refreshes, form.refreshes);
    }
    // without a form or kernel the action still works, in SI labels
    ModelData model;
    model.boreholes.push_back(well({vertical(1)}));
    auto answer = modal::answer([](QWidget* w) { modal::press(w, "OK"); });
    EXPECT_TRUE(PerfTunnelResolution::run(&model, nullptr, nullptr));
    EXPECT_EQ(1u, model.resolutionSpecifications.size());
}

TEST(PerfTunnelResolution, theActionShowsAFailedDesignAndKeepsTheModel) {
    Segment dense = vertical(1);
    // Far too many tunnels for one design, so accepting the dialog leads to an error and not to
    // domains.
    dense.tunnelsPerLength = 1e8;
    ModelData model;
    model.boreholes.push_back(well({dense}));
    TunnelInputForm form;
    QStringList texts;
    // Declared out here so that the second answer outlives the handler that creates it; as a local
    // there it would be gone once the handler returned, with the message box possibly still to
    // come.
    std::unique_ptr<modal::Answer> message;
    auto dialog = modal::answer([&](QWidget* w) {
        // Set up while the dialog is still open and before its OK is pressed, so it is ready for
        // the message box that follows.
        message = std::make_unique<modal::Answer>(modal::answer([&texts](QWidget* box) {
            texts << modal::text(box);
            modal::press(box, "OK");
        }));
        modal::press(w, "OK");
    });
    // The exception does not leave the action: it is shown in a message box and the run reports
    // that nothing was added.
    EXPECT_FALSE(PerfTunnelResolution::run(&model, nullptr, &form));
    EXPECT_TRUE(model.resolutionSpecifications.empty());
    EXPECT_EQ(0, form.refreshes);
    // Exactly one message is expected, and the check is fatal because the next line reads the
    // first text.
    ASSERT_EQ(1, texts.size());
    EXPECT_TRUE(texts[0].contains("tunnels")) << texts[0].toStdString();
}

} // namespace

#include "PerfTunnelResolutionTest.moc"
