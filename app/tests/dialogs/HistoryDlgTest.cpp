// The history dialog and the history table that runs it: the kinds and
// their codes, the option groups by kind, the cluster and stage lists from
// the boreholes, loading and saving a record, and the table rows.

#include "HfGui.h"
#include "HistoryGuiItem.h"

#include "ModalAnswer.h"
#include "NamedWidget.h"

#include "dialogs/HistoryDlg.h"
#include "dialogs/HistoryKinds.h"
#include "model/ModelData.h"
#include "model/Seam.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>

namespace ml = morvellattice;

namespace {

// These helpers take the dialog as const but return a child that can be changed, so the same
// lookup serves both for checks and for operating a control.
QRadioButton* radio(const QWidget& d, const char* name) { return namedChild<QRadioButton>(d, name); }
QGroupBox* group(const QWidget& d, const char* name) { return namedChild<QGroupBox>(d, name); }
QComboBox* combo(const QWidget& d, const char* name) { return namedChild<QComboBox>(d, name); }
// The stress-component list carries no object name: the one combo in "Component".
QComboBox* stressList(const QWidget& d) { return group(d, "axisDirectionGb")->findChild<QComboBox*>(); }
// The handler has run by the time click() returns, so the result and the stored record can be read
// on the next line.
void save(const QWidget& d) { namedChild<QPushButton>(d, "historySaveBt")->click(); }

ml::Segment tunnels(double length, double density, const char* stage) {
    ml::Segment s;
    s.type = ml::Segment::PerforationTunnel;
    s.end = DVect3(length, 0, 0);
    s.tunnelsPerLength = density;
    s.tunnelStageName = QString::fromLatin1(stage);
    return s;
}

// Gives each test a new model whose boreholes cover the ways a cluster or stage can arise:
// perforation tunnels, a tunnel segment with no density, an open hole, a borehole without segments
// and one with listed clusters.
struct HistoryDialog : testing::Test {
    void SetUp() override {
        // This borehole has no name, so its stages are labelled with its number, as in "1-A"; the
        // named one uses "W2" instead.
        ml::HfBorehole first;
        first.segments.push_back(tunnels(10, 0.25, "A"));
        first.segments.push_back(tunnels(10, 0, "Z"));
        ml::Segment open;
        open.type = ml::Segment::OpenHole;
        open.tunnelStageName = QStringLiteral("A");
        first.segments.push_back(open);
        ml::HfBorehole named;
        named.name = QStringLiteral("W2");
        ml::Segment listed;
        listed.clusters.resize(2);
        listed.clusters[0].stageName = QStringLiteral("S1");
        // A cluster that names two stages at once. It counts as a cluster but must not produce a
        // stage entry.
        listed.clusters[1].stageName = QStringLiteral("S1,S2");
        named.segments.push_back(listed);
        // The empty borehole in the middle still takes a number, which is why the clusters of W2
        // begin with 3 and not 2.
        model.boreholes = {first, ml::HfBorehole(), named};
        auto* seam = new ml::Seam;
        seam->setMaterial("shale");
        model.seams.push_back(seam);
    }
    ml::ModelData model;
};

// Reads the item data and not the visible texts, because the data is what a saved history stores
// as its cluster index.
QStringList dataOf(const QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemData(i).toString();
    return out;
}

} // namespace

TEST(HistoryKindCatalogue, codesByButtonAndComponent) {
    using namespace historykinds;
    ASSERT_EQ(53u, kinds().size());
    // Adding a bool counts 1 for each kind flagged as single.
    int singles = 0;
    for (const Kind& k : kinds())
        singles += k.single;
    EXPECT_EQ(21, singles);
    const struct {
        int32_t code;
        const char* button;
        int component;
    } cases[] = {{1, "historyVelocityRbt", 0},
                 {56, "historyVelocityRbt", 3},
                 {57, "historyDisplacementRbt", 3},
                 {29, "historyTotalDisplacementRbt", 2},
                 {75, "historyStressRbt", 7},
                 {23, "historyMacrocrackAreaRbt", 0},
                 {61, "historyClusterTemperatureRbt", 0},
                 {12, "historyCracksRbt", 0}};
    // Checks the mapping in both directions: a code gives its button and component, and these must
    // lead back to the same code. For 75 that is the stress button with component 7, whose name is
    // needed to find the code again.
    for (const auto& c : cases) {
        // Starts at -1, which none of the rows expects, so a lookup that leaves the component
        // untouched is noticed.
        int component = -1;
        const Kind* kind = kindOf(c.code, &component);
        ASSERT_NE(nullptr, kind) << c.code;
        EXPECT_STREQ(c.button, kind->button);
        EXPECT_EQ(c.component, component) << c.code;
        // value() returns an empty string for an index outside the list instead of failing, so the
        // call works for any component.
        EXPECT_EQ(c.code, code(*kind, component, stressComponents().value(component))) << c.code;
    }
    for (int32_t none : {0, -3, 14, 15, 18, 24, 40, 45, 46, 78})
        EXPECT_EQ(nullptr, kindOf(none)) << none;
    // Code 0 stands for "no such code". Component 3 is the magnitude, which plain displacement has
    // as code 57.
    EXPECT_EQ(0, code(*kindOf(27), 3, QString())) << "total displacement has no magnitude";
    EXPECT_TRUE(singleInstance(67));
    EXPECT_FALSE(singleInstance(13));
}

