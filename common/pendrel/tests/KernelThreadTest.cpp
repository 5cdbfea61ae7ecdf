// The framework's kernel thread with the test kernel program: loading only
// from the program's folder, the three hand-shakes, the identity, commands
// and their results, paged output, prompts, GUI and PLOT commands, message
// boxes, failures of the kernel and its shut-down.

#include "GuiInterface.h"
#include "GuiKernel.h"
#include "GuiKernelCommunication.h"
#include "GuiProgram.h"
#include "GuiTextIO.h"
#include "TestApplication.h"
#include "UserInterface.h"

#include "support/ModalAnswer.h"

#include "brandol/GuiSettings.h"

#include "morvel/IParse.h"
#include "morvel/IProgram.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using namespace morvel3d;

TestApplication* app() { return TestApplication::get(); }

} // namespace

// The caller of a queued command.
class Receiver : public QObject {
    Q_OBJECT

public:
    QList<QPair<quintptr, QString>> answers;

public slots:
    // The slot is looked up by its text through SLOT(), so its name and parameter types must match
    // the string given to pushCommand.
    void done(quintptr id, const QString& result) { answers.append({id, result}); }
};

namespace {

// Takes every output batch as the console would, acknowledging it.
class Console : public QObject {
public:
    // The console keeps a plain pointer to the text object owned by the command interface, so it
    // must be destroyed before that interface.
    explicit Console(GuiTextIO* io) : io_(io) {
        connect(io, &GuiTextIO::outputSignal, this, [this](const QString& s) {
            text += s;
            io_->outputResponse();
        });
        connect(io, &GuiTextIO::paginationWaitSignal, this, [this] {
            ++pageWaits;
            // The count is raised before the comparison, so escapeAt = 1 escapes at the first
            // wait. The default of -1 never matches, and every page is then continued.
            io_->paginationResponse(escapeAt == pageWaits);
        });
    }
    QString text;
    int pageWaits = 0;
    int escapeAt = -1;

private:
    GuiTextIO* io_;
};

// A command interface whose kernel thread runs the test kernel program. The
// interface's program-access object and the kernel's session settings take
// the application's places and clear them when they go; the application's
// come back after each test.
class Kernel : public testing::Test {
protected:
    void SetUp() override {
        // The globals are saved before any GuiInterface exists, because building one and starting
        // its kernel replaces them.
        program_ = GuiProgram::global_;
        settings_ = GuiSettings::global_;
        app()->setup("TestKernel", 9, 0, 36);
        app()->setStartupProjectChoice(4);
        // The environment belongs to the whole process, so a value set by an earlier test would
        // otherwise steer this test's kernel too.
        qunsetenv("DRAVO_TEST_KERNEL_INIT");
        qunsetenv("DRAVO_TEST_KERNEL_STARTUP");
        qunsetenv("DRAVO_TEST_KERNEL_IDENT");
    }
    void TearDown() override {
        // The console and the spy are tied to objects of the command interface and go first. The
        // globals are put back only after the interface has gone, since its going clears them.
        console.reset();
        started.reset();
        commands.reset();
        GuiProgram::global_ = program_;
        GuiSettings::global_ = settings_;
        // Tests change the program name, and the kernel's identity changes the version suffix;
        // both are set back for whatever test runs next.
        app()->setup("TestKernel", 9, 0, 36);
        app()->setStartupProjectChoice(4);
        app()->setVersionSuffix(QString());
    }
    // Starts the kernel through its three hand-shakes.
    bool start() {
        commands = std::make_unique<GuiInterface>();
        // The console listens before the kernel starts, so output written during the hand-shakes
        // is taken and acknowledged too.
        console = std::make_unique<Console>(commands->textIO());
        started = std::make_unique<QSignalSpy>(commands.get(), &GuiInterface::startupSignal);
        // The order is fixed: load and start the thread, initialize, then launch. The first step
        // that fails ends the start, and the later ones are not tried.
        if (!commands->startKernel(QThread::LowPriority) || !commands->initializeKernel()) return false;
        if (!commands->launchKernel({})) return false;
        // wait() sees only a signal that arrives while it waits; the count covers one that came
        // during the launch.
        return started->wait(120000) || started->count() > 0;
    }
    std::unique_ptr<GuiInterface> commands;
    std::unique_ptr<Console> console;
    std::unique_ptr<QSignalSpy> started;
    GuiProgram* program_ = nullptr;
    GuiSettings* settings_ = nullptr;
};

TEST_F(Kernel, startsThroughTheHandShakesAndRunsCommands) {
    ASSERT_TRUE(start());
    GuiKernel* thread = commands->kernelThread();
    EXPECT_TRUE(thread->isStarted());
    EXPECT_EQ("[test kernel]", GuiInterface::getTitleText());
    // The kernel's identity puts its own prefix on the extension, "prj" becoming "tkprj". A kernel
    // without identity leaves it as "prj".
    EXPECT_EQ("tkprj", GuiInterface::getExtension("prj"));
    EXPECT_EQ("TestKernel 9", GuiInterface::getFolderName());
    EXPECT_EQ((QStringList{"*.tkdat", "*.dat", "*.qul", "*.tkqul", "*.dvr", "*.tkdvr"}),
              GuiInterface::getDataFileFilters());
    EXPECT_EQ("Beta", app()->getVersionSuffix()); // build kind 2
    EXPECT_NE(nullptr, GuiSettings::global_);
    EXPECT_EQ(commands->programAccess()->program(), thread->program());

    // sendCommand() returns the error text of the command, empty on success. What the command
    // prints goes to the console instead, and is there by the time the call returns.
    EXPECT_EQ(QString(), commands->textIO()->sendCommand("echo hello kernel"));
    EXPECT_TRUE(console->text.contains("hello kernel\n"));
    EXPECT_EQ("bad input", commands->textIO()->sendCommand("error bad input"));
    // A command that failed leaves the kernel running, and its error does not stick to the next
    // command.
    EXPECT_EQ(QString(), commands->textIO()->sendCommand("echo fine again"));
    EXPECT_GT(GuiInterface::getCurrentStep(), 0u);

    // a queued command answers its caller's slot with its id and result
    Receiver receiver;
    // The failing command is only queued here. Sending another one after it returns when both have
    // run, and processEvents() then delivers an answer that still waits in the GUI thread's queue.
    commands->textIO()->pushCommand("error queued failure", &receiver, SLOT(done(quintptr, QString)), 77);
    commands->textIO()->sendCommand("echo after");
    QCoreApplication::processEvents();
    ASSERT_EQ(1, receiver.answers.size());
    EXPECT_EQ(77u, receiver.answers[0].first);
    EXPECT_EQ("queued failure", receiver.answers[0].second);

    // while the kernel waits for a command it is not processing
    EXPECT_FALSE(GuiInterface::isProcessing());
    // The spy is set up before the command is queued, so that the signal cannot be missed. An
    // empty text in it marks an ordinary end, whereas a failure would put its message there.
    QSignalSpy quit(commands.get(), &GuiInterface::quitSignal);
    commands->textIO()->pushCommand("quit");
    ASSERT_TRUE(quit.wait(120000));
    EXPECT_TRUE(quit[0][0].toString().isEmpty());
    EXPECT_TRUE(commands->programAccess()->isDone());
}

TEST_F(Kernel, longListingsArePagedWithTheirHeaderAndEscapeStopsThem) {
    ASSERT_TRUE(start());
    GuiTextIO* io = commands->textIO();
    io->setPageLength(7);
    // Two lines of the length set are kept back: 7 leaves 5 and 8 leaves 6.
    EXPECT_EQ(5, io->pageLength());
    io->setPageLength(8);
    EXPECT_EQ(6, io->pageLength());
    io->setMoveListing(false);
    EXPECT_EQ(QString(), io->sendCommand("lines 14"));
    // Two waits cut the listing into three pages, which is why the header is counted three times
    // below: once at the start and once after each wait.
    EXPECT_EQ(2, console->pageWaits);
    // the header opens every page after the first
    EXPECT_EQ(3, console->text.count("Header\n"));
    EXPECT_TRUE(console->text.contains("line 14\n"));
    // The waits add up over commands, so the count is cleared to let escapeAt = 1 mean the first
    // page of the next listing.
    console->pageWaits = 0;
    console->escapeAt = 1;
    // Escaping a page is reported as the command's error, so the caller can tell a stopped listing
    // from a complete one.
    EXPECT_EQ("Execution interrupted.", io->sendCommand("lines 20"));
    // moved listings are not paged
    console->pageWaits = 0;
    io->setMoveListing(true);
    io->sendCommand("lines 20");
    EXPECT_EQ(0, console->pageWaits);
    QSignalSpy moved(io, &GuiTextIO::moveListingSignal);
    // Setting the value it already has announces nothing.
    io->setMoveListing(true);
    EXPECT_EQ(0, moved.count());
}

TEST_F(Kernel, promptsKeysAndMessageBoxesAreAnsweredOnTheGuiThread) {
    ASSERT_TRUE(start());
    GuiKernelCommunication* user = commands->communication();
    QObject::connect(user, &GuiKernelCommunication::promptSignal, user, [user] {
        // A key does not answer a prompt: only returnPrompt() below gives the kernel its 1.
        user->returnKey(Qt::Key_A); // stored, wakes nobody
        user->returnPrompt(1);
    });
    QObject::connect(user, &GuiKernelCommunication::getKeySignal, user, [user] { user->returnKey(Qt::Key_Q); });
    commands->textIO()->sendCommand("prompt");
    EXPECT_TRUE(console->text.contains("answer 1\n"));
    // The key A stored during the prompt must not answer this request. The kernel has to get the Q
    // returned for it.
    commands->textIO()->sendCommand("key");
    EXPECT_TRUE(console->text.contains(QStringLiteral("key %1\n").arg(int(Qt::Key_Q))));

    // a message box of type 4 answered No
    UserInterface ui;
    // The kernel's requests for message boxes reach the user interface object only once it is
    // registered.
    UserInterface::registerWithProgram();
    // The answer is prepared before the command is sent, as sendCommand() does not return until
    // the box has been closed.
    const auto answer1 = modal::answer([](QWidget* box) { modal::press(box, "No"); });
    commands->textIO()->sendCommand("ask");
    EXPECT_TRUE(console->text.contains("asked 1\n"));
}

// The PLOT command's receiver on the GUI thread.
struct PlotReceiver : QObject {
    QStringList words;
    bool fail = false;
    void take(const morvel::IParse& command) {
        // The words arrive without the leading "plot", and they are kept before the failure is
        // thrown.
        words = command.words();
        if (fail) throw std::runtime_error("no such plot item");
    }
};

TEST_F(Kernel, plotCommandsRunOnTheGuiThreadAndTheirFailureReachesTheKernel) {
    ASSERT_TRUE(start());
    GuiTextIO* io = commands->textIO();
    // no receiver: the command is dropped
    EXPECT_EQ(QString(), io->sendCommand("plot add scalebox"));
    PlotReceiver receiver;
    auto c = QObject::connect(commands->communication(), &GuiKernelCommunication::plotCommandSignal, &receiver,
                              &PlotReceiver::take);
    EXPECT_EQ(QString(), io->sendCommand("plot add scalebox"));
    EXPECT_EQ((QStringList{"add", "scalebox"}), receiver.words);
    receiver.fail = true;
    // the receiver's failure reaches the kernel as an exception with its
    // text, which the kernel reports as the command's error
    EXPECT_EQ("no such plot item", io->sendCommand("plot add legend"));
    receiver.fail = false;
    // The failure belongs to its one command: the same words succeed again once the receiver no
    // longer throws, and go on doing so.
    EXPECT_EQ(QString(), io->sendCommand("plot add legend"));
    EXPECT_EQ(QString(), io->sendCommand("plot add legend"));
    QObject::disconnect(c);
}

TEST_F(Kernel, aFailureThatLeavesTheCommandLoopEndsTheKernelWithItsText) {
    ASSERT_TRUE(start());
    QSignalSpy quit(commands.get(), &GuiInterface::quitSignal);
    QString fatal, title;
    // Text and title are read before OK is pressed, because the press closes the box.
    const auto answer1 = modal::answer([&](QWidget* box) {
        fatal = modal::text(box);
        title = box->windowTitle();
        modal::press(box, "OK");
    });
    commands->textIO()->pushCommand("throw the lattice broke");
    ASSERT_TRUE(quit.wait(120000));
    // The text of the exception goes with the quit signal, unlike the empty text of an ordinary
    // quit.
    EXPECT_EQ("the lattice broke", quit[0][0].toString());
    QElapsedTimer clock;
    clock.start();
    // The quit signal may come before the box has been shown and answered, so events are processed
    // until its text is there, for two minutes at most.
    while (fatal.isEmpty() && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ("the lattice broke", fatal);
    EXPECT_EQ("Fatal Error", title);
    EXPECT_TRUE(commands->programAccess()->isDone());
}

TEST_F(Kernel, aKernelWithoutIdentityIsAnAlpha) {
    // The variable is set before start(), so that the kernel finds it when it runs.
    qputenv("DRAVO_TEST_KERNEL_IDENT", "none");
    ASSERT_TRUE(start());
    EXPECT_EQ("Alpha", app()->getVersionSuffix());
    EXPECT_TRUE(GuiInterface::getTitleText().isEmpty());
    EXPECT_EQ("prj", GuiInterface::getExtension("prj"));
    qputenv("DRAVO_TEST_KERNEL_IDENT", "5");
    // The first interface is destroyed before the second is built, so the two never hold the
    // application's places at the same time.
    commands.reset();
    ASSERT_TRUE(start());
    // The suffix was "Alpha" a moment ago, so a release has to clear it actively and not just
    // leave it alone.
    EXPECT_TRUE(app()->getVersionSuffix().isEmpty()); // a release
}

TEST_F(Kernel, aStartUpThatQuitsRunsNoCommand) {
    qputenv("DRAVO_TEST_KERNEL_STARTUP", "quit");
    commands = std::make_unique<GuiInterface>();
    // The steps of start() are written out here so that the quit spy is connected before the
    // launch, which may already bring the end.
    QSignalSpy started(commands.get(), &GuiInterface::startupSignal);
    QSignalSpy quit(commands.get(), &GuiInterface::quitSignal);
    ASSERT_TRUE(commands->startKernel(QThread::LowPriority));
    ASSERT_TRUE(commands->initializeKernel());
    ASSERT_TRUE(commands->launchKernel({}));
    ASSERT_TRUE(quit.wait(120000));
    // The start-up is announced even when it ends in a quit, so a receiver of startupSignal cannot
    // conclude that commands will follow.
    EXPECT_EQ(1, started.count());
    EXPECT_TRUE(quit[0][0].toString().isEmpty());
    EXPECT_EQ(0, commands->textIO()->getInputCount());
    // shutting down a kernel that has gone returns at once, showing nothing
    commands->shutdown(QString());
}

TEST_F(Kernel, aKernelThatFailsToInitializeIsReportedAndDeleted) {
    qputenv("DRAVO_TEST_KERNEL_INIT", "fail");
    commands = std::make_unique<GuiInterface>();
    ASSERT_TRUE(commands->startKernel(QThread::LowPriority));
    QString shown;
    // The box is shown from within initializeKernel(), so its answer must be ready before the
    // call.
    const auto answer1 = modal::answer([&](QWidget* box) {
        shown = modal::text(box);
        modal::press(box, "OK");
    });
    EXPECT_FALSE(commands->initializeKernel());
    EXPECT_EQ("Kernel failed to initialize.", shown);
    // The thread object outlives the failure; only its program is gone, so callers must check
    // program() for null.
    EXPECT_EQ(nullptr, commands->kernelThread()->program());
}

TEST_F(Kernel, kernelProgramsLoadOnlyFromTheProgramsFolder) {
    // a copy of the kernel program in the current directory, under a name
    // the program's folder does not hold, is not loaded
    QTemporaryDir here;
    const QString original = QCoreApplication::applicationDirPath() + "/TestKernel.kernel9";
    // The file does exist under the name asked for, so a search of the current directory would
    // find it. The refusal below is therefore due to the place and not to a missing file.
    ASSERT_TRUE(QFile::copy(original, here.filePath("Stray.kernel9")));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(here.path());
    app()->setup("Stray", 9, 0, 36);
    commands = std::make_unique<GuiInterface>();
    QString shown;
    const auto answer1 = modal::answer([&](QWidget* box) {
        shown = modal::text(box);
        modal::press(box, "OK");
    });
    // A failed EXPECT lets the test run on, so the current directory is set back in either case,
    // before the temporary folder is removed.
    EXPECT_FALSE(commands->startKernel(QThread::LowPriority));
    QDir::setCurrent(previous);
    // The message names the full path in the program's folder, which shows where the kernel was
    // looked for.
    EXPECT_TRUE(shown.contains(QCoreApplication::applicationDirPath() + "/Stray.kernel9")) << shown.toStdString();
    EXPECT_EQ(nullptr, commands->kernelThread()->program());
}

TEST_F(Kernel, theMessageBoxesOfTheUserInterfaceRequests) {
    UserInterface ui;
    struct Case {
        int type;
        const char* press; // null: Escape
        int answer;
    };
    // The answer depends on the button and not on the type: OK gives 0, No gives 1 and Cancel
    // gives 2. Escape counts as Cancel, with type 0 too.
    const Case cases[] = {{4, "No", 1}, {0, nullptr, 2}, {7, "OK", 0}, {5, "Cancel", 2}, {2, "OK", 0}};
    for (const Case& c : cases) {
        // -1 is no possible answer of these cases, so it marks that the box is still open.
        int answer = -1;
        // The request comes from a second thread, as it would from the kernel. The box needs the
        // GUI thread's event loop, which runs only in the loop below, so the answer prepared next
        // is in time.
        std::thread kernel([&] { answer = ui.messageBox("Test", "Question", c.type); });
        const auto answer1 = modal::answer([&](QWidget* box) {
            if (c.press)
                modal::press(box, c.press);
            else
                modal::escape(box);
        });
        QElapsedTimer clock;
        clock.start();
        while (answer < 0 && clock.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Joining before the loop has ended would block the GUI thread, on which the box waits for
        // its answer, and neither thread would go on.
        kernel.join();
        EXPECT_EQ(c.answer, answer) << "type " << c.type;
    }
    // Escape gives an empty text, so the start value must be something else for the loop to notice
    // the answer. The proposed "start" is not returned either.
    QString text = "unset";
    std::thread kernel([&] { text = ui.inputBox("Name?", "start"); });
    const auto answer2 = modal::answer([](QWidget* box) { modal::escape(box); });
    QElapsedTimer clock;
    clock.start();
    while (text == "unset" && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    kernel.join();
    EXPECT_TRUE(text.isEmpty());
}

} // namespace

#include "KernelThreadTest.moc"
