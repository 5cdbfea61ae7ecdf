#pragma once
// System functions of the desktop programs (namespace morvel::system):
// moving a file to the desktop's trash, the operating system's name, and
// ending a program with a return code.

#include <QString>

#include <array>

namespace morvel::system {

// What recycleFile did; the values are those the callers test.
enum RecycleFileResult : int {
    Recycled = 0,    // the file (or folder) is in the trash
    TooLarge = 2,    // not produced here: a trash on the file's own device takes any size
    NameTooLong = 3, // the name with the trash's ".trashinfo" suffix exceeds the folder's name limit
    RecycleFailed = 4,
};

// Moves a file or folder to the trash of the freedesktop.org Trash
// specification: the home trash ($XDG_DATA_HOME/Trash) when the file lies on
// the same device, else the trash of the device's top folder ($topdir/.Trash/
// $uid when the administrator made a sticky $topdir/.Trash, else
// $topdir/.Trash-$uid). The file keeps its name in Trash/files, followed by
// ".2", ".3", ... when that name is taken; Trash/info/<name>.trashinfo holds
// its percent-encoded absolute path and the local deletion time. Nothing is
// copied across devices; on any failure the file stays where it was.
RecycleFileResult recycleFile(const QString& fileName);

// The operating system's name, NUL-terminated and cut to the array: the
// PRETTY_NAME of os-release, a comma, and the kernel's name, release and
// machine ("Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64 x86_64").
// Uses only async-signal-safe calls (open, read, close, uname), so a crash
// handler may call it.
void getOSName(std::array<char, 1024>& name);

// Ends the program with the code: with an application object, its event
// loop is told to exit with the code (from another thread through a queued
// call) and the code is returned; without one, the process ends at once
// after flushing the C streams.
int setReturnCodeAndExit(int code);

} // namespace morvel::system
