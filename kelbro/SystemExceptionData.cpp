/*
 * Fills the fixed-size character arrays of one global record, so its texts can later be read
 * without allocating memory. The constructor sets the paths; the code name waits for an explicit
 * call.
 */
#include "SystemExceptionData.h"

#include "native/ProcessServices.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace kelbro {

namespace {

// Needs a size of at least 1, as size - 1 would wrap at 0. The last byte is reserved for the
// terminator.
void copyCut(char* to, size_t size, const std::string& from) {
    const size_t n = from.size() < size - 1 ? from.size() : size - 1;
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

std::string currentDirectory() {
    std::string path(4096, '\0');
    if (!::getcwd(path.data(), path.size())) return {};
    // Drops the zero padding; otherwise text appended to the path would land after 4096 bytes and
    // be lost to C-string readers.
    path.resize(std::strlen(path.c_str()));
    return path;
}

} // namespace

SystemExceptionData systemExceptionData;

SystemExceptionData::SystemExceptionData() {
    copyCut(autoTestLogPath, sizeof(autoTestLogPath), currentDirectory() + "/autotestlog.txt");
    copyCut(supportToolPath, sizeof(supportToolPath), native::getExecutablePath() + "/Tools/Hoskary");
}

void SystemExceptionData::setCodeName(const char* name) {
    std::string text = name ? name : "";
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    char numbers[48];
    std::snprintf(numbers, sizeof(numbers), " %u.%02u.%u", unsigned(version / 100), unsigned(version % 100),
                  static_cast<unsigned>(build));
    copyCut(codeName, sizeof(codeName), "\"" + text + numbers + "\"");
}

} // namespace kelbro
