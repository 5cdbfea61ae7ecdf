// The console page and module with the framework's kernel thread running
// the test kernel program: a line typed in the prompt reaches the kernel,
// its output, information, warnings and errors come back in their kinds,
// a long listing moves to a listing page and the module's commands reach
// the kernel.

#include "GuiInterface.h"
#include "GuiProgram.h"
#include "GuiTextIO.h"
#include "PrintOutput.h"
#include "PrintOutputBody.h"
#include "PrintPage.h"
#include "Prompt.h"
#include "PromptLineEdit.h"
#include "TerminalModule.h"
#include "TerminalPage.h"
#include "TestApplication.h"
#include "TextOutput.h"

#include "brandol/GuiSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using namespace morvel3d;

TestApplication* app() { return TestApplication::get(); }

// Waits until the condition holds, at most a minute.
bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 60000)
        QTest::qWait(20);
    return condition();
}

bool hasLine(const TerminalPage& page, int kind, const QString& text) {
    for (const auto* line : page.output()->document())
        if (line->kind == kind && line->text == text) return true;
    return false;
}

class ConsoleKernel : public testing::Test {
protected:
    void SetUp() override {
        program_ = GuiProgram::global_;
        settings_ = GuiSettings::global_;
        app()->setup("TestKernel", 9, 0, 36);
        app()->setStartupProjectChoice(4);
    }
    void TearDown() override {
        page.reset();
        commands.reset();
        GuiProgram::global_ = program_;
        GuiSettings::global_ = settings_;
        app()->setup("TestKernel", 9, 0, 36);
    }
    bool start() {
        commands = std::make_unique<GuiInterface>();
        QSignalSpy started(commands.get(), &GuiInterface::startupSignal);
        page = std::make_unique<TerminalPage>();
        page->resize(900, 500);
        page->show();
        if (!commands->startKernel(QThread::LowPriority) || !commands->initializeKernel()) return false;
        if (!commands->launchKernel({})) return false;
        return started.wait(120000) || started.count() > 0;
    }
    void type(const QString& line) {
        page->prompt()->lineEdit()->setText(line);
        QTest::keyClick(page->prompt()->lineEdit(), Qt::Key_Return);
    }
    std::unique_ptr<GuiInterface> commands;
    std::unique_ptr<TerminalPage> page;
    GuiProgram* program_ = nullptr;
    GuiSettings* settings_ = nullptr;
};

TEST_F(ConsoleKernel, typedLinesRunAndTheKernelsTextsComeBackInTheirKinds) {
    ASSERT_TRUE(start());
    EXPECT_TRUE(waitFor([&] { return page->prompt()->label()->text() == "Dravo> "; }));
    type("echo hello");
    type("note Cycle 10");
    type("warn Time step reduced");
    type("error expected failure");
    EXPECT_TRUE(waitFor([&] { return hasLine(*page, 3, "*** expected failure"); }));
    EXPECT_TRUE(hasLine(*page, 0, "hello"));
    EXPECT_TRUE(hasLine(*page, 1, "--- Cycle 10"));
    EXPECT_TRUE(hasLine(*page, 2, "+++ Time step reduced"));
    // the warning comes after the output the kernel flushed before it
    int echo = -1, warning = -1, i = 0;
    for (const auto* line : page->output()->document()) {
        if (line->text == "hello") echo = i;
        if (line->text == "+++ Time step reduced") warning = i;
        ++i;
    }
    EXPECT_LT(echo, warning);
}

TEST_F(ConsoleKernel, aLongListingMovesToAListingPage) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(commands->textIO()->moveListing());
    const int limit = commands->textIO()->lineLimit();
    type(QString("lines %1").arg(limit + 5));
    ASSERT_TRUE(waitFor([&] { return !PrintPage::pageList().isEmpty() && page->paginationMode() == 0; }));
    PrintPage* listing = PrintPage::pageList().first();
    EXPECT_EQ("List lines", listing->getPageTitle());
    EXPECT_TRUE(listing->outputView()->body()->toPlainText().contains(QString("line %1\n").arg(limit + 5)));
    delete listing;
    // a short one stays in the console
    type("lines 2");
    EXPECT_TRUE(waitFor([&] { return hasLine(*page, 0, "line 2"); }));
    EXPECT_TRUE(PrintPage::pageList().isEmpty());
}

TEST_F(ConsoleKernel, theModulesCommandsReachTheKernel) {
    ASSERT_TRUE(start());
    TerminalModule module;
    module.initialize();
    // enabled once the kernel thread reports itself idle
    EXPECT_TRUE(waitFor([&] { return module.newAction()->isEnabled(); }));
    // the kernel knows no "new": its error comes back in the console
    page->setErrorDialog(false);
    module.newAction()->trigger();
    EXPECT_TRUE(waitFor([&] { return hasLine(*page, 3, "*** Unknown command new"); }));
    module.executeCall(QDir::current().filePath("in/run.dat"));
    EXPECT_TRUE(waitFor([&] { return hasLine(*page, 3, "*** Unknown command call"); }));
}

} // namespace
