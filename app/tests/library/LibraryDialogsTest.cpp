// The rock and fluid record dialogs, the library dialogs over a small model
// description, the import from another dataset and the launchers.

#include "support/FilePrompt.h"
#include "support/LibraryLauncher.h"
#include "support/RecordDialogAnswers.h"
#include "support/ShellFixture.h"

#include "ModalAnswer.h"

#include "library/DatasetImport.h"
#include "library/EditFluidDlg.h"
#include "library/EditFluidGuiItem.h"
#include "library/EditRockDlg.h"
#include "library/EditRockGuiItem.h"
#include "library/FluidDlg.h"
#include "library/RockDlg.h"

#include "model/ModelData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <functional>

namespace ml = morvellattice;

namespace {

// Stands in for the main window: counts the library change signals.
class ChangeListener : public QWidget {
    Q_OBJECT
public:
    int rock = 0;
    int fluid = 0;
public slots:
    void onRockPropertyChanged() { ++rock; }
    void onFluidPropertyChanged() { ++fluid; }
};

ml::ModelData smallModel() {
    ml::ModelData model;
    model.distributions = {{1, "Gauss"}, {2, "Log-Normal"}, {3, "Uniform"}};
    for (const char* name : {"b", "B", "A"}) {
        ml::MaterialProperty rock;
        rock.name = name;
        rock.density = 2500;
        model.materials[name] = rock;
        ml::FluidProperty fluid;
        fluid.name = name;
        fluid.density = 1000;
        model.fluids[name] = fluid;
    }
    return model;
}

} // namespace

TEST(RockDialog, firstValuesAndLabelsInBothUnitSystems) {
    ml::ModelData model = smallModel();
    ml::MaterialProperty record;
    RockDlg si(&model, -1, &record, false, nullptr);
    EXPECT_EQ(QStringLiteral("Material Properties"), si.windowTitle());
    EXPECT_EQ(QStringLiteral("0"), namedChild<QLineEdit>(si, "densityEdt")->text());
    EXPECT_EQ(QStringLiteral("1e+06"), namedChild<QLineEdit>(si, "fractureToughnessEdt")->text());
    EXPECT_EQ(QStringLiteral("3.00000e+00"), namedChild<QLineEdit>(si, "thermConductivityEdt")->text());
    EXPECT_EQ(QStringLiteral("1.00000e-06"), namedChild<QLineEdit>(si, "thermExpansionCoefEdt")->text());
    EXPECT_DOUBLE_EQ(26.565, namedChild<QDoubleSpinBox>(si, "flatJointFrictionAngleDsb")->value());
    EXPECT_DOUBLE_EQ(90.0, namedChild<QDoubleSpinBox>(si, "permeabilityK1DDDsb")->value());
    EXPECT_DOUBLE_EQ(90.0, namedChild<QDoubleSpinBox>(si, "permeabilityK3DipDsb")->value());
    EXPECT_EQ(3, namedChild<QComboBox>(si, "spacialVarDistributionCb")->count());
    EXPECT_EQ(-1, namedChild<QComboBox>(si, "spacialVarDistributionCb")->currentIndex())
        << "\"gauss\" is not \"Gauss\"";
    EXPECT_TRUE(namedChild<QGroupBox>(si, "hideGb")->isHidden());
    EXPECT_FALSE(namedChild<QGroupBox>(si, "anisotropyGb")->isEnabled());
    EXPECT_TRUE(namedChild<QLineEdit>(si, "permeabilityEdt")->isEnabled());
    RockDlg field(&model, -1, &record, true, nullptr);
    expectUnitTexts({
        {namedChild<QLabel>(si, "densityLbl"), namedChild<QLabel>(field, "densityLbl"), "Density (kg/m^3)",
         "Density (lb/ft^3)"},
        {namedChild<QLabel>(si, "ucsLbl"), namedChild<QLabel>(field, "ucsLbl"), "UCS (MPa) (*)", "UCS (psi) (*)"},
        {namedChild<QLabel>(si, "anisotropyModulusLbl"), namedChild<QLabel>(field, "anisotropyModulusLbl"),
         "Young's modulus (Pa)", "Young's modulus (psi)"},
        {namedChild<QLabel>(si, "carterSpurrLossCoefLbl"), namedChild<QLabel>(field, "carterSpurrLossCoefLbl"),
         "Carter spurr-loss coefficient (m)", "Carter spurr-loss coefficient (ft)"},
    });
    EXPECT_EQ(QStringLiteral("Permeability (mD)"), namedChild<QGroupBox>(field, "permeabilityGb")->title());
    // the flag picks texts only: the accepted range stays
    namedChild<QLineEdit>(field, "densityEdt")->setText(QStringLiteral("1e22"));
    namedChild<QLineEdit>(field, "materialNameEdt")->setText(QStringLiteral("New"));
    EXPECT_EQ(QStringLiteral("Value for Density may be in wrong format or outside the range 0 to 1e+21"),
              pressOk(field).text);
}

