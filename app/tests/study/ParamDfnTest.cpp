// The parametric study's DFN dialog and the DFN table that runs it: the
// first values and captions, the friction refusal, what OK writes, Cancel,
// Browse, and the table's add, edit, delete and clone.

#include "support/FilePrompt.h"
#include "support/RecordDialogAnswers.h"

#include "study/ParamDfnDlg.h"
#include "study/ParamDfnGuiItem.h"

#include "NamedWidget.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudyData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>

namespace ml = morvellattice;

namespace {

struct ParamDfnModel : testing::Test {
    // The order matters: the dialog lists the conditions as they stand here, and the tests address
    // them by index.
    void SetUp() override { model.jointConditions = {"Very weak (0.01)", "Medium (0.50)", "Strong (0.90)"}; }
    // The five boxes typed only for "User Defined".
    static QList<QWidget*> jointProperties(const ParamDfnDlg& d) {
        // Returned as plain widgets, since the tests only ask whether the group is enabled.
        return {namedChild<QDoubleSpinBox>(d, "tensileStrengthDsb"), namedChild<QDoubleSpinBox>(d, "frictionDsb"),
                namedChild<QDoubleSpinBox>(d, "cohesionDsb"), namedChild<QDoubleSpinBox>(d, "dilationAngleDsb"),
                namedChild<QDoubleSpinBox>(d, "zeroDilationSlipDsb")};
    }
    ml::ModelData model;
    ml::BatchSimulation batch;
    // The study keeps to the batch declared above it. Members are built in this order and
    // destroyed in reverse, so the batch exists for the study's whole life.
    ml::ParametricStudyData study{&batch};
};

// Only these three texts are set and every other field keeps its default. That includes a friction
// of 0, which the dialog refuses for "User Defined".
ml::ParamDfn network(const char* label, const char* file, const char* description) {
    ml::ParamDfn r{QString::fromLatin1(file)};
    r.label = QString::fromLatin1(label);
    r.description = QString::fromLatin1(description);
    return r;
}

} // namespace

TEST_F(ParamDfnModel, aNewRecordOpensEmptyWithTheConditionsAndUnitCaptions) {
    ml::ParamDfn r;
    // Two dialogs share one record and differ only in the fourth argument, which selects field
    // units. Opening them writes nothing to it.
    ParamDfnDlg si(&r, &model, QString(), false, nullptr);
    ParamDfnDlg field(&r, &model, QString(), true, nullptr);
    EXPECT_EQ(QStringLiteral("Pametric Study - DFN Settings"), si.windowTitle());
    expectUnitTexts({{namedChild<QLabel>(si, "tensileStrengthLbl"), namedChild<QLabel>(field, "tensileStrengthLbl"),
                      "Tensile strength (MPa)", "Tensile strength (psi)"},
                     {namedChild<QLabel>(si, "cohesionLbl"), namedChild<QLabel>(field, "cohesionLbl"), "Cohesion (MPa)",
                      "Cohesion (psi)"},
                     {namedChild<QLabel>(si, "zeroDilationSlipLbl"), namedChild<QLabel>(field, "zeroDilationSlipLbl"),
                      "Zero dilation slip (mm)", "Zero dilation slip (inch)"}});
    EXPECT_EQ(QStringLiteral("Stiffness (GPa/m)"), namedChild<QGroupBox>(si, "stiffnessGb")->title());
    EXPECT_EQ(QStringLiteral("Stiffness (psi/ft)"), namedChild<QGroupBox>(field, "stiffnessGb")->title());
    EXPECT_EQ(QStringLiteral("Aperture (fluid) (m)"), namedChild<QGroupBox>(si, "apertureGb")->title());
    EXPECT_EQ(QStringLiteral("Aperture (fluid) (in)"), namedChild<QGroupBox>(field, "apertureGb")->title());

    // The model's three conditions come first and "User Defined" is appended, so it sits at index
    // 3.
    ASSERT_EQ(4, namedChild<QComboBox>(si, "descriptionCb")->count());
    EXPECT_EQ(QStringLiteral("Medium (0.50)"), namedChild<QComboBox>(si, "descriptionCb")->itemText(1));
    EXPECT_EQ(QStringLiteral("User Defined"), namedChild<QComboBox>(si, "descriptionCb")->itemText(3));
    // An empty description selects nothing rather than falling back to the first condition.
    EXPECT_EQ(-1, namedChild<QComboBox>(si, "descriptionCb")->currentIndex());
    // With no selection the five boxes are locked, just as they are for a named condition.
    for (QWidget* w : jointProperties(si))
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The search covers all nested boxes, so one added later with another first value would fail
    // here.
    for (QDoubleSpinBox* n : si.findChildren<QDoubleSpinBox*>())
        EXPECT_EQ(0.0, n->value()) << n->objectName().toStdString();
    for (QCheckBox* c : si.findChildren<QCheckBox*>())
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    // A QDoubleSpinBox rounds to its decimals. At the default of two, an aperture of 1.25e-4 would
    // become 0.
    EXPECT_EQ(12, namedChild<QDoubleSpinBox>(si, "apertureDsb")->decimals());
    EXPECT_EQ(1e8, namedChild<QDoubleSpinBox>(si, "refNorthDsb")->maximum()) << "North reaches 1e8, South 1e9";
    EXPECT_EQ(-1e9, namedChild<QDoubleSpinBox>(si, "refNorthDsb")->minimum());
    EXPECT_EQ(90.0, namedChild<QDoubleSpinBox>(si, "dilationAngleDsb")->maximum());

    // Set after the dialogs were built, so OK would reset it if the dialog wrote a whole new
    // record instead of its own fields.
    r.active = true;
    // An empty title means no message box came up: the friction is 0 here too, but it is only
    // demanded for "User Defined".
    EXPECT_TRUE(pressOk(si).title.isEmpty());
    EXPECT_EQ(QDialog::Accepted, si.result());
    EXPECT_TRUE(r.description.isEmpty());
    EXPECT_TRUE(r.active) << "the active flag is not the dialog's";

    // A model without conditions leaves "User Defined" as the single entry, and the record's
    // "Medium (0.50)" finds no match.
    ml::ModelData bare;
    ml::ParamDfn gone = network("L", "a.fab", "Medium (0.50)");
    ParamDfnDlg only(&gone, &bare, QString(), false, nullptr);
    EXPECT_EQ(1, namedChild<QComboBox>(only, "descriptionCb")->count());
    EXPECT_EQ(-1, namedChild<QComboBox>(only, "descriptionCb")->currentIndex())
        << "a condition the model no longer has";
}

