// The simulation-sequence dialogs: the sequence and library-entry dialogs
// with their injection tables, the entry and well/stage dialogs, the
// selection from the library, the form's sequence table, the library dialog
// with its import and its launcher.

#include "support/InTurn.h"
#include "support/ShellFixture.h"

#include "ModalAnswer.h"
#include "TableCells.h"

#include "dialogs/InjectionSequenceDlg.h"
#include "dialogs/InjectionSequenceItem.h"
#include "dialogs/InjectionSequenceWellStageDlg.h"
#include "dialogs/InjectionSequenceWellStageItem.h"
#include "dialogs/PumpingSchedule2SimSeqDlg.h"
#include "dialogs/SimSequenceDlg.h"
#include "dialogs/SimSequenceResourceDlg.h"
#include "dialogs/SimSequenceSelectionDlg.h"
#include "form/HfGui.h"
#include "form/SimSequenceItem.h"
#include "library/SimSeqResourcesItemsDlg.h"
#include "library/SimSequenceIResourcetem.h"

#include "NamedWidget.h"
#include "model/ModelData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace ml = morvellattice;

namespace {

// Holds what a message box showed. An empty title after a Save means that no box came up.
struct Box {
    QString title;
    QString text;
};

// The callback keeps a reference, so the Box must outlive the answer made from it; callers declare
// it first. The texts are copied before OK is pressed, because the press closes the box.
std::function<void(QWidget*)> keep(Box& seen) {
    return [&seen](QWidget* w) {
        seen = {w->windowTitle(), modal::text(w)};
        modal::press(w, QStringLiteral("OK"));
    };
}

// An entry ends at start plus pumping time, so entry(10, 5) ends at 15. The other fields keep
// their defaults, which leaves the entry without well/stage pairs. The default schedule "Slick" is
// one that smallModel() has.
ml::InjectionSequence entry(double start, double pumping, const QString& schedule = QStringLiteral("Slick")) {
    ml::InjectionSequence e;
    e.pumpingSchedule = schedule;
    e.startTime = start;
    e.pumpingTime = pumping;
    return e;
}

ml::ResolutionSpecification domain(const char* name, double resolution) {
    ml::ResolutionSpecification d;
    d.resolutionName = QString::fromLatin1(name);
    d.localResolution = resolution;
    return d;
}

// Every flag the opposite of its default, every number set.
ml::SimSequence unusualSequence() {
    // Values away from the defaults make a field that is not copied or saved show up in
    // differences(). The resolution group flag, the phase 1 save state and the two equilibrate
    // flags aren't set here and keep their defaults; tests that need them switched do so
    // themselves.
    ml::SimSequence s;
    s.name = QStringLiteral("Main");
    s.resetSubGridPhase3 = true;
    // The second entry starts exactly where the first ends, so the order check on Save accepts the
    // pair, and the total is 15.
    s.injectionSequences = {entry(0, 10), entry(10, 5)};
    s.saveStatePhase3 = false;
    s.saveStateProjectNamePhase3 = false;
    s.saveStateResultsFilePhase3 = true;
    s.batchResolutionSpecifications = {domain("near", 0.5)};
    s.incrementCrackCounter = false;
    s.saveStateProjectNamePhase1 = false;
    s.saveStateResultsFilePhase1 = true;
    s.elasticModePhase2 = true;
    // Phase 2 gets -2.5 and phase 4 gets 7.25, so mixing up the two phases would show. The
    // negative value also has to survive the spin box.
    s.equilibrateTimePhase2 = -2.5;
    s.resetNodeDisplacementPhase2 = true;
    s.saveStatePhase2 = false;
    s.saveStateProjectNamePhase2 = false;
    s.saveStateResultsFilePhase2 = true;
    s.resetSubGridPhase2 = true;
    s.elasticModePhase4 = true;
    s.equilibrateTimePhase4 = 7.25;
    s.resetNodeDisplacementPhase4 = true;
    s.resetPressure = true;
    s.uniformPressureValue = 12.5;
    s.saveStatePhase4 = false;
    s.saveStateProjectNamePhase4 = false;
    s.saveStateResultsFilePhase4 = true;
    s.allowApertureChange = false;
    s.resetSubGridPhase4 = true;
    return s;
}

// Compares schedule, start, pumping time and pairs, with the times matched exactly. Fluid type,
// step factor, flow type and plugging balls aren't looked at, so a test that cares about them must
// check them itself.
bool sameEntries(const QVector<ml::InjectionSequence>& a, const QVector<ml::InjectionSequence>& b) {
    // Must come first, since the loop indexes b by the size of a.
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].pumpingSchedule != b[i].pumpingSchedule || a[i].startTime != b[i].startTime ||
            a[i].pumpingTime != b[i].pumpingTime || a[i].wellStages != b[i].wellStages)
            return false;
    return true;
}

// The fields of two sequences that differ, by name.
QStringList differences(const ml::SimSequence& a, const ml::SimSequence& b) {
    QStringList d;
    const auto note = [&d](bool same, const char* name) {
        if (!same) d << QString::fromLatin1(name);
    };
// #f turns the field into its own name, so the name reported and the field compared can't drift
// apart. The list is kept by hand: a field added to the sequence is ignored here until it gets a
// line.
#define SAME(f) note(a.f == b.f, #f)
    SAME(name);
    SAME(resetSubGridPhase3);
    SAME(saveStatePhase3);
    SAME(saveStateProjectNamePhase3);
    SAME(saveStateResultsFilePhase3);
    SAME(resolutionGroupActive);
    SAME(incrementCrackCounter);
    SAME(saveStatePhase1);
    SAME(saveStateProjectNamePhase1);
    SAME(saveStateResultsFilePhase1);
    SAME(equilibrateActivePhase2);
    SAME(elasticModePhase2);
    SAME(equilibrateTimePhase2);
    SAME(resetNodeDisplacementPhase2);
    SAME(saveStatePhase2);
    SAME(saveStateProjectNamePhase2);
    SAME(saveStateResultsFilePhase2);
    SAME(resetSubGridPhase2);
    SAME(equilibrateActivePhase4);
    SAME(elasticModePhase4);
    SAME(equilibrateTimePhase4);
    SAME(resetNodeDisplacementPhase4);
    SAME(resetPressure);
    SAME(uniformPressureValue);
    SAME(saveStatePhase4);
    SAME(saveStateProjectNamePhase4);
    SAME(saveStateResultsFilePhase4);
    SAME(allowApertureChange);
    SAME(resetSubGridPhase4);
#undef SAME
    note(sameEntries(a.injectionSequences, b.injectionSequences), "injectionSequences");
    // std::equal is given no end for the second list and would read past a shorter one, so the
    // sizes are compared first and && stops there when they differ.
    note(a.batchResolutionSpecifications.size() == b.batchResolutionSpecifications.size() &&
             std::equal(a.batchResolutionSpecifications.begin(), a.batchResolutionSpecifications.end(),
                        b.batchResolutionSpecifications.begin(),
                        [](const ml::ResolutionSpecification& x, const ml::ResolutionSpecification& y) {
                            return x.resolutionName == y.resolutionName && x.localResolution == y.localResolution;
                        }),
         "batchResolutionSpecifications");
    return d;
}

// The rows are taken by value and moved into the schedule, so a caller can pass a braced list.
ml::PumpingSchedule schedule(const char* name, const char* fluid, double factor, std::vector<ml::InjectionRate> rows) {
    ml::PumpingSchedule s;
    s.name = QString::fromLatin1(name);
    s.fluidType = QString::fromLatin1(fluid);
    s.fluidTimeStepFactor = factor;
    s.rows = std::move(rows);
    return s;
}

// In a Rate row without a finish time the pumping time comes from volume and final value: row(0,
// 100, 4) pumps for 100 / 4 = 25.
ml::InjectionRate row(double finish, double volume, double finalValue, int kind = ml::InjectionRate::Rate) {
    ml::InjectionRate r;
    r.finishTime = finish;
    r.fluidVolume = volume;
    r.finalValue = finalValue;
    r.boundaryConditionType = kind;
    return r;
}

// The model most tests here start from. It is returned by value, so each test changes its own
// copy; the names and numbers are repeated in the expected texts, so a change here reaches many
// tests.
ml::ModelData smallModel() {
    ml::ModelData model;
    model.modelResolution = 1.0;
    model.fluids["Water"].name = "Water";
    model.fluids["Gel"].name = "Gel";
    // Pumps for 85: 60 from the finish time of the first row and 100 / 4 = 25 from the second.
    model.pumpingSchedules["Slick"] = schedule("Slick", "Water", 2.0, {row(60, 0, 0), row(0, 100, 4)});
    // The odd cases in one schedule: its fluid "Oil" is not among the model's fluids, and its one
    // row is a pressure row, which adds no pumping time.
    model.pumpingSchedules["Odd"] = schedule("Odd", "Oil", 1.5, {row(0, 100, 4, ml::InjectionRate::Pressure)});
    model.resolutionSpecifications = {domain("near", 0.5), domain("far", 0.8)};
    ml::HfBorehole w1;
    w1.name = QStringLiteral("W1");
    ml::Segment s1;
    s1.tunnelStageName = QStringLiteral("S1");
    ml::ClusterSpecification c1;
    c1.stageName = QStringLiteral("S1");
    ml::ClusterSpecification c2;
    c2.stageName = QStringLiteral("S2");
    // W1 names S1 twice, as the stage of its segment and in a cluster, and S2 in a cluster alone.
    // The stage list is expected to show each name once.
    s1.clusters = {c1, c2};
    w1.segments = {s1};
    ml::HfBorehole w2;
    w2.name = QStringLiteral("W2");
    ml::Segment s2;
    s2.tunnelStageName = QStringLiteral("T1");
    w2.segments = {s2};
    model.boreholes = {w1, w2};
    return model;
}

} // namespace

