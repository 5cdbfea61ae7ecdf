// The model manager: the first dataset, saving and loading with the state
// and plot-page files, the refusals, the exit question, the kernel output,
// movie frames and the combo boxes it fills.

#include "support/MessageBoxNotices.h"
#include "support/ShellFixture.h"

#include "model/IModelWindow.h"
#include "model/KernelOutput.h"
#include "model/ModelGlobals.h"
#include "model/ModelInterface.h"

#include "dialogs/BatchSimulationGuiItem.h"
#include "dialogs/BatchSimulationItemsDlg.h"
#include "form/HfGui.h"
#include "form/ResolutionDomainGuiItem.h"

#include "ModalAnswer.h"
#include "PlotModule.h"
#include "PlotPage.h"

#include "brandol/MorvelDockWidget.h"

#include "plotitems/springs/PlotItemFracmanSelection.h"

#include "NamedWidget.h"
#include "core/Kernel.h"
#include "cycle/SimulationOptions.h"
#include "gorsk/Exception.h"
#include "model/History.h"
#include "model/ImportedJointSets.h"
#include "model/JointSet.h"
#include "model/ModelData.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QWidget>

#include <cstring>
#include <vector>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so comparing two
// results proves something only when one of them is known to hold bytes.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The title and text of every message box shown while step runs, each
// answered with its first button.
template <typename Step> QStringList boxes(Step&& step) {
    QStringList seen;
    // The handler is in force while this object lives, so it needs a name and must outlast step().
    // It writes to seen by reference, which is why seen is declared before it and destroyed after
    // it.
    auto answer = modal::answer([&](QWidget* w) {
        // Title and text are joined with ": ", so an expected entry reads like "Warning: XML file
        // was altered. Unable to set the model".
        seen << w->windowTitle() + QStringLiteral(": ") + modal::text(w);
        modal::escape(w);
    });
    step();
    return seen;
}

// Each test runs on its own fixture object and so has a temporary directory of its own: the same
// file name in two tests never means the same file. The window and the manager come from
// ShellFixture.
class ModelManagerTest : public ShellFixture {
protected:
    void TearDown() override {
        // The file name is a global that outlives the fixture, so it is cleared before the base
        // class tears down. It is set to a null string, not just an empty one, because the first
        // test checks isNull().
        currentFileName = QString();
        ShellFixture::TearDown();
    }
    // Only joins the names; nothing is created or checked on disk. A path in a folder that does
    // not exist, such as "gone/B.xml", is therefore possible and is used to make a save fail.
    QString file(const QString& name) const { return dir.filePath(name); }
    // Removed with its content when the fixture object is destroyed, which comes after TearDown,
    // so the files of a test are still there during the tear-down.
    QTemporaryDir dir;
};

} // namespace

// Looks at the state the fixture leaves before a test names or loads a file. Later tests rely on
// it, for instance when they count three histories after a load.
TEST_F(ModelManagerTest, firstDatasetIsTheTemplateWithoutGravityAndWithThreeHistories) {
    EXPECT_TRUE(currentFileName.isNull());
    EXPECT_EQ(0.0, globalModelData.gravity);
    QStringList names;
    for (const auto& h : globalModelData.histories)
        names << h.name;
    EXPECT_EQ(QStringList({"Cracks", "Ftime step", "Relative unbal. vol."}), names);
    // The expected types are looked up by name, and the names used here differ from those shown in
    // the histories: "Ftime step" is the history of type "fluid time step".
    const morvellattice::History::HistType kinds[] = {
        morvellattice::History::typeFromName(QStringLiteral("cracks")),
        morvellattice::History::typeFromName(QStringLiteral("fluid time step")),
        morvellattice::History::typeFromName(QStringLiteral("stage relative unbalanced volume"))};
    // The size comparison above does not end the test when it fails, so the loop also stops at the
    // real number of histories and cannot read past the end.
    for (size_t i = 0; i < 3 && i < globalModelData.histories.size(); ++i) {
        // A name that is not found would give NoType. Without this check a failed lookup could
        // still compare equal to a history that has no type.
        EXPECT_NE(morvellattice::History::NoType, kinds[i]);
        EXPECT_EQ(kinds[i], globalModelData.histories[i].type) << i;
    }
    EXPECT_FALSE(manager()->isChanged());
    // The current model is this very global object, not a copy, which is what lets the tests
    // change the dataset by writing to globalModelData.
    EXPECT_EQ(&globalModelData, currentModelData);
}

// The two names differ in the case of their extension. "Case.XML" has to give "Case.sav" just as
// "well.xml" gives "well.sav", so the extension must be replaced whatever its case.
TEST_F(ModelManagerTest, savedDatasetHasItsCompanionsAndReadsBackEqual) {
    const struct {
        const char* name;
        const char* state;
        const char* pages;
    } cases[] = {{"Case.XML", "Case.sav", "Case.prj"}, {"well.xml", "well.sav", "well.prj"}};
    for (const auto& c : cases) {
        currentFileName = file(QString::fromLatin1(c.name));
        // Sets the flag first, so that finding it cleared after the save proves that the save did
        // it.
        manager()->setChanged();
        manager()->saveDataset();
        EXPECT_FALSE(manager()->isChanged()) << c.name;
        ASSERT_TRUE(QFileInfo::exists(file(QString::fromLatin1(c.state)))) << c.state;
        ASSERT_TRUE(QFileInfo::exists(file(QString::fromLatin1(c.pages)))) << c.pages;
        const QByteArray saved = contents(currentFileName);
        ASSERT_FALSE(saved.isEmpty());

        // A copy keeps the expected name fixed even if the load assigns currentFileName.
        const QString name = currentFileName;
        const QStringList shown = boxes([&] { EXPECT_TRUE(manager()->loadFile(name, true, true)); });
        EXPECT_TRUE(shown.isEmpty()) << shown.join(" | ").toStdString();
        EXPECT_EQ(QStringLiteral("Dravo 4.0.36 (64bit) - ") + name, window->windowTitle());
        EXPECT_FALSE(manager()->isChanged());
        EXPECT_EQ(0.0, globalModelData.gravity);
        // what was loaded is saved again byte for byte
        manager()->saveDataset();
        // The bytes are compared, not the values, so an item that is lost, reordered or written
        // with other digits by a save after loading shows up here.
        EXPECT_EQ(saved, contents(name)) << c.name;
    }
}

TEST_F(ModelManagerTest, anAlteredProjectFileKeepsItsDescriptionButNoState) {
    currentFileName = file(QStringLiteral("A.xml"));
    manager()->saveDataset();
    {
        // The inner block closes the file, and so flushes the added line, before the dataset is
        // loaded again.
        QFile f(currentFileName);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // A comment after the root element is still well-formed XML, so the description reads as
        // before. The bytes of the file have changed, though, and no longer match the digest at
        // the head of the state file.
        f.write("<!-- edited -->\n");
    }
    const QString name = currentFileName;
    const QStringList shown = boxes([&] { manager()->loadFile(name, true, true); });
    EXPECT_EQ(QStringList({"Warning: XML file was altered. Unable to set the model"}), shown);
    // A null global lattice is how these tests recognise that no state was restored; the three
    // histories below show that the description was.
    EXPECT_EQ(nullptr, morvellattice::Kernel::me_->getGlobal());
    EXPECT_EQ(3u, globalModelData.histories.size());
}

