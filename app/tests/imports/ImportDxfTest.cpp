// The DXF import: the layer-properties dialog, the layer table and the
// conversion of marked layers into seams and joint sets.

#include "imports/DxfLayerConversion.h"
#include "imports/ImportDXFItemsDlg.h"
#include "imports/ImportDxfDlg.h"

#include "ImportShellFixture.h"
#include "NamedWidget.h"
#include "support/MessageBoxNotices.h"

#include "model/CADData.h"
#include "model/ModelData.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

using morvellattice::CADData;
using morvellattice::CADLayer;
using morvellattice::ModelData;

namespace {

// Returns the texts of the boxes shown during the click, an empty list meaning that none appeared.
// If titles is given, its former content is replaced.
QStringList click(QDialog& dialog, const char* button, QStringList* titles = nullptr) {
    MessageBoxNotices notices;
    namedChild<QPushButton>(dialog, button)->click();
    if (titles) *titles = notices.titles;
    return notices.texts;
}

// GoogleTest builds a new fixture for each test, so a layer changed through a dialog in one test
// does not reach the next. The dialogs receive pointers to model and layers and write into them
// directly, which is why the tests look at layers afterwards.
struct LayerDialog : testing::Test {
    void SetUp() override {
        model.materials["Rock"];
        model.materials["Shale"];
        model.jointConditions = {"Smooth (0.6)"};
        layers.layers.append(CADLayer::fromDrawing(QStringLiteral("FAULT"), QStringLiteral("Rock")));
        // The kind is set here so that the tests start from None whatever fromDrawing chooses.
        layers.layers[0].kind = CADLayer::None;
    }
    ModelData model;
    CADData layers;
};

} // namespace

TEST_F(LayerDialog, aLayerAsReadOpensAsNoneAndComesBackUnchanged) {
    // The third argument is the index of the layer in the list, the last one selects field units.
    ImportDxfDlg dialog(&model, &layers, 0, false);
    EXPECT_EQ(QStringLiteral("CAD Layer Properties"), dialog.windowTitle());
    EXPECT_TRUE(namedChild<QRadioButton>(dialog, "noneBt")->isChecked());
    EXPECT_FALSE(namedChild<QGroupBox>(dialog, "seamGb")->isEnabled());
    EXPECT_FALSE(namedChild<QGroupBox>(dialog, "jointGb")->isEnabled());
    EXPECT_EQ(QStringLiteral("Rock"), namedChild<QComboBox>(dialog, "seamMaterialTypeCb")->currentText());
    // OK writes all the widgets back into the layer, so values that nobody touched must survive
    // the trip through the fields unaltered.
    EXPECT_TRUE(click(dialog, "okBt").isEmpty());
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    const CADLayer& l = layers.layers[0];
    EXPECT_EQ(CADLayer::None, l.kind);
    // The second component is the dip direction and the third the dip, in degrees: sigma1 lies
    // level towards 90 and sigma3 points straight down, which makes the starting directions
    // orthogonal.
    EXPECT_EQ(DVect3(0, 90, 0), l.sigma1);
    EXPECT_EQ(DVect3(0, 0, 90), l.sigma3);
    EXPECT_EQ(0.5, l.flatJointDiskRadiusMultiplier);
    EXPECT_EQ(3, l.flatJointContactPoints);
    EXPECT_EQ(QStringLiteral("Smooth (0.6)"), l.jointCondition);
}

