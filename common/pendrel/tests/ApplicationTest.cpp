// The framework application: version texts, the guard of notify, tool
// tips, application-wide filters, the splash screen and the message handler;
// the test programs' guard against a modal dialog nobody answers.

#include "TestApplication.h"

#include "support/ModalAnswer.h"
#include "support/UnansweredModal.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QImage>
#include <QSignalSpy>
#include <QSplashScreen>
#include <QTemporaryDir>

#include <new>
#include <stdexcept>

namespace {

using morvel3d::MorvelApplication;

TestApplication* app() { return TestApplication::get(); }

TEST(MorvelApplication, versionTexts) {
    struct Case {
        int version;
        const char* number;
        const char* name;
    };
    // The number text is the version divided by 100 with two decimals, so 1234 gives 12.34. The
    // name takes the digits as they are for 700 and 1234, but the single digit 9 becomes 900.
    const Case cases[] = {{700, "7.00", "Dravo700"}, {9, "0.09", "Dravo900"}, {1234, "12.34", "Dravo1234"}};
    for (const Case& c : cases) {
        app()->setup("Dravo", c.version, 0, 36);
        EXPECT_EQ(c.number, app()->getVersionNumberText());
        EXPECT_EQ(c.name, app()->applicationName());
    }
    // Leaves the shared application at version 9, in step with the title Dravo 0.09 that the
    // exception test below expects of its box.
    app()->setup("Dravo", 9, 0, 36);
    // the set-up read the start-up choice of a first start
    EXPECT_EQ(0, app()->startupProjectChoice());
    app()->setStartupProjectChoice(4);
    EXPECT_EQ("Dravo 0.09", app()->getVersionText(false));
    EXPECT_EQ("Dravo 0.09.0", app()->getVersionText(true));
    app()->setVersionSuffix("Beta");
    EXPECT_EQ("Dravo 0.09.0 Beta", app()->getVersionText(true));
    EXPECT_EQ("Dravo 0.09", app()->getVersionText(false));
    // Takes the suffix off again, since the application object outlives this test.
    app()->setVersionSuffix(QString());
    EXPECT_EQ("Morvel", app()->organizationName());
    EXPECT_EQ("Dravo", MorvelApplication::programName());
    EXPECT_TRUE(MorvelApplication::autotestLogPath().endsWith("//autotest.log"));
}

// An object whose handler of user events throws what the test asks for.
class Thrower : public QObject {
public:
    std::function<void()> toss;
    int delivered = 0;
    // Counts the event before throwing, so a delivery that ends in an exception is counted too.
    // Other event types go to QObject and leave the count alone.
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        ++delivered;
        if (toss) toss();
        return true;
    }
};

TEST(MorvelApplication, anExceptionOfAnEventHandlerIsShownAndTheProgramGoesOn) {
    struct Case {
        std::function<void()> toss;
        const char* shown;
    };
    // One case for each way the text is found: a fixed text for bad_alloc, what() for another
    // standard exception, and a fixed text for a thrown value that is no std::exception.
    const Case cases[] = {{[] { throw std::bad_alloc(); }, "Out of memory!"},
                          {[] { throw std::runtime_error("the lattice is empty"); }, "the lattice is empty"},
                          {[] { throw 42; }, "Unrecognized exception"}};
    for (const Case& c : cases) {
        Thrower thrower;
        thrower.toss = c.toss;
        QString text, title;
        // Set up before the event is sent, because the box is modal and sendEvent does not return
        // until it is closed.
        const auto answer1 = modal::answer([&](QWidget* w) {
            text = modal::text(w);
            title = w->windowTitle();
            modal::press(w, "OK");
        });
        QEvent event(QEvent::User);
        // The exception must not reach this call: it is caught on the way, and the event counts as
        // not handled.
        EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));
        EXPECT_EQ(c.shown, text);
        EXPECT_EQ("Dravo 0.09", title);
        // the next event is delivered as usual
        thrower.toss = nullptr;
        QEvent next(QEvent::User);
        EXPECT_TRUE(QCoreApplication::sendEvent(&thrower, &next));
        EXPECT_EQ(2, thrower.delivered);
    }
}

// Overrides event() without calling QObject, so the list holds exactly the events that got through
// to the object, in order of delivery.
class Recorder : public QObject {
public:
    QList<QEvent::Type> seen;
    bool event(QEvent* e) override {
        seen << e->type();
        return true;
    }
};