// A state restore stopped half-way (an interruption in the lattice's
// section) loads no part of a model: the failure is shown, no lattice is
// held and the kernel is safe to build and run again.
TEST_F(ModelManagerTest, anInterruptedRestoreLeavesNoModelAndASafeKernel) {
    ASSERT_TRUE(loadSampleCopy(file(QStringLiteral("I.xml"))));
    currentFileName = file(QStringLiteral("I.xml"));
    // An empty string means that the run went well. The run builds a lattice, so the state file
    // saved next has a lattice section in which the restore can be stopped.
    ASSERT_EQ(QString(), runBriefly(1e-4));
    manager()->saveDataset();
    ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("I.sav"))));
    // Lets the handler throw once only, and afterwards tells whether it did: if the restore never
    // reports 20 %, armed stays true and the test says so instead of passing without an
    // interruption.
    bool armed = true;
    // The connection has no receiver object, so the lambda runs directly inside the emit. The
    // exception therefore leaves the restore at the very point where it reports its progress, as a
    // cancel by the user would.
    const QMetaObject::Connection stop =
        QObject::connect(&manager()->output(), &KernelOutput::progressSignal, [&](int percent, const QString&) {
            if (armed && percent == 20) {
                armed = false;
                throw InterruptException("Cancel by user");
            }
        });
    const QString name = currentFileName;
    // The load still answers true: the description was read, and only the state was given up,
    // which the one box reports.
    QStringList shown = boxes([&] { EXPECT_TRUE(manager()->loadFile(name, true, false)); });
    // The handler refers to local variables of this test and must not take part in the run that
    // follows.
    QObject::disconnect(stop);
    EXPECT_FALSE(armed) << "the restore reported no progress of 20 %";
    ASSERT_EQ(1, shown.size()) << shown.join(" | ").toStdString();
    EXPECT_TRUE(
        shown.first().startsWith(QStringLiteral("Failure: Model will not be loaded. Error on file '%1'. Error: ")
                                     .arg(file(QStringLiteral("I.sav")))))
        << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(QLatin1String("Cancel by user"))) << shown.first().toStdString();
    EXPECT_EQ(nullptr, morvellattice::Kernel::me_->getGlobal());
    EXPECT_TRUE(morvellattice::Kernel::me_->isSafeState());
    EXPECT_FALSE(manager()->batch().items.empty()) << "the description is the dataset's";
    // The second run starts from the description alone and has to build its own lattice. It would
    // fail here if the broken restore had left parts of the old one in the kernel.
    EXPECT_EQ(QString(), runBriefly(1e-4));
    EXPECT_NE(nullptr, morvellattice::Kernel::me_->getGlobal());
}

// The head of a state file is its project's digest: one of zeros (or a
// shorter file of zeros) is no state, any other head a state of other
// project content.
TEST_F(ModelManagerTest, aStateFileIsTakenByItsHead) {
    currentFileName = file(QStringLiteral("H.xml"));
    manager()->saveDataset();
    const QString state = file(QStringLiteral("H.sav"));
    const QByteArray saved = contents(state);
    // The cases replace the first 20 bytes and keep the rest with mid(20), so the file must be
    // longer than that for a remainder to exist.
    ASSERT_GT(saved.size(), 20);
    // The zero cases expect silence and the others a warning. Seven zero bytes count as no state
    // although the head is incomplete, while the first 12 bytes of the real head are taken as the
    // state of another project. In all four cases no lattice is loaded.
    const struct {
        const char* what;
        QByteArray bytes;
        const char* box; // null: none
    } cases[] = {
        {"a head of zeros", QByteArray(20, '\0') + saved.mid(20), nullptr},
        {"a short file of zeros", QByteArray(7, '\0'), nullptr},
        {"a short head", saved.left(12), "Warning: XML file was altered. Unable to set the model"},
        {"another head", QByteArray(20, '\x55') + saved.mid(20),
         "Warning: XML file was altered. Unable to set the model"},
    };
    const QString name = currentFileName;
    for (const auto& c : cases) {
        {
            // Truncating matters for the short cases: without it the tail of the file written for
            // the case before would remain behind the new bytes.
            QFile f(state);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        const QStringList shown = boxes([&] { EXPECT_TRUE(manager()->loadFile(name, true, false)); });
        // The whole list is compared, so a case without a box fails on any box, and a case with
        // one fails on a second.
        EXPECT_EQ(c.box ? QStringList({QString::fromLatin1(c.box)}) : QStringList(), shown) << c.what;
        EXPECT_EQ(nullptr, morvellattice::Kernel::me_->getGlobal()) << c.what;
        // After a refused state the kernel must still point to the dataset's own model data and
        // not to something set up for the restore.
        EXPECT_EQ(&globalModelData, morvellattice::Kernel::me_->modelData()) << c.what;
    }
}

// The batch steps keep their own lists of the resolution domains, index for
// index with the model's: the form's domain table adds to and removes from
// every step's list as it does the model's.
TEST_F(ModelManagerTest, theBatchStepsFollowTheDomainTable) {
    morvellattice::ResolutionSpecification a, b;
    a.resolutionName = QStringLiteral("a");
    b.resolutionName = QStringLiteral("b");
    globalModelData.resolutionSpecifications = {a, b};
    morvellattice::BatchSimulationData step;
    // The steps start with the same two domains in the same order as the model, since the lists
    // are matched by index and not by name.
    step.reset.resolutionSpecifications = {a, b};
    manager()->batch().items.assign(2, step);
    ResolutionSpecGuiItem* domains = window->page()->form()->resolutionController();
    ASSERT_NE(nullptr, domains);
    // The lists were assigned directly and not through the table, so the table is refreshed before
    // rows are selected in it.
    domains->refresh();
    QTableView* view = domains->view();
    ASSERT_NE(nullptr, view);
    const auto names = [](const std::vector<morvellattice::ResolutionSpecification>& list) {
        QStringList n;
        for (const auto& d : list)
            n << d.resolutionName;
        return n;
    };
    // The clone goes to the end and keeps its name: {a, b} becomes {a, b, a}. Deleting row 1 then
    // takes out b and leaves {a, a}, a result that differs from the start in content and not in
    // length.
    view->selectRow(0);
    domains->cloneRows();
    // Leaves only row 1 selected for the deletion, whatever the cloning has selected.
    view->clearSelection();
    view->selectRow(1);
    domains->deleteRows();
    const QStringList expected{"a", "a"};
    ASSERT_EQ(expected, names(globalModelData.resolutionSpecifications));
    // Both steps must have followed the two edits. A step that missed one of them would still hold
    // b, or have another number of domains than the model.
    for (const auto& s : manager()->batch().items)
        EXPECT_EQ(expected, names(s.reset.resolutionSpecifications));
    manager()->batch().items.clear();
    // The edits can leave the dataset unsaved, so closing may ask. The handler is therefore
    // created before the window goes and lives until it has gone; No writes nothing.
    auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("No")); });
    window.reset();
}