// The same record is opened in both unit systems without saving. Captions and headers change,
// while the numbers must stay as they are in the record.
TEST(SimSequenceDialog, captionsAndValuesAsHeldInBothUnitSystems) {
    ml::ModelData model = smallModel();
    ml::SimSequence record = unusualSequence();
    const struct {
        bool field;
        const char* pressure;
        const char* time;
        const char* total;
        const char* start;
    } rows[] = {
        {false, "Pressure (MPa)", "Equilibrate model- Time (sec)", "Total pump time (sec)", "Start time (sec)"},
        {true, "Pressure (psi)", "Equilibrate model- Time (min)", "Total pump Time (min)", "Start Time(min)"},
    };
    for (const auto& r : rows) {
        SimSequenceDlg dialog(true, r.field, &model, &record, nullptr);
        EXPECT_EQ(QStringLiteral("Simulation Sequence Dialog"), dialog.windowTitle());
        EXPECT_EQ(QString::fromLatin1(r.pressure), namedChild<QCheckBox>(dialog, "resetPressurePhase4Box")->text());
        EXPECT_EQ(QString::fromLatin1(r.time), namedChild<QCheckBox>(dialog, "equilibrateModelPhase2Chk")->text());
        EXPECT_EQ(QString::fromLatin1(r.time), namedChild<QCheckBox>(dialog, "equilibrateModelPhase4Chk")->text());
        EXPECT_EQ(QString::fromLatin1(r.total), namedChild<QGroupBox>(dialog, "pumpTimeGb")->title());
        EXPECT_EQ(QString::fromLatin1(r.start), headerText(namedChild<QTableView>(dialog, "injectionTableView"), 3));
        // shown as stored, whatever the unit system
        EXPECT_DOUBLE_EQ(-2.5, namedChild<QDoubleSpinBox>(dialog, "equilibriumTimePhase2Dsb")->value());
        EXPECT_DOUBLE_EQ(12.5, namedChild<QDoubleSpinBox>(dialog, "pressurePhase4Dsb")->value());
        // The total is the end of the last entry: 10 + 5 = 15.
        EXPECT_EQ(QStringLiteral("15.000000"), namedChild<QLabel>(dialog, "pumpTimeLbl")->text());
        EXPECT_EQ(QStringLiteral("10.000000"), cellText(namedChild<QTableView>(dialog, "injectionTableView"), 1, 3));
        EXPECT_EQ(QStringLiteral("Main"), namedChild<QLineEdit>(dialog, "nameEdt")->text());
        // Enter in the dialog goes to Save; Cancel has autoDefault off, so it doesn't become the
        // default button when focused.
        EXPECT_TRUE(namedChild<QPushButton>(dialog, "saveBt")->isDefault());
        EXPECT_FALSE(namedChild<QPushButton>(dialog, "cancelBt")->autoDefault());
    }
}

// Three independent cases, each on a fresh copy of the same original, so that differences() tells
// exactly what a dialog wrote.
TEST(SimSequenceDialog, saveWritesEveryFieldAndCancelNothing) {
    ml::ModelData model = smallModel();
    const ml::SimSequence original = unusualSequence();
    {
        ml::SimSequence record = original;
        SimSequenceDlg dialog(true, false, &model, &record, nullptr);
        namedChild<QLineEdit>(dialog, "nameEdt")->setText(QStringLiteral("Changed"));
        namedChild<QCheckBox>(dialog, "allowApertureChangeCbx")->setChecked(true);
        dialog.reject();
        EXPECT_TRUE(differences(original, record).isEmpty());
    }
    {
        // the untouched form writes the record back as it came, disabled widgets included
        ml::SimSequence record = original;
        SimSequenceDlg dialog(true, false, &model, &record, nullptr);
        // Emptied after the dialog has read it. Save must then restore all the fields from what
        // the dialog holds; one it forgot would keep its default and be listed by differences().
        record = ml::SimSequence();
        namedChild<QPushButton>(dialog, "saveBt")->click();
        EXPECT_EQ(QDialog::Accepted, dialog.result());
        EXPECT_EQ(QStringList(), differences(original, record));
    }
    {
        ml::SimSequence record = original;
        SimSequenceDlg dialog(true, false, &model, &record, nullptr);
        namedChild<QLineEdit>(dialog, "nameEdt")->setText(QStringLiteral("Changed"));
        namedChild<QCheckBox>(dialog, "equilibrateModelPhase2Chk")->setChecked(false);
        // Ten times the upper limit of the spin box, which cuts it to 1e12.
        namedChild<QDoubleSpinBox>(dialog, "equilibriumTimePhase4Dsb")->setValue(1e13);
        namedChild<QPushButton>(dialog, "saveBt")->click();
        // differences() reports names in the order of its own list, so the expected names follow
        // that order and not the order of the edits.
        EXPECT_EQ(QStringList({"name", "equilibrateActivePhase2", "equilibrateTimePhase4"}),
                  differences(original, record));
        EXPECT_DOUBLE_EQ(1e12, record.equilibrateTimePhase4) << "the spin box keeps its range";
    }
}

// The steps build on each other: each toggle starts from the state the one before it left, so
// reordering them changes what is tested.
TEST(SimSequenceDialog, enablingFollowsThePhasesOnOpeningAndOnToggling) {
    ml::ModelData model = smallModel();
    ml::SimSequence record;
    // Phase 1 is off as a whole, so its save options must be disabled at opening even though its
    // save state box is still checked.
    record.resolutionGroupActive = false; // save state phase 1 stays on
    record.equilibrateActivePhase4 = false;
    record.resetPressure = true;
    record.saveStatePhase3 = false;
    // The first argument turns Save off. The check boxes still react, so the enabling rules can be
    // followed in the same dialog.
    SimSequenceDlg dialog(false, false, &model, &record, nullptr);
    EXPECT_FALSE(namedChild<QPushButton>(dialog, "saveBt")->isEnabled()) << "a lattice exists";
    EXPECT_TRUE(namedChild<QPushButton>(dialog, "cancelBt")->isEnabled());
    // The casts give the braced list a single element type, which a range-based for needs to
    // deduce it.
    for (QWidget* w : {(QWidget*)namedChild<QPushButton>(dialog, "editDomainResolutionBt"),
                       (QWidget*)namedChild<QCheckBox>(dialog, "incrementCrackCounterBox"),
                       (QWidget*)namedChild<QCheckBox>(dialog, "saveStatePhase1Chk"),
                       (QWidget*)namedChild<QCheckBox>(dialog, "savedStateSameNamePhase1Chk"),
                       (QWidget*)namedChild<QCheckBox>(dialog, "saveStateResultsFilePhase1Chk"),
                       (QWidget*)namedChild<QCheckBox>(dialog, "resetPressurePhase4Box"),
                       (QWidget*)namedChild<QCheckBox>(dialog, "savedStateSameNamePhase3Chk")})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Disabling a box keeps its check mark, so a switched-off phase doesn't lose its settings.
    EXPECT_TRUE(namedChild<QCheckBox>(dialog, "saveStatePhase1Chk")->isChecked());
    EXPECT_TRUE(namedChild<QDoubleSpinBox>(dialog, "pressurePhase4Dsb")->isEnabled()) << "follows the reset box only";
    EXPECT_TRUE(namedChild<QDoubleSpinBox>(dialog, "equilibriumTimePhase2Dsb")->isEnabled());
    // switching a phase on enables its save options even with save state off
    namedChild<QCheckBox>(dialog, "saveStatePhase1Chk")->setChecked(false);
    namedChild<QCheckBox>(dialog, "resolutionGroupApplyChk")->setChecked(true);
    EXPECT_TRUE(namedChild<QPushButton>(dialog, "editDomainResolutionBt")->isEnabled());
    EXPECT_TRUE(namedChild<QCheckBox>(dialog, "saveStateResultsFilePhase1Chk")->isEnabled());
    // Checked and unchecked again because Qt signals a change of state alone: unchecking a box
    // that is already off would do nothing. The save state box changed last here, so its off state
    // now rules the options.
    namedChild<QCheckBox>(dialog, "saveStatePhase1Chk")->setChecked(true);
    namedChild<QCheckBox>(dialog, "saveStatePhase1Chk")->setChecked(false);
    EXPECT_FALSE(namedChild<QCheckBox>(dialog, "saveStateResultsFilePhase1Chk")->isEnabled());
    // Switched on to see the reset box become usable, then off again to see that the pressure
    // value keeps following the reset box and not the phase.
    namedChild<QCheckBox>(dialog, "equilibrateModelPhase4Chk")->setChecked(true);
    EXPECT_TRUE(namedChild<QCheckBox>(dialog, "resetPressurePhase4Box")->isEnabled());
    namedChild<QCheckBox>(dialog, "equilibrateModelPhase4Chk")->setChecked(false);
    EXPECT_TRUE(namedChild<QDoubleSpinBox>(dialog, "pressurePhase4Dsb")->isEnabled())
        << "phase 4 off leaves the pressure alone";
    namedChild<QCheckBox>(dialog, "resetPressurePhase4Box")->setChecked(false);
    EXPECT_FALSE(namedChild<QDoubleSpinBox>(dialog, "pressurePhase4Dsb")->isEnabled());
    // Switching phase 2 off disables the save state box and the option under it together.
    namedChild<QCheckBox>(dialog, "equilibrateModelPhase2Chk")->setChecked(false);
    EXPECT_FALSE(namedChild<QCheckBox>(dialog, "saveStatePhase2Chk")->isEnabled());
    EXPECT_FALSE(namedChild<QCheckBox>(dialog, "savedStateSameNamePhase2Chk")->isEnabled());
    // The save state of phase 3 was off in the record, which had disabled its options; checking it
    // brings them back.
    namedChild<QCheckBox>(dialog, "saveStatePhase3Chk")->setChecked(true);
    EXPECT_TRUE(namedChild<QCheckBox>(dialog, "saveStateResultsFilePhase3Chk")->isEnabled());
}