TEST(RockDialog, refusalsKeepTheDialogOpenAndTheRecordAsItWas) {
    ml::ModelData model = smallModel();
    model.materials["Shale"].name = "Shale";
    const QString range = QStringLiteral("Value for %1 may be in wrong format or outside the range %2 to %3");
    const QString taken = QStringLiteral(
        "There is another property with the same name in the database.\nPlease enter a different name or quit.");
    const struct {
        const char* what;
        int row;
        std::function<void(QDialog&)> change;
        QString title;
        QString text;
    } rows[] = {
        {"empty density", -1, [](QDialog& d) { namedChild<QLineEdit>(d, "densityEdt")->clear(); }, "Invalid Entry",
         range.arg("Density", "0", "1e+21")},
        {"density not a number", -1, [](QDialog& d) { namedChild<QLineEdit>(d, "densityEdt")->setText("abc"); },
         "Invalid Entry", range.arg("Density", "0", "1e+21")},
        {"negative density", -1, [](QDialog& d) { namedChild<QLineEdit>(d, "densityEdt")->setText("-1"); },
         "Invalid Entry", range.arg("Density", "0", "1e+21")},
        {"too many decimals", -1, [](QDialog& d) { namedChild<QLineEdit>(d, "ucsEdt")->setText("0.0012345"); },
         "Invalid Entry", range.arg("UCS", "0", "1e+20")},
        {"bad text in a disabled field", -1,
         [](QDialog& d) { namedChild<QLineEdit>(d, "anisotropyModulusEdt")->setText("x"); }, "Invalid Entry",
         range.arg("Anisotropy Young's modulus", "0", "1e+21")},
        {"empty name", -1, [](QDialog& d) { namedChild<QLineEdit>(d, "materialNameEdt")->clear(); }, "Invalid Entry",
         "You must enter a material name"},
        {"new name taken in another case", -1,
         [](QDialog& d) { namedChild<QLineEdit>(d, "materialNameEdt")->setText("shale"); }, "Invalid Entry",
         QStringLiteral("Unable to add entry. ") + taken},
        {"edited onto another name", 0,
         [](QDialog& d) { namedChild<QLineEdit>(d, "materialNameEdt")->setText("SHALE"); }, "Invalid Entry", taken},
        {"directions not orthogonal", -1,
         [](QDialog& d) { namedChild<QDoubleSpinBox>(d, "permeabilityK3DipDsb")->setValue(89); }, "PERMEABILITY DATA",
         "The model contains invalid permeability information. The directions for the stresses must be "
         "orthogonal."},
    };
    for (const auto& row : rows) {
        ml::MaterialProperty record;
        record.name = "Fresh";
        const ml::MaterialProperty before = record;
        RockDlg dialog(&model, row.row, &record, false, nullptr);
        row.change(dialog);
        const Box box = pressOk(dialog);
        EXPECT_EQ(row.title, box.title) << row.what;
        EXPECT_EQ(row.text, box.text) << row.what;
        EXPECT_NE(QDialog::Accepted, dialog.result()) << row.what;
        EXPECT_EQ(before.name, record.name) << row.what;
        EXPECT_EQ(before.density, record.density) << row.what;
    }
}

