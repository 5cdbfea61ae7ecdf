#pragma once
// Loading of plug-in files (shared objects) of one kind, such as "smodel"
// for spring models. A plug-in file is named after the plug-in by the
// pattern "%1.<kind><version>" and exports the C symbol
// "dravo_plugin_entry", a PluginEntry that names its kind and version and
// creates the plug-in object.
//
// A plug-in is code run inside the program, so a file is loaded only by its
// canonical absolute path (never by a bare name through the library search
// path), only when it is a regular file, not a symbolic link, owned by this
// user (or by root) and not writable by group or others; every loaded path
// goes to the program's log.

#include <QString>

#include <cstdint>

class QFileInfo;

namespace dynamic {

struct PluginEntry {
    uint32_t magic;   // entryMagic
    const char* kind; // e.g. "smodel"
    int version;      // the interface version the plug-in was built for
    // The plug-in object, or null when the plug-in cannot serve this build.
    void* (*create)(int build, const char* text);
};

constexpr const char* entrySymbol = "dravo_plugin_entry";
constexpr uint32_t entryMagic = 0x50565244u;

// The file-name pattern with "%1" for the plug-in name.
QString getPattern(const QString& kind, int version);
// The plug-in name when fileName fits the pattern, else an empty text.
QString checkPattern(const QString& fileName, const QString& kind, int version);
// The file name of the plug-in name.
QString expandPattern(const QString& name, const QString& kind, int version);
// Why the file or folder may not be trusted with code (see above), or an
// empty text when it may.
QString untrustedReason(const QFileInfo& path, bool folder);
// Loads the file and returns the object its entry creates, or null when the
// entry created none. Throws Exception when the path is not absolute, the
// file is refused, does not load, or has no entry of this kind and version.
void* createInstance(const QFileInfo& file, const QString& kind, int version, int build, const QString& text);

} // namespace dynamic

// Marks the entry of a plug-in file.
#define DRAVO_PLUGIN_ENTRY extern "C" __attribute__((visibility("default"))) const dynamic::PluginEntry
