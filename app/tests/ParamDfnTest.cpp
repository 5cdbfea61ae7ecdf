// The parametric study's DFN dialog and the DFN table that runs it: the
// first values and captions, the friction refusal, what OK writes, Cancel,
// Browse, and the table's add, edit, delete and clone.

#include "support/FilePrompt.h"
#include "support/RecordDialogAnswers.h"

#include "study/ParamDfnDlg.h"
#include "study/ParamDfnGuiItem.h"

#include "model/ModelData.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudyData.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>

namespace ml = morvellattice;

namespace {

// Gives the dialog tests a model with three joint conditions, and the table test a parametric
// study as well. The conditions become the first items of the description box, so their order
// fixes the indexes the tests use.
struct ParamDfnModel : testing::Test {
    void SetUp() override { model.jointConditions = {"Very weak (0.01)", "Medium (0.50)", "Strong (0.90)"}; }
    // The five boxes typed only for "User Defined".
    static QList<QWidget*> jointProperties(const ParamDfnDlg& d) {
        return {d.ui.tensileStrengthDsb, d.ui.frictionDsb, d.ui.cohesionDsb, d.ui.dilationAngleDsb,
                d.ui.zeroDilationSlipDsb};
    }
    ml::ModelData model;
    ml::BatchSimulation batch;
    // Takes the address of batch, so batch has to stay declared above it: members are built in
    // this order and destroyed in reverse.
    ml::ParametricStudyData study{&batch};
};

// Makes a record with its three texts set and its numbers and flags at their defaults. An empty
// description stands for a record without a joint condition.
ml::ParamDfn network(const char* label, const char* file, const char* description) {
    ml::ParamDfn r{QString::fromLatin1(file)};
    r.label = QString::fromLatin1(label);
    r.description = QString::fromLatin1(description);
    return r;
}

} // namespace

TEST_F(ParamDfnModel, aNewRecordOpensEmptyWithTheConditionsAndUnitCaptions) {
    ml::ParamDfn r;
    // Both dialogs open on the same record and differ in the fourth argument alone, which picks
    // the captions: false gives MPa, mm and m, true gives psi, inch and in.
    ParamDfnDlg si(&r, &model, QString(), false, nullptr);
    ParamDfnDlg field(&r, &model, QString(), true, nullptr);
    EXPECT_EQ(QStringLiteral("Pametric Study - DFN Settings"), si.windowTitle());
    expectUnitTexts(
        {{si.ui.tensileStrengthLbl, field.ui.tensileStrengthLbl, "Tensile strength (MPa)", "Tensile strength (psi)"},
         {si.ui.cohesionLbl, field.ui.cohesionLbl, "Cohesion (MPa)", "Cohesion (psi)"},
         {si.ui.zeroDilationSlipLbl, field.ui.zeroDilationSlipLbl, "Zero dilation slip (mm)",
          "Zero dilation slip (inch)"}});
    EXPECT_EQ(QStringLiteral("Stiffness (GPa/m)"), si.ui.stiffnessGb->title());
    EXPECT_EQ(QStringLiteral("Stiffness (psi/ft)"), field.ui.stiffnessGb->title());
    EXPECT_EQ(QStringLiteral("Aperture (fluid) (m)"), si.ui.apertureGb->title());
    EXPECT_EQ(QStringLiteral("Aperture (fluid) (in)"), field.ui.apertureGb->title());

    // Three conditions from the model plus "User Defined", which comes last at index 3.
    ASSERT_EQ(4, si.ui.descriptionCb->count());
    EXPECT_EQ(QStringLiteral("Medium (0.50)"), si.ui.descriptionCb->itemText(1));
    EXPECT_EQ(QStringLiteral("User Defined"), si.ui.descriptionCb->itemText(3));
    // The record's description is empty and matches no item, so nothing is selected, and the five
    // property boxes below stay disabled because "User Defined" is not chosen.
    EXPECT_EQ(-1, si.ui.descriptionCb->currentIndex());
    for (QWidget* w : jointProperties(si))
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QDoubleSpinBox* n : si.findChildren<QDoubleSpinBox*>())
        EXPECT_EQ(0.0, n->value()) << n->objectName().toStdString();
    for (QCheckBox* c : si.findChildren<QCheckBox*>())
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    // Apertures are entered in metres, where a value such as 1.25e-4 would round to zero at the
    // default two decimals.
    EXPECT_EQ(12, si.ui.apertureDsb->decimals());
    EXPECT_EQ(1e8, si.ui.refNorthDsb->maximum()) << "North reaches 1e8, South 1e9";
    EXPECT_EQ(-1e9, si.ui.refNorthDsb->minimum());
    EXPECT_EQ(90.0, si.ui.dilationAngleDsb->maximum());

    // Set after the dialog was built, so an OK that wrote back a whole copy of the record taken at
    // opening would reset it to false.
    r.active = true;
    // An empty title means that no message box came up, so OK went through without a refusal.
    EXPECT_TRUE(pressOk(si).title.isEmpty());
    EXPECT_EQ(QDialog::Accepted, si.result());
    EXPECT_TRUE(r.description.isEmpty());
    EXPECT_TRUE(r.active) << "the active flag is not the dialog's";

    // Without conditions in the model "User Defined" is the one item left, and the stored "Medium
    // (0.50)" finds no match.
    ml::ModelData bare;
    ml::ParamDfn gone = network("L", "a.fab", "Medium (0.50)");
    ParamDfnDlg only(&gone, &bare, QString(), false, nullptr);
    EXPECT_EQ(1, only.ui.descriptionCb->count());
    EXPECT_EQ(-1, only.ui.descriptionCb->currentIndex()) << "a condition the model no longer has";
}

