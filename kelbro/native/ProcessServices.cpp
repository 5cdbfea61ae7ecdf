/*
 * Gives a crashing process the means to leave a record: a dump file, a log entry, a message on
 * stderr, another program started, its own path and the UTC time. Text is built in stack buffers
 * and leaves through writeAll, whether for a file, stderr or the launch pipe. The functions keep
 * no state between calls. Two paths end differently on failure: launchProcess learns of it from
 * its grandchild through a pipe, and logError falls back on reportError and returns.
 */
#include "native/ProcessServices.h"

#include "native/SignalSafeText.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

extern char** environ;

namespace kelbro::native {

namespace {

// Returns string literals, so nothing is allocated and no locale is consulted. A signal outside
// the list gives "signal", so that the dump's first line keeps its form.
const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    case SIGSYS:
        return "SIGSYS";
    case SIGTRAP:
        return "SIGTRAP";
    default:
        return "signal";
    }
}

// With this flag close_range marks the descriptors instead of closing them at once, so the pipe
// still works if the exec fails.
const unsigned kCloseRangeCloexec = 4; // CLOSE_RANGE_CLOEXEC of linux/close_range.h

// fork without the handlers registered with pthread_atfork, which may take
// locks (the allocator's) that the crashed thread holds.
pid_t forkBare() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    return _Fork();
#else
    return fork();
#endif
}

// Keeps at most size - 1 characters and takes a null source as empty text. The size must be at
// least 1, because the NUL is stored in every case.
size_t copyCut(char* to, size_t size, const char* from) {
    size_t n = 0;
    while (from && from[n] && n + 1 < size) {
        to[n] = from[n];
        ++n;
    }
    to[n] = '\0';
    return n;
}

template <size_t N> void registers(SignalSafeText<N>& out, const void* userContext) {
    if (!userContext) return;
    const auto* context = static_cast<const ucontext_t*>(userContext);
#if defined(__x86_64__)
    const greg_t* g = context->uc_mcontext.gregs;
    const struct {
        const char* name;
        int index;
    } table[] = {{"rip", REG_RIP}, {"rsp", REG_RSP}, {"rbp", REG_RBP},   {"rax", REG_RAX}, {"rbx", REG_RBX},
                 {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI},   {"rdi", REG_RDI}, {"r8", REG_R8},
                 {"r9", REG_R9},   {"r10", REG_R10}, {"r11", REG_R11},   {"r12", REG_R12}, {"r13", REG_R13},
                 {"r14", REG_R14}, {"r15", REG_R15}, {"eflags", REG_EFL}};
    for (const auto& r : table)
        out.text(r.name).text(" ").hex(std::uint64_t(g[r.index])).text("\n");
#elif defined(__aarch64__)
    const auto& m = context->uc_mcontext;
    out.text("pc ").hex(m.pc).text("\nsp ").hex(m.sp).text("\npstate ").hex(m.pstate).text("\n");
    // x0 to x30; the stack pointer and program counter are separate fields, written above.
    for (int i = 0; i < 31; ++i)
        out.text("x").decimal(unsigned(i)).text(" ").hex(m.regs[i]).text("\n");
#else
    (void)context;
#endif
}

// Zero stands for "unknown" (no context, or another architecture) and makes makeDumpFile leave out
// the stack section.
std::uint64_t stackPointer(const void* userContext) {
    if (!userContext) return 0;
    const auto* context = static_cast<const ucontext_t*>(userContext);
#if defined(__x86_64__)
    return std::uint64_t(context->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    return context->uc_mcontext.sp;
#else
    (void)context;
    return 0;
#endif
}

} // namespace

void raisePureVirtualException() { std::abort(); }

std::string getExecutablePath() {
    std::array<char, 1024> path;
    getExecutableFilePath(&path);
    const std::string full(path.data());
    // "/opt/app/child" gives "/opt/app"; "/child" gives an empty string, as does a path that could
    // not be read.
    const size_t slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(0, slash);
}

void getExecutableFilePath(std::array<char, 1024>* path) {
    // readlink adds no NUL, so one byte is held back for it; a failure (-1) puts the NUL at index
    // 0.
    const ssize_t n = ::readlink("/proc/self/exe", path->data(), path->size() - 1);
    (*path)[n > 0 ? size_t(n) : 0] = '\0';
}