// A lattice restored with the dataset fixes the settings it was built with,
// as the lattice of a run does; a dataset without its state leaves them free.
TEST_F(ModelManagerTest, aRestoredLatticeLocksTheSimulationVariables) {
    const QString sample = file(QStringLiteral("L.xml"));
    ASSERT_TRUE(loadSampleCopy(sample));
    currentFileName = sample;
    morvellattice::Kernel* k = morvellattice::Kernel::me_;
    {
        MessageBoxNotices notices;
        // Builds the lattice without running it, which is enough for a state file to hold one. The
        // notices object takes up the message boxes of the build so that none waits for an answer.
        ASSERT_EQ(QString(), k->init(&globalModelData, false, globalModelData.resolutionSpecifications));
    }
    ASSERT_NE(nullptr, k->getGlobal());
    ASSERT_TRUE(manager()->writeDataset(false, false));
    QWidget* fieldUnits = window->page()->form()->findChild<QWidget*>(QStringLiteral("useFieldUnitsChk"));
    ASSERT_NE(nullptr, fieldUnits);
    // The order counts. The second case deletes the state file the first one needs, and it starts
    // with the lattice of the first still in the kernel, so it also shows that a load without a
    // state lets the old lattice go.
    const struct {
        const char* what;
        bool withState;
    } cases[] = {{"with its state", true}, {"without its state", false}};
    for (const auto& c : cases) {
        if (!c.withState) {
            ASSERT_TRUE(QFile::remove(file(QStringLiteral("L.sav"))));
        }
        // A fresh spy for each case keeps the signals of the case before out of the check. A load
        // may emit the signal more than once, and the last value is the one that holds.
        QSignalSpy enabled(window.get(), &HfMainWindow::enableSimulationVariables);
        const QStringList shown = boxes([&] { EXPECT_TRUE(manager()->loadFile(sample, true, false)); });
        EXPECT_TRUE(shown.isEmpty()) << c.what << ": " << shown.join(" | ").toStdString();
        EXPECT_EQ(c.withState, k->getGlobal() != nullptr) << c.what;
        ASSERT_FALSE(enabled.isEmpty()) << c.what;
        // The signal carries "enabled", the opposite of "has a lattice": with the state restored
        // it must be false, without it true.
        EXPECT_EQ(!c.withState, enabled.last().at(0).toBool()) << c.what;
        // Checks a real widget of the form as well, since the signal alone does not show that the
        // form acted on it.
        EXPECT_EQ(!c.withState, fieldUnits->isEnabled()) << c.what;
    }
}

// An open batch dialog follows the dataset: its table shows the steps of
// the dataset just loaded or made, never those of the one it replaced.
TEST_F(ModelManagerTest, anOpenBatchDialogShowsTheStepsOfTheNewDataset) {
    // The dialog is opened through the window's signal, as from the user interface, and then stays
    // open through the three changes of dataset below.
    emit window->batchSimulate();
    BatchSimulationItemsDlg* dialog = manager()->batchDialog();
    ASSERT_NE(nullptr, dialog);
    const auto* table = dialog->findChild<QTableView*>(QStringLiteral("batchSimulationTableView"));
    ASSERT_NE(nullptr, table);
    // Asks the view for its model at every call, so the count stays right even if the dialog gives
    // the table another model.
    const auto rows = [table] { return table->model()->rowCount(); };
    const QString sample = file(QStringLiteral("S.xml"));
    ASSERT_TRUE(loadSampleCopy(sample));
    // Without at least one step in the sample, the comparisons of row counts would also hold for a
    // table that never changes.
    ASSERT_FALSE(manager()->batch().items.empty());
    EXPECT_EQ(int(manager()->batch().items.size()), rows());
    manager()->newDataset();
    ASSERT_TRUE(manager()->batch().items.empty());
    EXPECT_EQ(0, rows());
    ASSERT_TRUE(manager()->loadFile(sample, true, false));
    EXPECT_EQ(int(manager()->batch().items.size()), rows());
    emit window->closeBatchSimulationDlg();
}

TEST_F(ModelManagerTest, aDamagedPlotPageFileIsReportedAndTheDatasetStillLoads) {
    currentFileName = file(QStringLiteral("P.xml"));
    manager()->saveDataset();
    const QString name = currentFileName;
    const QString pages = file(QStringLiteral("P.prj"));
    const QByteArray whole = contents(pages);
    // Makes sure that taking the first 12 bytes really cuts the file and that its half is longer
    // than the header case.
    ASSERT_GT(whole.size(), 16);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"cut after its header", whole.left(12)},
        {"cut in half", whole.left(whole.size() / 2)},
        {"not a plot-page file", QByteArray(64, '\x7f')},
    };
    for (const auto& c : cases) {
        {
            QFile f(pages);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        // Declared outside the lambda because boxes() returns only the messages, not the result of
        // the step.
        bool loaded = false;
        const QStringList shown = boxes([&] { loaded = manager()->loadFile(name, true, true); });
        EXPECT_TRUE(loaded) << c.what;
        ASSERT_EQ(1, shown.size()) << c.what << ": " << shown.join(" | ").toStdString();
        // Only the start is compared, since the reason that follows depends on the kind of damage.
        EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Problem loading plot items: "))) << c.what;
        // The title is checked although a box was shown: it carries the name of the dataset only
        // if the load went on to its end after the page file failed.
        EXPECT_EQ(QStringLiteral("Dravo 4.0.36 (64bit) - ") + name, window->windowTitle()) << c.what;
    }
}

TEST_F(ModelManagerTest, refusalsSayWhatWasNotDone) {
    const struct {
        const char* what;
        // A std::function and not a plain function pointer, because the second case captures the
        // fixture to build its path.
        std::function<void(ModelManager*)> step;
        const char* box;
    } cases[] = {
        {"results before a run", [](ModelManager* m) { m->saveResultFile(); },
         "Nothing to save: You need to run a simulation first"},
        {"a missing dataset", [this](ModelManager* m) { m->loadFile(file(QStringLiteral("none.xml")), true, true); },
         "Failure: Failed loading file '%1'. Error: No such file or directory"},
    };
    for (const auto& c : cases) {
        const QStringList shown = boxes([&] { c.step(manager()); });
        ASSERT_EQ(1, shown.size()) << c.what;
        const QString box = QString::fromLatin1(c.box);
        // The path is known only at run time, so the table holds "%1" for it. The text is filled
        // in only where the marker stands, because arg() on a text without one prints a warning.
        EXPECT_EQ(box.contains(QLatin1String("%1")) ? box.arg(file(QStringLiteral("none.xml"))) : box, shown.first())
            << c.what;
    }
    // The name of a dataset that could not be loaded must not become the current one, or the next
    // save would write to it.
    EXPECT_TRUE(currentFileName.isEmpty());
}