TEST_F(HistoryDialog, aNewHistoryStartsOnVelocityXWithOnlyTheComponentOffered) {
    // The index -1 asks for a new history; 0 or more selects an existing record to edit.
    HistoryDlg d(true, &model, -1, nullptr);
    EXPECT_EQ(QStringLiteral("History"), d.windowTitle());
    EXPECT_TRUE(radio(d, "historyVelocityRbt")->isChecked());
    EXPECT_TRUE(radio(d, "historyXDirectionRbt")->isChecked());
    EXPECT_TRUE(group(d, "axisDirectionGb")->isEnabled());
    for (const char* name : {"clusterIndexGb", "stumulatedAreaGb", "layersGb", "microcrackAreaGb", "stageGb"})
        EXPECT_FALSE(group(d, name)->isEnabled()) << name;
    EXPECT_TRUE(namedChild<QCheckBox>(d, "microcrackAreaCkb")->isChecked());
    EXPECT_EQ(QStringLiteral("(0 - Main Rock)"), combo(d, "saLayersCb")->currentText());
    EXPECT_EQ(QStringLiteral("1 - shale"), combo(d, "saLayersCb")->itemText(1));
    EXPECT_EQ(QStringLiteral("Principal Magnitude"), stressList(d)->currentText());
    // The dialog is never shown, so isVisible() would be false for all its children. isVisibleTo()
    // tells whether the control would appear along with the dialog.
    EXPECT_FALSE(stressList(d)->isVisibleTo(&d));

    // setChecked() emits toggled but not clicked, so the option groups have to follow the toggled
    // state of the kind buttons.
    radio(d, "historyTotalDisplacementRbt")->setChecked(true);
    EXPECT_FALSE(radio(d, "historyMagnitudeRbt")->isEnabled()) << "no magnitude code";
    radio(d, "historyStressRbt")->setChecked(true);
    EXPECT_TRUE(stressList(d)->isVisibleTo(&d));
    EXPECT_FALSE(radio(d, "historyXDirectionRbt")->isVisibleTo(&d));
    radio(d, "historyMacrocrackAreaRbt")->setChecked(true);
    for (const char* name : {"clusterIndexGb", "layersGb", "microcrackAreaGb"})
        EXPECT_TRUE(group(d, name)->isEnabled()) << name;
    // The group is enabled by the kind, but the list inside it waits for its own check box as
    // well.
    EXPECT_FALSE(combo(d, "saLayersCb")->isEnabled()) << "until By Layer";
    namedChild<QCheckBox>(d, "saByLayerChb")->setChecked(true);
    EXPECT_TRUE(combo(d, "saLayersCb")->isEnabled());

    // With the first argument false the dialog can be opened but not saved.
    HistoryDlg lookOnly(false, &model, -1, nullptr);
    EXPECT_FALSE(namedChild<QPushButton>(lookOnly, "historySaveBt")->isEnabled());
}

// An entry's data is borehole, segment and cluster, all counted from one. The segment without
// density adds no entry but keeps its number, so the open hole after it is "1-3-1".
TEST_F(HistoryDialog, clustersAndStagesFollowTheBoreholes) {
    HistoryDlg d(true, &model, -1, nullptr);
    // Tunnels at 2 and 6 of 10 (not at 10); density 0 places none; the open
    // hole's stage "1-A" is taken already; the comma stage adds no entry.
    EXPECT_EQ((QStringList{"1-1-1", "1-1-2", "1-3-1", "3-1-1", "3-1-2"}), dataOf(combo(d, "clusterIndexCb")));
    const QComboBox* stages = combo(d, "stagesCb");
    ASSERT_EQ(2, stages->count());
    EXPECT_EQ(QStringLiteral("1-A"), stages->itemText(0));
    // A stage entry carries the first cluster that belongs to it, and that cluster is stored along
    // with the stage name.
    EXPECT_EQ(QStringLiteral("1-1-1"), stages->itemData(0).toString());
    EXPECT_EQ(QStringLiteral("W2-S1"), stages->itemText(1));
    EXPECT_EQ(QStringLiteral("3-1-1"), stages->itemData(1).toString());
}

