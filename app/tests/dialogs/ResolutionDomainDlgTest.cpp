// The local resolution domain dialog with its geometry panel, and the table
// controller that runs it: the record shown and saved, the shape set-ups,
// the two refusals, and the copies the simulation sequences receive.

#include "ResolutionDomainGuiItem.h"

#include "ModalAnswer.h"
#include "NamedWidget.h"
#include "OkAnswer.h"

#include "dialogs/ResolutionDomainDlg.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace ml = morvellattice;

namespace {

// Pointers to the dialog's controls, looked up once by object name. The dialog owns the controls,
// so a Widgets must not be used after its dialog is gone.
struct Widgets {
    // Takes a plain QWidget so that it serves both a dialog built in the test and the bare
    // QWidget* a modal answer is handed.
    explicit Widgets(const QWidget& d)
        : name(namedChild<QLineEdit>(d, "resolutionDomainNameEdt")),
          plane(namedChild<QRadioButton>(d, "infinitePlaneRbt")),
          closed(namedChild<QRadioButton>(d, "closedVolumeRbt")), shape(namedChild<QComboBox>(d, "shapeCb")),
          length(namedChild<QDoubleSpinBox>(d, "lengthDsb")), width(namedChild<QDoubleSpinBox>(d, "widthDsb")),
          thickness(namedChild<QDoubleSpinBox>(d, "thicknessDsb")),
          resolution(namedChild<QDoubleSpinBox>(d, "resolutionDsb")), point1X(namedChild<QDoubleSpinBox>(d, "point1X")),
          heightLbl(namedChild<QLabel>(d, "heightLbl")), geometry(namedChild<QGroupBox>(d, "geometryGb")),
          save(namedChild<QPushButton>(d, "saveBt")) {}
    QLineEdit* name;
    QRadioButton *plane, *closed;
    QComboBox* shape;
    QDoubleSpinBox *length, *width, *thickness, *resolution, *point1X;
    QLabel* heightLbl;
    QGroupBox* geometry;
    QPushButton* save;
};

// Two default records under a model resolution of 80: a new domain becomes the third, and index 1
// is the last one that can be edited.
struct ResolutionDialog : testing::Test {
    void SetUp() override {
        model.modelResolution = 80;
        model.resolutionSpecifications.resize(2);
    }
    ml::ModelData model;
};

} // namespace

TEST_F(ResolutionDialog, aNewDomainIsAnInfinitePlaneOfHalfTheModelResolution) {
    // Index -1 asks for a new domain, while 0 or above edits that record. The name offered is the
    // count plus one, here 2 + 1 = 3, and the resolution is 80 / 2 = 40.
    ResolutionSpecDlg dialog(true, &model, -1, false, nullptr);
    const Widgets ui(dialog);
    EXPECT_EQ(QStringLiteral("3"), ui.name->text());
    EXPECT_EQ(40.0, ui.resolution->value());
    EXPECT_EQ(80.0, ui.resolution->maximum());
    ASSERT_EQ(2, ui.shape->count()) << "no triangle";
    EXPECT_TRUE(ui.plane->isChecked());
    EXPECT_EQ(QStringLiteral("Retangular"), ui.shape->currentText());
    EXPECT_FALSE(ui.shape->isEnabled());
    EXPECT_FALSE(ui.length->isEnabled());
    EXPECT_FALSE(ui.width->isEnabled());
    EXPECT_TRUE(ui.thickness->isEnabled());
    EXPECT_EQ(QStringLiteral("Geometry (m)"), ui.geometry->title());
    ui.closed->setChecked(true);
    EXPECT_TRUE(ui.length->isEnabled());
    // 500 is accepted while the shape is a rectangle. Shape 1 lowers the maximum to 360 and the
    // spin box clamps its value; going back to shape 0 restores the maximum but not the 500.
    ui.width->setValue(500);
    ui.shape->setCurrentIndex(1);
    EXPECT_EQ(360.0, ui.width->value()) << "an arc";
    EXPECT_EQ(QStringLiteral("Diameter (D)"), ui.heightLbl->text());
    ui.shape->setCurrentIndex(0);
    EXPECT_EQ(10000000.0, ui.width->maximum());
    EXPECT_EQ(360.0, ui.width->value());
}

// Twice the resolution (cm to m in SI, ft as it is) against the smallest
// dimension that matters for the type and shape.
TEST_F(ResolutionDialog, savingNeedsANameAndTwoResolutionsAcross) {
    model.modelResolution = 100;
    // The limit itself is refused. In SI, 50 cm gives 2 * 50 = 100 cm = 1 m, so a thickness of 1.0
    // fails and 1.01 passes. In field units 2 ft gives 4 ft. A width of 3.9 then fails a rectangle
    // but not shape 1, where the width is an angle. The blank name fails alone, since 5 m is well
    // above 0.2 m.
    const struct {
        bool fieldUnits;
        const char* name;
        int type, shape;
        double resolution, length, width, thickness;
        bool saved;
    } cases[] = {
        {false, "a", 0, 0, 50, 0, 0, 1.0, false},  {false, "a", 0, 0, 50, 0, 0, 1.01, true},
        {true, "a", 1, 0, 2, 10, 10, 4, false},    {true, "a", 1, 0, 2, 10, 10, 4.5, true},
        {true, "a", 1, 0, 2, 10, 3.9, 4.5, false}, {true, "a", 1, 1, 2, 10, 3.9, 4.5, true},
        {false, "   ", 0, 0, 10, 0, 0, 5, false},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so a domain saved by one does not change the count the next
        // one starts from.
        ml::ModelData m = model;
        ResolutionSpecDlg dialog(true, &m, -1, c.fieldUnits, nullptr);
        const Widgets ui(dialog);
        ui.name->setText(QString::fromLatin1(c.name));
        (c.type == 0 ? ui.plane : ui.closed)->setChecked(true);
        ui.shape->setCurrentIndex(c.shape);
        ui.resolution->setValue(c.resolution);
        ui.length->setValue(c.length);
        ui.width->setValue(c.width);
        ui.thickness->setValue(c.thickness);
        QString text;
        {
            // The answer has to exist before the click, because a refusal opens its message box
            // inside click() and waits there. A successful save shows no box and leaves the text
            // empty.
            const modal::Answer answer = answerOk(text);
            ui.save->click();
        }
        const std::string which = std::string(c.name) + " " + std::to_string(c.thickness);
        EXPECT_EQ(c.saved, dialog.result() == QDialog::Accepted) << which << ": " << text.toStdString();
        EXPECT_EQ(c.saved ? 3u : 2u, m.resolutionSpecifications.size()) << which;
        EXPECT_EQ(c.saved, text.isEmpty()) << which;
    }
}