// Both dialogs check the entries' order on Save, with their own titles.
TEST(SimSequenceDialogs, overlappingEntriesAreRefusedOnSave) {
    const struct {
        const char* what;
        // An entry may start up to 1e-6 before the end of the one before it: 9.9999995 against 10
        // is 5e-7 short and saves, 9.99999 is 1e-5 short and is refused. A single entry has no
        // neighbour, so even a negative pumping time passes.
        QVector<ml::InjectionSequence> entries;
        // The zero-based index of the earlier entry in the first pair that overlaps. In the last
        // row entry 1 ends at 15 and the next starts at 12, so the message names item 1.
        int item; // -1: saved
    } rows[] = {
        {"no entries", {}, -1},
        {"one entry", {entry(5, -10)}, -1},
        {"back to back", {entry(0, 10), entry(10, 5)}, -1},
        {"within 1e-6", {entry(0, 10), entry(9.9999995, 5)}, -1},
        {"just before", {entry(0, 10), entry(9.99999, 5)}, 0},
        {"first overlap only", {entry(0, 10), entry(10, 5), entry(12, 1)}, 1},
    };
    ml::ModelData model = smallModel();
    for (const auto& r : rows) {
        // Both dialogs run through every row; the refusal is expected to differ in its title
        // alone.
        for (bool library : {false, true}) {
            ml::SimSequence record;
            record.injectionSequences = r.entries;
            record.name = QStringLiteral("Before");
            Box seen;
            std::unique_ptr<QDialog> dialog;
            // save and name point at children of the dialog, so they stay valid as long as the
            // unique_ptr holds it.
            QAbstractButton* save;
            QLineEdit* name;
            if (library) {
                auto* d = new SimSequenceResourceDlg(true, false, &model, &record, nullptr);
                save = namedChild<QPushButton>(*d, "saveBt");
                name = namedChild<QLineEdit>(*d, "nameEdt");
                dialog.reset(d);
            } else {
                auto* d = new SimSequenceDlg(true, false, &model, &record, nullptr);
                save = namedChild<QPushButton>(*d, "saveBt");
                name = namedChild<QLineEdit>(*d, "nameEdt");
                dialog.reset(d);
            }
            // The new name is a marker: it can reach the record only if Save wrote.
            name->setText(QStringLiteral("After"));
            {
                // Put in place for the accepted rows as well. There no box should appear, and the
                // title staying empty proves it.
                auto answer = modal::answer(keep(seen));
                save->click();
            }
            if (r.item < 0) {
                EXPECT_TRUE(seen.title.isEmpty()) << r.what;
                EXPECT_EQ(QStringLiteral("After"), record.name) << r.what;
                EXPECT_TRUE(sameEntries(r.entries, record.injectionSequences)) << r.what;
                continue;
            }
            EXPECT_EQ(library ? QStringLiteral("Invalid Injection Sequence in Pumping Schedule")
                              : QStringLiteral("Invalid Injection Sequence"),
                      seen.title)
                << r.what;
            EXPECT_EQ(QStringLiteral("'Start time' must be greater or equal to 'start time' plus 'pumping time' of "
                                     "item %1")
                          .arg(r.item),
                      seen.text)
                << r.what;
            EXPECT_EQ(QStringLiteral("Before"), record.name) << r.what << ": nothing written";
            // 0 is QDialog::Rejected and also the value before any answer, so the refused dialog
            // has not been accepted.
            EXPECT_EQ(0, dialog->result()) << r.what;
        }
    }
}

// The button pushes an entry later if it would start before the one ahead of it ends, and leaves a
// gap alone. It works on the dialog's own entries; the record changes on Save.
TEST(SimSequenceDialogs, updateStartTimeCarriesEachEndOnAndTheTotalFollows) {
    const struct {
        QVector<ml::InjectionSequence> entries;
        // First row: 5 moves to 10, which ends at 20, so 30 may stay and the total is 30 + 5 = 35.
        // Second row: 15 is before 20 and moves there, giving 25. Third row: -20 + 5 = -15 is
        // carried on, and the end of -14 is shown as a total of 0.
        std::vector<double> starts;
        const char* total;
    } rows[] = {
        {{entry(0, 10), entry(5, 10), entry(30, 5)}, {0, 10, 30}, "35.000000"},
        {{entry(0, 10), entry(5, 10), entry(15, 5)}, {0, 10, 20}, "25.000000"},
        {{entry(-20, 5), entry(-30, 1)}, {-20, -15}, "0.000000"},
        {{}, {}, "0.000000"},
    };
    ml::ModelData model = smallModel();
    for (const auto& r : rows) {
        ml::SimSequence record;
        record.injectionSequences = r.entries;
        SimSequenceDlg dialog(true, false, &model, &record, nullptr);
        namedChild<QPushButton>(dialog, "updateStartTimeBt")->click();
        // The entries being edited, taken from the table item inside the dialog, not from the
        // record.
        const auto& after = dialog.entryItem()->injectionSequences;
        // The loop indexes starts by the size of after, so the sizes must agree before it runs.
        ASSERT_EQ(int(r.starts.size()), after.size());
        for (int i = 0; i < after.size(); ++i) {
            EXPECT_DOUBLE_EQ(r.starts[size_t(i)], after[i].startTime) << r.total << " entry " << i;
            EXPECT_EQ(QString::number(r.starts[size_t(i)], 'f', 6),
                      cellText(namedChild<QTableView>(dialog, "injectionTableView"), i, 3));
        }
        EXPECT_EQ(QString::fromLatin1(r.total), namedChild<QLabel>(dialog, "pumpTimeLbl")->text());
        EXPECT_TRUE(sameEntries(r.entries, record.injectionSequences)) << "the record waits for Save";
    }
    // the library entry: refused, updated, then saved
    ml::SimSequence record;
    // The second entry starts at 5 while the first ends at 10. Save is refused, the update moves
    // it to 10, and the same dialog can then be saved with a total of 10 + 5 = 15.
    record.injectionSequences = {entry(0, 10), entry(5, 5)};
    SimSequenceResourceDlg dialog(true, false, &model, &record, nullptr);
    Box seen;
    {
        auto answer = modal::answer(keep(seen));
        namedChild<QPushButton>(dialog, "saveBt")->click();
    }
    EXPECT_EQ(QStringLiteral("Invalid Injection Sequence in Pumping Schedule"), seen.title);
    namedChild<QPushButton>(dialog, "updateStartTimeBt")->click();
    EXPECT_EQ(QStringLiteral("15.000000"), namedChild<QLabel>(dialog, "pumpTimeLbl")->text());
    namedChild<QPushButton>(dialog, "saveBt")->click();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_DOUBLE_EQ(10.0, record.injectionSequences[1].startTime);
}

// The total label is checked after each way of changing the entries: an edit by double click, an
// added entry and a deleted one.
TEST(SimSequenceDialog, entryDialogsCloseBeforeTheTotalIsTaken) {
    ml::ModelData model = smallModel();
    ml::SimSequence record;
    record.injectionSequences = {entry(0, 10), entry(10, 5)};
    SimSequenceDlg dialog(true, false, &model, &record, nullptr);
    QTableView* view = namedChild<QTableView>(dialog, "injectionTableView");
    // Returns the answer object, which the caller has to keep in a variable while the dialog
    // opens. pumping is captured by value because the callback runs after this lambda has
    // returned.
    const auto pumpFor = [](double pumping) {
        return modal::answer([pumping](QWidget* w) {
            auto* d = qobject_cast<InjectionSequenceDlg*>(w);
            ASSERT_NE(nullptr, d);
            namedChild<QDoubleSpinBox>(*d, "pumpingTimeDsb")->setValue(pumping);
            modal::press(w, QStringLiteral("Save"));
        });
    };
    {
        auto answer = pumpFor(20);
        // The signal is emitted directly in place of a mouse event. The entry dialog runs and
        // closes inside this call, so the label can be read right after it: 10 + 20 = 30.
        emit view->doubleClicked(view->model()->index(1, 0));
    }
    EXPECT_EQ(QStringLiteral("30.000000"), namedChild<QLabel>(dialog, "pumpTimeLbl")->text());
    EXPECT_EQ(QStringLiteral("20.000000"), cellText(view, 1, 4));
    {
        auto answer = pumpFor(7);
        namedChild<QPushButton>(dialog, "timeAddBt")->click();
    }
    EXPECT_EQ(QStringLiteral("37.000000"), namedChild<QLabel>(dialog, "pumpTimeLbl")->text())
        << "the new entry starts at 30";
    // Row 2 is the entry just added, so the total falls back from 37 to 30.
    selectOnlyRows(view, {2});
    namedChild<QPushButton>(dialog, "timeDeleteBt")->click();
    EXPECT_EQ(QStringLiteral("30.000000"), namedChild<QLabel>(dialog, "pumpTimeLbl")->text());
    EXPECT_DOUBLE_EQ(5.0, record.injectionSequences[1].pumpingTime) << "the record waits for Save";
}

