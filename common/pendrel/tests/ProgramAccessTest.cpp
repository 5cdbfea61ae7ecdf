// Program access between threads: claims, access windows, the hand-over
// with a waiting kernel, done and quit, interrupts, and the timed lock.

#include "GuiProgram.h"
#include "TimedLocker.h"

#include "support/QtPrinters.h"

#include "cassel/ProgramAccess.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

using morvel3d::AllowAccess;
using morvel3d::ClaimProgram;
using morvel3d::GuiProgram;
using morvel3d::ProgramAccess;

// A program-access object of its own for each test; the application's
// comes back when it goes (a new one takes GuiProgram::global_ and clears it
// when deleted).
class Access : public testing::Test {
protected:
    void SetUp() override {
        // Both pointers are read before the new object exists, because its constructor takes over
        // the global one; read afterwards, they would name the test's own object.
        before_ = ProgramAccess::instance();
        global_ = GuiProgram::global_;
        access = new GuiProgram;
    }
    void TearDown() override {
        delete access;
        // This has to follow the delete: the destructor clears the pointer, so restoring it first
        // would leave it null for the next test.
        GuiProgram::global_ = global_;
        EXPECT_EQ(before_, ProgramAccess::instance());
    }
    GuiProgram* access = nullptr;
    ProgramAccess* before_ = nullptr;
    GuiProgram* global_ = nullptr;
};

TEST_F(Access, withoutAKernelThreadEveryClaimIsGrantedAtOnce) {
    EXPECT_EQ(access, ProgramAccess::instance());
    {
        // The count goes by claims, not by threads: two claims on this one thread make 2,
        // releasing a makes 1, and the end of the scope releases b. The destructor of a must not
        // count down a second time, or the final check would see -1.
        ClaimProgram a, b;
        EXPECT_TRUE(a.granted());
        EXPECT_TRUE(b.granted());
        EXPECT_EQ(2, access->claimCount());
        EXPECT_FALSE(access->isAccessGranted()); // no window is open
        a.release();
        EXPECT_EQ(1, access->claimCount());
    }
    EXPECT_EQ(0, access->claimCount());
}

TEST_F(Access, nestedWindowsCloseAtOnceAndOnlyTheOutermostWaitsForClaims) {
    access->allowAccess();
    access->allowAccess();
    EXPECT_EQ(2, access->allowDepth());
    EXPECT_EQ(2, access->getHandOverCount());
    ClaimProgram claim;
    EXPECT_TRUE(access->isAccessGranted());
    // If this call waited, the test would block itself, since the claim is held by this same
    // thread. The depth goes from 2 to 1 and the window stays open.
    access->reclaimAccess(); // inner: no wait with the claim held
    EXPECT_EQ(1, access->allowDepth());
    std::atomic<bool> closed{false};
    // The outermost close blocks until the claim is gone, so it needs a thread of its own while
    // this one keeps the claim and then releases it.
    std::thread kernel([&] {
        access->reclaimAccess();
        closed = true;
    });
    // The pause gives the other thread time to reach its wait. A slow start cannot make the next
    // check fail, because closed is set after the reclaim returns.
    QThread::msleep(50);
    EXPECT_FALSE(closed); // waits for the claim
    claim.release();
    kernel.join();
    EXPECT_TRUE(closed);
    EXPECT_EQ(0, access->allowDepth());
    // with no claim the outermost window closes at once
    access->allowAccess();
    access->reclaimAccess();
    EXPECT_EQ(0, access->allowDepth());
}

TEST_F(Access, aClaimWhileTheKernelWorksWaitsForItsNextWindow) {
    // With the kernel marked active a claim has to wait for a window; in the first test, without
    // this mark, claims were granted with no window open.
    access->setKernelActive(true);
    EXPECT_FALSE(ClaimProgram(20).granted()); // no window within 20 ms
    // The window opens after about 30 ms and closes when the thread's function ends, so the claim
    // below normally begins its wait before there is a window.
    std::thread kernel([&] {
        QThread::msleep(30);
        AllowAccess window;
        QThread::msleep(30);
    });
    {
        // The claim's scope ends before the join. Held across it, the claim would keep the closing
        // window waiting while this thread waits for that one.
        ClaimProgram claim;
        EXPECT_TRUE(claim.granted());
        EXPECT_TRUE(access->isAccessGranted());
    }
    kernel.join();
    EXPECT_EQ(0, access->allowDepth());
    access->setKernelActive(false);
}

