// The export dialogs without a model run: their first values and enabled
// states as the model-input form and the model description set them, the
// states their check boxes and format buttons switch, their entry checks,
// the status box and the browse prompts with the shared last folder.

#include "support/ExportDialogHelpers.h"
#include "support/FilePrompt.h"
#include "support/ShellFixture.h"

#include "form/HfGui.h"

#include "ModalAnswer.h"

#include "core/Kernel.h"
#include "model/ModelData.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QTemporaryDir>

using namespace exporttest;
using morvellattice::Kernel;

namespace {

using ExportDialogs = ShellFixture;

// Succeeds only if every byte went out; write returns -1 on an error, which also fails the
// comparison. The destructor closes the file on return, so a reader may open it at once.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty. Comparing with "earlier\n" therefore fails for a
// deleted file as well as for an overwritten one.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The model-input form's three boxes the fracture exports follow, set for
// the life of the object (signals blocked, so the form converts nothing).
class FormBoxes {
public:
    // The work is done in set because a gtest ASSERT needs a function returning void and cannot
    // stand in a constructor. Create the object before the dialogs, since they take their first
    // states from these boxes when they are built.
    FormBoxes(bool fieldUnits, bool apertureChange, bool subLattice) {
        set("useFieldUnitsChk", fieldUnits);
        set("allowApertureChangeCbx", apertureChange);
        set("subGridActiveChk", subLattice);
    }
    // Puts each box back to its recorded state, again without signals. Boxes that were not found
    // were never recorded, so nothing is touched for them.
    ~FormBoxes() {
        for (auto& s : saved) {
            const QSignalBlocker block(s.first);
            s.first->setChecked(s.second);
        }
    }

private:
    // Records the old state before changing the box. If there is no form or no such box, the
    // lookup gives nullptr, the failure is reported under the box's name, and the function returns
    // before dereferencing it.
    void set(const char* name, bool on) {
        auto* box = hfGuiInstance ? hfGuiInstance->findChild<QCheckBox*>(QString::fromLatin1(name)) : nullptr;
        ASSERT_NE(nullptr, box) << name;
        saved.push_back({box, box->isChecked()});
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
    // Plain pointers to boxes that belong to the form, so the form has to outlive this object.
    std::vector<std::pair<QCheckBox*, bool>> saved;
};

// "enabled", "hidden" or a Qt property of the named widget.
QVariant state(QWidget* dialog, const char* widget, const char* what) {
    auto* w = dialog->findChild<QWidget*>(QString::fromLatin1(widget));
    // A missing widget becomes a text that matches none of the expected states, so expectStates
    // reports a misspelt name as a mismatch and does not crash.
    if (!w) return QStringLiteral("no widget");
    // isEnabled also takes the parents into account: a widget inside a disabled group box counts
    // as disabled.
    if (qstrcmp(what, "enabled") == 0) return w->isEnabled();
    // isHidden tells whether the widget itself was hidden and so works on a dialog that has not
    // been shown, where isVisible would be false for all of its widgets.
    if (qstrcmp(what, "hidden") == 0) return w->isHidden();
    return w->property(what);
}

// One expectation about a freshly opened dialog. The dialog name is there for the failure message;
// make is what builds the dialog.
struct StateCase {
    const char* dialog;
    Make make;
    const char* widget;
    const char* what;
    // Holds a bool, a number or a text, depending on the property asked for.
    QVariant expected;
};

// Builds a new dialog for each case, so that no case depends on another. The model and the form's
// boxes must be set up before the call, because the dialogs read them while they are constructed.
void expectStates(const std::vector<StateCase>& cases) {
    for (const StateCase& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.widget + " " + c.what);
        // Declared before the dialog so that it is destroyed after it; the dialog is given its
        // address.
        QString folder;
        const auto dialog = c.make(&folder);
        // Both sides are compared as text, which lets one table mix booleans, numbers and titles.
        // A property the widget lacks gives an empty text.
        EXPECT_EQ(c.expected.toString(), state(dialog.get(), c.widget, c.what).toString());
    }
}

// Factories, not dialogs: these objects are initialised before main runs, when no QApplication
// exists yet, and widgets cannot be created without one. A dialog comes into being when a test
// calls its factory.
const Make history = make<ExportHistoryDlg>(), microcracks = make<ExportMicrocracksDlg>(),
           fracman = make<ExportFracmanDlg>(), gem = make<ExportGemDlg>(), matrix = make<ExportMatrixDlg>(),
           fluid = make<ExportFluidJointDlg>(), seismic = make<ExportMicroseismicityDlg>(),
           grid = make<CreateExportGridDlg>();

} // namespace