TEST(MorvelApplication, toolTipsCanBeSuppressed) {
    QSignalSpy changed(app(), &MorvelApplication::stopToolTipChanged);
    // Setting the value it already has must emit nothing; the spy therefore starts from zero for
    // the real change below.
    app()->setStopToolTip(false);
    EXPECT_EQ(0, changed.count());
    Recorder target;
    app()->setStopToolTip(true);
    EXPECT_EQ(1, changed.count());
    QEvent tip(QEvent::ToolTip), other(QEvent::User);
    // The suppressed tip is reported as unhandled and never reaches the target, while the user
    // event sent next does. Once suppression is off, the same tip event arrives, giving the list
    // User, ToolTip.
    EXPECT_FALSE(QCoreApplication::sendEvent(&target, &tip));
    QCoreApplication::sendEvent(&target, &other);
    EXPECT_EQ(QList<QEvent::Type>{QEvent::User}, target.seen);
    app()->setStopToolTip(false);
    QCoreApplication::sendEvent(&target, &tip);
    EXPECT_EQ((QList<QEvent::Type>{QEvent::User, QEvent::ToolTip}), target.seen);
}

class Consumer : public QObject {
public:
    QEvent::Type consumes;
    explicit Consumer(QEvent::Type t) : consumes(t) {}
    // Returning true ends the delivery, so the target does not see an event of the consumed type.
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == consumes; }
};

TEST(MorvelApplication, anApplicationWideFilterSeesEveryEventFirst) {
    // A newly registered type number, so the filter cannot swallow an event that Qt or another
    // test sends.
    const auto mine = QEvent::Type(QEvent::registerEventType());
    // Made on the heap so that it can be deleted while still registered. It would consume User
    // events, so the User event reaching the target at the end shows that the dead filter is no
    // longer asked.
    auto* gone = new Consumer(QEvent::User);
    app()->addEventFilter(gone);
    delete gone; // skipped from now on
    Consumer filter(mine);
    app()->addEventFilter(&filter);
    Recorder target;
    QEvent consumed(mine), passed(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&target, &consumed));
    EXPECT_TRUE(QCoreApplication::sendEvent(&target, &passed));
    EXPECT_EQ(QList<QEvent::Type>{QEvent::User}, target.seen);
}

TEST(MorvelApplication, theSplashScreenShowsOnceUntilItIsClosed) {
    QTemporaryDir dir;
    const QString image = dir.filePath("splash.png");
    QImage(40, 30, QImage::Format_RGB32).save(image);
    EXPECT_TRUE(app()->isSplashEnabled()); // the default of a first start

    // Three calls that must leave no splash screen: an empty path, a file that does not exist, and
    // a good image while the splash is disabled.
    app()->showSplashScreen(QString(), "x");
    EXPECT_EQ(nullptr, app()->getSplashScreen());
    app()->showSplashScreen(dir.filePath("missing.png"), "x");
    EXPECT_EQ(nullptr, app()->getSplashScreen());
    app()->setSplashEnabled(false);
    app()->showSplashScreen(image, "x");
    EXPECT_EQ(nullptr, app()->getSplashScreen());
    app()->setSplashEnabled(true);

    app()->showSplashScreen(image, "first");
    QWidget* shown = app()->getSplashScreen();
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(QSize(40, 30), static_cast<QSplashScreen*>(shown)->pixmap().size());
    // A second call while the screen is up changes neither the widget nor its message; only after
    // destroySplashScreen does a call make a screen again.
    app()->showSplashScreen(image, "second");
    EXPECT_EQ(shown, app()->getSplashScreen());
    EXPECT_EQ("first", app()->getSplashMessage());
    app()->destroySplashScreen();
    EXPECT_EQ(nullptr, app()->getSplashScreen());
    app()->showSplashScreen(image, "again");
    EXPECT_NE(nullptr, app()->getSplashScreen());
    app()->destroySplashScreen();
}

TEST(MorvelApplication, aNestedMessageIsForwardedAndEndsNothing) {
    recordedMessages().clear();
    QEventLoop loop;
    // Both timers fire inside the loop, the message first. Exit code 7 can only come from the
    // second timer, so it proves that the message did not end the loop.
    QTimer::singleShot(0, [] { qWarning("nest"); });
    QTimer::singleShot(20, [&] { loop.exit(7); });
    EXPECT_EQ(7, loop.exec());
    // the message reached the handler before the framework's; the one that
    // handler raised went to the standard error (Qt's own guard), and the
    // loop ran on to its own end
    EXPECT_EQ(QStringList{"nest"}, recordedMessages());
}

// The guard closes a box nobody answers and fails the test naming it,
// where the test program would otherwise wait for ever.
void openABoxNobodyAnswers() {
    UnansweredModal guard(200);
    QMessageBox::warning(nullptr, QStringLiteral("Lost"), QStringLiteral("Nobody reads this"));
}

TEST(UnansweredModal, closesABoxNobodyAnswersAndFailsTheTest) {
    // Passes only if the call yields exactly one non-fatal failure containing this text, so the
    // guard's failure is expected here and does not fail the test itself.
    EXPECT_NONFATAL_FAILURE(openABoxNobodyAnswers(),
                            "a modal QMessageBox \"Lost\" was left unanswered: Nobody reads this");
    EXPECT_EQ(nullptr, QApplication::activeModalWidget());
}

} // namespace