// A dataset the reader refuses changes nothing: the open dataset keeps its
// description and its file name, so that a save afterwards writes the
// dataset the user had, not a part of the refused one. A value that is not
// of its kind and a misspelt item name are refused alike, as the console
// engine refuses them.
TEST_F(ModelManagerTest, aRefusedLoadLeavesTheOpenDatasetAndItsFileName) {
    currentFileName = file(QStringLiteral("A.xml"));
    manager()->setChanged();
    manager()->saveDataset();
    // The bytes saved here serve twice: as the source of the damaged copies and as the measure for
    // the save after each refusal.
    const QByteArray saved = contents(currentFileName);
    ASSERT_FALSE(saved.isEmpty());
    const size_t rocks = globalModelData.materials.size();
    ASSERT_GT(rocks, 0u);
    // The whole opening tag is the search text, so that the word "density" in a hint or another
    // name is not hit. Only its first occurrence is changed.
    const QByteArray density = "<item name=\"density\">";
    const struct {
        const char* what;
        QByteArray replaced;
        const char* message;
    } cases[] = {
        {"a value that is no number", "<item name=\"density\">x", "has the value 'x"},
        {"a misspelt item name", "<item name=\"densty\">", "the item 'densty' is not known."},
    };
    for (const auto& c : cases) {
        QByteArray damaged = saved;
        const int at = damaged.indexOf(density);
        // indexOf gives -1 when the tag is missing; replacing at that position would leave the
        // file undamaged or spoil it elsewhere.
        ASSERT_GT(at, 0);
        damaged.replace(at, density.size(), c.replaced);
        {
            QFile out(file(QStringLiteral("B.xml")));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(damaged);
        }
        QStringList shown;
        {
            // the file prompt, then the refusal
            auto prompt = modal::answer([&](QWidget* w) {
                // The handler acts on the file dialog alone and leaves other windows to the second
                // handler.
                if (auto* d = qobject_cast<QFileDialog*>(w)) {
                    if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                        name->setText(file(QStringLiteral("B.xml")));
                    // Called by name through the meta-object because accept() is a protected slot
                    // of QFileDialog.
                    QMetaObject::invokeMethod(d, "accept");
                }
            });
            // Takes the box that follows the file prompt. Both handlers must be in place before
            // loadDataset, which shows the two windows one after the other and returns only when
            // both are answered.
            auto refusal = modal::answer(
                [&](QWidget* w) {
                    shown << w->windowTitle() + QStringLiteral(": ") + modal::text(w);
                    modal::escape(w);
                },
                nullptr);
            manager()->loadDataset(true);
        }
        ASSERT_EQ(1, shown.size()) << c.what;
        const int line = damaged.left(at).count('\n') + 1;
        EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Failure: Failed loading file '%1'. Error: Line %2, page ")
                                                 .arg(file(QStringLiteral("B.xml")))
                                                 .arg(line)))
            << c.what << ": " << shown.first().toStdString();
        EXPECT_TRUE(shown.first().contains(QLatin1String(c.message))) << c.what << ": " << shown.first().toStdString();
        EXPECT_EQ(file(QStringLiteral("A.xml")), currentFileName) << c.what;
        EXPECT_EQ(rocks, globalModelData.materials.size()) << c.what;
        manager()->saveDataset();
        // The strongest of the checks: if a single value of the refused file had reached the
        // model, the bytes written now would differ.
        EXPECT_EQ(saved, contents(file(QStringLiteral("A.xml")))) << c.what;
    }
}

// A plot page keeps its name over a save and a reload of the dataset: its
// dock, Windows-menu entry and layout name are those of the page read from
// its file ("View001", not the next free name the new page had first).
TEST_F(ModelManagerTest, aPlotPageKeepsItsNameOverASaveAndReload) {
    currentFileName = file(QStringLiteral("P.xml"));
    // Makes relative file names resolve in the temporary directory, where the page's file is
    // looked for below.
    QDir::setCurrent(dir.path());
    morvel3d::PlotModule::global_->create();
    manager()->setChanged();
    manager()->saveDataset();
    ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("View001.plt"))));
    // Gives one entry per plot page that is not the base page, in the form "short name|dock
    // title|object name|action text". One comparison thus covers all four places where the name
    // appears, as well as the number of pages.
    const auto plotDocks = [] {
        QStringList names;
        for (morvel3d::MorvelDockWidget* d : morvel3d::MorvelDockWidget::getList()) {
            auto* page = dynamic_cast<morvel3d::PlotPage*>(d->getPage());
            // Docks that hold something other than a plot page give a null pointer in the cast and
            // are passed over.
            if (!page || page->isBasePage()) continue;
            names << page->getShortName() + QLatin1Char('|') + d->windowTitle() + QLatin1Char('|') + d->objectName() +
                         QLatin1Char('|') + d->getAction()->text();
        }
        return names;
    };
    // The object name has the prefix "Plot_"; the other three parts are the bare name.
    const QStringList expected{QStringLiteral("View001|View001|Plot_View001|View001")};
    EXPECT_EQ(expected, plotDocks());
    const QStringList shown = boxes([&] { EXPECT_TRUE(manager()->loadFile(currentFileName, true, true)); });
    EXPECT_TRUE(shown.isEmpty()) << shown.join(" | ").toStdString();
    // No event loop runs here, so objects given to deleteLater() are still alive. Delivering the
    // deferred deletes removes them; otherwise a dock of the replaced page could still appear in
    // the list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(expected, plotDocks());
}

// The bundled sample names no spring model: the form shows the built-in
// one, and the dataset is saved again without one.
TEST_F(ModelManagerTest, aDatasetWithoutASpringModelShowsTheBuiltInOne) {
    const QString sample = file(QStringLiteral("S.xml"));
    ASSERT_TRUE(loadSampleCopy(sample));
    ASSERT_TRUE(globalModelData.springModel.isEmpty());
    ASSERT_NE(nullptr, hfGuiInstance);
    // The form shows a name for the built-in model while the dataset's own field is empty. The two
    // must stay apart, as the next checks require.
    EXPECT_EQ(QStringLiteral("Default Model"), namedChild<QComboBox>(*hfGuiInstance, "springModelCb")->currentText());
    emit manager()->updateModelData();
    // The displayed name must not find its way into the dataset when the model data is updated.
    EXPECT_TRUE(globalModelData.springModel.isEmpty());
    currentFileName = sample;
    manager()->saveDataset();
    // The element that closes itself is how an empty string is written; a text inside it would
    // name a model.
    EXPECT_TRUE(contents(sample).contains("<item name=\"spring model\" type=\"string\" hint=\"Spring model\"/>"));
}