TEST_F(LayerDialog, okRefusesParallelStressesAZeroUserFrictionAndNoLayer) {
    {
        ImportDxfDlg dialog(&model, &layers, 0, true);
        EXPECT_EQ(QStringLiteral("Constant pressure (psi)"), namedChild<QLabel>(dialog, "constantPressureLbl")->text());
        namedChild<QDoubleSpinBox>(dialog, "stressSigma2DDDsb")->setValue(90); // sigma2 along sigma1
        QStringList titles;
        EXPECT_EQ(QStringList{QStringLiteral("The model contains invalid stress information. The directions for the "
                                             "stresses must be orthogonal.")},
                  click(dialog, "okBt", &titles));
        EXPECT_EQ(QStringList{QStringLiteral("STRESS DATA")}, titles);
        // Directions of 30 and 120 are 90 degrees apart and both level, with sigma3 still
        // vertical, so the stress check passes again and the next refusal can only come from the
        // friction.
        namedChild<QDoubleSpinBox>(dialog, "stressSigma1DDDsb")->setValue(30);
        namedChild<QDoubleSpinBox>(dialog, "stressSigma2DDDsb")->setValue(120);
        namedChild<QRadioButton>(dialog, "jointBt")->setChecked(true);
        EXPECT_TRUE(namedChild<QGroupBox>(dialog, "jointGb")->isEnabled());
        EXPECT_FALSE(namedChild<QDoubleSpinBox>(dialog, "jointFrictionAngleDsb")->isEnabled());
        // The fixture has one condition, so index 1 is the "User Defined" entry.
        namedChild<QComboBox>(dialog, "jointConditionCb")->setCurrentIndex(1); // "User Defined"
        EXPECT_TRUE(namedChild<QDoubleSpinBox>(dialog, "jointFrictionAngleDsb")->isEnabled());
        EXPECT_EQ(QStringList{QStringLiteral("Please enter a value greater that ZERO for 'Friction'")},
                  click(dialog, "okBt"));
        EXPECT_EQ(CADLayer::None, layers.layers[0].kind); // nothing written yet
        namedChild<QDoubleSpinBox>(dialog, "jointFrictionAngleDsb")->setValue(25);
        EXPECT_TRUE(click(dialog, "okBt").isEmpty());
        // The accepted click is the first to change the layer: kind and friction arrive together,
        // after both checks have passed.
        EXPECT_EQ(CADLayer::Joint, layers.layers[0].kind);
        EXPECT_EQ(25.0, layers.layers[0].jointFriction);
    }
    // Index -1 stands for no layer. The refusal then comes from the stress check, with the same
    // text as for parallel directions.
    ImportDxfDlg none(&model, &layers, -1, false);
    EXPECT_EQ(QStringList{QStringLiteral("The model contains invalid stress information. The directions for the "
                                         "stresses must be orthogonal.")},
              click(none, "okBt"));
}

TEST(DxfLayerConversion, orthogonalStressesPassAndNearlyOrthogonalFail) {
    EXPECT_TRUE(stressesOrthogonal({30, 120, 0}, {0, 0, 90}));
    // The first triple holds the three dip directions, the second the three dips. An error of
    // 0.001 degrees leaves a cosine of about 0.000017 between sigma1 and sigma2, and that must
    // already fail.
    EXPECT_FALSE(stressesOrthogonal({30, 120.001, 0}, {0, 0, 90}));
    // All zeros describe one and the same direction three times, so values that were never filled
    // in do not pass.
    EXPECT_FALSE(stressesOrthogonal({0, 0, 0}, {0, 0, 0}));
}