// There are three levels: the list in the domain dialog, the working list of the sequence dialog
// and the record. Each Save passes the change up by one level, and each Cancel stops it there.
TEST(SimSequenceDialog, theDomainListIsEditedOnACopyAndWrittenOnSave) {
    ml::ModelData model = smallModel();
    const ml::SimSequence original = unusualSequence();
    const auto editTo = [](double size, const char* button) {
        return modal::answer([size, button](QWidget* w) {
            auto* table = w->findChild<QTableView*>(QStringLiteral("resolutionTableView"));
            ASSERT_NE(nullptr, table);
            // Writes the cell through the table's model, as an edit in the view would. The value
            // goes in as text with five decimals.
            table->model()->setData(table->model()->index(0, 1), QString::number(size, 'f', 5));
            modal::press(w, QString::fromLatin1(button));
        });
    };
    ml::SimSequence record = original;
    {
        SimSequenceDlg dialog(true, false, &model, &record, nullptr);
        {
            auto answer = editTo(0.25, "Cancel");
            namedChild<QPushButton>(dialog, "editDomainResolutionBt")->click();
        }
        // Cancel in the domain dialog: the working list still has the 0.5 of the original.
        EXPECT_DOUBLE_EQ(0.5, dialog.workingDomains().at(0).localResolution);
        {
            auto answer = editTo(0.25, "Save");
            namedChild<QPushButton>(dialog, "editDomainResolutionBt")->click();
        }
        // Save in the domain dialog reaches the working list, while the record still has 0.5 until
        // the sequence dialog is saved too.
        EXPECT_DOUBLE_EQ(0.25, dialog.workingDomains().at(0).localResolution);
        EXPECT_DOUBLE_EQ(0.5, record.batchResolutionSpecifications.at(0).localResolution);
        namedChild<QPushButton>(dialog, "cancelBt")->click();
    }
    EXPECT_TRUE(differences(original, record).isEmpty()) << "Cancel drops the edited list";
    {
        SimSequenceDlg dialog(true, false, &model, &record, nullptr);
        {
            auto answer = editTo(0.25, "Save");
            namedChild<QPushButton>(dialog, "editDomainResolutionBt")->click();
        }
        namedChild<QPushButton>(dialog, "saveBt")->click();
    }
    // With both dialogs saved, the change has passed all three levels.
    EXPECT_DOUBLE_EQ(0.25, record.batchResolutionSpecifications.at(0).localResolution);
}

// The library form has no button for the domains, so its Save must leave whatever list the record
// has at that moment.
TEST(SimSequenceResourceDialog, keepsTheEntrysDomainsAndSharesTheForm) {
    ml::ModelData model = smallModel();
    const ml::SimSequence original = unusualSequence();
    ml::SimSequence record = original;
    SimSequenceResourceDlg dialog(true, true, &model, &record, nullptr);
    EXPECT_EQ(QStringLiteral("Simulation Sequence Resource Dialog"), dialog.windowTitle());
    // Looked up with findChild, which returns null for a child that doesn't exist, and that is the
    // outcome wanted here.
    EXPECT_EQ(nullptr, dialog.findChild<QWidget*>(QStringLiteral("editDomainResolutionBt")));
    EXPECT_EQ(QStringLiteral("Total pump Time (min)"), namedChild<QGroupBox>(dialog, "pumpTimeGb")->title());
    QTableView* view = namedChild<QTableView>(dialog, "pumpingSchedudeTableView");
    // One column fewer than the sequence table, which also lists wells and stages. From there on
    // each column sits one place further left: the start time is 2 here and 3 there.
    ASSERT_EQ(7, view->model()->columnCount());
    EXPECT_EQ(QStringLiteral("Start time (min)"), headerText(view, 2));
    EXPECT_EQ(QStringLiteral("Fluid time step factor"), headerText(view, 5));
    EXPECT_EQ(QStringLiteral("15.000000"), namedChild<QLabel>(dialog, "pumpTimeLbl")->text());
    // Cleared after the dialog has opened. A Save that wrote back a copy taken at opening would
    // bring the domains back, and the name list would then be shorter.
    record.batchResolutionSpecifications.clear();
    namedChild<QLineEdit>(dialog, "nameEdt")->setText(QStringLiteral("Renamed"));
    namedChild<QPushButton>(dialog, "saveBt")->click();
    EXPECT_EQ(QStringList({"name", "batchResolutionSpecifications"}), differences(original, record))
        << "only the name is the form's; the emptied domains stay empty";
}

TEST(SimSequenceResourceDialog, theEntryTableAddsAndEditsThroughTheScheduleDialog) {
    ml::ModelData model = smallModel();
    // This reference hides the schedule() helper for the rest of the test. The brackets add P1 to
    // the schedules that smallModel() set up.
    ml::PumpingSchedule& schedule = model.pumpingSchedules["P1"];
    schedule.name = QStringLiteral("P1");
    schedule.fluidType = QStringLiteral("Gel");
    schedule.fluidTimeStepFactor = 2.0;
    // Two rows with default values and then just the finish times 10 and 20, so the schedule pumps
    // for 30 in all.
    schedule.rows.resize(2);
    schedule.rows[0].finishTime = 10;
    schedule.rows[1].finishTime = 20;
    ml::SimSequence record;
    // The entry's 10 differs from the schedule's 30, so it shows when an edit takes over the
    // schedule's time.
    record.injectionSequences = {entry(0, 10, QStringLiteral("P1"))};
    SimSequenceResourceDlg dialog(true, false, &model, &record, nullptr);
    QTableView* view = namedChild<QTableView>(dialog, "pumpingSchedudeTableView");
    // Runs open, answering the schedule dialog: start at start, Save or Cancel;
    // returns the minimum start it offered.
    const auto offered = [&](std::function<void()> open, double start, bool save) {
        // No expected minimum is negative, so a -1 coming back means that the schedule dialog
        // never opened.
        double minimum = -1;
        auto answer = modal::answer([&](QWidget* w) {
            auto* d = qobject_cast<PumpingSchedule2SimSeqDlg*>(w);
            // Any other window is dismissed; left open, it would keep open() from returning.
            if (!d) return modal::escape(w);
            minimum = namedChild<QDoubleSpinBox>(*d, "startTimeDsb")->minimum();
            namedChild<QComboBox>(*d, "pumpingScheduleCb")->setCurrentText(QStringLiteral("P1"));
            namedChild<QDoubleSpinBox>(*d, "startTimeDsb")->setValue(start);
            namedChild<QRadioButton>(*d, "simplifiedFlagRb")->setChecked(true);
            modal::press(w, save ? QStringLiteral("Save") : QStringLiteral("Cancel"));
        });
        open();
        return minimum;
    };
    EXPECT_DOUBLE_EQ(10.0,
                     offered([&] { namedChild<QPushButton>(dialog, "pumpingScheduleAddBt")->click(); }, 12, false));
    // The rows are counted between the cancelled and the saved pass, so an entry added by Cancel
    // can't hide behind the saved one.
    EXPECT_EQ(1, view->model()->rowCount()) << "Cancel adds nothing";
    EXPECT_DOUBLE_EQ(10.0,
                     offered([&] { namedChild<QPushButton>(dialog, "pumpingScheduleAddBt")->click(); }, 12, true));
    // A reference to the table's live list, so the later checks see each edit without fetching it
    // again.
    const auto& entries = dialog.entryItem()->injectionSequences;
    ASSERT_EQ(2, entries.size());
    EXPECT_EQ(QStringLiteral("P1"), entries[1].pumpingSchedule);
    EXPECT_DOUBLE_EQ(12.0, entries[1].startTime);
    EXPECT_DOUBLE_EQ(30.0, entries[1].pumpingTime) << "the schedule's pumping time";
    EXPECT_EQ(QStringLiteral("Gel"), entries[1].fluidType);
    EXPECT_DOUBLE_EQ(2.0, entries[1].fluidTimeStepFactor);
    EXPECT_EQ(2, view->model()->rowCount());
    EXPECT_EQ(QStringLiteral("12.000000"), cellText(view, 1, 2));
    // The new entry ends last: 12 + 30 = 42.
    EXPECT_EQ(QStringLiteral("42.000000"), namedChild<QLabel>(dialog, "pumpTimeLbl")->text());
    // a double click edits a copy of the entry, offered its own start
    EXPECT_DOUBLE_EQ(0.0, offered([&] { emit view->doubleClicked(view->model()->index(0, 1)); }, 5, false));
    EXPECT_DOUBLE_EQ(0.0, entries[0].startTime) << "Cancel keeps the entry";
    EXPECT_DOUBLE_EQ(0.0, offered([&] { emit view->doubleClicked(view->model()->index(0, 1)); }, 5, true));
    EXPECT_DOUBLE_EQ(5.0, entries[0].startTime);
    // The edit also replaced the entry's 10 with the schedule's 30.
    EXPECT_DOUBLE_EQ(30.0, entries[0].pumpingTime);
    EXPECT_EQ(QStringLiteral("Simplified"), cellText(view, 0, 1));
    EXPECT_EQ(QStringLiteral("5.000000"), cellText(view, 0, 2));
    EXPECT_TRUE(record.injectionSequences[0].pumpingTime == 10.0) << "the record waits for Save";
}

