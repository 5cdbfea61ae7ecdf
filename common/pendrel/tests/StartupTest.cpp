// The staged start-up: its steps in order with their messages, the plug-in
// warnings, the command line, and how it ends (start-up dialog or project
// choice); the start-up dialog itself.

#include "MorvelMainWindow.h"
#include "StartupDialog.h"
#include "TestApplication.h"

#include "support/ModalAnswer.h"
#include "support/TestModule.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPushButton>
#include <QSettings>

#include <memory>

namespace {

using morvel3d::MorvelMainWindow;
using morvel3d::StartupDialog;

// Stands in for the main window so that a test can follow the steps it takes. Each step is noted
// before the base class does its work, so visibleAt[n] tells how things stood when step n began.
// The plug-in list comes from the test instead of from loaded plug-ins.
class RecordingWindow : public MorvelMainWindow {
public:
    explicit RecordingWindow(const QStringList& arguments = {}) : MorvelMainWindow(QString(), QString(), arguments) {}
    bool startupStep(int step) override {
        steps << step;
        visibleAt << isVisible();
        return MorvelMainWindow::startupStep(step);
    }
    QStringList getPluginList() override { return plugins; }
    QList<int> steps;
    QList<bool> visibleAt;
    QStringList plugins;
};

// Runs the event loop until the window has taken its last start-up step
// (the window is the first since the count started again).
void runStartup(RecordingWindow& w) {
    // The steps arrive through the event loop, which is turned in slices of up to 20 ms. After two
    // minutes the wait simply ends, and the caller's own checks show which steps are missing.
    QElapsedTimer clock;
    clock.start();
    while (!w.steps.contains(25) && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // nothing is posted after the last step
    QCoreApplication::processEvents();
}

class Startup : public testing::Test {
protected:
    // The flag, the messages and the choice belong to the class or the application and outlive a
    // window, so each test starts from known values. Choice 4 ends the start-up without a dialog,
    // which keeps tests that do not ask for one from blocking.
    void SetUp() override {
        MorvelMainWindow::argumentsProcessed = false;
        TestApplication::get()->splashMessages.clear();
        TestApplication::get()->setStartupProjectChoice(4);
    }
    // The counter is static as well. 1000 lies far past the last step, 25, so the count that a
    // test started again is not left for windows made later.
    void TearDown() override {
        TestApplication::get()->setStartupProjectChoice(4);
        MorvelMainWindow::startupStepCounter = 1000;
    }
    // The next window made takes the start-up steps from step 0.
    static void countAgain() { MorvelMainWindow::startupStepCounter = -1; }
};

TEST_F(Startup, theStepsRunInOrderWithTheirMessagesAndThePluginWarnings) {
    // The count has to be set before the window is made, since the window picks it up.
    countAgain();
    RecordingWindow w;
    // An entry counts as a warning by a "W" at its start, which is cut off. The space after it
    // stays, so the box text begins with a blank, while "loaded" puts no words in it.
    w.plugins = QStringList{"W the model plug-in did not load", "loaded", "", "W"};
    QString warning;
    // The box is modal and runs inside the event loop, so the answer must be in place before the
    // steps start and must live until they are done. It presses OK, as the start-up would
    // otherwise wait there.
    const auto answer1 = modal::answer([&](QWidget* box) {
        warning = modal::text(box);
        modal::press(box, "OK");
    });
    runStartup(w);
    QList<int> expected;
    for (int i = 0; i <= 25; ++i)
        expected << i;
    EXPECT_EQ(expected, w.steps);
    EXPECT_EQ(25, MorvelMainWindow::startupStepCounter);
    EXPECT_EQ((QStringList{"Loading Engine", "Initializing User Interface", "Loading Plugins", "Starting Engine"}),
              TestApplication::get()->splashMessages);
    // shown by step 6
    EXPECT_FALSE(w.visibleAt[6]);
    // The notes are taken before a step's work: at step 6 the window is still hidden, and at step
    // 7 it shows what step 6 did.
    EXPECT_TRUE(w.visibleAt[7]);
    EXPECT_TRUE(w.isUserInterfaceInitialized());
    EXPECT_EQ(" the model plug-in did not load\n\n", warning);
    EXPECT_FALSE(MorvelMainWindow::argumentsProcessed);
    EXPECT_TRUE(w.argumentList().isEmpty());
    EXPECT_TRUE(TestApplication::get()->getSplashScreen() == nullptr);
}

TEST_F(Startup, pluginEntriesWithoutAWarningShowNoBox) {
    countAgain();
    RecordingWindow w;
    // Neither entry starts with a capital "W"; a "w" further on does not make a warning.
    w.plugins = QStringList{"loaded", "Xw"};
    bool shown = false;
    // Should a box appear after all, it is noted and closed, so the test fails instead of hanging.
    const auto answer2 = modal::answer([&](QWidget* box) {
        shown = true;
        modal::escape(box);
    });
    runStartup(w);
    EXPECT_FALSE(shown);
}

TEST_F(Startup, theCommandLineNamesTheProjectAndTheModulesTakeTheirArguments) {
    RecordingWindow w({"a.dat", "one.prj", "b", "Two.PRJ"});
    TestModule taker;
    w.registerModule(&taker);
    // The ending is matched without regard to case, so both project names are taken out and the
    // later one wins: Two.PRJ. The other two arguments come back in their order.
    const QStringList rest = w.processCommandLine({"a.dat", "one.prj", "b", "Two.PRJ"});
    EXPECT_EQ((QStringList{"a.dat", "b"}), rest);
    EXPECT_EQ("Two.PRJ", w.getProjectFile());
}

TEST_F(Startup, argumentsThatNameNoProjectEndTheStartUpWithoutAQuestion) {
    // Choice 0 would bring up the start-up dialog. Choosing it here shows that arguments, even
    // without a project among them, take precedence over the choice.
    TestApplication::get()->setStartupProjectChoice(0);
    countAgain();
    RecordingWindow w({"a.dat"});
    bool asked = false;
    const auto answer3 = modal::answer([&](QWidget* box) {
        asked = true;
        modal::escape(box);
    });
    runStartup(w);
    EXPECT_TRUE(MorvelMainWindow::argumentsProcessed);
    EXPECT_TRUE(TestApplication::get()->splashMessages.contains("Processing Command Line Arguments"));
    EXPECT_FALSE(asked);
}

TEST_F(Startup, theProjectChoiceDecidesHowTheStartUpEnds) {
    struct Case {
        int choice;
        bool handled;
        const char* firstModal; // null: nothing is shown
    };
    // Choice 1 opens the last project. Stored settings outlive a test, so a name left there would
    // lead that case past the "Create" dialog it expects.
    QSettings().remove("project/last project");
    const Case cases[] = {{4, false, nullptr},
                          {3, false, "Create a Dravo project file."},
                          {2, false, "Load a Dravo project file."},
                          // no last project: a new one
                          {1, false, "Create a Dravo project file."},
                          {0, false, "Startup Options"},
                          {3, true, nullptr}};
    for (const Case& c : cases) {
        RecordingWindow w;
        // With the start-up marked as handled, choice 3 shows nothing, although the same choice
        // opens a file dialog in the second case.
        w.setStartupHandled(c.handled);
        TestApplication::get()->setStartupProjectChoice(c.choice);
        QString first;
        // The title tells which dialog was opened. Rejecting it lets its modal loop end, so that
        // the case can go on.
        const auto answer4 = modal::answer([&](QWidget* dialog) {
            first = dialog->windowTitle();
            if (auto* d = qobject_cast<QDialog*>(dialog)) d->reject();
        });
        w.runStartupDialog(false);
        QCoreApplication::processEvents();
        EXPECT_EQ(c.firstModal ? QString(c.firstModal) : QString(), first) << "choice " << c.choice;
        // a dialog left open would end the loop of the next case
        while (QWidget* m = QApplication::activeModalWidget())
            static_cast<QDialog*>(m)->reject();
    }
}

// Searches all levels below the dialog and gives null when no button is the default, so the first
// use is guarded by an assertion before the text is read.
QPushButton* defaultButton(StartupDialog& d) {
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->isDefault()) return b;
    return nullptr;
}

TEST_F(Startup, theStartupDialogRemembersTheLastAnswer) {
    // With no stored answer the dialog falls back to "Create New Project..." as its default
    // button.
    QSettings().remove("startup/last");
    {
        // Each dialog is closed and gone before the next is made, so what the next one shows comes
        // from the stored answer.
        StartupDialog d;
        EXPECT_EQ("Startup Options", d.windowTitle());
        ASSERT_NE(nullptr, defaultButton(d));
        EXPECT_EQ("Create New Project...", defaultButton(d)->text());
        // cancelling with "do not show" makes "nothing" the start-up choice
        d.findChild<QCheckBox*>()->setChecked(true);
        d.reject();
        EXPECT_EQ(4, d.choice());
    }
    EXPECT_EQ(4, TestApplication::get()->startupProjectChoice());
    EXPECT_EQ(4, QSettings().value("startup/last").toInt());
    {
        StartupDialog d;
        // The stored 4 stands for Cancel, so that is the default button now. The click below
        // stores 1, which moves the default to "Open &Last Project"; the "&" is part of the
        // button's text.
        EXPECT_EQ("Cancel", defaultButton(d)->text());
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == "Open &Last Project") b->click();
        EXPECT_EQ(1, d.choice());
        EXPECT_EQ(QDialog::Accepted, d.result());
    }
    EXPECT_EQ(1, QSettings().value("startup/last").toInt());
    StartupDialog next;
    EXPECT_EQ("Open &Last Project", defaultButton(next)->text());
    // the window's close button counts as Cancel
    next.show();
    next.close();
    EXPECT_EQ(4, next.choice());
}

} // namespace

