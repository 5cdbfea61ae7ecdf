// The sub-lattice test dialogs: the zone activation in a box (its remembered
// corners, the feet taken to metres, corners in either order, the warning
// with the typed values) and the duplicate tests of two zones (the texts of
// every refusal and the framed reports), on a kernel's model with a
// hand-placed sub-lattice of three zones; and the test menu's signals that
// open them through the model manager.

#include "NamedWidget.h"
#include "support/RecordDialogAnswers.h"
#include "support/ShellFixture.h"

#include "exports/SubLatticeExportModel.h"

#include "dialogs/ActivateZoneDlg.h"
#include "dialogs/TestSublatticeConnectivityDlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

using exporttest::SubLatticeExportModel;

// The dialog's corners are static, so they outlive each dialog and each test. A test that relies
// on particular corners sets them here before it builds the dialog, because the spin boxes take
// their first values from them.
void setCorners(const DVect3& a, const DVect3& b) {
    ActivateZoneDlg::zoneCorner0 = a;
    ActivateZoneDlg::zoneCorner1 = b;
}

// Clicks OK through the dialog's button box and returns the message box that came up meanwhile. An
// accepted activation raises none, which the caller sees as an empty text.
Box pressBoxOk(QDialog& d) {
    return answerBox([&d] { d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); });
}

