// Nesting a closed rectangular resolution domain: the four-value dialog and
// the resolution table's nest, with the selections it refuses.

#include "HfGui.h"
#include "ResolutionDomainGuiItem.h"

#include "ModalAnswer.h"
#include "NamedWidget.h"
#include "TableCells.h"
#include "support/RecordDialogAnswers.h"

#include "dialogs/AddNestSeamDlg.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>

#include <memory>
#include <vector>

namespace ml = morvellattice;

namespace {

struct NestWidgets {
    explicit NestWidgets(const QWidget& d)
        : layers(namedChild<QSpinBox>(d, "numberOfLayersSb")),
          first(namedChild<QDoubleSpinBox>(d, "firstLayerDimensionDsb")),
          dimension(namedChild<QDoubleSpinBox>(d, "dimensionFactorDsb")),
          resolution(namedChild<QDoubleSpinBox>(d, "resolutionFactorDsb")),
          firstLbl(namedChild<QLabel>(d, "firstLayerDimensionLbl")), ok(namedChild<QPushButton>(d, "okButton")),
          cancel(namedChild<QPushButton>(d, "cancelButton")) {}
    QSpinBox* layers;
    QDoubleSpinBox *first, *dimension, *resolution;
    QLabel* firstLbl;
    QPushButton *ok, *cancel;
};

// Counts the table's change reports as the model-input form would receive them.
class ChangeCounter : public QWidget {
    Q_OBJECT

public:
    int changes = 0;

public slots:
    void guiChanged() { ++changes; }
};

ml::ResolutionSpecification domain(int kind, int shape, double resolution) {
    ml::ResolutionSpecification d;
    d.resolutionName = QStringLiteral("stage");
    d.seamType = kind;
    d.shape = shape;
    d.localResolution = resolution;
    d.length = 10;
    d.width = 8;
    d.thickness = 4;
    return d;
}

struct NestTable : testing::Test {
    void SetUp() override {
        model.modelResolution = 80;
        using R = ml::ResolutionSpecification;
        model.resolutionSpecifications = {domain(R::ClosedVolume, 0, 10), domain(R::ClosedVolume, 1, 10),
                                          domain(R::InfinitePlane, 0, 10), domain(R::ClosedVolume, 2, 10),
                                          domain(R::ClosedVolume, 0, 50)};
        model.simSequences.resize(1);
        model.simSequences[0].batchResolutionSpecifications = model.resolutionSpecifications;
        GuiItem::setInputForm(&form);
        item.setupTable(&view);
        item.populate();
    }
    void TearDown() override { GuiItem::setInputForm(nullptr); }

    // Nests the selected row with the dialog's values.
    void nest(int row, int layers, double first, double dimension, double resolution) {
        selectOnlyRows(&view, {row});
        auto answer = answerWith<AddNestSeamDlg>([=](AddNestSeamDlg& d) {
            const NestWidgets ui(d);
            ui.layers->setValue(layers);
            ui.first->setValue(first);
            ui.dimension->setValue(dimension);
            ui.resolution->setValue(resolution);
            ui.ok->click();
        });
        item.nestSelected();
    }

    ml::ModelData model;
    ChangeCounter form;
    ResolutionSpecGuiItem item{&model, false, nullptr};
    QTableView view;
};

} // namespace

TEST(NestDialog, firstValuesAndUnitLabels) {
    for (const bool field : {false, true}) {
        AddNestSeamDlg dialog(field);
        const NestWidgets ui(dialog);
        EXPECT_EQ(QStringLiteral("Add Resolution Domain Dialog"), dialog.windowTitle());
        EXPECT_EQ(field ? QStringLiteral("First layer thickness (ft)") : QStringLiteral("First layer thickness (m)"),
                  ui.firstLbl->text());
        EXPECT_EQ(1, ui.layers->value());
        EXPECT_EQ(1.0, ui.first->value());
        EXPECT_EQ(1.0, ui.dimension->value());
        EXPECT_EQ(1.5, ui.resolution->value());
        EXPECT_EQ(0.5, ui.resolution->minimum());
        EXPECT_EQ(2.0, ui.resolution->maximum());
        EXPECT_EQ(0.0, ui.first->minimum());
        EXPECT_EQ(0.0, ui.dimension->minimum());
        EXPECT_FALSE(ui.dimension->isEnabled());
        ui.layers->setValue(2);
        EXPECT_TRUE(ui.dimension->isEnabled());
        ui.layers->setValue(1);
        EXPECT_FALSE(ui.dimension->isEnabled());
    }
}

