#pragma once
// How the program describes itself to the crash handler (CrashHandler.h):
// one record, systemExceptionData, filled at start-up before a crash can
// happen. Its two paths are computed when the library is loaded.

#include <cstdint>

namespace kelbro {

struct SystemExceptionData {
    SystemExceptionData();

    // Automated test runs: the handler appends to the test log and exits
    // instead of starting the support tool.
    bool autoTest = false;
    std::uint32_t version = 0; // major * 100 + minor: 702 for 7.02
    std::int32_t build = 163;
    char codeName[32] = {};
    // The folder current at load and "/autotestlog.txt".
    char autoTestLogPath[1024] = {};
    // The program's folder and "/Tools/Hoskary", the support tool.
    char supportToolPath[1024] = {};

    // The upper-case name, a blank, the major version, ".", the minor
    // version in two digits, ".", the build read as unsigned, all in double
    // quotes and cut to 31 characters: abc with 702 and 163 gives
    // "ABC 7.02.163" with its quotes; a longer text loses its closing quote.
    // Call after version and build are set.
    void setCodeName(const char* name);
};

extern SystemExceptionData systemExceptionData;

} // namespace kelbro
