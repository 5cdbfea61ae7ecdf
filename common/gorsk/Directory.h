#pragma once
// Folders the program should not write into.

#include <QString>

// True when folder is the program's own folder or lies below it (the
// installation, which updates replace), or when this user cannot create
// files in it. kernelFolder, the kernel program's folder name, names the
// product below the maker's folder and does not change the answer.
bool isDirectoryProtected(const QString& folder, const QString& kernelFolder);