// With "User Defined" the friction angle has to be above zero. The first OK is refused with
// friction 0 and the second, in the same dialog, passes with 30.
TEST_F(ParamDfnModel, userDefinedPropertiesNeedAFrictionAngle) {
    ml::ParamDfn r = network("L", "a.fab", "User Defined");
    const ml::ParamDfn before = r;
    ParamDfnDlg d(&r, &model, QString(), false, nullptr);
    // Shown so that isVisible can tell a refused OK, which leaves the dialog open, from an
    // accepted one.
    d.show();
    for (QWidget* w : jointProperties(d))
        EXPECT_TRUE(w->isEnabled());
    d.ui.cohesionDsb->setValue(2.0);
    const Box seen = pressOk(d);
    EXPECT_EQ(QStringLiteral("Invalid entry"), seen.title);
    EXPECT_EQ(QStringLiteral("Please enter a value greater that ZERO for 'Friction Angle'"), seen.text);
    EXPECT_EQ(d.ui.frictionDsb, d.focusWidget());
    EXPECT_TRUE(d.isVisible());
    // The check runs before anything is written: the 2.0 typed for cohesion has not reached the
    // record.
    EXPECT_EQ(before.cohesion, r.cohesion);

    d.ui.frictionDsb->setValue(30.0);
    EXPECT_TRUE(pressOk(d).title.isEmpty());
    EXPECT_EQ(QDialog::Accepted, d.result());
    EXPECT_EQ(30.0, r.friction);
    EXPECT_EQ(2.0, r.cohesion);
}