// New with unsaved changes asks first: Cancel keeps the dataset and its
// changes, Yes saves them before the new dataset, No drops them.
TEST_F(ModelManagerTest, newAsksAboutUnsavedChangesWithCancel) {
    const struct {
        const char* button;
        bool replaced, saved;
    } cases[] = {{"Cancel", false, false}, {"Yes", true, true}, {"No", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Each answer has its own file, such as "Yes.xml", so the file that Yes writes cannot be
        // mistaken for one written by No.
        const QString name = file(QStringLiteral("%1.xml").arg(QLatin1String(c.button)));
        currentFileName = name;
        // Set again in each round, because the round before may have ended with a new and
        // unchanged dataset.
        manager()->setChanged();
        QStringList asked;
        {
            auto answer = modal::answer([&](QWidget* w) {
                asked << w->windowTitle() + QStringLiteral(": ") + modal::text(w);
                modal::press(w, QString::fromLatin1(c.button));
            });
            manager()->newDataset();
        }
        EXPECT_EQ(QStringList({"New dataset: There are unsaved data.\nDo you want to save the unsaved data?"}), asked);
        EXPECT_EQ(c.replaced, currentFileName.isEmpty());
        // Only Cancel leaves the changes standing. After Yes they are saved and after No dropped,
        // and in both cases the new dataset starts unchanged.
        EXPECT_EQ(!c.replaced, manager()->isChanged());
        EXPECT_EQ(c.saved, QFileInfo::exists(name));
    }
    // nothing unsaved: no question
    const QStringList shown = boxes([&] { manager()->newDataset(); });
    EXPECT_TRUE(shown.isEmpty());
}

// Quit asks about unsaved work before the window closes: Cancel keeps the
// window and the changes; No closes it, and nothing asks again at exit.
TEST_F(ModelManagerTest, quitAsksAboutUnsavedWorkWithCancel) {
    currentFileName = file(QStringLiteral("Q.xml"));
    manager()->setChanged();
    // Cancel has to come first, since No closes the window and leaves nothing to ask about.
    for (const char* button : {"Cancel", "No"}) {
        SCOPED_TRACE(button);
        QStringList asked;
        bool closed = false;
        {
            auto answer = modal::answer([&](QWidget* w) {
                asked << w->windowTitle() + QStringLiteral(": ") + modal::text(w);
                modal::press(w, QString::fromLatin1(button));
            });
            // close() answers whether the window accepted to be closed, so Cancel must give false.
            closed = window->close();
        }
        EXPECT_EQ(QStringList({"Closing Dravo: There are unsaved data.\nDo you want to save the unsaved data?"}),
                  asked);
        EXPECT_EQ(QLatin1String(button) == QLatin1String("No"), closed);
        // No also clears the flag of unsaved changes. That is why destroying the window below
        // brings up no second question.
        EXPECT_EQ(!closed, manager()->isChanged());
    }
    const QStringList shown = boxes([&] { window.reset(); });
    EXPECT_TRUE(shown.isEmpty()) << shown.join(" | ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Q.xml"))));
}

// A dataset chosen as the project to open (the start-up's "Open Existing
// Project", or its "Open Last Project" with the dataset last loaded or
// saved) loads as Load dataset does; a refused one opens nothing.
TEST_F(ModelManagerTest, aDatasetOpensAsTheProjectAndIsTheLastProject) {
    const QString sample = file(QStringLiteral("S.xml"));
    ASSERT_TRUE(loadSampleCopy(sample));
    // Loading the sample may already have stored this setting. Removing it makes sure that the
    // value read later was written by openProject.
    QSettings().remove(QStringLiteral("project/last project"));
    // Empties the current dataset, so that the file name and the batch steps found afterwards can
    // only come from opening the project.
    manager()->newDataset();
    EXPECT_TRUE(window->openFilter().startsWith(QStringLiteral("Dravo datasets (*.xml);;")))
        << window->openFilter().toStdString();
    EXPECT_TRUE(window->openProject(sample));
    EXPECT_EQ(sample, currentFileName);
    EXPECT_FALSE(manager()->batch().items.empty());
    EXPECT_EQ(sample, QSettings().value(QStringLiteral("project/last project")).toString());
    const QString bad = file(QStringLiteral("bad.xml"));
    {
        QFile out(bad);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<not a dataset");
    }
    const QStringList shown = boxes([&] { EXPECT_FALSE(window->openProject(bad)); });
    EXPECT_EQ(1, shown.size());
    EXPECT_EQ(sample, currentFileName);
    // A refused project must not replace the last good one, or the next start would offer a file
    // that cannot be opened.
    EXPECT_EQ(sample, QSettings().value(QStringLiteral("project/last project")).toString());
}

TEST_F(ModelManagerTest, aFailedSaveSaysSoAndKeepsTheDatasetUnsaved) {
    // The folder "gone" does not exist, so the file cannot be created. The save reports this and
    // does not make the folder itself.
    currentFileName = file(QStringLiteral("gone/B.xml"));
    manager()->setChanged();
    const QStringList shown = boxes([&] { manager()->saveDataset(); });
    ASSERT_EQ(1, shown.size());
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Failure: Failed writing dataset. Error:")))
        << shown.first().toStdString();
    // The flag must survive the failure; if it were cleared, the exit question below would not
    // come and the changes would be lost without a word.
    EXPECT_TRUE(manager()->isChanged());
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("gone"))));
    // every model action is back on
    for (QAction* a : window->modelActions())
        EXPECT_TRUE(a->isEnabled() || a == window->stopAction()) << a->text().toStdString();
    // the question at exit: No leaves everything as it is
    QStringList asked;
    {
        auto answer = modal::answer([&](QWidget* w) {
            asked << w->windowTitle() + QStringLiteral(": ") + modal::text(w);
            modal::press(w, QStringLiteral("No"));
        });
        window.reset();
    }
    EXPECT_EQ(QStringList({"Closing Dravo: There are unsaved data.\nDo you want to save the unsaved data?"}), asked);
}

// While a console-engine run holds the dataset's lock, a save here writes
// none of its files and says why; once the lock is gone the save goes on.
TEST_F(ModelManagerTest, aDatasetAnEngineRunHoldsIsNotSavedOverIt) {
    currentFileName = file(QStringLiteral("Held.xml"));
    manager()->setChanged();
    {
        // A lock held in this process stands in for the engine's. It has the dataset's name with
        // the ending ".lock", which is where the save looks for it.
        QLockFile engine(file(QStringLiteral("Held.lock")));
        // A time of 0 means not to wait: the lock is free at this point, and if it is not the test
        // ends at once.
        ASSERT_TRUE(engine.tryLock(0));
        const QStringList shown = boxes([&] { manager()->saveDataset(); });
        ASSERT_EQ(1, shown.size());
        EXPECT_TRUE(shown.first().contains(QStringLiteral("is being run by another process")))
            << shown.first().toStdString();
        EXPECT_TRUE(manager()->isChanged());
        EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Held.xml"))));
        // Neither file may exist: the lock has to be checked before the first of them is written,
        // not between them.
        EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Held.sav"))));
    }
    manager()->saveDataset();
    EXPECT_FALSE(manager()->isChanged());
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Held.sav"))));
    // The save leaves no lock file of its own behind, which would otherwise stand in the way of a
    // later engine run.
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Held.lock"))));
}

