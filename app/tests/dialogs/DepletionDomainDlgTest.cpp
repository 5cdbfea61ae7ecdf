// The depletion-domain dialog and the table controller that runs it: the
// record shown and saved, the layer rule, the refusals, and the table row
// that follows an accepted dialog.

#include "DepletionDomainGuiItem.h"

#include "ModalAnswer.h"
#include "NamedWidget.h"
#include "OkAnswer.h"

#include "dialogs/DepletionDomainDlg.h"
#include "model/ModelData.h"
#include "model/Seam.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace ml = morvellattice;

namespace {

// Builds a record that the dialog accepts as it stands, provided r1 is smaller than r2. The z of
// -30 is checked later to see that an edit leaves the origin alone.
ml::DepletionSpecification domain(const char* name, double r1, double r2) {
    ml::DepletionSpecification d;
    d.name = QString::fromLatin1(name);
    d.origin = DVect3(10, 20, -30);
    d.height = 5;
    d.radius1 = r1;
    d.radius2 = r2;
    d.pressureDrop = 2.5;
    return d;
}

// The dialog's widgets by their object names.
struct Widgets {
    // Takes any QWidget, so it serves both a dialog built by the test and the one handed to a
    // modal handler. The pointers are not owned and are valid only while that dialog lives.
    explicit Widgets(const QWidget& d)
        : nameEdt(namedChild<QLineEdit>(d, "nameEdt")), layersCb(namedChild<QComboBox>(d, "layersCb")),
          globalCordinateCkb(namedChild<QCheckBox>(d, "globalCordinateCkb")),
          heightDsb(namedChild<QDoubleSpinBox>(d, "heightDsb")), refUpDsb(namedChild<QDoubleSpinBox>(d, "refUpDsb")),
          radius1Dsb(namedChild<QDoubleSpinBox>(d, "radius1Dsb")),
          radius2Dsb(namedChild<QDoubleSpinBox>(d, "radius2Dsb")),
          pressureDropLbl(namedChild<QLabel>(d, "pressureDropLbl")), refPointGb(namedChild<QGroupBox>(d, "refPointGb")),
          saveBt(namedChild<QPushButton>(d, "saveBt")) {}
    QLineEdit* nameEdt;
    QComboBox* layersCb;
    QCheckBox* globalCordinateCkb;
    QDoubleSpinBox *heightDsb, *refUpDsb, *radius1Dsb, *radius2Dsb;
    QLabel* pressureDropLbl;
    QGroupBox* refPointGb;
    QPushButton* saveBt;
};

struct DepletionDialog : testing::Test {
    void SetUp() override {
        auto* seam = new ml::Seam;
        // The layer list shows this seam as 1-shale: its position counted from 1, then its
        // material.
        seam->setMaterial("shale");
        seam->setUsesGlobalCoordinate(true);
        model.seams.push_back(seam);
        // Two records, so a new one is third, and an edit of one can be checked against the other.
        model.depletionSpecifications = {domain("north", 1, 4), domain("south", 2, 6)};
    }
    ml::ModelData model;
};

} // namespace

TEST_F(DepletionDialog, aNewDomainIsNamedByItsPositionAndSavedAtTheEnd) {
    // Index -1 asks for a new record; 0 and above name an existing one.
    DepletionSpecDlg dialog(true, &model, -1, false, nullptr);
    const Widgets ui(dialog);
    // The suggested name is the count of existing records plus one, here 2 + 1.
    EXPECT_EQ(QStringLiteral("3"), ui.nameEdt->text());
    // The entry None and one for each seam. Index 0 is therefore no layer and index 1 the first
    // seam.
    ASSERT_EQ(2, ui.layersCb->count());
    EXPECT_EQ(QStringLiteral("1-shale"), ui.layersCb->itemText(1));
    EXPECT_EQ(QStringLiteral("None"), ui.layersCb->currentText());
    EXPECT_TRUE(ui.heightDsb->isEnabled());
    // The blanks around the name test the trimming on Save: "  east " is stored as "east".
    ui.nameEdt->setText(QStringLiteral("  east "));
    ui.radius1Dsb->setValue(1);
    ui.radius2Dsb->setValue(3);
    ui.heightDsb->setValue(7);
    ui.saveBt->click();
    // The dialog was never run with exec(), but accepting it still sets its result, so Save can be
    // tested without an event loop.
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    ASSERT_EQ(3u, model.depletionSpecifications.size());
    const ml::DepletionSpecification& saved = model.depletionSpecifications.back();
    EXPECT_EQ(QStringLiteral("east"), saved.name);
    EXPECT_EQ(QStringLiteral("None"), saved.layerName);
    EXPECT_EQ(7.0, saved.height);
    EXPECT_EQ(3.0, saved.radius2);
}