TEST(NestDialog, okKeepsTheValuesAndCancelLeavesThemZero) {
    AddNestSeamDlg accepted(false);
    const NestWidgets a(accepted);
    a.layers->setValue(3);
    a.first->setValue(2.5);
    a.dimension->setValue(0.75);
    a.resolution->setValue(1.25);
    a.ok->click();
    EXPECT_EQ(QDialog::Accepted, accepted.result());
    EXPECT_EQ(3, accepted.numberOfLayers);
    EXPECT_EQ(2.5, accepted.firstLayerDimension);
    EXPECT_EQ(0.75, accepted.dimensionFactor);
    EXPECT_EQ(1.25, accepted.resolutionFactor);

    AddNestSeamDlg cancelled(false);
    const NestWidgets c(cancelled);
    c.layers->setValue(3);
    c.cancel->click();
    EXPECT_EQ(QDialog::Rejected, cancelled.result());
    EXPECT_EQ(0, cancelled.numberOfLayers);
    EXPECT_EQ(0.0, cancelled.firstLayerDimension);
    EXPECT_EQ(0.0, cancelled.dimensionFactor);
    EXPECT_EQ(0.0, cancelled.resolutionFactor);
}

// A zero dimension factor is refused, also once its field is disabled again.
TEST(NestDialog, aZeroDimensionFactorIsRefused) {
    for (const int layersAtOk : {2, 1}) {
        SCOPED_TRACE(layersAtOk);
        AddNestSeamDlg dialog(false);
        const NestWidgets ui(dialog);
        ui.layers->setValue(2);
        ui.dimension->setValue(0);
        ui.layers->setValue(layersAtOk);
        const Box box = answerBox([&] { ui.ok->click(); });
        EXPECT_EQ(QStringLiteral("Invalid entry"), box.title);
        EXPECT_EQ(QStringLiteral("Please enter a value greater than 0.0 for 'Dimension Factor' field'"), box.text);
        EXPECT_NE(QDialog::Accepted, dialog.result());
        EXPECT_EQ(0, dialog.numberOfLayers);
    }
}

TEST_F(NestTable, selectionsThatDoNotFitAreRefused) {
    const QString selecting = QStringLiteral("Error selecting resolution specification");
    const QString unable = QStringLiteral("Unable to nest resolution specification");
    const QString notClosed =
        QStringLiteral("The selected resolution specification record in not a closed volume rectangulat seam.");
    const struct {
        std::vector<int> rows;
        QString title, text;
    } cases[] = {
        {{}, selecting, QStringLiteral("Please select a resolution specification record")},
        {{0, 4},
         selecting,
         QStringLiteral("No support for selecting multiple resolution specification. Please select only a resolution "
                        "specification record")},
        {{1}, unable, notClosed}, // a cylinder
        {{2}, unable, notClosed}, // an infinite plane
        {{3}, unable, notClosed}, // a triangle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        view.selectionModel()->clearSelection();
        for (int r : c.rows)
            selectRows(view, {r});
        const Box box = answerBox([&] { item.nestSelected(); });
        EXPECT_EQ(c.title, box.title);
        EXPECT_EQ(c.text, box.text);
        EXPECT_EQ(5u, model.resolutionSpecifications.size());
        EXPECT_EQ(5, view.model()->rowCount());
        EXPECT_EQ(5u, model.simSequences[0].batchResolutionSpecifications.size());
    }
    EXPECT_EQ(0, form.changes);
}