TEST_F(ResolutionDialog, anEditedDomainIsSavedAsShown) {
    // A reference into the vector. It stays valid because saving with index 1 writes the record in
    // place; an appended record could reallocate the vector and leave it dangling.
    ml::ResolutionSpecification& d = model.resolutionSpecifications[1];
    d.resolutionName = QStringLiteral("old");
    d.seamType = ml::ResolutionSpecification::ClosedVolume;
    d.shape = ml::ResolutionSpecification::Triangular;
    d.length = d.width = d.thickness = 10;
    d.localResolution = 500; // above the model's 80
    // Both flags start as true so that the checks below can tell that saving cleared them.
    d.usesFlatJointModel = true;
    d.fromWellTrajectoryBuild = true;
    {
        ResolutionSpecDlg dialog(true, &model, 1, false, nullptr);
        const Widgets ui(dialog);
        // The stored triangle has no entry in the list, so nothing is selected, and saving in that
        // state stores a rectangle.
        EXPECT_EQ(-1, ui.shape->currentIndex()) << "no triangle offered";
        EXPECT_TRUE(ui.point1X->isEnabled());
        // The box clamps the stored 500 to the model's 80, and the save writes the clamped value
        // back. Twice 80 cm is 1.6 m, below the three dimensions of 10, so the save is not
        // refused.
        EXPECT_EQ(80.0, ui.resolution->value());
        ui.name->setText(QStringLiteral("  edited "));
        ui.save->click();
    }
    EXPECT_EQ(QStringLiteral("edited"), d.resolutionName);
    EXPECT_EQ(ml::ResolutionSpecification::Rectangular, d.shape);
    EXPECT_EQ(80.0, d.localResolution);
    EXPECT_FALSE(d.usesFlatJointModel);
    EXPECT_FALSE(d.fromWellTrajectoryBuild);
    {
        ResolutionSpecDlg dialog(true, &model, 1, false, nullptr);
        // Turning the closed volume into a plane makes the save write zero length and width over
        // the earlier 10s.
        Widgets(dialog).plane->setChecked(true);
        Widgets(dialog).save->click();
    }
    EXPECT_EQ(0.0, d.length);
    EXPECT_EQ(0.0, d.width);
    EXPECT_EQ(2u, model.resolutionSpecifications.size());
}

TEST_F(ResolutionDialog, theTableAndTheSequencesFollowAnAcceptedDialog) {
    for (auto& d : model.resolutionSpecifications) {
        d.resolutionName = QStringLiteral("d");
        // Ten metres clears the two-resolution rule for the edit below, where the resolution box
        // stops at 80 cm and so needs at most 1.6 m.
        d.thickness = 10;
    }
    model.simSequences.resize(1);
    // The sequence starts with its own copies of both records, so the test can see which later
    // changes reach them.
    model.simSequences[0].batchResolutionSpecifications = model.resolutionSpecifications;
    ResolutionSpecGuiItem item(&model, false, nullptr);
    QTableView view;
    item.setupTable(&view);
    item.populate();
    {
        // Prepared before addRow, which does not return until its dialog is closed. The new domain
        // has a resolution of 40 cm, so a thickness of 2 m is above the 0.8 m needed.
        const modal::Answer answer = modal::answer([](QWidget* w) {
            Widgets(*w).thickness->setValue(2);
            modal::press(w, QStringLiteral("Save"));
        });
        item.addRow();
    }
    ASSERT_EQ(3u, model.resolutionSpecifications.size());
    EXPECT_EQ(3, view.model()->rowCount());
    ASSERT_EQ(3u, model.simSequences[0].batchResolutionSpecifications.size());
    EXPECT_EQ(2.0, model.simSequences[0].batchResolutionSpecifications[2].thickness);
    // an edit leaves the sequences' copies and says so when a sequence
    // applies its own domains
    QString warning;
    {
        // The edit needs two answers: one for the dialog itself and one for the warning box that
        // its acceptance brings up.
        const modal::Answer save = modal::answer([&warning](QWidget* w) {
            Widgets(*w).thickness->setValue(7);
            modal::press(w, QStringLiteral("Save"));
        });
        const modal::Answer ok = answerOk(warning);
        item.editRow(view.model()->index(0, 0));
    }
    EXPECT_EQ(7.0, model.resolutionSpecifications[0].thickness);
    EXPECT_EQ(10.0, model.simSequences[0].batchResolutionSpecifications[0].thickness);
    EXPECT_EQ(QStringLiteral("You changed the resolution for this domain. You may also need to edit Domain "
                             "Resolution for Simulation Sequence."),
              warning);
}