// Each row changes one thing in a plain entry and reads one cell, in both tables.
TEST(InjectionTables, headersAndCells) {
    ml::ModelData model = smallModel();
    const struct {
        const char* what;
        // The change is given as a function, so a row can set one field or several that work
        // together.
        std::function<void(ml::InjectionSequence&)> set;
        // The library table has no column for the pairs, so the same text is looked up one column
        // to the left there, and rows for column 1 are skipped.
        int column; // of the sequence table
        const char* text;
    } rows[] = {
        {"no pairs", [](ml::InjectionSequence&) {}, 1, "No well-stage defined"},
        {"a pair twice",
         [](ml::InjectionSequence& e) {
             // The pair is stored twice but expected once in the text.
             e.wellStages = {{"W1", "S1"}, {"W1", "S1"}};
         },
         1, "W1-S1"},
        {"full flow whatever the gradient", [](ml::InjectionSequence& e) { e.simplifiedPressureGradient = true; }, 2,
         "Full Flow"},
        {"simplified", [](ml::InjectionSequence& e) { e.fluidFlowType = 1; }, 2, "Simplified"},
        {"simplified with gradient",
         [](ml::InjectionSequence& e) {
             e.fluidFlowType = 1;
             // The gradient flag matters just for flow type 1. The row for full flow sets the same
             // flag and its text doesn't change.
             e.simplifiedPressureGradient = true;
         },
         2, "Simpl. with grad."},
        {"another mode", [](ml::InjectionSequence& e) { e.fluidFlowType = 2; }, 2, ""},
        {"balls off", [](ml::InjectionSequence& e) { e.clusterPluggingBallsNumber = 12; }, 7, "0"},
        {"balls on",
         [](ml::InjectionSequence& e) {
             // The number is kept apart from the flag that switches the balls on: with the flag
             // off the cell shows 0 although 12 is stored.
             e.clusterPluggingBallsNumber = 12;
             e.addClusterPluggingBalls = true;
         },
         7, "12"},
        {"start", [](ml::InjectionSequence& e) { e.startTime = 90; }, 3, "90.000000"},
        {"factor", [](ml::InjectionSequence& e) { e.fluidTimeStepFactor = 1.5; }, 6, "1.500000"},
    };
    QTableView sequenceView;
    QTableView libraryView;
    // The two tables get opposite unit flags, so one set of headers is checked in minutes and the
    // other in seconds.
    InjectionSequenceItem sequenceItem(&model, true, nullptr);
    PumpingSchedule2SimSeqItem libraryItem(&model, false, nullptr);
    sequenceItem.setupTable(&sequenceView);
    libraryItem.setupTable(&libraryView);
    const QStringList fieldHeaders{"Pumping Sched.",    "Wells,Stages", "Fluid computation",     "Start Time(min)",
                                   "Pumping Time(min)", "Fluid Type",   "Fluid timestep factor", "Div. Balls"};
    const QStringList siHeaders{"Pumping Sched.", "Fluid computation",      "Start time (sec)", "Pumping Time (sec)",
                                "Fluid Type",     "Fluid time step factor", "Div. Balls"};
    for (int c = 0; c < fieldHeaders.size(); ++c)
        EXPECT_EQ(fieldHeaders[c], headerText(&sequenceView, c));
    for (int c = 0; c < siHeaders.size(); ++c)
        EXPECT_EQ(siHeaders[c], headerText(&libraryView, c));
    for (const auto& r : rows) {
        ml::InjectionSequence e = entry(0, 0);
        r.set(e);
        // The lists are public members and are set directly, so refresh() is called to bring the
        // rows in line before the cells are read.
        sequenceItem.injectionSequences = {e};
        libraryItem.injectionSequences = {e};
        sequenceItem.refresh();
        libraryItem.refresh();
        EXPECT_EQ(QString::fromLatin1(r.text), cellText(&sequenceView, 0, r.column)) << r.what;
        if (r.column != 1) {
            EXPECT_EQ(QString::fromLatin1(r.text), cellText(&libraryView, 0, r.column - 1)) << r.what;
        }
    }
}

// An added entry may not start before the end of the last one, while an edited entry may keep its
// own start.
TEST(InjectionTables, addOffersTheLastEndAndEditTheEntrysOwnStart) {
    ml::ModelData model = smallModel();
    QTableView view;
    InjectionSequenceItem item(&model, false, nullptr);
    item.setupTable(&view);
    const auto offered = [&](std::function<void()> open, bool save) {
        // Stays at -1 if the expected dialog doesn't appear, which matches none of the expected
        // minimums.
        double minimum = -1;
        auto answer = modal::answer([&](QWidget* w) {
            auto* d = qobject_cast<InjectionSequenceDlg*>(w);
            ASSERT_NE(nullptr, d);
            minimum = namedChild<QDoubleSpinBox>(*d, "startTimeDsb")->minimum();
            namedChild<QDoubleSpinBox>(*d, "pumpingTimeDsb")->setValue(10);
            modal::press(w, save ? QStringLiteral("Save") : QStringLiteral("Cancel"));
        });
        open();
        return minimum;
    };
    // With no entries the earliest start is 0.
    EXPECT_DOUBLE_EQ(0.0, offered([&] { item.addRow(); }, true));
    // Replaces the list, including the entry just added. The last entry ends at 50 + 10 = 60,
    // which the next add must offer.
    item.injectionSequences = {entry(0, 30), entry(50, 10)};
    item.refresh();
    EXPECT_DOUBLE_EQ(60.0, offered([&] { item.addRow(); }, false));
    EXPECT_EQ(2, item.injectionSequences.size()) << "Cancel adds nothing";
    // Without the second entry the last end drops to 30. The minimum must follow the entries left,
    // not the latest value offered.
    selectOnlyRows(&view, {1});
    item.deleteRows();
    EXPECT_DOUBLE_EQ(30.0, offered([&] { item.addRow(); }, true));
    ASSERT_EQ(2, item.injectionSequences.size());
    // The callback never sets a start, so the offered 30 is also the starting value of the field.
    EXPECT_DOUBLE_EQ(30.0, item.injectionSequences[1].startTime);
    EXPECT_DOUBLE_EQ(10.0, item.injectionSequences[1].pumpingTime);
    EXPECT_EQ(QString(), item.injectionSequences[1].pumpingSchedule) << "none is current until one is chosen";
    // an edit cannot move the start below its own
    item.injectionSequences[1].startTime = 20;
    // 20 lies inside the first entry, which ends at 30, yet it is offered as it stands: the edit
    // goes by the entry's own start. Overlaps are left for Save in the sequence dialog to refuse.
    EXPECT_DOUBLE_EQ(20.0, offered([&] { item.editRow(view.model()->index(1, 2)); }, true));
    EXPECT_EQ(QStringLiteral("10.000000"), cellText(&view, 1, 4));
    // a clone keeps the start, overlapping its original
    selectOnlyRows(&view, {0});
    // The copy is appended behind the existing rows, so it is found at index 2 whichever row was
    // selected.
    item.cloneRows();
    ASSERT_EQ(3, item.injectionSequences.size());
    EXPECT_DOUBLE_EQ(0.0, item.injectionSequences[2].startTime);
    EXPECT_EQ(3, view.model()->rowCount());
}

// Opens an entry whose schedule no longer exists, goes through two schedules, and saves with the
// second one still chosen. The checks after Save depend on that last choice.
TEST(InjectionSequenceDialog, defaultsOfTheScheduleAndSave) {
    ml::ModelData model = smallModel();
    // This dialog takes no unit argument; its captions follow the model's flag.
    model.useFieldUnits = true;
    ml::InjectionSequence e = entry(20, 3, QStringLiteral("Gone"));
    e.fluidType = QStringLiteral("Gel");
    e.fluidFlowType = 1;
    e.addClusterPluggingBalls = true;
    e.clusterPluggingBallsNumber = 7;
    e.wellStages = {{"W1", "S2"}};
    // 15 is the earliest start allowed. The entry's own 20 lies above it and is shown as it is;
    // typing 5 later gives 15.
    InjectionSequenceDlg dialog(true, &model, &e, 15.0, nullptr);
    EXPECT_EQ(QStringLiteral("Select well/stage for a pumping schedule "), dialog.windowTitle());
    EXPECT_EQ(QStringLiteral("Pumping time (min)"), namedChild<QLabel>(dialog, "pumpTimeLbl")->text());
    EXPECT_EQ(QStringLiteral("Start time (min)"), namedChild<QLabel>(dialog, "startTimeLbl")->text());
    // The list is collected in a lambda that is called on the spot. "none" comes first, then the
    // fluids by name, which puts Water at index 2, the value expected after Apply.
    EXPECT_EQ(QStringList({"none", "Gel", "Water"}), [&] {
        QStringList items;
        for (int i = 0; i < namedChild<QComboBox>(dialog, "fluidTypeCb")->count(); ++i)
            items << namedChild<QComboBox>(dialog, "fluidTypeCb")->itemText(i);
        return items;
    }());
    EXPECT_EQ(-1, namedChild<QComboBox>(dialog, "pumpingScheduleCb")->currentIndex()) << "the named schedule is gone";
    EXPECT_EQ(QStringLiteral("0"), namedChild<QLabel>(dialog, "defaultPumpingLbl")->text());
    EXPECT_EQ(QString(), namedChild<QLabel>(dialog, "defaultFluidTypeLbl")->text());
    EXPECT_DOUBLE_EQ(20.0, namedChild<QDoubleSpinBox>(dialog, "startTimeDsb")->value());
    EXPECT_TRUE(namedChild<QRadioButton>(dialog, "simplifiedFlagRb")->isChecked());
    EXPECT_TRUE(namedChild<QCheckBox>(dialog, "simplifiedPresGradFlagCbx")->isEnabled());
    EXPECT_TRUE(namedChild<QSpinBox>(dialog, "totalInjectedBallsSb")->isEnabled());
    EXPECT_EQ(1, namedChild<QTableView>(dialog, "wellStageView")->model()->rowCount());
    // a schedule's defaults are shown; Apply copies them
    const struct {
        const char* schedule;
        const char* pumping;
        const char* fluid;
        const char* factor;
        // What the fields hold after Apply. The labels show the schedule's own fluid text, but
        // "Oil" has no item in the list, so applying it leaves no fluid current (-1).
        double appliedPumping;
        int appliedFluid;
    } rows[] = {
        {"Slick", "85", "Water", "2", 85.0, 2}, // 60 + 100 / 4
        {"Odd", "0", "Oil", "1.5", 0.0, -1},    // a pressure row pumps no volume; Oil is no fluid
    };
    for (const auto& r : rows) {
        namedChild<QComboBox>(dialog, "pumpingScheduleCb")->setCurrentText(QString::fromLatin1(r.schedule));
        EXPECT_EQ(QString::fromLatin1(r.pumping), namedChild<QLabel>(dialog, "defaultPumpingLbl")->text())
            << r.schedule;
        EXPECT_EQ(QString::fromLatin1(r.fluid), namedChild<QLabel>(dialog, "defaultFluidTypeLbl")->text())
            << r.schedule;
        EXPECT_EQ(QString::fromLatin1(r.factor), namedChild<QLabel>(dialog, "defaultFluidTimeStepFactorLbl")->text())
            << r.schedule;
        // Pressed for each schedule in turn, so the second pass also shows that Apply replaces the
        // values of the first.
        namedChild<QPushButton>(dialog, "applyPumpingDefaultBt")->click();
        EXPECT_DOUBLE_EQ(r.appliedPumping, namedChild<QDoubleSpinBox>(dialog, "pumpingTimeDsb")->value()) << r.schedule;
        EXPECT_EQ(r.appliedFluid, namedChild<QComboBox>(dialog, "fluidTypeCb")->currentIndex()) << r.schedule;
    }
    namedChild<QDoubleSpinBox>(dialog, "startTimeDsb")->setValue(5);
    EXPECT_DOUBLE_EQ(15.0, namedChild<QDoubleSpinBox>(dialog, "startTimeDsb")->value())
        << "never below the earliest start";
    // Switching the balls off just clears the flag: the number 7 is written by Save all the same.
    namedChild<QCheckBox>(dialog, "plugMostProducingClustersChk")->setChecked(false);
    namedChild<QRadioButton>(dialog, "fullFlowRb")->setChecked(true);
    EXPECT_FALSE(namedChild<QCheckBox>(dialog, "simplifiedPresGradFlagCbx")->isEnabled());
    namedChild<QPushButton>(dialog, "saveBt")->click();
    EXPECT_EQ(QStringLiteral("Odd"), e.pumpingSchedule);
    // Apply left no fluid chosen, so the "Gel" that the entry came with is replaced by an empty
    // name.
    EXPECT_EQ(QString(), e.fluidType) << "no fluid is current";
    EXPECT_DOUBLE_EQ(1.5, e.fluidTimeStepFactor);
    EXPECT_DOUBLE_EQ(15.0, e.startTime);
    EXPECT_EQ(0, e.fluidFlowType);
    EXPECT_FALSE(e.addClusterPluggingBalls);
    EXPECT_EQ(7, e.clusterPluggingBallsNumber) << "stored although disabled";
    EXPECT_EQ((QVector<QPair<QString, QString>>{{"W1", "S2"}}), e.wellStages);
}