// The baseline with all three form boxes clear. The sub-lattice controls and the microcracks
// aperture cap then open disabled, although their values, such as the threshold of 0.5, can still
// be read.
TEST_F(ExportDialogs, openWithTheFormsStatesInSiUnits) {
    FormBoxes form(false, false, false);
    const QString capM = QStringLiteral("Aperture cap for conductivity computation (m)");
    expectStates({
        // the frame: idle, the bar at 0 of 0
        {"microseismicity", seismic, "exportBt", "enabled", true},
        {"microseismicity", seismic, "cancelExportBt", "enabled", false},
        {"microseismicity", seismic, "cancelBt", "enabled", true},
        {"microseismicity", seismic, "statusPb", "maximum", 0},
        {"grid", grid, "createtBt", "enabled", true},
        {"grid", grid, "cancelExportBt", "enabled", false},
        {"gem", gem, "createtBt", "enabled", true},
        // the history's selector and coordinates exist but stay hidden
        {"history", history, "stagesCb", "hidden", true},
        {"history", history, "selectStageLbl", "hidden", true},
        {"history", history, "usesGlobalCoordinatesCbx", "hidden", true},
        {"history", history, "stagesCb", "currentText", "All"},
        // microcracks open per microcrack
        {"microcracks", microcracks, "usesExportGridCbx", "checked", false},
        {"microcracks", microcracks, "filenameGridEdt", "enabled", false},
        {"microcracks", microcracks, "translationGb", "enabled", false},
        {"microcracks", microcracks, "rotatationAngleDsb", "enabled", false},
        {"microcracks", microcracks, "formatGb", "enabled", false},
        {"microcracks", microcracks, "includeNaturalFracturesCbx", "enabled", false},
        {"microcracks", microcracks, "includeOpenFracturesCbx", "enabled", false},
        {"microcracks", microcracks, "proppedCkb", "enabled", true},
        {"microcracks", microcracks, "useQuotesInTextChk", "enabled", true},
        {"microcracks", microcracks, "browseGridBt", "enabled", true},
        {"microcracks", microcracks, "subGridActiveChk", "enabled", false},
        {"microcracks", microcracks, "connectivityThresholdDsb", "enabled", false},
        {"microcracks", microcracks, "apetureCapGb", "enabled", false},
        {"microcracks", microcracks, "apetureCapGb", "title", capM},
        {"microcracks", microcracks, "connectivityThresholdDsb", "value", 0.5},
        {"microcracks", microcracks, "refNorthDsb", "maximum", 1e8},
        {"fracman", fracman, "subGridActiveChk", "enabled", false},
        {"fracman", fracman, "connectivityThresholdLbl", "enabled", false},
        {"fracman", fracman, "apetureCapGb", "title", capM},
        {"fracman", fracman, "includeNaturalFracturesCbx", "checked", true},
        // matrix opens on the export grid
        {"matrix", matrix, "usesExportGridCbx", "checked", true},
        {"matrix", matrix, "filenameGridEdt", "enabled", true},
        {"matrix", matrix, "translationGb", "enabled", true},
        {"matrix", matrix, "refUpDsb", "maximum", 1e9},
        {"matrix", matrix, "refEastDsb", "maximum", 1e12},
        // fluid elements open on CSV
        {"fluid", fluid, "formatCSVBt", "checked", true},
        {"fluid", fluid, "usesGlobalCoordinatesCbx", "enabled", false},
        {"fluid", fluid, "filterByTimeGb", "enabled", true},
        {"fluid", fluid, "apetureCapGb", "enabled", true},
        {"fluid", fluid, "filterByTimeGb", "title", "Filter by crack creation simulation time (secs)"},
        {"fluid", fluid, "apetureCapGb", "title", capM},
        {"fluid", fluid, "filterFinalTimeDsb", "value", 999999999.0},
        {"gem", gem, "gridPropertiesGb", "title", "Grid  Properties (m)"},
        {"grid", grid, "edgeLbl", "text", "Edge (m)"},
        {"grid", grid, "extentGb", "title", "Extent (m)"},
        {"grid", grid, "lengthLowerDsb", "minimum", -1e13},
        {"grid", grid, "lengthUpperDsb", "minimum", -2147483647.0},
    });
}