// The main window's stored size and position are kept on the screen,
// whatever the settings file holds.
TEST(MainWindowPlacement, storedSizeAndPositionAreKeptOnTheScreen) {
    const QRect screen(0, 0, 1920, 1200);
    struct Case {
        QSize size;
        QPoint position;
        QRect placed;
    };
    // Size is settled before position. 100000 is cut to the screen's 1920 by 1200, an invalid size
    // becomes 600 by 400, and 10 by 10 grows to 200 by 150. Then the position is pulled in: an 800
    // wide window at x 100000 lands at 1920 - 800 = 1120, and a 150 high one at y 100000 lands at
    // 1200 - 150 = 1050.
    const Case cases[] = {
        {{1024, 700}, {10, 20}, {10, 20, 1024, 700}},       {{100000, 100000}, {0, 0}, {0, 0, 1920, 1200}},
        {{800, 600}, {100000, -5000}, {1120, 0, 800, 600}}, {{-1, -1}, {200, 200}, {200, 200, 600, 400}},
        {{10, 10}, {-100000, 100000}, {0, 1050, 200, 150}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.placed, MorvelMainWindow::placementOnScreen(c.size, c.position, screen))
            << c.size.width() << " x " << c.size.height() << " at " << c.position.x() << ", " << c.position.y();
    // The screen need not start at the origin: the size is cut to 300 by 200, and the position 0,
    // 0 moves up to the screen's own corner at 50, 60.
    EXPECT_EQ(QRect(50, 60, 300, 200),
              MorvelMainWindow::placementOnScreen({1000, 1000}, {0, 0}, QRect(50, 60, 300, 200)));
}