namespace {

// Group lines of a DXF file from "code value" pairs separated by blanks.
QByteArray groups(const char* pairs) {
    // A DXF file keeps each group code and each value on a line of its own. Since blanks separate
    // them here, no value in a test drawing may contain one.
    const QStringList words = QString::fromLatin1(pairs).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The closing newline lets a test append a further line without joining it to the last value.
    return words.join(QLatin1Char('\n')).toLatin1() + '\n';
}

// Code 8 names the layer, and 10, 20, 30 up to 13, 23, 33 are the x, y and z of the four corners.
// The layer "faces" has two quadrilaterals, "lines" has no surface at all, and "skip" has a valid
// face that stays unmarked. The names are lower case here but are expected in capitals in the
// table.
const char drawing[] = "0 SECTION 2 ENTITIES "
                       "0 3DFACE 8 faces 10 0 20 0 30 5 11 0 21 1 31 0 12 1 22 1 32 0 13 1 23 0 33 0 "
                       "0 3DFACE 8 faces 10 0 20 0 30 0 11 2 21 0 31 0 12 2 22 2 32 0 13 0 23 2 33 0 "
                       "0 LINE 8 lines 10 0 20 0 30 0 11 4 21 0 31 0 "
                       "0 3DFACE 8 skip 10 0 20 0 30 0 11 1 21 0 31 0 12 1 22 1 32 0 13 0 23 1 33 0 "
                       "0 ENDSEC 0 EOF";

struct DxfImport : ImportShellFixture {
    void SetUp() override {
        // The base fixture is set up first, and the rest of this method builds on it. The drawing
        // is complete on disk once f closes at the end of the method, before a test body reads it.
        ImportShellFixture::SetUp();
        path = dir.filePath(QStringLiteral("d.dxf"));
        QFile f(path);
        ASSERT_TRUE(f.open(QFile::WriteOnly));
        f.write(groups(drawing));
        model.materials["Rock"];
        model.material = "Rock";
    }
    QTemporaryDir dir;
    QString path;
    QString folder;
    ModelData model;
};

} // namespace