// The counterpart with all three form boxes set, which switches the units in the titles and
// enables the sub-lattice and aperture controls.
TEST_F(ExportDialogs, openWithTheFormsStatesInFieldUnits) {
    FormBoxes form(true, true, true);
    // The form's boxes are set with signals blocked, so ticking field units there does not reach
    // the model. The model's own flag and sizes are set separately and saved here to be restored
    // at the end.
    const bool units = globalModelData.useFieldUnits;
    const double length = globalModelData.length, width = globalModelData.width, height = globalModelData.height;
    globalModelData.useFieldUnits = true;
    globalModelData.length = 3000.0;
    globalModelData.width = 2000.0;
    globalModelData.height = 1000.0;
    const QString capIn = QStringLiteral("Aperture cap for conductivity computation (in)");
    // The grid bounds open from the model's size: length 3000 gives -3000 to 0, width 2000 is
    // centred as -1000 to 1000, and height 1000 gives -1000 to 0.
    expectStates({
        {"microcracks", microcracks, "apetureCapGb", "enabled", true},
        {"microcracks", microcracks, "apetureCapGb", "title", capIn},
        {"microcracks", microcracks, "subGridActiveChk", "enabled", true},
        // the dialog's own sub-lattice box is still clear
        {"microcracks", microcracks, "connectivityThresholdDsb", "enabled", false},
        {"fracman", fracman, "subGridActiveChk", "enabled", true},
        {"fracman", fracman, "apetureCapGb", "title", capIn},
        {"fluid", fluid, "apetureCapGb", "title", capIn},
        {"fluid", fluid, "filterByTimeGb", "title", "Filter by crack creation simulation time (minutes)"},
        {"gem", gem, "gridPropertiesGb", "title", "Grid Properties (ft)"},
        {"grid", grid, "edgeLbl", "text", "Edge (ft)"},
        {"grid", grid, "extentGb", "title", "Extent (ft)"},
        {"grid", grid, "lengthLowerDsb", "value", -3000.0},
        {"grid", grid, "lengthUpperDsb", "value", 0.0},
        {"grid", grid, "widthLowerDsb", "value", -1000.0},
        {"grid", grid, "widthUpperDsb", "value", 1000.0},
        {"grid", grid, "heightLowerDsb", "value", -1000.0},
        {"grid", grid, "heightUpperDsb", "value", 0.0},
    });
    // Restored by hand because the model is global and later tests use it. The checks above are
    // non-fatal, so a mismatch still reaches these lines.
    globalModelData.useFieldUnits = units;
    globalModelData.length = length;
    globalModelData.width = width;
    globalModelData.height = height;
}

TEST_F(ExportDialogs, historyStagesAreTheNamedScheduleEntriesInModelOrder) {
    // A full copy, put back at the end, since the test replaces the schedule of the global model.
    const auto boreholes = globalModelData.boreholes;
    globalModelData.boreholes.assign(2, morvellattice::HfBorehole());
    auto entry = [](const char* stage, double start) {
        morvellattice::InjectionRate r;
        r.stageName = QString::fromLatin1(stage);
        r.startTime = start;
        return r;
    };
    // The list keeps borehole order and then entry order, sorting neither by name nor by time. The
    // unnamed entry at 5 is left out, and S2 appears twice because the second borehole uses the
    // name again, with its own start time of 30.
    globalModelData.boreholes[0].injectionRates = {entry("S2", 10.0), entry("", 5.0), entry("S1", 20.0)};
    globalModelData.boreholes[1].injectionRates = {entry("S2", 30.0)};
    QString folder;
    // Built after the schedule is in place, because the stage list is already expected to be
    // filled when the dialog opens.
    ExportHistoryDlg dialog(nullptr, &folder, &globalModelData);
    auto* stages = child<QComboBox>(&dialog, "stagesCb");
    QStringList items;
    // Joins each item's text with the start time stored as its data, so one comparison covers
    // both. "All" reads as 0, which is also what an item without data would give.
    for (int i = 0; i < stages->count(); ++i)
        items << QStringLiteral("%1@%2").arg(stages->itemText(i)).arg(stages->itemData(i).toDouble());
    EXPECT_EQ(QStringList({"All@0", "S2@10", "S1@20", "S2@30"}), items);
    globalModelData.boreholes = boreholes;
}