TEST_F(ParamDfnModel, userDefinedPropertiesNeedAFrictionAngle) {
    ml::ParamDfn r = network("L", "a.fab", "User Defined");
    const ml::ParamDfn before = r;
    ParamDfnDlg d(&r, &model, QString(), false, nullptr);
    // The dialog has to be shown, because the check after the refusal asks whether it is still
    // visible.
    d.show();
    for (QWidget* w : jointProperties(d))
        EXPECT_TRUE(w->isEnabled());
    // Changed along with the missing friction, so that a refusal which had already written some
    // fields would show up in the record.
    namedChild<QDoubleSpinBox>(d, "cohesionDsb")->setValue(2.0);
    const Box seen = pressOk(d);
    EXPECT_EQ(QStringLiteral("Invalid entry"), seen.title);
    EXPECT_EQ(QStringLiteral("Please enter a value greater that ZERO for 'Friction Angle'"), seen.text);
    // The refusal moves the focus to the box that needs a value.
    EXPECT_EQ(namedChild<QDoubleSpinBox>(d, "frictionDsb"), d.focusWidget());
    EXPECT_TRUE(d.isVisible());
    // The friction check comes before any writing, so the record still has its old cohesion and
    // not 2.0.
    EXPECT_EQ(before.cohesion, r.cohesion);

    // The same dialog goes on after the refusal, and the cohesion typed earlier is still there to
    // be written.
    namedChild<QDoubleSpinBox>(d, "frictionDsb")->setValue(30.0);
    EXPECT_TRUE(pressOk(d).title.isEmpty());
    EXPECT_EQ(QDialog::Accepted, d.result());
    EXPECT_EQ(30.0, r.friction);
    EXPECT_EQ(2.0, r.cohesion);
}