TEST_F(DepletionDialog, anEditedDomainReplacesItsEntryAndALayerGivesItsPlace) {
    DepletionSpecDlg dialog(true, &model, 1, true, nullptr);
    const Widgets ui(dialog);
    EXPECT_EQ(QStringLiteral("south"), ui.nameEdt->text());
    EXPECT_EQ(QStringLiteral("Pressure Drop (PSI)"), ui.pressureDropLbl->text());
    EXPECT_EQ(QStringLiteral("Reference point (ft)"), ui.refPointGb->title());
    ui.layersCb->setCurrentIndex(1);
    // A chosen layer takes over the height, the vertical reference and the coordinate choice, so
    // their inputs are locked.
    for (QWidget* w : std::initializer_list<QWidget*>{ui.heightDsb, ui.refUpDsb, ui.globalCordinateCkb})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(ui.globalCordinateCkb->isChecked()) << "as the seam";
    // setValue() works on a disabled box too, so the zero gets in. Without a layer this height is
    // refused with a message, and no handler is waiting here to answer one.
    ui.heightDsb->setValue(0); // a layer gives the height: no refusal
    ui.saveBt->click();
    ASSERT_EQ(2u, model.depletionSpecifications.size());
    EXPECT_EQ(QStringLiteral("1-shale"), model.depletionSpecifications[1].layerName);
    EXPECT_TRUE(model.depletionSpecifications[1].usesGlobalCoordinate);
    EXPECT_EQ(-30.0, model.depletionSpecifications[1].origin.z());
    // The neighbouring record guards against writing to the wrong index.
    EXPECT_EQ(QStringLiteral("north"), model.depletionSpecifications[0].name);
}

TEST_F(DepletionDialog, refusedEntriesWriteNothing) {
    // Each case spoils one input and keeps the others valid, so the message can come from one rule
    // only. Equal radii of 2 and 2 show that the comparison is strict, and the name of three
    // blanks that it is trimmed before the test for emptiness.
    const struct {
        const char* name;
        double radius1, radius2, height;
        const char* message;
    } cases[] = {
        {"", 1, 2, 5, "Please provide a name for the depletion domain."},
        {"   ", 1, 2, 5, "Please provide a name for the depletion domain."},
        {"d", 2, 2, 5, "'Radius (1)' must be smaller than 'Radius (2)'."},
        {"d", 1, 2, 0, "Please enter a value for 'height'."},
    };
    for (const auto& c : cases) {
        DepletionSpecDlg dialog(true, &model, -1, false, nullptr);
        const Widgets ui(dialog);
        ui.nameEdt->setText(QString::fromLatin1(c.name));
        ui.radius1Dsb->setValue(c.radius1);
        ui.radius2Dsb->setValue(c.radius2);
        ui.heightDsb->setValue(c.height);
        QString text;
        {
            // Set up before Save because the message box holds up the click. The text it fills is
            // declared outside the block and so is still there for the checks.
            const modal::Answer answer = answerOk(text);
            ui.saveBt->click();
        }
        EXPECT_EQ(QString::fromLatin1(c.message), text) << c.name;
        EXPECT_NE(QDialog::Accepted, dialog.result()) << c.name;
        // The size alone is enough here: a new record would be appended and make it 3.
        EXPECT_EQ(2u, model.depletionSpecifications.size()) << c.name;
    }
    DepletionSpecDlg lookOnly(false, &model, 0, false, nullptr);
    // A false first argument opens the record for viewing, so Save is disabled even though the
    // record itself is valid.
    EXPECT_FALSE(Widgets(lookOnly).saveBt->isEnabled());
}

TEST_F(DepletionDialog, theTableFollowsAnAcceptedDialogOnly) {
    DepletionSpecGuiItem item(&model, false, nullptr);
    QTableView view;
    item.setupTable(&view);
    item.populate();
    {
        // addRow() opens the dialog modally and returns after it closes, so the handler that fills
        // it in is installed first.
        const modal::Answer answer = modal::answer([](QWidget* w) {
            ASSERT_NE(nullptr, qobject_cast<DepletionSpecDlg*>(w));
            const Widgets ui(*w);
            // The second radius must exceed the first and the height must not be 0, or Save would
            // be refused. The name needs no input because a new record comes with one.
            ui.radius2Dsb->setValue(9);
            ui.heightDsb->setValue(4);
            modal::press(w, QStringLiteral("Save"));
        });
        item.addRow();
    }
    ASSERT_EQ(3u, model.depletionSpecifications.size());
    ASSERT_EQ(3, view.model()->rowCount());
    // The new record is the last row, index 2, and column 7 shows its second radius with three
    // decimals.
    EXPECT_EQ(QStringLiteral("9.000"), view.model()->index(2, 7).data().toString());
    {
        const modal::Answer answer = modal::answer([](QWidget* w) {
            Widgets(*w).nameEdt->setText(QStringLiteral("changed"));
            modal::press(w, QStringLiteral("Cancel"));
        });
        // The handler changes the name before it presses Cancel, so the checks below show that the
        // typed text is thrown away and not that there was nothing to save.
        item.editRow(view.model()->index(0, 0));
    }
    // Record and table are checked separately, because the table could show a change that the
    // model does not have.
    EXPECT_EQ(QStringLiteral("north"), model.depletionSpecifications[0].name);
    EXPECT_EQ(QStringLiteral("north"), view.model()->index(0, 0).data().toString());
    {
        const modal::Answer answer = modal::answer([](QWidget* w) {
            Widgets(*w).nameEdt->setText(QStringLiteral("changed"));
            modal::press(w, QStringLiteral("Save"));
        });
        // The same edit as before, now ended with Save, so the button is the only difference
        // between the two outcomes.
        item.editRow(view.model()->index(0, 0));
    }
    EXPECT_EQ(QStringLiteral("changed"), model.depletionSpecifications[0].name);
    EXPECT_EQ(QStringLiteral("changed"), view.model()->index(0, 0).data().toString());
    // An edit replaces its row in place and leaves the count at the three rows that addRow()
    // brought about.
    EXPECT_EQ(3, view.model()->rowCount());
}