// An empty model is the extreme case: there is no schedule to choose, and the fluid list has just
// "none".
TEST(InjectionSequenceDialog, notEditableAndCancelLeaveTheEntry) {
    ml::ModelData model; // no schedules, no fluids
    ml::InjectionSequence e;
    InjectionSequenceDlg dialog(false, &model, &e, 0.0, nullptr);
    EXPECT_FALSE(namedChild<QPushButton>(dialog, "saveBt")->isEnabled());
    EXPECT_EQ(0, namedChild<QComboBox>(dialog, "pumpingScheduleCb")->count());
    // Without any schedule the label keeps this caption. In a model that has schedules but none
    // chosen, it reads "0".
    EXPECT_EQ(QStringLiteral("Default Pumping time "), namedChild<QLabel>(dialog, "defaultPumpingLbl")->text());
    namedChild<QPushButton>(dialog, "applyPumpingDefaultBt")->click();
    // Apply without a schedule sets the factor in the form to 0. The entry keeps its 1.0, because
    // the dialog is then cancelled.
    EXPECT_DOUBLE_EQ(0.0, namedChild<QDoubleSpinBox>(dialog, "fluidTimeStepFactorDsb")->value());
    EXPECT_EQ(QStringLiteral("none"), namedChild<QComboBox>(dialog, "fluidTypeCb")->currentText());
    namedChild<QPushButton>(dialog, "cancelBt")->click();
    EXPECT_EQ(QDialog::Rejected, dialog.result());
    EXPECT_DOUBLE_EQ(1.0, e.fluidTimeStepFactor);
}

TEST(WellStageDialog, stagesOfTheChosenWell) {
    ml::ModelData model = smallModel();
    const auto items = [](QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        // Sorted so that the checks don't depend on the order in which the dialog lists the
        // stages.
        l.sort();
        return l;
    };
    const struct {
        const char* well;
        const char* stage;
        // Differs from the requested well in two rows: an empty request shows the first well, and
        // an unknown one shows no well although the stages listed are those of the first.
        const char* shownWell;
        QStringList stages;
        const char* shownStage;
    } rows[] = {
        {"", "", "W1", {"S1", "S2"}, ""},       // a new pair: the first well, no stage
        {"W2", "T1", "W2", {"T1"}, "T1"},       // an existing pair
        {"Gone", "S2", "", {"S1", "S2"}, "S2"}, // its well is gone: the first well's stages
    };
    for (const auto& r : rows) {
        InjectionSequenceWellStageDlg dialog(true, &model, QString::fromLatin1(r.well), QString::fromLatin1(r.stage),
                                             nullptr);
        EXPECT_EQ(QStringLiteral("Simulation Sequence"), dialog.windowTitle());
        EXPECT_EQ(QString::fromLatin1(r.shownWell), namedChild<QComboBox>(dialog, "wellNameCb")->currentText())
            << r.well;
        EXPECT_EQ(r.stages, items(namedChild<QComboBox>(dialog, "stageNameCb"))) << r.well;
        EXPECT_EQ(QString::fromLatin1(r.shownStage), namedChild<QComboBox>(dialog, "stageNameCb")->currentText())
            << r.well;
    }
    InjectionSequenceWellStageDlg dialog(true, &model, QString(), QString(), nullptr);
    // Changing the well refills the stages. T1 is then current without being picked, since Save
    // returns it, whereas a new pair opens with no stage chosen.
    namedChild<QComboBox>(dialog, "wellNameCb")->setCurrentText(QStringLiteral("W2"));
    EXPECT_EQ(QStringList{"T1"}, items(namedChild<QComboBox>(dialog, "stageNameCb")));
    namedChild<QPushButton>(dialog, "saveBt")->click();
    // The result is read from two public members; the caller turns them into a pair of the entry.
    EXPECT_EQ(QStringLiteral("W2"), dialog.wellName);
    EXPECT_EQ(QStringLiteral("T1"), dialog.stageName);
    // Without wells the list is empty and the dialog must still open.
    ml::ModelData empty;
    InjectionSequenceWellStageDlg none(false, &empty, QString(), QString(), nullptr);
    EXPECT_FALSE(namedChild<QPushButton>(none, "saveBt")->isEnabled());
    EXPECT_EQ(0, namedChild<QComboBox>(none, "wellNameCb")->count());
}

// Adds one pair and edits another, each through the pair dialog. Both stay in the table's own list
// until the entry dialog is saved.
TEST(WellStageDialog, theEntryDialogsPairTableAddsEditsAndKeepsItUntilSave) {
    ml::ModelData model = smallModel();
    ml::InjectionSequence e;
    e.wellStages = {{"W1", "S1"}};
    InjectionSequenceDlg dialog(true, &model, &e, 0.0, nullptr);
    QTableView* view = namedChild<QTableView>(dialog, "wellStageView");
    EXPECT_EQ(QStringLiteral("Well"), headerText(view, 0));
    EXPECT_EQ(QStringLiteral("Stage"), headerText(view, 1));
    {
        auto answer = modal::answer([](QWidget* w) {
            auto* d = qobject_cast<InjectionSequenceWellStageDlg*>(w);
            ASSERT_NE(nullptr, d);
            namedChild<QComboBox>(*d, "wellNameCb")->setCurrentText(QStringLiteral("W2"));
            // Set after the well, because the list of stages depends on it: T1 exists under W2
            // alone.
            namedChild<QComboBox>(*d, "stageNameCb")->setCurrentText(QStringLiteral("T1"));
            modal::press(w, QStringLiteral("Save"));
        });
        namedChild<QPushButton>(dialog, "wellStageAddBt")->click();
    }
    {
        auto answer = modal::answer([](QWidget* w) {
            auto* d = qobject_cast<InjectionSequenceWellStageDlg*>(w);
            ASSERT_NE(nullptr, d);
            // The edit opens on the stored pair, so S1 is current before it is changed.
            EXPECT_EQ(QStringLiteral("S1"), namedChild<QComboBox>(*d, "stageNameCb")->currentText());
            namedChild<QComboBox>(*d, "stageNameCb")->setCurrentText(QStringLiteral("S2"));
            modal::press(w, QStringLiteral("Save"));
        });
        // Row 0 is the pair the entry came with; the added one is row 1.
        emit view->doubleClicked(view->model()->index(0, 1));
    }
    ASSERT_EQ(2, view->model()->rowCount());
    EXPECT_EQ(QStringLiteral("S2"), cellText(view, 0, 1));
    EXPECT_EQ(QStringLiteral("T1"), cellText(view, 1, 1));
    EXPECT_EQ((QVector<QPair<QString, QString>>{{"W1", "S1"}}), e.wellStages) << "until Save";
    namedChild<QPushButton>(dialog, "saveBt")->click();
    EXPECT_EQ((QVector<QPair<QString, QString>>{{"W1", "S2"}, {"W2", "T1"}}), e.wellStages);
}

