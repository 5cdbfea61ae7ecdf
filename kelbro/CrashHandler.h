#pragma once
// The crash handler: on the first crash of the process it writes the text
// report "errorlog.txt" in the current folder (four lines: the program's
// code name, the UTC time as year:month:day:hour:minute:second without
// leading zeros, the program's full path, the operating system's name) and
// the dump "errorlog.dmp" (native::makeDumpFile), then either, in automated
// test runs (systemExceptionData.autoTest), appends the message below to
// the test log and ends the process with exit code -1, or starts the
// support tool (systemExceptionData.supportToolPath) with the argument
// "CRASH" and, when it cannot be started, reports the message on stderr:
//   System Exception!
//   Forcing shutdown.
//   Report files errorlog.txt and errorlog.dmp may have been created in the current directory.
// Every step goes on when the one before fails. Only async-signal-safe calls.

namespace kelbro {

// The report for a crash context (native::CrashContext, may be null).
// Returns 1 always; only the first call of the process reports, later
// calls return at once.
int handleSystemException(void* crashContext);

// Makes handleSystemException the handler of SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT (abort, failed assertions, pure virtual calls) and
// SIGSYS, on an alternate signal stack of the calling thread (so a stack
// overflow there is reported too). After the report the signal is raised
// again with its default action, so the process ends by it as it would
// have; a crash of another thread while the report is written waits for
// the report's end, at most ten seconds. False when a handler could not be
// set.
bool installSystemExceptionHandler();

} // namespace kelbro