TEST(RockDialog, okStoresTheShownValues) {
    ml::ModelData model = smallModel();
    model.materials["Shale"].name = "Shale";
    // "Shale" sits at position 3 in key order (A, B, Shale, b): its own name
    // in another case passes
    ml::MaterialProperty& shale = model.materials["Shale"];
    shale.frictionAngle = 200;
    shale.youngsModulus = 123456789;
    shale.reservedInt = 7;
    RockDlg dialog(&model, 2, &shale, false, nullptr);
    EXPECT_EQ(QStringLiteral("1.23457e+08"), namedChild<QLineEdit>(dialog, "youngsEdt")->text());
    namedChild<QLineEdit>(dialog, "youngsEdt")->setText(QStringLiteral("1.235e+08"));
    namedChild<QLineEdit>(dialog, "materialNameEdt")->setText(QStringLiteral("SHALE"));
    namedChild<QComboBox>(dialog, "spacialVarDistributionCb")->setCurrentIndex(1);
    namedChild<QCheckBox>(dialog, "anisotropyActiveChk")->setChecked(true);
    EXPECT_FALSE(namedChild<QLineEdit>(dialog, "permeabilityEdt")->isEnabled());
    const Box box = pressOk(dialog);
    ASSERT_EQ(QDialog::Accepted, dialog.result()) << box.text.toStdString();
    EXPECT_EQ("SHALE", shale.name);
    EXPECT_DOUBLE_EQ(1.235e8, shale.youngsModulus);
    EXPECT_DOUBLE_EQ(180.0, shale.frictionAngle) << "clamped by the hidden spin box";
    EXPECT_EQ(QStringLiteral("Log-Normal"), shale.spatialDistribution);
    EXPECT_TRUE(shale.anisotropyActive);
    EXPECT_EQ(0, shale.reservedInt);
}