// Resolutions 20, 40 and 80 around a 10 cm domain, each layer grown on every
// side by first * (1 + i * dimension factor); the model resolution (80)
// is the last one allowed.
TEST_F(NestTable, aNestAddsItsLayersToTheModelTheTableAndTheSequences) {
    // The batch steps' copies follow through the table's signal.
    QSignalSpy appended(&item, &ResolutionSpecGuiItem::domainAppended);
    nest(0, 4, 2.0, 0.5, 2.0);
    EXPECT_EQ(3, appended.count());
    ASSERT_EQ(8u, model.resolutionSpecifications.size());
    ASSERT_EQ(8, view.model()->rowCount());
    ASSERT_EQ(8u, model.simSequences[0].batchResolutionSpecifications.size());
    const struct {
        double resolution, length, width, thickness;
    } layers[] = {{20, 14, 12, 8}, {40, 16, 14, 10}, {80, 18, 16, 12}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ml::ResolutionSpecification& d = model.resolutionSpecifications[5 + i];
        EXPECT_EQ(QStringLiteral("stage"), d.resolutionName);
        EXPECT_EQ(ml::ResolutionSpecification::ClosedVolume, d.seamType);
        EXPECT_DOUBLE_EQ(layers[i].resolution, d.localResolution);
        EXPECT_DOUBLE_EQ(layers[i].length, d.length);
        EXPECT_DOUBLE_EQ(layers[i].width, d.width);
        EXPECT_DOUBLE_EQ(layers[i].thickness, d.thickness);
        EXPECT_DOUBLE_EQ(layers[i].resolution,
                         model.simSequences[0].batchResolutionSpecifications[5 + i].localResolution);
        EXPECT_EQ(QStringLiteral("stage"), cellText(view, 5 + i, 0));
        EXPECT_EQ(QString::number(layers[i].resolution), cellText(view, 5 + i, 2));
        EXPECT_EQ(QString::number(layers[i].thickness), cellText(view, 5 + i, 3));
    }
    EXPECT_EQ(10.0, model.resolutionSpecifications[0].localResolution) << "the nested domain stays";
    EXPECT_EQ(4.0, model.resolutionSpecifications[0].thickness);
    EXPECT_EQ(1, form.changes);
}

// A first layer already coarser than the model (50 cm * 2 > 80 cm) and a
// cancelled dialog add nothing and report no change.
TEST_F(NestTable, aNestWithoutLayersOrCancelledChangesNothing) {
    nest(4, 3, 1.0, 1.0, 2.0);
    selectOnlyRows(&view, {0});
    {
        auto answer = answerWith<AddNestSeamDlg>([](AddNestSeamDlg& d) { NestWidgets(d).cancel->click(); });
        item.nestSelected();
    }
    EXPECT_EQ(5u, model.resolutionSpecifications.size());
    EXPECT_EQ(5, view.model()->rowCount());
    EXPECT_EQ(5u, model.simSequences[0].batchResolutionSpecifications.size());
    EXPECT_EQ(0, form.changes);
}

// The form's "Nest" button nests the domain selected in its resolution table.
TEST(NestFromTheForm, theNestButtonNestsTheSelectedDomain) {
    ml::ModelData model;
    model.modelResolution = 80;
    model.resolutionSpecifications = {domain(ml::ResolutionSpecification::ClosedVolume, 0, 10)};
    auto form = std::make_unique<HfGui>(&model, nullptr);
    QTableView* view = namedChild<QTableView>(*form, "resolutionSpecTableView");
    ASSERT_EQ(1, view->model()->rowCount());
    selectOnlyRows(view, {0});
    {
        auto answer = answerWith<AddNestSeamDlg>([](AddNestSeamDlg& d) {
            NestWidgets(d).resolution->setValue(2.0);
            NestWidgets(d).ok->click();
        });
        namedChild<QPushButton>(*form, "resolutionSpecNestBt")->click();
    }
    ASSERT_EQ(2u, model.resolutionSpecifications.size());
    EXPECT_EQ(20.0, model.resolutionSpecifications[1].localResolution);
    EXPECT_EQ(2, view->model()->rowCount());
    EXPECT_EQ(QStringLiteral("20"), cellText(view, 1, 2));
}

#include "ResolutionNestTest.moc"