TEST_F(ParamDfnModel, okWritesEveryFieldDisabledOnesToo) {
    ml::ParamDfn r = network("L", "a.fab", "User Defined");
    ParamDfnDlg d(&r, &model, QString(), false, nullptr);
    namedChild<QLineEdit>(d, "labelEdt")->setText(QStringLiteral("west set"));
    namedChild<QLineEdit>(d, "fileNameEdt")->setText(QStringLiteral("/data/west.fab"));
    namedChild<QDoubleSpinBox>(d, "tensileStrengthDsb")->setValue(1.5);
    namedChild<QDoubleSpinBox>(d, "dilationAngleDsb")->setValue(5.0);
    namedChild<QDoubleSpinBox>(d, "zeroDilationSlipDsb")->setValue(3.0);
    // Chosen after the values were typed: a named condition disables the five boxes but must not
    // clear them.
    namedChild<QComboBox>(d, "descriptionCb")->setCurrentText(QStringLiteral("Strong (0.90)"));
    for (QWidget* w : jointProperties(d))
        EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(1.5, namedChild<QDoubleSpinBox>(d, "tensileStrengthDsb")->value()) << "kept while disabled";
    namedChild<QDoubleSpinBox>(d, "normalStiffnessDsb")->setValue(12.0);
    namedChild<QDoubleSpinBox>(d, "shearStiffnessDsb")->setValue(6.0);
    // Only the normal stiffness override is ticked, so mixing it up with the shear one would fail
    // both checks below.
    namedChild<QCheckBox>(d, "normalStiffnessOverrideFileCbx")->setChecked(true);
    namedChild<QCheckBox>(d, "apertureOverrideFileCbx")->setChecked(true);
    namedChild<QDoubleSpinBox>(d, "apertureDsb")->setValue(1.25e-4);
    namedChild<QDoubleSpinBox>(d, "refEastDsb")->setValue(-100.0);
    // Above the box's maximum on purpose: setValue() holds 2e8 to 1e8, and that is what the record
    // receives.
    namedChild<QDoubleSpinBox>(d, "refNorthDsb")->setValue(2e8);
    namedChild<QDoubleSpinBox>(d, "refUpDsb")->setValue(-3000.0);
    namedChild<QDoubleSpinBox>(d, "rotateDipDirectionDsb")->setValue(35.0);
    namedChild<QCheckBox>(d, "jointImpermeableCkb")->setChecked(true);
    namedChild<QCheckBox>(d, "excludeFromSubLatticeCreationCkb")->setChecked(true);
    EXPECT_TRUE(pressOk(d).title.isEmpty()) << "a friction of 0 passes with a condition";
    EXPECT_EQ(QDialog::Accepted, d.result());

    EXPECT_EQ(QStringLiteral("west set"), r.label);
    EXPECT_EQ(QStringLiteral("/data/west.fab"), r.filename);
    EXPECT_EQ(QStringLiteral("Strong (0.90)"), r.description);
    // The values are copied out of the record here, so the table has to follow the OK. All
    // expected numbers differ, which exposes two swapped fields.
    const struct {
        double seen, expected;
        const char* field;
    } numbers[] = {
        {r.tensileStrength, 1.5, "tensile strength"},
        {r.friction, 0.0, "friction"},
        {r.dilationAngle, 5.0, "dilation"},
        {r.zeroDilationSlip, 3.0, "zero dilation slip"},
        {r.normalStiffness, 12.0, "Kn"},
        {r.shearStiffness, 6.0, "Ks"},
        {r.aperture, 1.25e-4, "aperture"},
        {r.translation[0], -100.0, "east"},
        {r.translation[1], 1e8, "north, held to 1e8"},
        {r.translation[2], -3000.0, "up"},
        {r.rotation, 35.0, "rotation"},
    };
    for (const auto& n : numbers)
        EXPECT_EQ(n.expected, n.seen) << n.field;
    EXPECT_TRUE(r.overrideKn);
    EXPECT_FALSE(r.overrideKs);
    EXPECT_TRUE(r.overrideApert);
    EXPECT_TRUE(r.impermeable);
    EXPECT_TRUE(r.excludeFromSubLatticeCreation);
}