TEST_F(ModelManagerTest, yesAtExitSavesToTheCurrentFileBeforeTheKernelGoes) {
    currentFileName = file(QStringLiteral("C.xml"));
    manager()->setChanged();
    {
        auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("Yes")); });
        // Destroying the window asks the question, saves and then shuts the program's parts down.
        // The state file checked below can be written only while the kernel still exists, so it
        // proves the order.
        window.reset();
    }
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("C.xml"))));
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("C.sav"))));
}

TEST_F(ModelManagerTest, resetKeepsTheFileTheFlagAndReenablesTheSimulationVariables) {
    currentFileName = file(QStringLiteral("D.xml"));
    manager()->setChanged();
    QSignalSpy enabled(window.get(), &HfMainWindow::enableSimulationVariables);
    window->resetModel();
    EXPECT_EQ(file(QStringLiteral("D.xml")), currentFileName);
    EXPECT_TRUE(manager()->isChanged());
    // Exactly one signal is expected, with the value true: a reset drops the lattice, so the
    // settings it was built with are free again.
    ASSERT_EQ(1, enabled.count());
    EXPECT_TRUE(enabled.first().at(0).toBool());
    // answer the exit question
    auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("No")); });
    window.reset();
}

TEST_F(ModelManagerTest, theFractureSelectionChangesTheDescriptionOnlyBetweenRuns) {
    auto* set = new morvellattice::JointSetFracman;
    // The label links the set to the plot item below, which is given the same name.
    set->label = QStringLiteral("North");
    for (int32_t id : {3, 4}) {
        morvellattice::JointFracture f;
        f.id = id;
        f.vertexes = {DVect3(0, 0, -1), DVect3(1, 0, -1), DVect3(1, 1, -1)};
        set->fractures.push_back(f);
    }
    // The list holds the pointer, so set still refers to the object in the dataset and the checks
    // below see what the plot item removes from it.
    globalModelData.jointSets.push_back(set);
    PlotItemFracmanSelection item;
    item.setFractureName(QStringLiteral("North"));
    item.generate(nullptr);
    // One record per fracture. The two triangles are the same, so only the numbers 3 and 4 tell
    // them apart.
    ASSERT_EQ(2u, item.records().size());
    morvel3d::AttList* list = item.polygons().getAttList();
    // The attribute of a fracture is labelled with its number as text. Switching "3" off marks
    // that fracture for removal when the selection is saved.
    list->setBool(list->findLabel(QStringLiteral("3")), false);
    // while a run goes on the removal is refused and the dataset is not changed
    morvellattice::Kernel* k = morvellattice::Kernel::me_;
    // Emitting the signal by hand makes the rest of the program believe that a run goes on,
    // without calculating anything.
    emit k->cycleStarted(1.0);
    // The set was added directly to the model and not through the manager, so the flag is compared
    // with its value at this point and not with a fixed one.
    const bool changedBefore = manager()->isChanged();
    {
        auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("OK")); });
        item.saveButtonPressed();
    }
    EXPECT_EQ(2, set->fractures.size());
    EXPECT_EQ(changedBefore, manager()->isChanged());
    // after it the fracture goes and the dataset is changed
    emit k->cycleCompleted();
    item.saveButtonPressed();
    ASSERT_EQ(1, set->fractures.size());
    // The number is checked and not only the count, since removing the wrong fracture would also
    // leave one.
    EXPECT_EQ(4, set->fractures[0].id);
    EXPECT_TRUE(manager()->isChanged());
    auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("No")); });
    window.reset();
}

// A batch step's thermal-mechanical equilibria: none while mechanics and
// fluid cycle together; else the frequency in days and the two times in
// minutes with field units, seconds without.
TEST(BatchStepOptions, equilibriaFollowThePhysicsAndTheUnits) {
    // With inputs 1, 2 and 3, a frequency of 1 day gives 86400 s. The times 2 and 3 stay 2 s and 3
    // s without field units and become 120 s and 180 s with them. When both flags are set, all
    // three are 0; a step with neither flag still gets its values.
    const struct {
        bool mechanical, fluid, fieldUnits;
        double frequency, mechanicalTime, fluidTime;
    } cases[] = {
        {true, true, false, 0.0, 0.0, 0.0},          {true, true, true, 0.0, 0.0, 0.0},
        {true, false, false, 86400.0, 2.0, 3.0},     {false, true, true, 86400.0, 120.0, 180.0},
        {false, false, true, 86400.0, 120.0, 180.0},
    };
    for (const auto& c : cases) {
        morvellattice::BatchSimulationData step;
        step.mechanicalFlag = c.mechanical;
        step.fluidFlag = c.fluid;
        step.equilibriumFrequency = 1.0;
        step.equilibriumTime = 2.0;
        step.fluidSteadyStateTime = 3.0;
        const SimulationOptions o = morvellattice::stepOptions(step, c.fieldUnits);
        // Names the case by its three flags, for instance "101" for mechanical and field units
        // without fluid.
        const std::string what = std::to_string(c.mechanical) + std::to_string(c.fluid) + std::to_string(c.fieldUnits);
        EXPECT_DOUBLE_EQ(c.frequency, o.equilibriumFrequency) << what;
        EXPECT_DOUBLE_EQ(c.mechanicalTime, o.mechanicalEquilibriumTime) << what;
        EXPECT_DOUBLE_EQ(c.fluidTime, o.fluidSteadyStateTime) << what;
    }
}

