#pragma once
// The process services the crash handler is made of. All but
// getExecutablePath use only async-signal-safe calls and static or stack
// buffers, so they may run in a signal handler.

#include <array>
#include <csignal>
#include <cstdint>
#include <string>
#include <tuple>

namespace kelbro::native {

// What a crash signal hands to handleSystemException (CrashHandler.h): the
// signal, its information and the interrupted thread's context (a
// ucontext_t), any of the pointers possibly null.
struct CrashContext {
    int signal = 0;
    const siginfo_t* info = nullptr;
    const void* userContext = nullptr;
};

// Ends the process through SIGABRT (abort()), which the crash handler
// reports; does not return even where SIGABRT is caught or ignored.
[[noreturn]] void raisePureVirtualException();

// The running program's folder: its path from /proc/self/exe up to the last
// "/" (the whole path where there is none). Allocates: not for a signal
// handler.
std::string getExecutablePath();

// The running program's full path, NUL-terminated and cut to the array;
// empty when it cannot be read.
void getExecutableFilePath(std::array<char, 1024>* path);

// Year, month, day, hour, minute and second of the current UTC time.
std::tuple<unsigned, unsigned, unsigned, unsigned, unsigned, unsigned> getTime();

// The same fields for a time in seconds since 1970-01-01 00:00:00 UTC
// (the proleptic Gregorian calendar, no leap seconds).
std::tuple<unsigned, unsigned, unsigned, unsigned, unsigned, unsigned> utcTime(std::int64_t seconds);

// Starts the program (at most 2047 characters of its path) with the words
// of the argument text, split at blanks (3096 characters at most), as its
// arguments, in the caller's environment and folder, detached in a session
// of its own and with none of the caller's descriptors but the standard
// three; the caller does not wait for it. True when the program was
// executed; false when it is missing or cannot be run.
bool launchProcess(const char* program, char* arguments);

// Writes "errorlog.dmp" in the current folder: the signal, its code and
// the faulting address (or, for a signal a process sent, the sender), the
// process and thread, the registers of the interrupted context, 256 words
// of its stack from the stack pointer up (read with process_vm_readv, so an
// unmapped stack is reported, not touched), and the process's memory map
// (/proc/self/maps), by which the addresses resolve to the program and its
// libraries offline. The crash context may be null (no signal section).
// True when the whole file was written.
bool makeDumpFile(void* crashContext);

// Appends the separator "\r\n" and 24 hyphens and "\r\n", the message and
// the separator to the log file and ends the process at once with exit
// code -1 (255). When the file cannot be opened, reports the message
// (reportError) and returns.
void logError(const char* message, const char* logFileName);

// Writes the title "System Exception" and the message to stderr.
void reportError(const char* message);

} // namespace kelbro::native