TEST(ActivateZoneDlg, showsTheRememberedCornersAndKeepsWhatIsTyped) {
    setCorners(DVect3(-19, -9, -19), DVect3(-16, -9, -16));
    {
        ActivateZoneDlg d(false);
        EXPECT_EQ("Test Sub-lattice zone activation", d.windowTitle());
        EXPECT_EQ(nullptr, d.parentWidget());
        EXPECT_TRUE(d.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(namedChild<QCheckBox>(d, "activeChk")->isChecked());
        // The two arrays run in parallel: the first corner's x, y and z, then the second corner's.
        const char* boxes[] = {"x0Dsb", "y0Dsb", "z0Dsb", "x1Dsb", "y1Dsb", "z1Dsb"};
        const double shown[] = {-19, -9, -19, -16, -9, -16};
        for (int i = 0; i < 6; ++i) {
            const QDoubleSpinBox* box = namedChild<QDoubleSpinBox>(d, boxes[i]);
            EXPECT_EQ(shown[i], box->value()) << boxes[i];
            EXPECT_EQ(5, box->decimals()) << boxes[i];
            EXPECT_DOUBLE_EQ(99999999999.999, box->maximum()) << boxes[i];
            EXPECT_DOUBLE_EQ(-99999999999.999, box->minimum()) << boxes[i];
        }
        // One field of each corner is changed and the other four are left alone, so the later
        // checks can tell typed values from remembered ones.
        namedChild<QDoubleSpinBox>(d, "x0Dsb")->setValue(-2.5);
        namedChild<QDoubleSpinBox>(d, "z1Dsb")->setValue(4.25);
        // Leaving by Cancel is deliberate: the corners are remembered as they are typed, not when
        // the dialog is accepted.
        namedChild<QDialogButtonBox>(d, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
        EXPECT_EQ(QDialog::Rejected, d.result());
    }
    // The unit flag differs from the first dialog's, yet -2.5 and 4.25 come back unchanged: the
    // remembered numbers are kept as typed and not converted between units.
    ActivateZoneDlg next(true);
    EXPECT_EQ(-2.5, namedChild<QDoubleSpinBox>(next, "x0Dsb")->value());
    EXPECT_EQ(4.25, namedChild<QDoubleSpinBox>(next, "z1Dsb")->value());
    EXPECT_EQ(DVect3(-2.5, -9, -19), ActivateZoneDlg::zoneCorner0);
}

TEST(ActivateZoneDlg, withoutZonesInTheBoxWarnsWithTheTypedCornersAndStaysOpen) {
    // The -9.5 among whole numbers pins the number format of the warning: a fraction is kept and
    // no trailing zeros are added.
    setCorners(DVect3(-19, -9, -19), DVect3(-16, -9.5, -16));
    for (bool field : {false, true}) {
        ActivateZoneDlg d(field);
        // The dialog has to be shown first, or the visibility check after the refusal would fail
        // whatever OK did.
        d.show();
        const Box box = pressBoxOk(d);
        EXPECT_EQ("Unable to activate zone", box.title);
        EXPECT_EQ("No zone found on domain -19,-9,-19 - -16,-9.5,-16", box.text);
        EXPECT_TRUE(d.isVisible());
        EXPECT_NE(QDialog::Accepted, d.result());
        // OK may be pressed again
        EXPECT_TRUE(namedChild<QDialogButtonBox>(d, "buttonBox")->isEnabled());
    }
}

TEST(ActivateZoneDlg, switchesTheZonesOfTheBoxInMetresWithCornersInEitherOrder) {
    SubLatticeExportModel m;
    m.attach();
    // The starting states matter: zone 2 must be active for switching it off to be noticeable, and
    // zone 0 must be active to show that it is left alone.
    ASSERT_TRUE(m.zone(0).isActive() && !m.zone(1).isActive() && m.zone(2).isActive());
    // Zone 2: x -0.25..-0.125, y -0.0625..0.0625, z -0.5..-0.375 m; the box
    // in feet lies inside it only once taken to metres, corners reversed.
    setCorners(DVect3(-0.58, 0.1, -1.40), DVect3(-0.65, -0.1, -1.47));
    {
        // True means feet. At 0.3048 m per foot, x -0.58 and -0.65 become about -0.177 and -0.198
        // m, y 0.1 becomes 0.030 m, and z -1.40 and -1.47 become about -0.427 and -0.448 m, all
        // within zone 2.
        ActivateZoneDlg d(true);
        namedChild<QCheckBox>(d, "activeChk")->setChecked(false);
        EXPECT_EQ(QString(), pressBoxOk(d).text);
        EXPECT_EQ(QDialog::Accepted, d.result());
    }
    EXPECT_TRUE(m.zone(0).isActive());
    EXPECT_FALSE(m.zone(2).isActive());
    // The same numbers in metres lie outside the grid.
    {
        // This dialog starts from the same static corners, still holding the feet numbers. Read as
        // metres, z -1.4 is far below the zone's lower end at -0.5.
        ActivateZoneDlg d(false);
        const Box box = pressBoxOk(d);
        EXPECT_EQ("No zone found on domain -0.58,0.1,-1.4 - -0.65,-0.1,-1.47", box.text);
    }
    EXPECT_FALSE(m.zone(2).isActive());
}

TEST(TestSublatticeConnectivityDlg, refusalsAreTextsInTheOutputBox) {
    // The spin boxes start from these statics, which other tests change, so they are reset before
    // the first values are checked.
    TestSublatticeConnectivityDlg::zoneIndex1 = 0;
    TestSublatticeConnectivityDlg::zoneIndex2 = 1;
    // The model is taken through three states below: only constructed, built without a
    // sub-lattice, and with the sub-lattice attached. Each state gives its own answer, so the
    // order of the steps matters.
    SubLatticeExportModel m;
    // Presses OK and returns the whole output text. Refusals land in that text and not in a
    // message box, so no modal answer has to be prepared.
    auto run = [](TestSublatticeConnectivityDlg& d) {
        namedChild<QDialogButtonBox>(d, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        return namedChild<QPlainTextEdit>(d, "outputEdit")->toPlainText();
    };
    {
        TestSublatticeConnectivityDlg d;
        EXPECT_EQ("Test Sub-lattice zone activation", d.windowTitle());
        EXPECT_TRUE(namedChild<QPlainTextEdit>(d, "outputEdit")->isReadOnly());
        EXPECT_EQ(0, namedChild<QSpinBox>(d, "index1Sb")->value());
        EXPECT_EQ(1, namedChild<QSpinBox>(d, "index2Sb")->value());
        EXPECT_EQ(9999999, namedChild<QSpinBox>(d, "index2Sb")->maximum());
        EXPECT_EQ("Model not initialized", run(d));
    }
    m.build();
    {
        TestSublatticeConnectivityDlg d;
        EXPECT_EQ("No sug-lattice in the model", run(d));
    }
    m.attach();
    // The valid indices are 0 to 2, so 3 is the first one refused and 10 lies well beyond it.
    for (int bad : {3, 10}) {
        for (const char* box : {"index1Sb", "index2Sb"}) {
            TestSublatticeConnectivityDlg d;
            // Both boxes get valid values first because the indices carry over between dialogs;
            // otherwise the bad value of the previous pass would still stand in the other box.
            namedChild<QSpinBox>(d, "index1Sb")->setValue(0);
            namedChild<QSpinBox>(d, "index2Sb")->setValue(2);
            namedChild<QSpinBox>(d, box)->setValue(bad);
            EXPECT_EQ("Zone index 1 or zone index 2 must be less than 3", run(d)) << box << bad;
            EXPECT_NE(QDialog::Accepted, d.result());
        }
    }
}

TEST(TestSublatticeConnectivityDlg, framesTheZoneReportsAndTheirConnection) {
    SubLatticeExportModel m;
    m.attach();
    const morvellattice::IGrid* grid = m.kernel->getSubLatticeGrid();
    ASSERT_NE(nullptr, grid);
    // The pair 0 and 2 compares two different zones; the pair 0 and 0 checks that a zone may also
    // be compared with itself.
    for (int second : {2, 0}) {
        TestSublatticeConnectivityDlg d;
        namedChild<QSpinBox>(d, "index1Sb")->setValue(0);
        namedChild<QSpinBox>(d, "index2Sb")->setValue(second);
        // The static follows the spin box at once, before OK is pressed.
        EXPECT_EQ(second, TestSublatticeConnectivityDlg::zoneIndex2);
        namedChild<QDialogButtonBox>(d, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        // The expected text is put together from the kernel's own reports, so this comparison pins
        // the headings, blank lines and order around them. The checks for the test (1) and test
        // (4) lines then make sure the reports are not empty.
        const QString expected = QStringLiteral("Processing zone 0\n") + m.zone(0).checkDuplicates() +
                                 QStringLiteral("\n\nProcessing zone %1\n").arg(second) +
                                 m.zone(second).checkDuplicates() +
                                 QStringLiteral("\n\nProcessing connection between\n") +
                                 grid->checkConnectivity(&m.zone(0), &m.zone(second));
        const QString shown = namedChild<QPlainTextEdit>(d, "outputEdit")->toPlainText();
        EXPECT_EQ(expected, shown);
        EXPECT_TRUE(shown.contains("Test (1) Number of duplicates in for zone 0 is")) << shown.toStdString();
        EXPECT_TRUE(shown.contains("Test (4): Number of duplicates in these zones:")) << shown.toStdString();
    }
    // The spring b-c of zones 0 and 2 is the one duplicate between them.
    EXPECT_TRUE(
        grid->checkConnectivity(&m.zone(0), &m.zone(2)).contains("Test (4): Number of duplicates in these zones: 1"));
}

using SubLatticeTestMenu = ShellFixture;

TEST_F(SubLatticeTestMenu, theTestEntriesOpenTheirDialogs) {
    QString seen;
    {
        // The answer must be in place before the signal is emitted, since the modal dialog waits
        // for it. It notes the class of the dialog and rejects it, so no test is run.
        auto answer = modal::answer([&seen](QWidget* w) {
            seen = w->metaObject()->className();
            qobject_cast<QDialog*>(w)->reject();
        });
        emit window->activateZone();
    }
    EXPECT_EQ("ActivateZoneDlg", seen);
    {
        // The variable still holds the first dialog's class name, so the last check would fail if
        // this signal opened nothing.
        auto answer = modal::answer([&seen](QWidget* w) {
            seen = w->metaObject()->className();
            qobject_cast<QDialog*>(w)->reject();
        });
        emit window->testSubConnectivity();
    }
    EXPECT_EQ("TestSublatticeConnectivityDlg", seen);
}

} // namespace