TEST(FluidDialog, firstValuesLabelsAndRefusals) {
    ml::ModelData model = smallModel();
    ml::FluidProperty record;
    {
        FluidDlg si(&model, -1, &record, false, nullptr);
        EXPECT_EQ(QStringLiteral("Fluid Properties"), si.windowTitle());
        EXPECT_EQ(QStringLiteral("0.001"), namedChild<QLineEdit>(si, "viscosityEdt")->text());
        EXPECT_EQ(QStringLiteral("1.00000e+03"), namedChild<QLineEdit>(si, "convectHeatXfrCoefEdt")->text());
        EXPECT_EQ(QStringLiteral("Viscosity (Pa*s)"), namedChild<QLabel>(si, "viscosityLbl")->text());
        EXPECT_TRUE(namedChild<QCheckBox>(si, "newtonianCkb")->isChecked());
        EXPECT_FALSE(namedChild<QLineEdit>(si, "flowBehaviorIndexEdt")->isEnabled());
        EXPECT_TRUE(namedChild<QLineEdit>(si, "inertialFactorEdt")->isEnabled());
        namedChild<QCheckBox>(si, "newtonianCkb")->click();
        EXPECT_TRUE(namedChild<QLineEdit>(si, "flowBehaviorIndexEdt")->isEnabled());
        EXPECT_TRUE(namedChild<QLineEdit>(si, "upperBoundViscosityEdt")->isEnabled());
        EXPECT_FALSE(namedChild<QLineEdit>(si, "inertialFactorEdt")->isEnabled());
        EXPECT_TRUE(namedChild<QLineEdit>(si, "viscosityEdt")->isEnabled());
    }
    FluidDlg field(&model, -1, &record, true, nullptr);
    EXPECT_EQ(QStringLiteral("Viscosity (cP)"), namedChild<QLabel>(field, "viscosityLbl")->text());
    EXPECT_EQ(QStringLiteral("Inertial factor (1/f)"), namedChild<QLabel>(field, "inertialFactorLbl")->text());

    const QString range = QStringLiteral("Value for %1 may be in wrong format or outside the range %2 to %3");
    const struct {
        const char* what;
        bool fieldUnits;
        std::function<void(QDialog&)> change;
        QString text;
    } rows[] = {
        {"zero viscosity, SI", false, [](QDialog& d) { namedChild<QLineEdit>(d, "viscosityEdt")->setText("0"); },
         range.arg("Viscosity", "1e-13", "1e+13")},
        {"zero viscosity, field units", true,
         [](QDialog& d) { namedChild<QLineEdit>(d, "viscosityEdt")->setText("0"); },
         range.arg("Viscosity", "1e-10", "1e+13")},
        {"upper bound above 1e30", false,
         [](QDialog& d) { namedChild<QLineEdit>(d, "upperBoundViscosityEdt")->setText("1e31"); },
         range.arg("Upper bound viscosity", "1e-13", "1e+30")},
        {"six decimals in the behaviour index", false,
         [](QDialog& d) { namedChild<QLineEdit>(d, "flowBehaviorIndexEdt")->setText("0.123456"); },
         range.arg("Flow behavior index", "0", "1e+13")},
        {"Newtonian box on, entered index 0.5", false,
         [](QDialog& d) { namedChild<QLineEdit>(d, "flowBehaviorIndexEdt")->setText("0.5"); },
         "You must enter a value for 'Flow consistency index' greater than 0.0"},
        {"empty name", false, [](QDialog& d) { namedChild<QLineEdit>(d, "materialNameEdt")->clear(); },
         "You must enter a material name"},
        {"name taken", false, [](QDialog& d) { namedChild<QLineEdit>(d, "materialNameEdt")->setText("a"); },
         "Unable to add entry. There is another property with the same name in the database.\nPlease enter a "
         "different name or quit."},
    };
    for (const auto& row : rows) {
        ml::FluidProperty fluid;
        fluid.name = "Fresh";
        FluidDlg dialog(&model, -1, &fluid, row.fieldUnits, nullptr);
        row.change(dialog);
        const Box box = pressOk(dialog);
        EXPECT_EQ(QStringLiteral("Invalid Entry"), box.title) << row.what;
        EXPECT_EQ(row.text, box.text) << row.what;
        EXPECT_NE(QDialog::Accepted, dialog.result()) << row.what;
        EXPECT_DOUBLE_EQ(0.001, fluid.viscosity) << row.what;
    }
    // accepted: twelve decimals in the viscosity; Newtonian stores index 1
    ml::FluidProperty fluid;
    fluid.name = "Gel";
    FluidDlg dialog(&model, -1, &fluid, false, nullptr);
    namedChild<QLineEdit>(dialog, "viscosityEdt")->setText(QStringLiteral("0.000000000001"));
    namedChild<QLineEdit>(dialog, "flowBehaviorIndexEdt")->setText(QStringLiteral("0.5"));
    namedChild<QLineEdit>(dialog, "flowConsistencyIndexEdt")->setText(QStringLiteral("0.2"));
    pressOk(dialog);
    ASSERT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_DOUBLE_EQ(1e-12, fluid.viscosity);
    EXPECT_DOUBLE_EQ(1.0, fluid.flowBehaviorIndex);
    EXPECT_DOUBLE_EQ(0.2, fluid.flowConsistencyIndex);
    EXPECT_DOUBLE_EQ(83.333, fluid.conductivityFactor);
}