TEST_F(DxfImport, readListsTheLayersAndImportTurnsTheMarkedOnesIntoRecords) {
    ImportDXFItemsDlg dialog(nullptr, &folder, &model, false);
    EXPECT_EQ(QStringLiteral("Import Joints and Seams - DXF Format"), dialog.windowTitle());
    EXPECT_FALSE(namedChild<QPushButton>(dialog, "readBt")->isEnabled());
    EXPECT_EQ(QStringList{QStringLiteral("You must read the file first and assign joints and seams properties.")},
              click(dialog, "okBt"));
    namedChild<QLineEdit>(dialog, "filenameEdt")->setText(path);
    // click() does nothing on a disabled button, so the button is enabled by hand after the name
    // has been set.
    namedChild<QPushButton>(dialog, "readBt")->setEnabled(true);
    EXPECT_TRUE(click(dialog, "readBt").isEmpty());
    QAbstractItemModel* table = namedChild<QTableView>(dialog, "cadLayerTableView")->model();
    ASSERT_EQ(3, table->rowCount());
    EXPECT_EQ(QStringLiteral("Layer Name"), table->headerData(0, Qt::Horizontal).toString());
    EXPECT_EQ(QStringLiteral("FACES"), table->index(0, 0).data().toString());
    EXPECT_EQ(QStringLiteral("None"), table->index(0, 1).data().toString());

    // A double click opens the layer's properties; OK rewrites its row.
    QTableView* view = namedChild<QTableView>(dialog, "cadLayerTableView");
    {
        // The answer must be prepared before the signal is emitted: the properties dialog is modal
        // and holds up the emit until something closes it.
        auto answer = modal::answer([](QWidget* w) {
            w->findChild<QRadioButton*>(QStringLiteral("seamBt"))->setChecked(true);
            w->findChild<QPushButton*>(QStringLiteral("okBt"))->click();
        });
        emit view->doubleClicked(table->index(0, 0));
    }
    EXPECT_EQ(CADLayer::SeamLayer, dialog.layers().layers[0].kind);
    EXPECT_EQ(QStringLiteral("Seam"), table->index(0, 1).data().toString());
    // This writes through the reference straight into the layer list, without the properties
    // dialog. The layer is marked as a joint although it has no faces, so the import must report
    // it and add no set.
    dialog.layers().layers[1].kind = CADLayer::Joint; // lines only
    namedChild<QDoubleSpinBox>(dialog, "refEastDsb")->setValue(10);
    namedChild<QDoubleSpinBox>(dialog, "rotateDipDirectionDsb")->setValue(90);
    // A second import adds another seam next to the first and does not replace it.
    for (int round = 0; round < 2; ++round)
        EXPECT_TRUE(click(dialog, "okBt").isEmpty());
    ASSERT_EQ(2u, model.seams.size()); // the second Import starts from the corners as read, too
    EXPECT_TRUE(model.jointSets.empty());
    // The counter holds the id given out last, so after two seams they carry counter - 1 and
    // counter.
    EXPECT_EQ(model.seamIdCounter - 1, model.seams[0]->seamId()); // each seam numbered as added
    EXPECT_EQ(model.seamIdCounter, model.seams[1]->seamId());
    auto* seam = dynamic_cast<morvellattice::SeamDXF*>(model.seams[0]);
    ASSERT_NE(nullptr, seam);
    EXPECT_EQ(QStringLiteral("FACES"), seam->label());
    EXPECT_EQ("Rock", seam->material());
    EXPECT_EQ(90.0, seam->rotation);
    // Each quadrilateral is split into two triangles, so the two of the layer give four faces.
    ASSERT_EQ(4, seam->surface.faces.size());
    // (0, 0, 5) shifted to (10, 0, 5), then turned 90 degrees clockwise.
    const auto& first = seam->surface.faces[0];
    // A clockwise quarter turn takes (x, y) to (y, -x), so (10, 0) becomes (0, -10). The second
    // corner (0, 1) moves to (10, 1) and ends at (1, -10). The tolerance is needed because the
    // cosine of 90 degrees is not exactly 0 in floating point.
    EXPECT_NEAR(0.0, first.t1.x(), 1e-9);
    EXPECT_NEAR(-10.0, first.t1.y(), 1e-9);
    EXPECT_NEAR(5.0, first.t1.z(), 1e-9);
    EXPECT_NEAR(1.0, first.t2.x(), 1e-9);
    EXPECT_NEAR(-10.0, first.t2.y(), 1e-9);
    const QString log = namedChild<QPlainTextEdit>(dialog, "resultsTxt")->toPlainText();
    // The three layers cover the three outcomes: converted, marked but without surfaces, and
    // skipped. Only the start of the log is compared, as the import ran twice.
    EXPECT_TRUE(log.startsWith(QStringLiteral("\nProcessing layer 'FACES'\n\tAdded seam (Rock) with 4 faces.\n"
                                              "Processing layer 'LINES'\n\tNo support for polylines\n\tLayer 'LINES' "
                                              "does not have a valid surfaces.\nProcessing layer 'SKIP'\n\tLayer was "
                                              "skipped.\n\t****Task completed****")))
        << log.toStdString();
    EXPECT_TRUE(namedChild<QPushButton>(dialog, "readBt")->isEnabled());
}

TEST_F(DxfImport, aDrawingThatDoesNotParseIsReportedWithItsLine) {
    const QString bad = dir.filePath(QStringLiteral("bad.dxf"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QFile::WriteOnly));
    f.write(groups("0 SECTION 2 ENTITIES 0 3DFACE 8 x") + "1x\n");
    // The file stays in scope until the test ends, so it must be closed here for the text to be on
    // disk when the dialog reads it.
    f.close();
    ImportDXFItemsDlg dialog(nullptr, &folder, &model, false);
    namedChild<QLineEdit>(dialog, "filenameEdt")->setText(bad);
    namedChild<QPushButton>(dialog, "readBt")->setEnabled(true);
    const QStringList shown = click(dialog, "readBt");
    ASSERT_EQ(1, shown.size());
    EXPECT_TRUE(shown[0].contains(QStringLiteral("line 9"))) << shown[0].toStdString();
    EXPECT_EQ(0, namedChild<QTableView>(dialog, "cadLayerTableView")->model()->rowCount());
    // A failed read leaves no layers, and OK answers just as it does before any file was read.
    EXPECT_EQ(QStringList{QStringLiteral("You must read the file first and assign joints and seams properties.")},
              click(dialog, "okBt"));
}