TEST_F(ParamDfnModel, cancelAndEscapeLeaveTheRecordAndBrowseFillsTheFileName) {
    ml::ParamDfn r = network("L", "a.fab", "Medium (0.50)");
    // The record is not reset between the rounds: the second can start from it only because the
    // first left it alone.
    for (bool escape : {false, true}) {
        ParamDfnDlg d(&r, &model, QString(), false, nullptr);
        namedChild<QLineEdit>(d, "labelEdt")->setText(QStringLiteral("changed"));
        namedChild<QCheckBox>(d, "jointImpermeableCkb")->setChecked(true);
        // exec() blocks until the dialog closes, so the answer is set up before it.
        auto answer = modal::answer([escape](QWidget* w) {
            if (escape)
                modal::escape(w);
            else
                modal::press(w, QStringLiteral("Cancel"));
        });
        EXPECT_EQ(QDialog::Rejected, d.exec());
        EXPECT_EQ(QStringLiteral("L"), r.label);
        EXPECT_FALSE(r.impermeable);
    }

    QTemporaryDir dir;
    // The project file need not exist: only its folder is used, as the place where the prompt
    // opens.
    ParamDfnDlg d(&r, &model, dir.filePath(QStringLiteral("study.xml")), false, nullptr);
    Prompt prompt;
    {
        // An empty answer stands for a cancelled prompt, while the prompt's caption, folder and
        // filters are still recorded.
        auto answer = answerPrompt(prompt, QString());
        namedChild<QPushButton>(d, "browseBt")->click();
    }
    EXPECT_EQ(QStringLiteral("Open File"), prompt.caption);
    EXPECT_EQ(QDir(dir.path()).absolutePath(), prompt.folder);
    EXPECT_EQ(QStringList{QStringLiteral("FRACMAN (*.fab)")}, prompt.filters);
    EXPECT_EQ(QStringLiteral("a.fab"), namedChild<QLineEdit>(d, "fileNameEdt")->text()) << "cancelled: unchanged";
    QFile chosen(dir.filePath(QStringLiteral("set.fab")));
    ASSERT_TRUE(chosen.open(QIODevice::WriteOnly)); // an open prompt takes files that are there
    chosen.close();
    {
        auto answer = answerPrompt(prompt, chosen.fileName());
        namedChild<QPushButton>(d, "browseBt")->click();
    }
    EXPECT_EQ(dir.filePath(QStringLiteral("set.fab")), namedChild<QLineEdit>(d, "fileNameEdt")->text());
}