TEST(RockLibrary, rowsAddEditDeleteCloneAndOneSignalOnClose) {
    ml::ModelData model = smallModel();
    ChangeListener parent;
    {
        EditRockDlg dialog(&model, false, &parent);
        QObject::connect(dialog.item(), &EditRockGuiItem::materialPropertyChanged, &parent,
                         &ChangeListener::onRockPropertyChanged);
        EXPECT_EQ(QStringLiteral("Edit Materials Dialog"), dialog.windowTitle());
        QTableView* view = namedChild<QTableView>(dialog, "materialTableView");
        ASSERT_EQ(3, view->model()->rowCount());
        EXPECT_EQ(QStringLiteral("A"), cellText(view, 0, 0));
        EXPECT_EQ(QStringLiteral("B"), cellText(view, 1, 0));
        EXPECT_EQ(QStringLiteral("b"), cellText(view, 2, 0));
        EXPECT_EQ(QStringLiteral("2.500e+03"), cellText(view, 0, 1));
        EXPECT_EQ(QStringLiteral("26.565"), cellText(view, 0, 2));
        EXPECT_EQ(QStringLiteral("1.00000e+06"), cellText(view, 0, 5));
        EXPECT_EQ(QStringLiteral("Inactive"), cellText(view, 0, 14));
        EXPECT_EQ(QStringLiteral("Density(kg/m3)"), view->model()->headerData(1, Qt::Horizontal).toString());

        // Cancel changes nothing
        {
            auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("Cancel")); });
            namedChild<QPushButton>(dialog, "addBt")->click();
        }
        EXPECT_EQ(3u, model.materials.size());
        // an accepted add appends the record and its row
        {
            auto answer = modal::answer([](QWidget* w) {
                auto* rock = qobject_cast<RockDlg*>(w);
                ASSERT_NE(nullptr, rock);
                namedChild<QLineEdit>(*rock, "materialNameEdt")->setText(QStringLiteral("Granite"));
                namedChild<QLineEdit>(*rock, "densityEdt")->setText(QStringLiteral("2650"));
                namedChild<QPushButton>(*rock, "okBt")->click();
            });
            namedChild<QPushButton>(dialog, "addBt")->click();
        }
        ASSERT_EQ(1u, model.materials.count("Granite"));
        EXPECT_DOUBLE_EQ(2650.0, model.materials["Granite"].density);
        EXPECT_TRUE(model.materials["Granite"].spatialDistribution.isEmpty()) << "no entry was chosen";
        EXPECT_EQ(QStringLiteral("Granite"), cellText(view, 3, 0));
        // renaming A to C keeps the row in place
        {
            auto answer = modal::answer([](QWidget* w) {
                auto* rock = qobject_cast<RockDlg*>(w);
                ASSERT_NE(nullptr, rock);
                namedChild<QLineEdit>(*rock, "materialNameEdt")->setText(QStringLiteral("C"));
                namedChild<QPushButton>(*rock, "okBt")->click();
            });
            emit view->doubleClicked(view->model()->index(0, 3));
        }
        EXPECT_EQ(QStringLiteral("C"), cellText(view, 0, 0));
        EXPECT_EQ(0u, model.materials.count("A"));
        EXPECT_EQ("C", model.materials.at("C").name);
        // delete rows 1 and 3 (B and Granite), then clone b
        selectRows(view, {1, 3});
        namedChild<QPushButton>(dialog, "deleteBt")->click();
        EXPECT_EQ(0u, model.materials.count("B"));
        EXPECT_EQ(0u, model.materials.count("Granite"));
        ASSERT_EQ(2, view->model()->rowCount());
        view->selectionModel()->clearSelection();
        selectRows(view, {1});
        namedChild<QPushButton>(dialog, "cloneBt")->click();
        ASSERT_EQ(3, view->model()->rowCount());
        const QString clone = cellText(view, 2, 0);
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^b-\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d-clone$")).match(clone).hasMatch())
            << clone.toStdString();
        EXPECT_EQ(1u, model.materials.count(clone.toStdString()));
        EXPECT_EQ(0, parent.rock);
        namedChild<QPushButton>(dialog, "okButton")->click();
    }
    EXPECT_EQ(1, parent.rock) << "once, however many changes";
}