// The rows share one model, so each save appends a history and back() is the one just written. The
// final count of seven confirms that none was replaced.
TEST_F(HistoryDialog, saveWritesTheKindAndItsOptions) {
    const struct {
        const char* button;
        const char* component;
        int option; // entry of the kind's list, or the stimulated-area boxes
        ml::History::HistType type;
        const char *cluster, *stage;
        uint32_t areaType;
    } cases[] = {
        {"historyVelocityRbt", "historyMagnitudeRbt", 0, ml::History::MagVelocity, "", "", 0},
        {"historyStressRbt", "yy-stress", 0, ml::History::YYStress, "", "", 0},
        {"historyClusterPressureRbt", "", 4, ml::History::ClusterPressure, "3-1-2", "", 0},
        {"historyStageVolumeRbt", "", 1, ml::History::StageVolume, "3-1-1", "W2-S1", 0},
        {"historystimulatedAreaTotalRbt", "", 3, ml::History::StimulatedAreaReturn, "", "", 2},
        {"historystimulatedAreaShearRbt", "", 2, ml::History::StimulatedAreaShear, "", "", 1},
        {"historystimulatedAreaTensionRbt", "", 0, ml::History::StimulatedAreaTension, "", "", 0},
    };
    for (const auto& c : cases) {
        HistoryDlg d(true, &model, -1, nullptr);
        namedChild<QLineEdit>(d, "historyNameTxt")->setText(QString::fromLatin1(c.button));
        // The text has blanks around it and an exponent, yet must be read as -150. The up field
        // ends up in z.
        namedChild<QLineEdit>(d, "historyRefUpEdt")->setText(QStringLiteral(" -1.5e2 "));
        radio(d, c.button)->setChecked(true);
        // The first letter tells which control the component belongs to: 'h' begins a radio
        // button's name, 'y' a text of the stress list. An empty string begins with its terminator
        // and matches neither.
        if (*c.component == 'h') radio(d, c.component)->setChecked(true);
        if (*c.component == 'y') stressList(d)->setCurrentText(QString::fromLatin1(c.component));
        if (*c.cluster && !*c.stage) combo(d, "clusterIndexCb")->setCurrentIndex(c.option);
        if (*c.stage) combo(d, "stagesCb")->setCurrentIndex(c.option);
        // The option also serves as two bits. 3 checks both boxes and gives area type 2, 2 checks
        // only the propped one and gives 1. The stage row has option 1, so a box is checked there
        // too, but its area type stays 0 because that kind does not use it.
        namedChild<QCheckBox>(d, "saConnInjectionPointsRbt")->setChecked(c.option & 1);
        namedChild<QCheckBox>(d, "saProppedRbt")->setChecked(c.option & 2);
        save(d);
        EXPECT_EQ(QDialog::Accepted, d.result());
        const ml::History& h = model.histories.back();
        EXPECT_EQ(QString::fromLatin1(c.button), h.name);
        EXPECT_EQ(c.type, h.type) << c.button;
        EXPECT_EQ(-150.0, h.location.z()) << c.button;
        EXPECT_EQ(QString::fromLatin1(c.cluster), h.clusterIndex) << c.button;
        EXPECT_EQ(QString::fromLatin1(c.stage), h.stageName) << c.button;
        EXPECT_EQ(c.areaType, h.stimulatedAreaType) << c.button;
        EXPECT_EQ(-1, h.stimulatedAreaLayer);
    }
    EXPECT_EQ(7u, model.histories.size());
}