std::tuple<unsigned, unsigned, unsigned, unsigned, unsigned, unsigned> getTime() {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return utcTime(std::int64_t(now.tv_sec));
}

std::tuple<unsigned, unsigned, unsigned, unsigned, unsigned, unsigned> utcTime(std::int64_t seconds) {
    // Days to a civil date (H. Hinnant's algorithm): eras of 400 years that
    // start on 1 March, so the leap day ends each year.
    std::int64_t days = seconds / 86400;
    std::int64_t second = seconds % 86400;
    // Division truncates toward zero, so times before 1970 need a floor: -1 gives day 0 and second
    // -1, which becomes day -1 and second 86399, that is 23:59:59.
    if (second < 0) {
        second += 86400;
        --days;
    }
    // 719468 days lie between 0000-03-01 and 1970-01-01, so z counts from the start of an era.
    const std::int64_t z = days + 719468;
    // Subtracting 146096 makes the truncating division round down for negative z: -1 belongs to
    // era -1, as its day 146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    // The terms take out the leap days, so that 365 divides evenly into years 0 to 399. For
    // 2000-02-29, z is 730484, era 4 and dayOfEra 146096: (146096 - 100 + 4 - 1) / 365 is 399.
    // Without the last term it would be 400, a year outside the era.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, and five of them from March make 153 days. Day 365 of the
    // example gives month 11, and the day below is 365 - 337 + 1 = 29.
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const std::int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February close a year that began the March before, hence the added 1: 399 + 1600
    // + 1 = 2000.
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {unsigned(year),       unsigned(month), unsigned(day), unsigned(second / 3600), unsigned(second % 3600 / 60),
            unsigned(second % 60)};
}

bool launchProcess(const char* program, char* arguments) {
    char path[2048];
    char words[3096];
    // The split below writes NULs into the text, so it works on a copy and the caller's arguments
    // stay as they were.
    copyCut(path, sizeof(path), program);
    copyCut(words, sizeof(words), arguments);
    char* argv[64];
    int argc = 0;
    argv[argc++] = path;
    // Blanks turn into NULs and argv points into words. "two  words " gives "two" and "words",
    // with no empty word for the double or the trailing blank. Stopping at 63 keeps the last slot
    // of argv for the null pointer that execve needs.
    for (char* p = words; *p && argc < 63;) {
        while (*p == ' ')
            *p++ = '\0';
        if (!*p) break;
        argv[argc++] = p;
        while (*p && *p != ' ')
            ++p;
    }
    argv[argc] = nullptr;

    // The program runs in a grandchild, so no zombie is left with the
    // caller; the pipe closes on a successful exec and carries errno when
    // the exec fails.
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    const pid_t child = forkBare();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return false;
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::setsid();
        const pid_t grandchild = forkBare();
        // The middle child leaves at once through _exit, which runs no exit handlers and flushes
        // no stdio buffers copied from the caller. The orphaned grandchild is then reaped by the
        // system, not by the caller.
        if (grandchild != 0) {
            if (grandchild < 0) {
                const int error = errno;
                writeAll(pipeEnds[1], reinterpret_cast<const char*>(&error), sizeof(error));
            }
            ::_exit(0);
        }
        // No descriptor of the caller passes on: all but the standard three
        // close at the exec (the pipe too, which so reports success).
#ifdef SYS_close_range
        if (::syscall(SYS_close_range, 3u, ~0u, kCloseRangeCloexec) != 0)
#endif
            for (int fd = 3; fd < 4096; ++fd)
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        // A signal handler's blocked signals would pass on through exec.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve(path, argv, environ);
        // execve returns only on failure; errno is saved before another call can change it.
        const int error = errno;
        writeAll(pipeEnds[1], reinterpret_cast<const char*>(&error), sizeof(error));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // The read blocks until the grandchild has executed the program or sent an errno. The caller's
    // own write end had to be closed first, or end of file would never arrive.
    int error = 0;
    ssize_t n;
    do {
        n = ::read(pipeEnds[0], &error, sizeof(error));
    } while (n < 0 && errno == EINTR);
    ::close(pipeEnds[0]);
    // Reaps the middle child, which does not wait for the program, so this is short.
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    // End of file means the exec closed the pipe; a received errno or a failed read counts as
    // failure.
    return n == 0;
}