TEST(FluidLibrary, rowsInFieldUnitsAndNoSignalAfterCancelledDialogs) {
    ml::ModelData model = smallModel();
    ChangeListener parent;
    {
        EditFluidDlg dialog(&model, true, &parent);
        QObject::connect(dialog.item(), &EditFluidGuiItem::fluidPropertyChanged, &parent,
                         &ChangeListener::onFluidPropertyChanged);
        EXPECT_EQ(QStringLiteral("Edit Fluid Items Dialog"), dialog.windowTitle());
        QTableView* view = namedChild<QTableView>(dialog, "fluidTableView");
        EXPECT_EQ(QStringLiteral("Density(lb/gal)"), view->model()->headerData(1, Qt::Horizontal).toString());
        EXPECT_EQ(QStringLiteral("Viscosity(Cp)"), view->model()->headerData(3, Qt::Horizontal).toString());
        EXPECT_EQ(QStringLiteral("1.000e+03"), cellText(view, 0, 1));
        EXPECT_EQ(QStringLiteral("1.00000e-03"), cellText(view, 0, 3));
        EXPECT_EQ(nullptr, dialog.findChild<QPushButton*>(QStringLiteral("importBt")));
        {
            auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("Cancel")); });
            emit view->doubleClicked(view->model()->index(1, 0));
        }
        // a selection of some columns only is no row
        view->selectionModel()->select(view->model()->index(0, 1), QItemSelectionModel::Select);
        namedChild<QPushButton>(dialog, "deleteBt")->click();
        EXPECT_EQ(3u, model.fluids.size());
    }
    EXPECT_EQ(0, parent.fluid);
    {
        EditFluidDlg dialog(&model, false, &parent);
        QObject::connect(dialog.item(), &EditFluidGuiItem::fluidPropertyChanged, &parent,
                         &ChangeListener::onFluidPropertyChanged);
        auto answer = modal::answer([](QWidget* w) {
            auto* fluid = qobject_cast<FluidDlg*>(w);
            ASSERT_NE(nullptr, fluid);
            namedChild<QLineEdit>(*fluid, "materialNameEdt")->setText(QStringLiteral("Water"));
            namedChild<QPushButton>(*fluid, "okBt")->click();
        });
        namedChild<QPushButton>(dialog, "addBt")->click();
    }
    EXPECT_EQ(1u, model.fluids.count("Water"));
    EXPECT_EQ(1, parent.fluid);
}

namespace {

// The shell fixture of the import and the launchers: the user settings are
// the program's, emptied by the fixture.
using LibraryImport = ShellFixture;

QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& content) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QFile::WriteOnly);
    f.write(content);
    return path;
}

} // namespace

TEST_F(LibraryImport, materialsOfTheSampleAreAppendedAndATakenNameIsCloned) {
    const QString sample = QStringLiteral(DRAVO_SAMPLES "/block-well-small.xml");
    ml::ModelData other;
    QFile file(sample);
    ASSERT_TRUE(file.open(QFile::ReadOnly | QFile::Text));
    ml::BatchSimulation batch;
    const QStringList read = ml::Kernel::loadXmlFile(file, &other, &batch, nullptr);
    ASSERT_TRUE(read.first().isEmpty()) << read.join('\n').toStdString();
    ASSERT_FALSE(other.materials.empty());
    const auto& [name, material] = *other.materials.begin();

    ml::ModelData model = smallModel();
    ChangeListener parent;
    {
        EditRockDlg dialog(&model, false, &parent);
        QObject::connect(dialog.item(), &EditRockGuiItem::materialPropertyChanged, &parent,
                         &ChangeListener::onRockPropertyChanged);
        QTableView* view = namedChild<QTableView>(dialog, "materialTableView");
        // first under its own name, below the rows there
        dialog.importFrom(sample);
        ASSERT_EQ(3 + other.materials.size(), model.materials.size());
        EXPECT_EQ(QString::fromStdString(name), cellText(view, 3, 0));
        EXPECT_DOUBLE_EQ(material.density, model.materials.at(name).density);
        // again: the name is taken, so the copy is a clone and the one there stays
        model.materials.at(name).density = 1.0;
        dialog.importFrom(sample);
        ASSERT_EQ(3 + 2 * other.materials.size(), model.materials.size());
        const QString clone = cellText(view, 3 + int(other.materials.size()), 0);
        EXPECT_TRUE(clone.startsWith(QString::fromStdString(name) + QLatin1Char('-')) &&
                    clone.endsWith(QLatin1String("-clone")))
            << clone.toStdString();
        EXPECT_DOUBLE_EQ(material.density, model.materials.at(clone.toStdString()).density);
        EXPECT_EQ(clone.toStdString(), model.materials.at(clone.toStdString()).name);
        EXPECT_DOUBLE_EQ(1.0, model.materials.at(name).density);
    }
    EXPECT_EQ(0, parent.rock) << "an import alone marks nothing";
}