TEST_F(HistoryDialog, anEditShowsTheRecordAndReplacesItWhole) {
    // Two records are prepared: one of a kind that may exist only once, and one whose kind,
    // cluster and layer the dialog cannot offer.
    ml::History cracks;
    cracks.type = ml::History::Cracks;
    ml::History odd;
    odd.type = ml::History::AverageViscosity; // no button
    odd.name = QStringLiteral("viscosity");
    odd.location = DVect3(150, 0, 0);
    // The boreholes contain no such cluster, so the dialog falls back to the first entry and the
    // save stores "1-1-1".
    odd.clusterIndex = QStringLiteral("9-9-9");
    odd.stimulatedAreaLayer = 5; // a seam removed since
    odd.fromWellTrajectoryBuild = true;
    odd.auxiliaryIndex = 4;
    model.histories = {cracks, odd};
    {
        HistoryDlg d(true, &model, 0, nullptr);
        EXPECT_TRUE(radio(d, "historyCracksRbt")->isChecked());
        EXPECT_FALSE(radio(d, "historyCracksRbt")->isEnabled()) << "one cracks history only";
        namedChild<QPushButton>(d, "historyCancelBt")->click();
        EXPECT_EQ(QDialog::Rejected, d.result());
    }
    HistoryDlg d(true, &model, 1, nullptr);
    // Coordinates are shown with eight decimals and an exponent, so 150 becomes 1.50000000e+02.
    EXPECT_EQ(QStringLiteral("1.50000000e+02"), namedChild<QLineEdit>(d, "historyRefEastEdt")->text());
    EXPECT_TRUE(radio(d, "historyClusterPressureRbt")->isChecked());
    EXPECT_EQ(QStringLiteral("(0 - Main Rock)"), combo(d, "saLayersCb")->currentText());
    EXPECT_TRUE(namedChild<QCheckBox>(d, "saConnInjectionPointsRbt")->isChecked());
    save(d);
    // The count stays at two: an edit writes a new record in place of the old one, so fields
    // without a control, such as auxiliaryIndex, return to their defaults instead of being carried
    // over.
    ASSERT_EQ(2u, model.histories.size());
    const ml::History& h = model.histories[1];
    EXPECT_EQ(ml::History::ClusterPressure, h.type);
    EXPECT_EQ(QStringLiteral("1-1-1"), h.clusterIndex);
    EXPECT_EQ(150.0, h.location.x());
    EXPECT_EQ(-1, h.stimulatedAreaLayer);
    EXPECT_FALSE(h.fromWellTrajectoryBuild);
    EXPECT_EQ(0, h.auxiliaryIndex);
    EXPECT_EQ(ml::History::Cracks, model.histories[0].type);
}

TEST_F(HistoryDialog, theTableFollowsAnAcceptedDialogOnly) {
    HistoryGuiItem item(&model, false, nullptr);
    QTableView view;
    item.setupTable(&view);
    item.populate();
    {
        // Must be in place before addRow(), which waits for the modal dialog. An ASSERT inside the
        // lambda leaves the lambda only, not the test.
        const modal::Answer answer = modal::answer([](QWidget* w) {
            ASSERT_NE(nullptr, qobject_cast<HistoryDlg*>(w));
            namedChild<QLineEdit>(*w, "historyNameTxt")->setText(QStringLiteral("added"));
            modal::press(w, QStringLiteral("Save"));
        });
        item.addRow();
    }
    ASSERT_EQ(1u, model.histories.size());
    ASSERT_EQ(1, view.model()->rowCount());
    // The text of the row is kept as a string, to compare with the same cell after the kind has
    // changed.
    const QString added = view.model()->index(0, 0).data().toString();
    {
        const modal::Answer answer = modal::answer([](QWidget* w) {
            // The choice is made before Cancel, so the velocity kind found afterwards shows that
            // it was dropped.
            radio(*w, "historyFluidPressureRbt")->setChecked(true);
            modal::press(w, QStringLiteral("Cancel"));
        });
        item.editRow(view.model()->index(0, 0));
    }
    EXPECT_EQ(ml::History::XVelocity, model.histories[0].type);
    {
        const modal::Answer answer = modal::answer([](QWidget* w) {
            radio(*w, "historyFluidPressureRbt")->setChecked(true);
            modal::press(w, QStringLiteral("Save"));
        });
        item.editRow(view.model()->index(0, 0));
    }
    EXPECT_EQ(ml::History::FluidPressure, model.histories[0].type);
    EXPECT_EQ(1, view.model()->rowCount());
    EXPECT_NE(added, view.model()->index(0, 0).data().toString()) << "the row shows the new kind";
}

TEST_F(HistoryDialog, clicksAndTypingMarkTheDatasetChangedAtOnce) {
    HfGui form(&model, nullptr);
    // Counts the form's signal from here on, including any sent while a dialog loads its controls.
    QSignalSpy changed(&form, &HfGui::setChanged);
    {
        HistoryDlg d(true, &model, -1, nullptr, &form);
        EXPECT_EQ(0, changed.count()) << "loading reports nothing";
        radio(d, "historyFluidPressureRbt")->click();
        namedChild<QLineEdit>(d, "historyNameTxt")->setText(QStringLiteral("p"));
        namedChild<QLineEdit>(d, "historyRefEastEdt")->setText(QStringLiteral("1"));
        // One signal for each of the three inputs, sent while the dialog is still open. Cancelling
        // then stores no history.
        EXPECT_EQ(3, changed.count());
        namedChild<QPushButton>(d, "historyCancelBt")->click();
    }
    EXPECT_TRUE(model.histories.empty());
    HistoryDlg d(true, &model, -1, nullptr, &form);
    // The count is taken after the second dialog has been built, so the difference of one belongs
    // to the save alone.
    const int before = changed.count();
    save(d);
    EXPECT_EQ(before + 1, changed.count()) << "a save tells the form";
}