// OK copies the chosen library sequence into the target; Cancel leaves the target as it was.
TEST(SimSequenceSelection, listsTheLibraryInKeyOrderAndCopiesTheChoice) {
    ml::ModelData model;
    ml::SimSequence target;
    {
        SimSequenceSelectionDlg dialog(&model, &target, nullptr);
        EXPECT_EQ(QStringLiteral("Sim. Sequence Selection Dialog"), dialog.windowTitle());
        EXPECT_EQ(0, namedChild<QComboBox>(dialog, "simSequenceCb")->count());
        // With an empty library OK still closes the dialog as accepted, and the target keeps its
        // defaults. A caller can't take Accepted as proof that something was copied.
        namedChild<QPushButton>(dialog, "okBt")->click();
        EXPECT_EQ(QDialog::Accepted, dialog.result());
        EXPECT_TRUE(differences(ml::SimSequence(), target).isEmpty());
    }
    // Inserted in an order different from the one expected in the list, so a list in order of
    // insertion would fail.
    for (const char* name : {"b", "A", "a"}) {
        ml::SimSequence s = unusualSequence();
        s.name = QString::fromLatin1(name);
        model.simSequenceTable.insert(s.name, s);
    }
    SimSequenceSelectionDlg dialog(&model, &target, nullptr);
    QStringList names;
    for (int i = 0; i < namedChild<QComboBox>(dialog, "simSequenceCb")->count(); ++i)
        names << namedChild<QComboBox>(dialog, "simSequenceCb")->itemText(i);
    EXPECT_EQ(QStringList({"A", "a", "b"}), names);
    EXPECT_EQ(0, namedChild<QComboBox>(dialog, "simSequenceCb")->currentIndex());
    namedChild<QComboBox>(dialog, "simSequenceCb")->setCurrentIndex(2);
    // The dialog isn't run modally, so it can be answered twice. Cancel comes first to show that
    // the choice alone copies nothing, then OK copies "b".
    namedChild<QPushButton>(dialog, "cancelBt")->click();
    EXPECT_TRUE(differences(ml::SimSequence(), target).isEmpty()) << "Cancel copies nothing";
    namedChild<QPushButton>(dialog, "okBt")->click();
    ml::SimSequence expected = unusualSequence();
    expected.name = QStringLiteral("b");
    EXPECT_EQ(QStringList(), differences(expected, target));
}

// The form's sequence table, over the program's form: a new sequence comes
// from the library, is named by its row and takes the model's domains.
using SimSequenceShell = ShellFixture;

// Runs over the program's own form, so the data is the global model and not a local one. Adding a
// sequence opens two dialogs in turn, the library selection and then the sequence dialog.
TEST_F(SimSequenceShell, theFormsTableAddsAndEditsThroughTheDialogs) {
    ASSERT_NE(nullptr, hfGuiInstance);
    globalModelData.simSequences.clear();
    globalModelData.resolutionSpecifications = {domain("near", 0.5)};
    ml::SimSequence base = unusualSequence();
    base.name = QStringLiteral("Base");
    // The library entry has no domains, so the ones found in the added sequence must come from the
    // model.
    base.batchResolutionSpecifications.clear();
    globalModelData.simSequenceTable.clear();
    globalModelData.simSequenceTable.insert(base.name, base);
    // The globals were changed behind the form's back, so it is reset to show them before its
    // table is read.
    hfGuiInstance->resetGui();
    QTableView* view = namedChild<QTableView>(*hfGuiInstance, "simSequenceTableView");
    ASSERT_EQ(0, view->model()->rowCount());
    // Created after the reset, so that the count starts with the changes made through the dialogs.
    QSignalSpy changed(hfGuiInstance, &HfGui::setChanged);
    QString shownName;
    {
        // The answers are used in the order in which the dialogs open: the selection first, then
        // the sequence dialog, already filled with the choice.
        InTurn answers({[](QWidget* w) {
                            ASSERT_NE(nullptr, qobject_cast<SimSequenceSelectionDlg*>(w));
                            modal::press(w, QStringLiteral("OK"));
                        },
                        [&](QWidget* w) {
                            auto* d = qobject_cast<SimSequenceDlg*>(w);
                            ASSERT_NE(nullptr, d);
                            shownName = namedChild<QLineEdit>(*d, "nameEdt")->text();
                            modal::press(w, QStringLiteral("Save"));
                        }});
        namedChild<QPushButton>(*hfGuiInstance, "simSequenceAddBt")->click();
        // Both answers must have been used; otherwise one of the two dialogs never came up.
        EXPECT_EQ(2u, answers.answered());
    }
    // The first row gives the name "1", not the library's "Base".
    EXPECT_EQ(QStringLiteral("1"), shownName);
    ASSERT_EQ(1, globalModelData.simSequences.size());
    // The expected sequence is the library entry with two changes, the name and the domains.
    // Everything else must come through unchanged.
    base.name = QStringLiteral("1");
    base.batchResolutionSpecifications = globalModelData.resolutionSpecifications;
    EXPECT_EQ(QStringList(), differences(base, globalModelData.simSequences[0]));
    ASSERT_EQ(1, view->model()->rowCount());
    // Column 0 joins the name and the pairs, and column 1 is the end of the last entry, 10 + 5 =
    // 15.
    EXPECT_EQ(QStringLiteral("1-No well-stage defined"), cellText(view, 0, 0));
    EXPECT_EQ(QStringLiteral("15.000000"), cellText(view, 0, 1));
    EXPECT_EQ(1, changed.count()) << "the dialog's Save";
    // an edit: Cancel keeps the sequence, Save replaces it and its row
    {
        auto answer = modal::answer([](QWidget* w) {
            namedChild<QLineEdit>(*qobject_cast<SimSequenceDlg*>(w), "nameEdt")->setText(QStringLiteral("Dropped"));
            modal::press(w, QStringLiteral("Cancel"));
        });
        emit view->doubleClicked(view->model()->index(0, 1));
    }
    EXPECT_EQ(QStringLiteral("1"), globalModelData.simSequences[0].name);
    {
        auto answer = modal::answer([](QWidget* w) {
            auto* d = qobject_cast<SimSequenceDlg*>(w);
            namedChild<QLineEdit>(*d, "nameEdt")->setText(QStringLiteral("Main"));
            // Shown as "No" in column 3 of the table afterwards, so the row is seen to follow more
            // than the name.
            namedChild<QCheckBox>(*d, "equilibrateModelPhase2Chk")->setChecked(false);
            modal::press(w, QStringLiteral("Save"));
        });
        emit view->doubleClicked(view->model()->index(0, 1));
    }
    EXPECT_EQ(QStringLiteral("Main"), globalModelData.simSequences[0].name);
    EXPECT_EQ(QStringLiteral("Main-No well-stage defined"), cellText(view, 0, 0));
    EXPECT_EQ(QStringLiteral("No"), cellText(view, 0, 3));
    // One more than before: the cancelled edit added nothing to the count, the saved one added 1.
    EXPECT_EQ(2, changed.count());
    // a cancelled selection starts from the defaults; the captions follow
    // the model's unit system
    globalModelData.useFieldUnits = true;
    QString total;
    {
        // Cancelling the selection doesn't stop the add: the sequence dialog still opens, with
        // default values.
        InTurn answers({[](QWidget* w) { modal::press(w, QStringLiteral("Cancel")); },
                        [&](QWidget* w) {
                            total = namedChild<QGroupBox>(*qobject_cast<SimSequenceDlg*>(w), "pumpTimeGb")->title();
                            modal::press(w, QStringLiteral("Save"));
                        }});
        namedChild<QPushButton>(*hfGuiInstance, "simSequenceAddBt")->click();
    }
    EXPECT_EQ(QStringLiteral("Total pump Time (min)"), total);
    ASSERT_EQ(2, globalModelData.simSequences.size());
    EXPECT_EQ(QStringLiteral("2"), globalModelData.simSequences[1].name);
    // "Base" is still in the library with two entries, so an empty list shows that nothing was
    // copied from it.
    EXPECT_TRUE(globalModelData.simSequences[1].injectionSequences.isEmpty());
    EXPECT_EQ(1u, globalModelData.simSequences[1].batchResolutionSpecifications.size());
    // the dataset is changed: answer the exit question
    auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("No")); });
    // Closing the window asks about the changes, so the answer has to exist before this and stay
    // alive until it returns.
    window.reset();
}

namespace {

// A library entry with just a name and its injection entries; the remaining fields keep their
// defaults.
ml::SimSequence libraryEntry(const char* name, QVector<ml::InjectionSequence> entries) {
    ml::SimSequence s;
    s.name = QString::fromLatin1(name);
    s.injectionSequences = std::move(entries);
    return s;
}

} // namespace

TEST(SimSequenceLibrary, opensOnlyOverPumpingSchedules) {
    ml::ModelData model;
    Box seen;
    {
        auto answer = modal::answer(keep(seen));
        // The warning appears while the constructor runs, so its answer must be in place first.
        // ready stays false and item() null, which is how a caller can tell that there is nothing
        // to show.
        SimSeqResourcesItemsDlg dialog(&model, false, nullptr);
        EXPECT_FALSE(dialog.ready);
        EXPECT_EQ(nullptr, dialog.item());
    }
    EXPECT_EQ(QStringLiteral("Unable to open Simulation Sequence Resource Dialog"), seen.title);
    EXPECT_EQ(QStringLiteral("You must populate the model with 'Pumping Schedule' resources"), seen.text);
}