TEST(LibraryImportRecords, repeatedClashesEachGetAFreeName) {
    // Imports in quick succession fall within one millisecond of the clock.
    struct Named {
        std::string name;
    };
    const std::map<std::string, Named> from{{"a", {"a"}}};
    std::map<std::string, Named> to = from;
    int shown = 0;
    for (int i = 0; i < 5; ++i)
        importRecords(from, to, [&](const Named& record) {
            ++shown;
            EXPECT_EQ(1u, to.count(record.name));
        });
    EXPECT_EQ(5, shown);
    ASSERT_EQ(6u, to.size());
    for (const auto& [key, record] : to)
        EXPECT_EQ(key, record.name);
}

TEST_F(LibraryImport, refusedFilesAndACancelledPromptChangeNothing) {
    QTemporaryDir dir;
    const struct {
        const char* what;
        QByteArray content;
        QString title;
        QString textStart;
    } rows[] = {
        {"no version (read as 1.0)", "<?xml version=\"1.0\"?>\n<DUVoduruded></DUVoduruded>\n", "Incorrect version",
         "Configuration file "},
        {"not a project file", "<?xml version=\"1.0\"?>\n<other/>\n", "Error", "Error reading config file: "},
        {"missing file", QByteArray(), "Failure", "Failed opening file '"},
    };
    ml::ModelData model = smallModel();
    EditRockDlg dialog(&model, false, nullptr);
    for (const auto& row : rows) {
        const QString path = row.content.isNull() ? dir.filePath(QStringLiteral("none.xml"))
                                                  : writeFile(dir, "refused.xml", row.content);
        Box seen;
        {
            auto answer = modal::answer([&](QWidget* w) {
                seen = {w->windowTitle(), modal::text(w)};
                modal::press(w, QStringLiteral("OK"));
            });
            dialog.importFrom(path);
        }
        EXPECT_EQ(row.title, seen.title) << row.what;
        EXPECT_TRUE(seen.text.startsWith(row.textStart)) << row.what << ": " << seen.text.toStdString();
        EXPECT_EQ(3u, model.materials.size()) << row.what;
        EXPECT_EQ(3, namedChild<QTableView>(dialog, "materialTableView")->model()->rowCount()) << row.what;
    }
    // the prompt starts in the stored folder; cancelling it shows nothing
    QSettings().setValue(QStringLiteral("HfGui/path"), dir.path());
    expectDatasetPrompt(namedChild<QPushButton>(dialog, "importBt"), dir.path());
    EXPECT_EQ(3u, model.materials.size());
}

TEST_F(LibraryImport, launchersOpenTheLibraryDialogsOverTheModel) {
    const struct {
        void (HfMainWindow::*signal)();
        const char* title;
        const char* table;
    } rows[] = {
        {&HfMainWindow::emitEditRock, "Edit Materials Dialog", "materialTableView"},
        {&HfMainWindow::emitEditFluid, "Edit Fluid Items Dialog", "fluidTableView"},
    };
    for (const auto& row : rows) {
        const LaunchedLibrary seen = launchLibrary(*window, row.signal, row.table);
        EXPECT_EQ(QString::fromLatin1(row.title), seen.title);
        EXPECT_TRUE(seen.modal) << row.title;
        const size_t records = row.table == std::string("materialTableView") ? globalModelData.materials.size()
                                                                             : globalModelData.fluids.size();
        EXPECT_EQ(int(records), seen.rows) << row.title;
    }
}

#include "LibraryDialogsTest.moc"
#include "NamedWidget.h"