TEST(KernelOutput, showsOrCollectsMessagesAndSignalsProgress) {
    KernelOutput output;
    QStringList log;
    // The list belongs to the caller and the sink only keeps its address, so the messages can be
    // read from log directly.
    output.setCollectingList(&log);
    output.setCollecting(true);
    output.information(QStringLiteral("i"));
    output.warning(QStringLiteral("w"));
    output.error(QStringLiteral("e"));
    EXPECT_EQ(QStringList({"i", "w", "e"}), log);

    output.setCollecting(false);
    // Pointers to the member functions let one loop check all three kinds, each with the icon that
    // its box must have.
    const struct {
        void (KernelOutput::*say)(const QString&);
        QMessageBox::Icon icon;
    } shown[] = {{&KernelOutput::information, QMessageBox::Information},
                 {&KernelOutput::warning, QMessageBox::Warning},
                 {&KernelOutput::error, QMessageBox::Critical}};
    for (const auto& s : shown) {
        // Starts with a value that none of the cases expects, so a message that shows no box fails
        // the comparison.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title = QStringLiteral("unset"), text;
        {
            auto answer = modal::answer([&](QWidget* w) {
                icon = static_cast<QMessageBox*>(w)->icon();
                title = w->windowTitle();
                text = modal::text(w);
                modal::press(w, QStringLiteral("OK"));
            });
            (output.*s.say)(QStringLiteral("shown"));
        }
        EXPECT_EQ(s.icon, icon);
        EXPECT_EQ(QStringLiteral("shown"), text);
    }
    // Still the three messages from before: with collecting off they go to the boxes and no longer
    // to the list, although the list is still set.
    EXPECT_EQ(3, log.size());

    QSignalSpy progress(&output, &KernelOutput::progressSignal);
    QSignalSpy notice(&output, &KernelOutput::waitNoticeSignal);
    // The values -1 and 101 lie outside 0 to 100 and must reach the receiver as they are, not cut
    // to the range.
    output.progress(-1, QStringLiteral("Saving"));
    output.progress(101);
    output.waitNotice(QStringLiteral("Loading file x"));
    // A null text ends the notice: the signal then carries false as its first value, while a
    // notice with a text carries true.
    output.waitNotice(QString());
    ASSERT_EQ(2, progress.count());
    EXPECT_EQ(-1, progress.at(0).at(0).toInt());
    EXPECT_EQ(QStringLiteral("Saving"), progress.at(0).at(1).toString());
    EXPECT_EQ(101, progress.at(1).at(0).toInt());
    ASSERT_EQ(2, notice.count());
    EXPECT_TRUE(notice.at(0).at(0).toBool());
    EXPECT_EQ(QStringLiteral("Loading file x"), notice.at(0).at(1).toString());
    EXPECT_FALSE(notice.at(1).at(0).toBool());
}

TEST_F(ModelManagerTest, movieFramesWaitForTheSamplingInterval) {
    ModelInterface* movie = window->page()->movieRecorder();
    ASSERT_NE(nullptr, movie);
    // Checking the action is what starts the recording, just as unchecking it goes with its end
    // further down.
    window->recordAviAction()->setChecked(true);
    EXPECT_TRUE(movie->recording());
    // simulated time 0 (no model): the first tick takes a frame and moves the
    // reference just past 0; an unchanged time takes none after it
    EXPECT_EQ(0.0, movie->lastMovieTime());
    movie->createMovieImage();
    // The exact comparison is meant: the reference is set to the time 0 plus 1e-7. At the next
    // tick the time 0 is not past it, so nothing moves.
    EXPECT_EQ(1e-7, movie->lastMovieTime());
    movie->createMovieImage();
    EXPECT_EQ(1e-7, movie->lastMovieTime());
    // Stop ends the recording and unchecks the action
    window->setSimulationRunning(true);
    // An action that is disabled ignores trigger(), so the window is told of a running simulation
    // first.
    window->stopAction()->trigger();
    EXPECT_FALSE(movie->recording());
    EXPECT_FALSE(window->recordAviAction()->isChecked());
    // The reference goes back to 0, so a new recording takes its first frame at once again.
    EXPECT_EQ(0.0, movie->lastMovieTime());
}

TEST_F(ModelManagerTest, combosGetEachNameOnceAfterWhatTheyHeld) {
    QComboBox labels;
    labels.addItem(QStringLiteral("kept"));
    morvellattice::JointSet a, b, c, all;
    a.label = QStringLiteral("A");
    b.label = QStringLiteral("A");
    c.label = QStringLiteral("B");
    all.label = QStringLiteral("All");
    manager()->populateJointLabelCombo({&a, &b, &c}, &labels);
    // The four entries are "kept", the added "All", and A and B; the second set labelled A adds
    // nothing.
    ASSERT_EQ(4, labels.count());
    EXPECT_EQ(QStringLiteral("kept"), labels.itemText(0));
    EXPECT_EQ(QStringLiteral("All"), labels.itemText(1));
    // The added "All" carries no data. This tells it apart from a joint set that is itself
    // labelled "All", which carries its label as data, as the next part shows.
    EXPECT_FALSE(labels.itemData(1).isValid());
    // The order of the labels after "All" is not promised, so they are sorted before the
    // comparison.
    QStringList rest = {labels.itemText(2), labels.itemText(3)};
    rest.sort();
    EXPECT_EQ(QStringList({"A", "B"}), rest);

    QComboBox withAll;
    manager()->populateJointLabelCombo({&all, &c}, &withAll);
    // A set with the label "All" takes the place of the added entry: two entries and not three.
    EXPECT_EQ(2, withAll.count());
    const int at = withAll.findText(QStringLiteral("All"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(QStringLiteral("All"), withAll.itemData(at).toString());

    QComboBox groups;
    groups.addItem(QStringLiteral("kept"));
    manager()->populateResolutionGroupCombo({}, &groups);
    // An empty list adds nothing, not even a general entry as the joint labels get.
    EXPECT_EQ(1, groups.count());
    morvellattice::ResolutionSpecification r1, r2;
    r1.resolutionName = r2.resolutionName = QStringLiteral("near well");
    manager()->populateResolutionGroupCombo({r1, r2}, &groups);
    ASSERT_EQ(2, groups.count());
    EXPECT_EQ(QStringLiteral("near well"), groups.itemData(1).toString());
}

TEST_F(ModelManagerTest, aRefusedRunIsReportedAndNeverSavedOverTheDataset) {
    currentFileName = file(QStringLiteral("E.xml"));
    manager()->saveDataset();
    const QByteArray saved = contents(currentFileName);
    window->setAutoSave(true);
    manager()->setChanged();
    const double resolution = globalModelData.modelResolution;
    // A resolution of 0 is refused by the check before the kernel starts, so this run ends without
    // a single step.
    globalModelData.modelResolution = 0.0;
    window->setSimulationRunning(true);
    QString result;
    const QStringList shown = boxes([&] { result = manager()->runWithOptions(SimulationOptions()); });
    // Put back before the first assertion that can end the test, so that the invalid value does
    // not stay in the global model.
    globalModelData.modelResolution = resolution;
    ASSERT_EQ(1, shown.size());
    // the errors one per line, under the run's title
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Unable to perform model simulation: ")))
        << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(QStringLiteral("\nInvalid model resolution"))) << shown.first().toStdString();
    EXPECT_FALSE(result.isEmpty());
    // Auto-save is on and the dataset is marked as changed, so only the refusal keeps the file
    // from being overwritten.
    EXPECT_EQ(saved, contents(file(QStringLiteral("E.xml"))));
    EXPECT_TRUE(manager()->isChanged());
    // The flag was set by hand before the call; the refused run has to clear it, or the window
    // would go on as if a run were active.
    EXPECT_FALSE(window->isSimulationRunning());
    auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("No")); });
    window.reset();
}