TEST_F(ExportDialogs, boxesAndFormatsSwitchTheirWidgets) {
    // The sub-lattice box is on here because the dialogs' own subGridActiveChk opens disabled
    // without it, and the cases below need to click it.
    FormBoxes form(false, true, true);
    const struct {
        const char* dialog;
        Make make;
        // Clicked in this order on a new dialog. Naming a check box twice switches it on and off
        // again, which tests the way back; the two fluid formats are instead undone by clicking
        // the other one.
        std::vector<const char*> clicks;
        const char* widget;
        // The state expected after the last click. Some widgets move in opposite directions:
        // ticking the export grid enables includeOpenFracturesCbx and disables proppedCkb.
        bool enabled;
    } cases[] = {
        {"microcracks", microcracks, {"usesExportGridCbx"}, "filenameGridEdt", true},
        {"microcracks", microcracks, {"usesExportGridCbx"}, "formatGb", true},
        {"microcracks", microcracks, {"usesExportGridCbx"}, "includeOpenFracturesCbx", true},
        {"microcracks", microcracks, {"usesExportGridCbx"}, "proppedCkb", false},
        {"microcracks", microcracks, {"usesExportGridCbx"}, "useQuotesInTextChk", false},
        {"microcracks", microcracks, {"usesExportGridCbx"}, "connectedCkb", true},
        {"microcracks", microcracks, {"usesExportGridCbx", "usesExportGridCbx"}, "translationGb", false},
        {"microcracks", microcracks, {"subGridActiveChk"}, "connectivityThresholdDsb", true},
        {"microcracks", microcracks, {"subGridActiveChk", "subGridActiveChk"}, "connectivityThresholdLbl", false},
        {"fracman", fracman, {"subGridActiveChk"}, "connectivityThresholdDsb", true},
        {"matrix", matrix, {"usesExportGridCbx"}, "filenameGridEdt", false},
        {"matrix", matrix, {"usesExportGridCbx"}, "rotatationAngleLb", false},
        {"matrix", matrix, {"usesExportGridCbx"}, "browseGridBt", true},
        {"fluid", fluid, {"fracmanFormatBt"}, "usesGlobalCoordinatesCbx", true},
        {"fluid", fluid, {"fracmanFormatBt"}, "filterByTimeGb", false},
        {"fluid", fluid, {"fracmanFormatBt"}, "apetureCapGb", false},
        {"fluid", fluid, {"fracmanFormatBt"}, "connectedOnlyChk", true},
        {"fluid", fluid, {"fracmanFormatBt", "formatCSVBt"}, "usesGlobalCoordinatesCbx", false},
        {"fluid", fluid, {"fracmanFormatBt", "formatCSVBt"}, "filterByTimeGb", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.widget);
        QString folder;
        const auto dialog = c.make(&folder);
        for (const char* name : c.clicks)
            click(dialog.get(), name);
        EXPECT_EQ(c.enabled, state(dialog.get(), c.widget, "enabled").toBool());
    }
}