// Fills the form, then compares the record field by field. The five properties are written even
// though the chosen condition disables their boxes.
TEST_F(ParamDfnModel, okWritesEveryFieldDisabledOnesToo) {
    ml::ParamDfn r = network("L", "a.fab", "User Defined");
    ParamDfnDlg d(&r, &model, QString(), false, nullptr);
    d.ui.labelEdt->setText(QStringLiteral("west set"));
    d.ui.fileNameEdt->setText(QStringLiteral("/data/west.fab"));
    d.ui.tensileStrengthDsb->setValue(1.5);
    d.ui.dilationAngleDsb->setValue(5.0);
    d.ui.zeroDilationSlipDsb->setValue(3.0);
    // Switching from "User Defined" to a condition disables the five boxes after three of them
    // were filled; the values typed must survive the switch.
    d.ui.descriptionCb->setCurrentText(QStringLiteral("Strong (0.90)"));
    for (QWidget* w : jointProperties(d))
        EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(1.5, d.ui.tensileStrengthDsb->value()) << "kept while disabled";
    d.ui.normalStiffnessDsb->setValue(12.0);
    d.ui.shearStiffnessDsb->setValue(6.0);
    d.ui.normalStiffnessOverrideFileCbx->setChecked(true);
    d.ui.apertureOverrideFileCbx->setChecked(true);
    d.ui.apertureDsb->setValue(1.25e-4);
    d.ui.refEastDsb->setValue(-100.0);
    // Twice the box's maximum, so the spin box holds it to 1e8 and that is what the record
    // receives.
    d.ui.refNorthDsb->setValue(2e8);
    d.ui.refUpDsb->setValue(-3000.0);
    d.ui.rotateDipDirectionDsb->setValue(35.0);
    d.ui.jointImpermeableCkb->setChecked(true);
    d.ui.excludeFromSubLatticeCreationCkb->setChecked(true);
    EXPECT_TRUE(pressOk(d).title.isEmpty()) << "a friction of 0 passes with a condition";
    EXPECT_EQ(QDialog::Accepted, d.result());

    EXPECT_EQ(QStringLiteral("west set"), r.label);
    EXPECT_EQ(QStringLiteral("/data/west.fab"), r.filename);
    EXPECT_EQ(QStringLiteral("Strong (0.90)"), r.description);
    // Pairs what the record holds with what is expected, so that a mismatch prints the field's
    // name. The translation is stored in the order east, north, up.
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

// Leaves the dialog once by button and once by key with edits pending, then tries the file prompt,
// first cancelled and then answered.
TEST_F(ParamDfnModel, cancelAndEscapeLeaveTheRecordAndBrowseFillsTheFileName) {
    ml::ParamDfn r = network("L", "a.fab", "Medium (0.50)");
    for (bool escape : {false, true}) {
        ParamDfnDlg d(&r, &model, QString(), false, nullptr);
        d.ui.labelEdt->setText(QStringLiteral("changed"));
        d.ui.jointImpermeableCkb->setChecked(true);
        // Set up before exec, which blocks until the dialog closes.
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
    // The third argument is the project file's path. The prompt takes just its folder from it, so
    // study.xml need not exist.
    ParamDfnDlg d(&r, &model, dir.filePath(QStringLiteral("study.xml")), false, nullptr);
    Prompt prompt;
    {
        // An empty path makes the helper cancel the prompt.
        auto answer = answerPrompt(prompt, QString());
        d.ui.browseBt->click();
    }
    EXPECT_EQ(QStringLiteral("Open File"), prompt.caption);
    EXPECT_EQ(QDir(dir.path()).absolutePath(), prompt.folder);
    EXPECT_EQ(QStringList{QStringLiteral("FRACMAN (*.fab)")}, prompt.filters);
    EXPECT_EQ(QStringLiteral("a.fab"), d.ui.fileNameEdt->text()) << "cancelled: unchanged";
    QFile chosen(dir.filePath(QStringLiteral("set.fab")));
    ASSERT_TRUE(chosen.open(QIODevice::WriteOnly)); // an open prompt takes files that are there
    chosen.close();
    {
        auto answer = answerPrompt(prompt, chosen.fileName());
        d.ui.browseBt->click();
    }
    EXPECT_EQ(dir.filePath(QStringLiteral("set.fab")), d.ui.fileNameEdt->text());
}

// Runs add, edit, clone and delete on one study in sequence, so each block starts from the rows
// the previous one left. After each step the records and the table's cells must agree.
TEST_F(ParamDfnModel, tableAddsEditsDeletesAndClonesNetworks) {
    study.ppSetup().dfn = {network("A", "a.fab", "Medium (0.50)"), network("B", "b.fab", "User Defined"),
                           network("C", "c.fab", "")};
    QTableView view;
    // The fourth argument turns on field units, which the item passes on to the dialogs it opens;
    // the psi caption below confirms it.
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
        // Installed before addRow, because addRow opens the dialog modally and returns after it is
        // closed. The scope then drops the answer before the next step installs its own.
        auto answer = answerWith<ParamDfnDlg>([](ParamDfnDlg& d) {
            EXPECT_TRUE(d.ui.labelEdt->text().isEmpty()) << "a new record";
            EXPECT_EQ(QStringLiteral("Cohesion (psi)"), d.ui.cohesionLbl->text());
            d.ui.labelEdt->setText(QStringLiteral("D"));
            d.ui.fileNameEdt->setText(QStringLiteral("d.fab"));
            d.ui.okBt->click();
        });
        item.addRow();
    }
    ASSERT_EQ(4, study.ppSetup().dfn.size());
    EXPECT_EQ(QStringLiteral("D"), study.ppSetup().dfn[3].label);
    EXPECT_FALSE(study.ppSetup().dfn[3].active);
    EXPECT_EQ(QStringLiteral("d.fab"), cellText(view, 3, 1));
    {
        // Cancel must leave neither a record nor a table row behind.
        auto answer = answerWith<ParamDfnDlg>([](ParamDfnDlg& d) { d.ui.cancelBt->click(); });
        item.addRow();
    }
    EXPECT_EQ(4, study.ppSetup().dfn.size());
    EXPECT_EQ(4, view.model()->rowCount());

    {
        auto answer = answerWith<ParamDfnDlg>([](ParamDfnDlg& d) {
            EXPECT_EQ(QStringLiteral("B"), d.ui.labelEdt->text());
            d.ui.frictionDsb->setValue(25.0);
            d.ui.labelEdt->setText(QStringLiteral("B2"));
            d.ui.okBt->click();
        });
        // The row picks the record and the column does not matter: this edit uses column 2 and the
        // next one column 0.
        item.editRow(view.model()->index(1, 2));
    }
    EXPECT_EQ(QStringLiteral("B2"), study.ppSetup().dfn[1].label);
    EXPECT_EQ(25.0, study.ppSetup().dfn[1].friction);
    EXPECT_EQ(QStringLiteral("B2"), cellText(view, 1, 0));
    {
        auto answer = answerWith<ParamDfnDlg>([](ParamDfnDlg& d) {
            d.ui.labelEdt->setText(QStringLiteral("lost"));
            d.ui.cancelBt->click();
        });
        item.editRow(view.model()->index(1, 0));
    }
    EXPECT_EQ(QStringLiteral("B2"), study.ppSetup().dfn[1].label);

    selectOnlyRows(&view, {0, 1});
    item.cloneRows();
    ASSERT_EQ(6, study.ppSetup().dfn.size());
    // A clone's label is the source label, a time with milliseconds and the word clone, for
    // example B2-12:34:56.789-clone. The first group captures the source label, here B2.
    const QRegularExpression stamp(QStringLiteral("^(.*)-\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d-clone$"));
    // Rows 0 and 1 were selected and clones are appended from the highest row down, so B2 lands in
    // row 4 and A in row 5.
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
    // The friction edited into B2 earlier is carried into its clone.
    EXPECT_EQ(25.0, study.ppSetup().dfn[4].friction);

    // The rows are A, B2, C, D, the clone of B2 and the clone of A. Removing 1 and 3 leaves A, C
    // and the two clones, which shows that deleting row 1 did not shift the target of row 3.
    selectOnlyRows(&view, {1, 3});
    item.deleteRows();
    QStringList labels;
    // Two characters are enough to tell the rows apart and leave out the time in the clones'
    // labels, which differs from run to run.
    for (const ml::ParamDfn& r : study.ppSetup().dfn)
        labels << r.label.left(2);
    EXPECT_EQ((QStringList{"A", "C", "B2", "A-"}), labels);
    ASSERT_EQ(4, view.model()->rowCount());
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(study.ppSetup().dfn[row].label, cellText(view, row, 0)) << row;

    view.selectionModel()->clearSelection();
    item.deleteRows();
    item.cloneRows();
    EXPECT_EQ(4, study.ppSetup().dfn.size()) << "no selection: nothing";
}