bool makeDumpFile(void* crashContext) {
    // An earlier dump in the folder is overwritten.
    const int fd = ::open("errorlog.dmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    SignalSafeText<4096> out;
    bool ok = true;
    const auto* crash = static_cast<const CrashContext*>(crashContext);
    if (crash) {
        out.text("signal ").decimal(unsigned(crash->signal)).text(" (").text(signalName(crash->signal)).text(")");
        if (crash->info) {
            out.text(" code ").integer(crash->info->si_code);
            // The kernel's own signals (a positive code) carry the faulting
            // address; those sent by a process carry the sender.
            if (crash->info->si_code > 0)
                out.text(" address ").hex(std::uint64_t(reinterpret_cast<std::uintptr_t>(crash->info->si_addr)));
            else
                out.text(" sender ").integer(crash->info->si_pid);
        }
        out.text("\n");
    }
    out.text("process ").decimal(unsigned(::getpid())).text(" thread ").decimal(unsigned(::syscall(SYS_gettid)));
    out.text("\n");
    if (crash) registers(out, crash->userContext);
    // The call stands before "&& ok" here and below, so that a failed write does not keep the
    // later sections from being tried.
    ok = out.writeTo(fd) && ok;

    const std::uint64_t sp = crash ? stackPointer(crash->userContext) : 0;
    if (sp) {
        std::uint64_t stack[256];
        struct iovec local = {stack, sizeof(stack)};
        struct iovec remote = {reinterpret_cast<void*>(std::uintptr_t(sp)), sizeof(stack)};
        ssize_t got = ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0);
        out.clear();
        out.text("stack from ").hex(sp).text("\n");
        ok = out.writeTo(fd) && ok;
        // A failed read gives -1 and so no words; the heading with the address is in the file
        // either way.
        const size_t words = got > 0 ? size_t(got) / sizeof(std::uint64_t) : 0;
        if (words == 0) ok = writeAll(fd, "not readable\n", 13) && ok;
        // Four words a line, each line led by the address of its first word: sp, sp + 32, sp + 64
        // and so on.
        for (size_t i = 0; i < words; i += 4) {
            out.clear();
            out.hex(sp + i * sizeof(std::uint64_t)).text(":");
            for (size_t j = i; j < i + 4 && j < words; ++j)
                out.text(" ").hex(stack[j]);
            out.text("\n");
            ok = out.writeTo(fd) && ok;
        }
    }

    ok = writeAll(fd, "maps\n", 5) && ok;
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps >= 0) {
        char chunk[4096];
        while (true) {
            const ssize_t n = ::read(maps, chunk, sizeof(chunk));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            ok = writeAll(fd, chunk, size_t(n)) && ok;
        }
        ::close(maps);
    } else {
        ok = false;
    }
    ok = ::fsync(fd) == 0 && ok;
    return ::close(fd) == 0 && ok;
}

// Returns only when the log cannot be opened, so a caller must be ready to go on after it. The
// message must not be null, since its length is taken with strlen.
void logError(const char* message, const char* logFileName) {
    const int fd = ::open(logFileName, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        reportError(message);
        return;
    }
    static const char kSeparator[] = "\r\n------------------------\r\n";
    // sizeof counts the literal's NUL; the 1 taken off keeps it out of the file.
    writeAll(fd, kSeparator, sizeof(kSeparator) - 1);
    writeAll(fd, message, std::strlen(message));
    writeAll(fd, kSeparator, sizeof(kSeparator) - 1);
    ::close(fd);
    ::_exit(-1);
}

// Writes to the descriptor itself, past the stdio buffers, whose lock the interrupted thread might
// hold. The message must not be null.
void reportError(const char* message) {
    static const char kTitle[] = "System Exception\n";
    writeAll(STDERR_FILENO, kTitle, sizeof(kTitle) - 1);
    writeAll(STDERR_FILENO, message, std::strlen(message));
    writeAll(STDERR_FILENO, "\n", 1);
}

} // namespace kelbro::native