// Each case leaves one entry wrong, or several to show which is reported first, and presses the
// start button. The order matters: the output name comes before the grid file, the edge before the
// bounds, and the length before the width and the height.
TEST_F(ExportDialogs, entriesAreCheckedInOrderBeforeAnyExport) {
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.grid"));
    // The temporary QFile creates the file and closes it at the end of the statement, leaving an
    // existing file of size 0. It must be refused with the same message as a missing one.
    QFile(empty).open(QIODevice::WriteOnly);
    // a file of an earlier export, which neither a refused export nor a
    // failed one (no model has run) touches
    const QString out = dir.filePath(QStringLiteral("out.csv"));
    ASSERT_TRUE(writeFile(out, "earlier\n"));
    const QString missing = dir.filePath(QStringLiteral("missing.grid"));
    // a grid file without a single block: the grid read fails, no output
    const QString garbage = dir.filePath(QStringLiteral("garbage.grid"));
    // Has some bytes, so it passes the entry check on size; its content is first looked at by the
    // export itself.
    ASSERT_TRUE(writeFile(garbage, "no grid here\n"));
    const QString invalidEntry = QStringLiteral("Invalid entry");
    using Fill = std::function<void(QWidget*)>;
    const struct {
        const char* name;
        Make make;
        // Brings the dialog into the state to be tested. It has to fill in the entries that are
        // checked earlier, or the refusal would be about those.
        Fill fill;
        // Name of the start button. The grid and gem dialogs use "createtBt" and the others
        // "exportBt", so the loop also uses it to recognise the dialogs whose bar ends at 100.
        const char* start;
        QString title; // empty: accepted, the exporter ran
        QString text;
        // The entry that should receive the focus after the refusal; nullptr leaves the focus
        // unchecked.
        const char* focus;
        // Whether the message box has the dialog as its parent. Of these cases, just the three
        // about grid bounds expect that.
        bool parented;
    } cases[] = {
        {"seismic without a name", seismic, [](QWidget*) {}, "exportBt", invalidEntry, "Please enter a file name",
         "filenameEdt", false},
        {"microcracks grid unnamed", microcracks,
         [&](QWidget* d) {
             // Without an output name the refusal would be about that, as the case "matrix output
             // name first" shows.
             setText(d, "filenameEdt", out);
             click(d, "usesExportGridCbx");
         },
         "exportBt", invalidEntry, "Please enter a export grid file name", "filenameGridEdt", false},
        {"microcracks grid missing", microcracks,
         [&](QWidget* d) {
             setText(d, "filenameEdt", out);
             click(d, "usesExportGridCbx");
             setText(d, "filenameGridEdt", missing);
         },
         "exportBt", invalidEntry, "Export grid file is invalid, has size 0 or may not exist", "filenameGridEdt",
         false},
        {"microcracks no grid, grid name ignored", microcracks,
         [&](QWidget* d) {
             setText(d, "filenameEdt", out);
             // Names a file that does not exist, yet the export starts: with the export grid box
             // clear, the grid name is not looked at.
             setText(d, "filenameGridEdt", missing);
         },
         "exportBt", QString(), QString(), nullptr, false},
        {"matrix grid of 0 bytes", matrix,
         [&](QWidget* d) {
             setText(d, "filenameEdt", out);
             // Needs no click on the export grid box, because the matrix dialog opens with it
             // ticked.
             setText(d, "filenameGridEdt", empty);
         },
         "exportBt", invalidEntry, "Export grid file is invalid, has size 0 or may not exist", "filenameGridEdt",
         false},
        {"matrix grid unreadable", matrix,
         [&](QWidget* d) {
             setText(d, "filenameEdt", out);
             setText(d, "filenameGridEdt", garbage);
         },
         "exportBt", QString(), QString(), nullptr, false},
        {"matrix output name first", matrix, [](QWidget*) {}, "exportBt", invalidEntry, "Please enter a file name",
         "filenameEdt", false},
        {"fluid times reversed, FracMan", fluid,
         [&](QWidget* d) {
             setText(d, "filenameEdt", out);
             click(d, "fracmanFormatBt");
             setValue(d, "filterInitialTimeDsb", 10.0);
             setValue(d, "filterFinalTimeDsb", 5.0);
         },
         // the time filter is disabled there, so the focus cannot go to it
         "exportBt", invalidEntry, "End time cannot be less than initial time", nullptr, false},
        {"fluid times reversed, CSV", fluid,
         [&](QWidget* d) {
             setText(d, "filenameEdt", out);
             setValue(d, "filterInitialTimeDsb", 10.0);
             setValue(d, "filterFinalTimeDsb", 5.0);
         },
         "exportBt", invalidEntry, "End time cannot be less than initial time", "filterFinalTimeDsb", false},
        {"fluid times equal", fluid,
         [&](QWidget* d) {
             // Equal times are accepted: the end may not lie before the start, and 5 is not less
             // than 5.
             setText(d, "filenameEdt", out);
             setValue(d, "filterInitialTimeDsb", 5.0);
             setValue(d, "filterFinalTimeDsb", 5.0);
         },
         "exportBt", QString(), QString(), nullptr, false},
        {"gem without a name", gem, [](QWidget*) {}, "createtBt", invalidEntry, "Please enter a file name",
         "gemFilenameEdt", false},
        {"gem edge 0", gem, [&](QWidget* d) { setText(d, "gemFilenameEdt", out); }, "createtBt", invalidEntry,
         "Please valid positive value for 'Edge'", "edgeGemFileDsb", false},
        {"grid edge before bounds", grid,
         [&](QWidget* d) {
             setText(d, "filenameEdt", out);
             // Spoils the bounds as well, while the edge keeps its opening value. The message
             // about the edge shows that it is checked first.
             setValue(d, "lengthUpperDsb", -1e9);
         },
         "createtBt", invalidEntry, "Please valid positive value for 'Edge'", "edgeDsb", false},
        {"grid length equal", grid,
         [&](QWidget* d) {
             setText(d, "filenameEdt", out);
             setValue(d, "edgeDsb", 1.0);
             // A lower bound of 0 meets the upper bound, which opens at 0. Equal bounds are
             // refused, since the upper one has to be strictly greater.
             setValue(d, "lengthLowerDsb", 0.0);
         },
         "createtBt", "Error", "Length Upper value must be greater than Length Lower value", "lengthUpperDsb", true},
        {"grid width equal", grid,
         [&](QWidget* d) {
             setText(d, "filenameEdt", out);
             setValue(d, "edgeDsb", 1.0);
             // Gives the length a valid range, -10 to 0, so that the check gets as far as the
             // width, where 3 to 3 is empty.
             setValue(d, "lengthLowerDsb", -10.0);
             setValue(d, "widthLowerDsb", 3.0);
             setValue(d, "widthUpperDsb", 3.0);
         },
         "createtBt", "Error", "Width Upper value must be greater than Width Lower value", "widthUpperDsb", true},
        {"grid height reversed", grid,
         [&](QWidget* d) {
             setText(d, "filenameEdt", out);
             setValue(d, "edgeDsb", 1.0);
             setValue(d, "lengthLowerDsb", -10.0);
             setValue(d, "widthLowerDsb", -10.0);
             setValue(d, "widthUpperDsb", 10.0);
             // Length and width are valid by now. The upper height still has its opening value of
             // 0, so a lower one of 10 reverses the range.
             setValue(d, "heightLowerDsb", 10.0);
         },
         "createtBt", "Error", "Height Upper value must be greater than Height Lower value", "heightUpperDsb", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString folder;
        const auto dialog = c.make(&folder);
        dialog->show();
        c.fill(dialog.get());
        {
            // Must exist before the click, because the message boxes come and go while the click
            // is being handled. It is given the dialog so that it can tell whose child a box is.
            Boxes boxes(dialog.get());
            click(dialog.get(), c.start);
            if (c.title.isEmpty()) {
                // An accepted export goes on to fail for want of a model run and may report that
                // in a box of its own. So the test rules out just the entry refusal, and takes a
                // non-empty status box as the sign that the exporter ran.
                EXPECT_FALSE(boxes.titles.contains(invalidEntry)) << boxes.texts.join('|').toStdString();
                EXPECT_FALSE(child<QPlainTextEdit>(dialog.get(), "resultsEdt")->toPlainText().isEmpty());
            } else {
                // Exactly one box: the checks stop at the first refusal. Being fatal, it also
                // protects the front() calls below from an empty list.
                ASSERT_EQ(1, boxes.titles.size()) << boxes.texts.join('|').toStdString();
                EXPECT_EQ(c.title, boxes.titles.front());
                EXPECT_EQ(c.text, boxes.texts.front());
                EXPECT_EQ(c.parented, boxes.parented.front());
                if (c.focus) {
                    // Fatal, because the next line dereferences the focus widget.
                    ASSERT_NE(nullptr, dialog->focusWidget());
                    EXPECT_EQ(QString::fromLatin1(c.focus), dialog->focusWidget()->objectName());
                }
            }
        }
        // idle again; the grid dialogs fill their bar either way
        EXPECT_TRUE(child<QPushButton>(dialog.get(), c.start)->isEnabled());
        // Holds for refused and for started exports alike: each way out has to return the buttons
        // to the idle state, or the dialog could not be used again.
        EXPECT_FALSE(child<QPushButton>(dialog.get(), "cancelExportBt")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(dialog.get(), "cancelBt")->isEnabled());
        if (qstrcmp(c.start, "createtBt") == 0) {
            EXPECT_EQ(100, child<QProgressBar>(dialog.get(), "statusPb")->value());
        }
        dialog->hide();
    }
    // Checked after all cases, including those where the exporter ran: a failed export must not
    // have replaced the file either.
    EXPECT_EQ(QByteArray("earlier\n"), contents(out));
}

// Emits the kernel's signals directly, without any export, to see how an open dialog displays
// them.
TEST_F(ExportDialogs, statusLinesFollowTheKernelsSignals) {
    QString folder;
    ExportMicroseismicityDlg dialog(nullptr, &folder, &globalModelData);
    auto* results = child<QPlainTextEdit>(&dialog, "resultsEdt");
    auto* bar = child<QProgressBar>(&dialog, "statusPb");
    Kernel& kernel = *Kernel::me_;
    emit kernel.resetProgressBar(10);
    EXPECT_EQ(10, bar->maximum());
    // An empty message moves the bar and adds no line to the status box, so an exporter can report
    // progress without filling it.
    emit kernel.updateStatus(QString(), 4);
    EXPECT_EQ(QString(), results->toPlainText());
    EXPECT_EQ(4, bar->value());
    emit kernel.updateStatus(QStringLiteral("first"), 5);
    emit kernel.updateStatus(QStringLiteral("second"), 6);
    EXPECT_EQ(QStringLiteral("first\nsecond"), results->toPlainText());
    EXPECT_EQ(6, bar->value());
    // The bar stood at 6, beyond the new maximum of 3; a reset also takes the value back to 0 for
    // the next stretch of work.
    emit kernel.resetProgressBar(3);
    EXPECT_EQ(0, bar->value());

    // the next export starts with an empty box (refused here, no name)
    Boxes boxes;
    click(&dialog, "exportBt");
    EXPECT_EQ(QString(), results->toPlainText());
}

TEST_F(ExportDialogs, aStartInsideARunningExportIsIgnored) {
    // no model: the exporter reports that through its status, once per run
    QTemporaryDir dir;
    QString folder;
    ExportHistoryDlg dialog(nullptr, &folder, &globalModelData);
    // A valid name, so that the entry check passes and the exporter is reached.
    setText(&dialog, "filenameEdt", dir.filePath(QStringLiteral("h.csv")));
    // Counts the non-empty status messages. Without a model a run reports once, so the count at
    // the end equals the number of runs.
    int runs = 0;
    bool idleAtOnce = false;
    // The handler is called from inside the running export, while the first click is still on the
    // stack. That is the moment when a second start could slip in.
    const auto c = QObject::connect(Kernel::me_, &Kernel::updateStatus, [&](const QString& msg, int) {
        // Empty messages return before the counter is touched. The first real message goes on to
        // the clicks below; a later one is counted and then ignored, so a wrongly started second
        // run would show up as runs == 2 and could not recurse.
        if (msg.isEmpty() || runs++ > 0) return;
        click(&dialog, "cancelExportBt");
        // Cancel makes the buttons look idle at once, even though the exporter has not returned
        // yet.
        idleAtOnce = child<QPushButton>(&dialog, "exportBt")->isEnabled() &&
                     !child<QPushButton>(&dialog, "cancelExportBt")->isEnabled();
        // The start button is enabled again at this point, so its state alone would not stop a
        // second run. The dialog has to know that an export is still in progress.
        click(&dialog, "exportBt");
    });
    {
        Boxes boxes;
        click(&dialog, "exportBt");
    }
    // The kernel outlives this test and the handler refers to local variables, so it must not stay
    // connected.
    QObject::disconnect(c);
    EXPECT_EQ(1, runs);
    EXPECT_TRUE(idleAtOnce);
    EXPECT_FALSE(dialog.isExporting());
    EXPECT_TRUE(child<QPushButton>(&dialog, "exportBt")->isEnabled());
}

// Cancels a grid export after its writer has begun, and expects the file of the earlier export to
// be unchanged.
TEST_F(ExportDialogs, cancelStopsTheRunningExporterAndKeepsTheEarlierFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cells.grid"));
    ASSERT_TRUE(writeFile(file, "earlier\n"));
    // Saved before the change and restored before the checks, so the global model is correct for
    // later tests whatever the checks find.
    const double height = globalModelData.height;
    globalModelData.height = 10.0;
    QString folder;
    CreateExportGridDlg dialog(nullptr, &folder, &globalModelData);
    setText(&dialog, "filenameEdt", file);
    // The range runs from -10 to 0 in length and height, whose upper bounds keep their opening 0,
    // and from -5 to 5 in width. With an edge of 1 that is 10 cells along each side, enough rows
    // to be interrupted.
    setValue(&dialog, "lengthLowerDsb", -10.0);
    setValue(&dialog, "widthLowerDsb", -5.0);
    setValue(&dialog, "widthUpperDsb", 5.0);
    setValue(&dialog, "heightLowerDsb", -10.0);
    setValue(&dialog, "edgeDsb", 1.0);
    bool idleAtOnce = false;
    // pressed once the writer has started on its rows
    const auto c = QObject::connect(Kernel::me_, &Kernel::updateStatus, [&](const QString& msg, int) {
        if (!msg.contains(QStringLiteral("Started creating grid file"))) return;
        click(&dialog, "cancelExportBt");
        idleAtOnce = child<QPushButton>(&dialog, "createtBt")->isEnabled() &&
                     !child<QPushButton>(&dialog, "cancelExportBt")->isEnabled();
    });
    {
        Boxes boxes;
        click(&dialog, "createtBt");
    }
    QObject::disconnect(c);
    globalModelData.height = height;
    EXPECT_TRUE(idleAtOnce);
    const QString results = child<QPlainTextEdit>(&dialog, "resultsEdt")->toPlainText();
    // Has to be the last line, so nothing further is reported once the export has been cancelled.
    EXPECT_TRUE(results.endsWith(QStringLiteral("Canceled by user"))) << results.toStdString();
    EXPECT_EQ(QByteArray("earlier\n"), contents(file));
}

// Follows the last folder through its two homes, the string shared by the dialogs and the stored
// setting. Save prompts start from the setting and update both on a choice; the prompt for opening
// an export grid uses the shared string and changes neither.
TEST_F(ExportDialogs, browseKeepsTheLastFolderInTheSettings) {
    // Two different folders, so that the checks can tell a path that came from the settings from
    // one the user picked.
    QTemporaryDir stored, chosen;
    const struct {
        const char* name;
        Make make;
        std::vector<const char*> clicks;
        const char* browse;
        const char* edit;
        const char* caption;
        QStringList filters;
    } cases[] = {
        {"history", history, {}, "browseBt", "filenameEdt", "Save As", {"Dravo v4.0 (*.csv)"}},
        {"fracman", fracman, {}, "browseBt", "filenameEdt", "Save As", {"FRACMAN (*.fab)"}},
        {"fluid csv", fluid, {}, "browseBt", "filenameEdt", "Save As", {"Dravo v4.0 (*.csv)"}},
        {"fluid fracman", fluid, {"fracmanFormatBt"}, "browseBt", "filenameEdt", "Save As", {"FRACMAN (*.fab)"}},
        {"gem",
         gem,
         {},
         "browseGemFileBt",
         "gemFilenameEdt",
         "Create Grid File",
         {"Grid file: (*.cor *.t3grid *.dat)", "All (*.*)"}},
        {"grid",
         grid,
         {},
         "browseBt",
         "filenameEdt",
         "Create Grid File",
         {"Grid file: (*.cor *.t3grid *.dat)", "All (*.*)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, because the accepted prompt at the end of the previous one
        // has replaced it.
        QSettings().setValue(QStringLiteral("HfGui/path"), stored.path());
        // A value that matches neither folder: if the prompt started from this string and not from
        // the settings, the comparison with the stored path would fail.
        QString folder = QStringLiteral("elsewhere");
        const auto dialog = c.make(&folder);
        for (const char* b : c.clicks)
            click(dialog.get(), b);
        // Typed by hand so that a cancelled prompt can be seen to leave the name alone.
        setText(dialog.get(), c.edit, QStringLiteral("typed"));
        Prompt seen;
        {
            // cancelled: the folder refreshed from the settings, the name kept
            auto answer = answerPrompt(seen, QString());
            click(dialog.get(), c.browse);
        }
        EXPECT_EQ(QString::fromLatin1(c.caption), seen.caption);
        EXPECT_EQ(c.filters, seen.filters);
        // The prompt opened in the folder from the settings, and the shared string has followed it
        // even though the prompt was cancelled.
        EXPECT_EQ(stored.path(), seen.folder);
        EXPECT_EQ(stored.path(), folder);
        EXPECT_EQ(QStringLiteral("typed"), child<QLineEdit>(dialog.get(), c.edit)->text());
        // chosen: its folder kept for the next prompt, no suffix added
        const QString file = chosen.filePath(QStringLiteral("résultat"));
        {
            auto answer = answerPrompt(seen, file);
            click(dialog.get(), c.browse);
        }
        EXPECT_EQ(file, child<QLineEdit>(dialog.get(), c.edit)->text());
        // The choice reaches the shared string through the pointer given to the dialog, and the
        // settings as well, so other dialogs and later sessions start from it.
        EXPECT_EQ(chosen.path(), folder);
        EXPECT_EQ(chosen.path(), QSettings().value(QStringLiteral("HfGui/path")).toString());
    }

    // the export grid prompt starts in the last folder as it is and keeps
    // both it and the settings
    QSettings().setValue(QStringLiteral("HfGui/path"), stored.path());
    // The shared string and the settings now differ on purpose, which shows which of them this
    // prompt uses.
    QString folder = chosen.path();
    ExportMatrixDlg dialog(nullptr, &folder, &globalModelData);
    const QString gridFile = chosen.filePath(QStringLiteral("cells.grid"));
    // Created beforehand, since this prompt opens an existing file and does not name a new one.
    QFile(gridFile).open(QIODevice::WriteOnly);
    Prompt seen;
    {
        auto answer = answerPrompt(seen, gridFile);
        click(&dialog, "browseGridBt");
    }
    EXPECT_EQ(QStringLiteral("Open file"), seen.caption);
    EXPECT_EQ(chosen.path(), seen.folder);
    EXPECT_EQ(QStringList({"Export grid (*.*)"}), seen.filters);
    EXPECT_EQ(gridFile, child<QLineEdit>(&dialog, "filenameGridEdt")->text());
    EXPECT_EQ(chosen.path(), folder);
    // Still the stored folder: choosing a grid file to read does not move the folder that the save
    // prompts start from.
    EXPECT_EQ(stored.path(), QSettings().value(QStringLiteral("HfGui/path")).toString());
}