TEST(SimSequenceLibrary, rowsAddEditDeleteCloneAndOneSignalOnClose) {
    ml::ModelData model = smallModel();
    // B goes in before A, yet A is expected in row 0: the rows follow the names.
    model.simSequenceTable.insert(QStringLiteral("B"), libraryEntry("B", {}));
    model.simSequenceTable.insert(QStringLiteral("A"),
                                  libraryEntry("A", {entry(0, 600, "Slick"), entry(300, 200, "Odd")}));
    // Declared outside the block because the one signal is expected when the dialog closes, and
    // the count is read after the dialog is gone.
    std::unique_ptr<QSignalSpy> changed;
    {
        SimSeqResourcesItemsDlg dialog(&model, true, nullptr);
        ASSERT_TRUE(dialog.ready);
        changed = std::make_unique<QSignalSpy>(dialog.item(), &SimSequenceIResourcetem::simSequencePropertyChanged);
        EXPECT_EQ(QStringLiteral("Pumping Schedule Resource Items"), dialog.windowTitle());
        QTableView* view = namedChild<QTableView>(dialog, "simSequenceresourceTableView");
        EXPECT_EQ(QStringLiteral("Pumping Time (min)"), headerText(view, 2));
        ASSERT_EQ(2, view->model()->rowCount());
        EXPECT_EQ(QStringLiteral("A"), cellText(view, 0, 0));
        EXPECT_EQ(QStringLiteral("Slick,Odd"), cellText(view, 0, 1));
        // The entries end at 600 and at 300 + 200 = 500, so the cell shows the larger end, neither
        // the last one nor the sum. %L1 formats the number with the default locale, as the
        // expected cell does.
        EXPECT_EQ(QStringLiteral("%L1").arg(600.0, 0, 'f', 6), cellText(view, 0, 2)) << "the latest end";
        EXPECT_EQ(QString(), cellText(view, 1, 1));
        EXPECT_EQ(QStringLiteral("0.000000"), cellText(view, 1, 2));
        EXPECT_EQ(QStringLiteral("Yes"), cellText(view, 1, 3));
        // Cancel adds nothing; Save adds C with the model's domains
        {
            auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("Cancel")); });
            namedChild<QPushButton>(dialog, "addBt")->click();
        }
        EXPECT_EQ(2, model.simSequenceTable.size());
        {
            auto answer = modal::answer([](QWidget* w) {
                auto* d = qobject_cast<SimSequenceResourceDlg*>(w);
                ASSERT_NE(nullptr, d);
                namedChild<QLineEdit>(*d, "nameEdt")->setText(QStringLiteral("C"));
                modal::press(w, QStringLiteral("Save"));
            });
            namedChild<QPushButton>(dialog, "addBt")->click();
        }
        ASSERT_TRUE(model.simSequenceTable.contains(QStringLiteral("C")));
        // smallModel() has the two domains "near" and "far"; the new entry gets both although its
        // dialog doesn't offer them.
        EXPECT_EQ(2u, model.simSequenceTable[QStringLiteral("C")].batchResolutionSpecifications.size());
        EXPECT_EQ(QStringLiteral("C"), cellText(view, 2, 0));
        // renaming A to D keeps its row in place
        {
            auto answer = modal::answer([](QWidget* w) {
                auto* d = qobject_cast<SimSequenceResourceDlg*>(w);
                namedChild<QLineEdit>(*d, "nameEdt")->setText(QStringLiteral("D"));
                // The second entry starts at 300, before the first ends at 600, so Save would be
                // refused. The update moves it to 600, which is checked after the rename.
                namedChild<QPushButton>(*d, "updateStartTimeBt")->click(); // the entries overlap
                modal::press(w, QStringLiteral("Save"));
            });
            emit view->doubleClicked(view->model()->index(0, 3));
        }
        // D sorts after B, but the row stays at 0: the table is not sorted again after an edit,
        // and the later row numbers count on that.
        EXPECT_EQ(QStringLiteral("D"), cellText(view, 0, 0));
        EXPECT_FALSE(model.simSequenceTable.contains(QStringLiteral("A")));
        ASSERT_EQ(2, model.simSequenceTable[QStringLiteral("D")].injectionSequences.size());
        EXPECT_DOUBLE_EQ(600.0, model.simSequenceTable[QStringLiteral("D")].injectionSequences[1].startTime);
        // delete B, clone C
        selectOnlyRows(view, {1});
        namedChild<QPushButton>(dialog, "deleteBt")->click();
        EXPECT_FALSE(model.simSequenceTable.contains(QStringLiteral("B")));
        // With B gone C has moved up, so row 1 is now C.
        selectOnlyRows(view, {1});
        namedChild<QPushButton>(dialog, "cloneBt")->click();
        ASSERT_EQ(3, view->model()->rowCount());
        // The name of a clone contains the time to the millisecond, so it is read from the table
        // and matched against a pattern.
        const QString clone = cellText(view, 2, 0);
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^C-\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d-clone$")).match(clone).hasMatch())
            << clone.toStdString();
        EXPECT_TRUE(model.simSequenceTable.contains(clone));
        // An add, a rename, a deletion and a clone have been made by now, and none of them has
        // been signalled yet.
        EXPECT_EQ(0, changed->count());
        namedChild<QPushButton>(dialog, "okButton")->click();
    }
    EXPECT_EQ(1, changed->count()) << "once, however many changes";
}

using SimSequenceLibraryShell = ShellFixture;

// Puts a library of two sequences into a sample project, imports it over one that already has an
// "A", then opens the library dialog through the main window.
TEST_F(SimSequenceLibraryShell, importAppendsEntriesWithCloneNamesAndTheLauncherOpensTheDialog) {
    QFile sample(QStringLiteral(DRAVO_SAMPLES "/block-well-small.xml"));
    ASSERT_TRUE(sample.open(QFile::ReadOnly));
    QByteArray content = sample.readAll();
    const QByteArray empty = "<table name=\"simulation sequence table\"/>";
    // replace() does nothing if the text isn't found. Without this check a changed sample would be
    // imported with an empty table, and the failure would appear far from its cause.
    ASSERT_TRUE(content.contains(empty));
    // Each group sets one flag away from its default and leaves the rest out. Z stands before A,
    // so the order of the rows afterwards isn't the order in the file.
    content.replace(empty,
                    "<table name=\"simulation sequence table\">\n"
                    "  <group name=\"Z\"><item name=\"resolution group active\" type=\"bool\">no</item></group>\n"
                    "  <group name=\"A\"><item name=\"equilibrate model active\" type=\"bool\">no</item></group>\n"
                    " </table>");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("library.xml"));
    {
        // The block closes the file, which writes out what is buffered, before the import reads
        // it.
        QFile out(path);
        ASSERT_TRUE(out.open(QFile::WriteOnly));
        out.write(content);
    }
    ml::ModelData model = smallModel();
    model.simSequenceTable.insert(QStringLiteral("A"), libraryEntry("A", {entry(0, 5)}));
    std::unique_ptr<QSignalSpy> changed;
    {
        SimSeqResourcesItemsDlg dialog(&model, false, nullptr);
        changed = std::make_unique<QSignalSpy>(dialog.item(), &SimSequenceIResourcetem::simSequencePropertyChanged);
        QTableView* view = namedChild<QTableView>(dialog, "simSequenceresourceTableView");
        // Called with a path, so no file dialog has to be answered.
        dialog.importFrom(path);
        ASSERT_EQ(3, model.simSequenceTable.size());
        ASSERT_EQ(3, view->model()->rowCount());
        // The "A" already there is row 0. The imported one gets a clone name and row 1, and Z
        // follows in row 2.
        const QString clone = cellText(view, 1, 0);
        EXPECT_TRUE(clone.startsWith(QLatin1String("A-")) && clone.endsWith(QLatin1String("-clone")))
            << clone.toStdString();
        EXPECT_FALSE(model.simSequenceTable[clone].equilibrateActivePhase2);
        // The key and the name inside the sequence have to be changed together.
        EXPECT_EQ(clone, model.simSequenceTable[clone].name);
        EXPECT_EQ(1, model.simSequenceTable[QStringLiteral("A")].injectionSequences.size()) << "the one there stays";
        EXPECT_EQ(QStringLiteral("Z"), cellText(view, 2, 0));
        EXPECT_FALSE(model.simSequenceTable[QStringLiteral("Z")].resolutionGroupActive);
    }
    // This dialog goes away without a press on its OK button, and the import by itself must not
    // have signalled.
    EXPECT_EQ(0, changed->count()) << "an import alone marks nothing";
    // the main window's action: a warning without schedules, else the dialog
    globalModelData.pumpingSchedules.clear();
    Box seen;
    {
        auto answer = modal::answer(keep(seen));
        // Emitting the signal stands for choosing the action; the warning is shown and answered
        // inside this call.
        emit window->emitEditResourceSimSeqDesign();
    }
    EXPECT_EQ(QStringLiteral("Unable to open Simulation Sequence Resource Dialog"), seen.title);
    // A schedule without rows is enough to open the dialog: what counts is that there is one.
    globalModelData.pumpingSchedules["Slick"] = schedule("Slick", "Water", 1.0, {});
    globalModelData.simSequenceTable.clear();
    globalModelData.simSequenceTable.insert(QStringLiteral("A"), libraryEntry("A", {}));
    QString title;
    // Stays at -1 if the table isn't found, which sets that case apart from an empty table with 0
    // rows.
    int rows = -1;
    {
        auto answer = modal::answer([&](QWidget* w) {
            title = w->windowTitle();
            // Tests the pointer instead of asserting it, so Close is pressed either way and the
            // call that opened the dialog can return.
            if (auto* view = w->findChild<QTableView*>(QStringLiteral("simSequenceresourceTableView")))
                rows = view->model()->rowCount();
            modal::press(w, QStringLiteral("Close"));
        });
        emit window->emitEditResourceSimSeqDesign();
    }
    EXPECT_EQ(QStringLiteral("Pumping Schedule Resource Items"), title);
    EXPECT_EQ(1, rows);
}