// A run the kernel ends with a failure (a zone grid too fine to build)
// shows it and leaves the saved dataset and its state as they were,
// auto-save on.
TEST_F(ModelManagerTest, aRunThatFailsInTheKernelIsNeverAutoSavedOverTheDataset) {
    ASSERT_TRUE(loadSampleCopy(file(QStringLiteral("F.xml"))));
    currentFileName = file(QStringLiteral("F.xml"));
    manager()->saveDataset();
    const QByteArray saved = contents(currentFileName);
    const QByteArray state = contents(file(QStringLiteral("F.sav")));
    ASSERT_FALSE(saved.isEmpty());
    window->setAutoSave(true);
    const double edge = globalModelData.gridEdge;
    // This value passes the first check of the input and fails only when the kernel builds its
    // grid, a later point than in the test before.
    globalModelData.gridEdge = 1e-7;
    manager()->setChanged();
    SimulationOptions options;
    options.mechanical = true;
    options.duration = 1e-5;
    QString result;
    QStringList titles, texts;
    {
        MessageBoxNotices notices;
        result = manager()->runWithOptions(options);
        // The texts are copied out because the notices object ends with this block.
        titles = notices.titles;
        texts = notices.texts;
    }
    // Restored before the assertions, because the global model outlives a test that stops early.
    globalModelData.gridEdge = edge;
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(QStringLiteral("Error"), titles.last());
    EXPECT_TRUE(texts.last().contains(QStringLiteral("too large"))) << texts.join('\n').toStdString();
    EXPECT_FALSE(result.isEmpty());
    EXPECT_EQ(saved, contents(file(QStringLiteral("F.xml"))));
    // The state file must stay as well. A new state beside the old description, or the reverse,
    // would no longer belong together.
    EXPECT_EQ(state, contents(file(QStringLiteral("F.sav"))));
    EXPECT_TRUE(manager()->isChanged());
    EXPECT_FALSE(window->isSimulationRunning());
    auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("No")); });
    window.reset();
}

// The end of a run is told without a box, as the console engine tells it:
// how it ended, the steps and simulated time, the wall time, the springs
// broken and the fluid balance; the status bar shows the first line.
TEST_F(ModelManagerTest, theEndOfARunIsToldWithItsFigures) {
    ASSERT_TRUE(loadSampleCopy(file(QStringLiteral("R.xml"))));
    currentFileName = file(QStringLiteral("R.xml"));
    const double edge = globalModelData.gridEdge;
    // The failed run comes first, so the second round also shows that the report is replaced and
    // that the kernel can run again after the failure.
    const struct {
        const char* what;
        double gridEdge;
        const char* first;
    } cases[] = {{"failed", 1e-7, "Run of R.xml failed at simulated time "},
                 {"finished", edge, "Run of R.xml finished: "}};
    for (const auto& c : cases) {
        globalModelData.gridEdge = c.gridEdge;
        manager()->setChanged();
        SimulationOptions options;
        options.mechanical = true;
        options.duration = 2e-4;
        QString result;
        {
            MessageBoxNotices notices;
            result = manager()->runWithOptions(options);
        }
        const QStringList report = manager()->lastRunReport();
        ASSERT_GE(report.size(), 5) << c.what;
        EXPECT_TRUE(report.first().startsWith(QLatin1String(c.first))) << report.first().toStdString();
        EXPECT_EQ(report.first(), window->statusBar()->currentMessage()) << c.what;
        const QString all = report.join(QLatin1Char('\n'));
        for (const char* figure : {"mechanical steps", "wall time ", " broken springs", "fluid balance: unaccounted "})
            EXPECT_TRUE(all.contains(QLatin1String(figure))) << c.what << ": " << figure << "\n" << all.toStdString();
        // An empty result means success, and then steps must have been made. The space before the
        // 0 keeps "10 mechanical steps" from matching. After a failure the first line ends with
        // the same reason that the run returned.
        if (result.isEmpty())
            EXPECT_FALSE(report.first().contains(QLatin1String(" 0 mechanical steps"))) << report.first().toStdString();
        else
            EXPECT_TRUE(report.first().endsWith(result)) << report.first().toStdString();
    }
    globalModelData.gridEdge = edge;
    auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("No")); });
    window.reset();
}

namespace {

// A window as the manager sees it: only what IModelWindow offers.
class InterfaceWindow : public QObject, public IModelWindow {
public:
    // Every call is recorded, not just the last pointer, so that a second wiring would show as a
    // second entry.
    void connectModelManager(ModelManager* manager) override { wired.push_back(manager); }
    bool isSimulationRunning() const override { return false; }
    void setSimulationRunning(bool) override {}
    // Keeps the calls in their order, so that "off, then on" can be told from the reverse.
    void enableModelActions(bool enable) override { actions.push_back(enable); }
    bool autoSave() const override { return false; }
    int numberOfThreads() const override { return 1; }
    int plotRefreshInterval() const override { return 2000; }
    int plotRefreshType() const override { return 0; }

    std::vector<ModelManager*> wired;
    std::vector<bool> actions;
};

// The manager needs no main window of the shell: a window that offers the
// interface is wired once, while the manager is made, and a model reset
// switches its model actions off and on again.
TEST(ModelManagerWindow, aWindowOfTheInterfaceIsWiredOnceAndFollowsAReset) {
    // Declared before the manager and so destroyed after it: the manager holds the pointer for its
    // whole life.
    InterfaceWindow window;
    ModelManager manager(nullptr, &window);
    // Comparing the lists checks two things at once: that there was one call, and that it passed
    // this manager.
    EXPECT_EQ(std::vector<ModelManager*>{&manager}, window.wired);
    manager.onResetModel();
    EXPECT_EQ((std::vector<bool>{false, true}), window.actions);
}

TEST(ModelManagerConsole, theManagersConsoleIsTheProgramsWhileItLives) {
    // Kept to show that the manager sets up a console of its own instead of using the one that was
    // there.
    morvel::Console* before = morvel::Console::global_;
    {
        // Neither a parent nor a window is given; the console must not depend on them.
        ModelManager manager(nullptr, nullptr);
        EXPECT_NE(nullptr, morvel::Console::global_);
        EXPECT_NE(before, morvel::Console::global_);
    }
    // After the manager has gone the pointer is null. The console from before is not put back, so
    // code that runs later has to expect null.
    EXPECT_EQ(nullptr, morvel::Console::global_);
}

// The message sink has no switches: it answers false and still takes every
// warning (an empty one too).
TEST(KernelOutput, warningsAreNeverSwitchedOff) {
    KernelOutput output;
    QStringList log;
    output.setCollectingList(&log);
    output.setCollecting(true);
    // Both switches are set to off before the first message, so the entries in the list show that
    // they have no effect.
    output.setWarningEnabled(false);
    output.setInformationEnabled(false);
    EXPECT_FALSE(output.warningEnabled());
    EXPECT_FALSE(output.informationEnabled());
    output.warning(QString());
    output.information(QStringLiteral("i"));
    // The empty warning keeps its place as an empty entry and is not left out.
    EXPECT_EQ(QStringList({"", "i"}), log);
}

} // namespace