TEST_F(ParamDfnModel, tableAddsEditsDeletesAndClonesNetworks) {
    // Rows follow the order of this list, so row 1 is network B throughout the edits.
    study.ppSetup().dfn = {network("A", "a.fab", "Medium (0.50)"), network("B", "b.fab", "User Defined"),
                           network("C", "c.fab", "")};
    QTableView view;
    // The fourth argument asks for field units and is passed on to the dialogs, as the psi caption
    // in the first one shows.
    ParamDfnGuiItem item(&study, &model, QStringLiteral("/work/project.xml"), true, nullptr);
    item.setupTable(&view);
    item.populate();
    EXPECT_EQ(QStringLiteral("Label"), headerText(&view, 0));
    EXPECT_EQ(QStringLiteral("File Name"), headerText(&view, 1));
    EXPECT_EQ(QStringLiteral("Description"), headerText(&view, 2));
    ASSERT_EQ(3, view.model()->rowCount());
    EXPECT_EQ(QStringLiteral("b.fab"), cellText(view, 1, 1));
    EXPECT_EQ(QStringLiteral("User Defined"), cellText(view, 1, 2));

    {
        // These checks run while addRow() is waiting in its dialog. The click on OK lets it
        // return.
        auto answer = answerWith<ParamDfnDlg>([](ParamDfnDlg& d) {
            EXPECT_TRUE(namedChild<QLineEdit>(d, "labelEdt")->text().isEmpty()) << "a new record";
            EXPECT_EQ(QStringLiteral("Cohesion (psi)"), namedChild<QLabel>(d, "cohesionLbl")->text());
            namedChild<QLineEdit>(d, "labelEdt")->setText(QStringLiteral("D"));
            namedChild<QLineEdit>(d, "fileNameEdt")->setText(QStringLiteral("d.fab"));
            namedChild<QPushButton>(d, "okBt")->click();
        });
        item.addRow();
    }
    // The new network goes to the end, at index 3 after the three existing ones, and starts
    // inactive.
    ASSERT_EQ(4, study.ppSetup().dfn.size());
    EXPECT_EQ(QStringLiteral("D"), study.ppSetup().dfn[3].label);
    EXPECT_FALSE(study.ppSetup().dfn[3].active);
    EXPECT_EQ(QStringLiteral("d.fab"), cellText(view, 3, 1));
    {
        // A cancelled add must leave neither a record nor an empty row, so list and table both
        // stay at 4.
        auto answer = answerWith<ParamDfnDlg>([](ParamDfnDlg& d) { namedChild<QPushButton>(d, "cancelBt")->click(); });
        item.addRow();
    }
    EXPECT_EQ(4, study.ppSetup().dfn.size());
    EXPECT_EQ(4, view.model()->rowCount());

    {
        auto answer = answerWith<ParamDfnDlg>([](ParamDfnDlg& d) {
            EXPECT_EQ(QStringLiteral("B"), namedChild<QLineEdit>(d, "labelEdt")->text());
            // Network B is "User Defined" with a friction of 0. Without this value OK would be
            // refused and the dialog would stay open.
            namedChild<QDoubleSpinBox>(d, "frictionDsb")->setValue(25.0);
            namedChild<QLineEdit>(d, "labelEdt")->setText(QStringLiteral("B2"));
            namedChild<QPushButton>(d, "okBt")->click();
        });
        // Only the row of the index counts: this edit comes from column 2 and the next one from
        // column 0.
        item.editRow(view.model()->index(1, 2));
    }
    EXPECT_EQ(QStringLiteral("B2"), study.ppSetup().dfn[1].label);
    EXPECT_EQ(25.0, study.ppSetup().dfn[1].friction);
    EXPECT_EQ(QStringLiteral("B2"), cellText(view, 1, 0));
    {
        auto answer = answerWith<ParamDfnDlg>([](ParamDfnDlg& d) {
            namedChild<QLineEdit>(d, "labelEdt")->setText(QStringLiteral("lost"));
            namedChild<QPushButton>(d, "cancelBt")->click();
        });
        item.editRow(view.model()->index(1, 0));
    }
    EXPECT_EQ(QStringLiteral("B2"), study.ppSetup().dfn[1].label);

    // Clones are appended from the highest selected row down: row 1 (B2) becomes row 4 and row 0
    // (A) becomes row 5.
    selectOnlyRows(&view, {0, 1});
    item.cloneRows();
    ASSERT_EQ(6, study.ppSetup().dfn.size());
    // The label carries the time of cloning, so it is matched and not compared.
    // "B2-14:03:27.512-clone" gives "B2" as its first group.
    const QRegularExpression stamp(QStringLiteral("^(.*)-\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d-clone$"));
    const struct {
        int row;
        const char *source, *file;
    } clones[] = {{4, "B2", "b.fab"}, {5, "A", "a.fab"}}; // highest row first
    for (const auto& c : clones) {
        const QRegularExpressionMatch m = stamp.match(study.ppSetup().dfn[c.row].label);
        ASSERT_TRUE(m.hasMatch()) << study.ppSetup().dfn[c.row].label.toStdString();
        EXPECT_EQ(QString::fromLatin1(c.source), m.captured(1));
        EXPECT_EQ(QString::fromLatin1(c.file), study.ppSetup().dfn[c.row].filename);
        EXPECT_EQ(study.ppSetup().dfn[c.row].label, cellText(view, c.row, 0));
    }
    // The clone also has the friction set in the earlier edit, so more than label and file name is
    // copied.
    EXPECT_EQ(25.0, study.ppSetup().dfn[4].friction);

    // The list is A, B2, C, D and the two clones. The rows are not adjacent: removing row 1 first
    // moves D from 3 to 2, so deleting by stale numbers would take a clone instead.
    selectOnlyRows(&view, {1, 3});
    item.deleteRows();
    QStringList labels;
    // Two characters are enough to tell the networks apart and cut off the varying time: "A" is
    // the original and "A-" its clone.
    for (const ml::ParamDfn& r : study.ppSetup().dfn)
        labels << r.label.left(2);
    EXPECT_EQ((QStringList{"A", "C", "B2", "A-"}), labels);
    ASSERT_EQ(4, view.model()->rowCount());
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(study.ppSetup().dfn[row].label, cellText(view, row, 0)) << row;

    // Cleared explicitly, so the two calls below meet an empty selection whatever the deletion
    // left selected.
    view.selectionModel()->clearSelection();
    item.deleteRows();
    item.cloneRows();
    EXPECT_EQ(4, study.ppSetup().dfn.size()) << "no selection: nothing";
}