TEST_F(Access, aClaimHeldPastTheReclaimTimeOutFailsTheKernelWithBalancedCounts) {
    // The limit is in milliseconds: 1000 appears as "1 second" in the message expected below.
    access->setReclaimTimeout(1000);
    access->allowAccess();
    ClaimProgram claim;
    QString failure;
    // The exception is caught inside the thread, because one that leaves a thread's function ends
    // the whole program. The text is read after the join, so it needs no lock.
    std::thread kernel([&] {
        try {
            access->reclaimAccess();
        } catch (const Exception& e) {
            failure = e.message();
        }
    });
    kernel.join();
    EXPECT_EQ("1 second timeout waiting for GUI to return control to kernel!", failure);
    // The failed reclaim still counts its window down, from 1 to 0; otherwise a later window would
    // look nested.
    EXPECT_EQ(0, access->allowDepth());
}

TEST_F(Access, doneEndsWaitsOnceAndQuitIsRaisedOnce) {
    QSignalSpy done(access, &GuiProgram::doneSignal);
    access->allowAccess();
    ClaimProgram claim;
    // Nothing catches an exception here, so the reclaim must return normally when done ends its
    // wait, although the claim is still held.
    std::thread kernel([&] { access->reclaimAccess(); });
    QThread::msleep(30);
    access->setDone();
    access->setDone();
    kernel.join();
    EXPECT_EQ(1, done.count());
    EXPECT_EQ(nullptr, access->program());
    // The count is noted after done and compared with itself, so the test does not depend on what
    // done makes of the claim still open.
    const int claims = access->claimCount();
    claim.release(); // after done a release counts nothing
    EXPECT_EQ(claims, access->claimCount());
    EXPECT_THROW(access->checkQuit(), Exception);
    EXPECT_NO_THROW(access->checkQuit());
    EXPECT_NO_THROW(access->checkQuit());
    EXPECT_FALSE(ClaimProgram().granted());
}

TEST_F(Access, anInterruptIsTakenOnce) {
    access->setInterrupt();
    EXPECT_TRUE(access->takeInterrupt());
    EXPECT_FALSE(access->takeInterrupt());
    access->setInterrupt();
    access->clearInterruptAndContinue();
    EXPECT_FALSE(access->takeInterrupt());
    // after done the quit comes first, once
    access->setInterrupt();
    // The quit does not use up the pending interrupt: the first take throws for the quit, the
    // second returns true for the interrupt set before it.
    access->setQuit();
    EXPECT_THROW(access->takeInterrupt(), Exception);
    EXPECT_TRUE(access->takeInterrupt());
}

TEST(TimedLocker, aMutexNotObtainedNamesWhereItWasAsked) {
    QMutex mutex;
    // The two flags make a hand-shake: held tells that the other thread has the mutex, release
    // lets it go on. The unlock stays in the thread that locked, as QMutex requires.
    std::atomic<bool> held{false}, release{false};
    std::thread holder([&] {
        mutex.lock();
        held = true;
        while (!release)
            QThread::msleep(1);
        mutex.unlock();
    });
    // Without this wait the locker below could get the mutex before the holder does, and no
    // time-out would come.
    while (!held)
        QThread::msleep(1);
    try {
        // The number and the name come back in the message in this order; the last argument is the
        // limit of 20 ms.
        morvel3d::TimedLocker locker(mutex, 123, "common/pendrel/src/guiprogram", 20);
        ADD_FAILURE() << "locked a held mutex";
    } catch (const Exception& e) {
        EXPECT_STREQ("Mutex timeout in 123 / common/pendrel/src/guiprogram.", e.what());
    }
    release = true;
    holder.join();
    // After the join the mutex is free, so the same short limit is enough; a time-out here would
    // throw and fail the test.
    morvel3d::TimedLocker locker(mutex, 1, "here", 20);
}

} // namespace
