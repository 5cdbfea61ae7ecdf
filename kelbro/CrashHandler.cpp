/*
 * Turns the first fatal signal into a text report, a dump and a notice, then lets the signal end
 * the process. Installation routes the signals to one handler, which wraps what the kernel passes
 * it into a context and hands that to the reporting function. A one-shot flag admits a single
 * report, and the stored thread id tells the handler whether a later signal comes from the
 * reporting thread or from another.
 */
#include "CrashHandler.h"

#include "SystemExceptionData.h"
#include "native/ProcessServices.h"
#include "native/SignalSafeText.h"
#include "plenth/System.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kelbro {

namespace {

const char kShutdownMessage[] = "System Exception!\nForcing shutdown.\nReport files errorlog.txt and errorlog.dmp may "
                                "have been created in the current directory.";

// Set by the first report and never cleared, so test_and_set returns false exactly once in the
// process.
std::atomic_flag handled = ATOMIC_FLAG_INIT;
// Zero means that no report has begun; Linux thread ids are positive, so it cannot match a real
// thread.
std::atomic<long> reportingThread{0};
static_assert(std::atomic<long>::is_always_lock_free, "the thread id is read in a signal handler");

long currentThread() { return long(::syscall(SYS_gettid)); }

void writeLine(int fd, const char* text) {
    native::writeAll(fd, text, std::strlen(text));
    native::writeAll(fd, "\n", 1);
}

void writeTextReport() {
    const int fd = ::open("errorlog.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    writeLine(fd, systemExceptionData.codeName);
    const auto [year, month, day, hour, minute, second] = native::getTime();
    native::SignalSafeText<64> time;
    // 5 March 2024 at 09:07:02 gives "2024:3:5:9:7:2".
    time.decimal(year).text(":").decimal(month).text(":").decimal(day).text(":");
    time.decimal(hour).text(":").decimal(minute).text(":").decimal(second).text("\n");
    time.writeTo(fd);
    std::array<char, 1024> text;
    native::getExecutableFilePath(&text);
    writeLine(fd, text.data());
    morvel::system::getOSName(text);
    writeLine(fd, text.data());
    ::close(fd);
}

const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};

void onCrashSignal(int signal, siginfo_t* info, void* userContext) {
    const long reporter = reportingThread.load();
    // A reporter that crashes with a different signal must not wait for itself: it takes the other
    // branch, where the set flag makes the report return at once, and goes on to the default
    // action.
    if (reporter != 0 && reporter != currentThread()) {
        // Another thread writes the report and then ends the process.
        for (int i = 0; i < 100; ++i) {
            struct timespec pause = {0, 100000000};
            ::nanosleep(&pause, nullptr);
        }
    } else {
        native::CrashContext context;
        context.signal = signal;
        context.info = info;
        context.userContext = userContext;
        handleSystemException(&context);
    }
    // The default action back; the signal, blocked while this runs, ends
    // the process on return.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

int handleSystemException(void* crashContext) {
    if (handled.test_and_set()) return 1;
    reportingThread.store(currentThread());

    writeTextReport();
    native::makeDumpFile(crashContext);

    char arguments[2048] = "CRASH";
    writeLine(STDERR_FILENO, arguments);
    if (systemExceptionData.autoTest) {
        native::logError(kShutdownMessage, systemExceptionData.autoTestLogPath);
        return 1;
    }
    writeLine(STDERR_FILENO, systemExceptionData.supportToolPath);
    writeLine(STDERR_FILENO, arguments);
    if (!native::launchProcess(systemExceptionData.supportToolPath, arguments)) native::reportError(kShutdownMessage);
    return 1;
}

bool installSystemExceptionHandler() {
    // Static because the kernel keeps using this memory after the function has returned.
    static char alternateStack[128 * 1024];
    stack_t stack = {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof(alternateStack);
    bool ok = ::sigaltstack(&stack, nullptr) == 0;
    struct sigaction action = {};
    action.sa_sigaction = onCrashSignal;
    // No SA_RESETHAND: a crash of a second thread must still reach the
    // handler to wait there. A fault inside the handler, its signal blocked,
    // ends the process by the default action.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // The empty mask blocks no further signals; the one being handled is blocked anyway, as
    // SA_NODEFER is not set.
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals)
        ok = ::sigaction(signal, &action, nullptr) == 0 && ok;
    return ok;
}

} // namespace kelbro
