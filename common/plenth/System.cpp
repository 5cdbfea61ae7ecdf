/*
 * Moves files to the trash by renaming them on their own device, puts together the system's name
 * in a fixed buffer, and ends the program. recycleFile gets a folder from trashFolder, reserves a
 * name there with an info file and only then renames the file. getOSName builds its text from
 * pieces, with one running length shared by the append calls.
 */
#include "plenth/System.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace morvel::system {

namespace {

// sizeof counts the closing NUL too, so the length check below subtracts one: the suffix takes 10
// bytes.
const char kInfoSuffix[] = ".trashinfo";

// A folder of the trash: made with mode 0700 where missing; refused when it
// is a symbolic link or not ours.
bool ensurePrivateFolder(const QByteArray& path) {
    // An existing entry is no failure yet; the check below decides whether it can be used.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    // lstat does not follow a link, so a symbolic link to a folder fails S_ISDIR here.
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

bool sameDevice(const QByteArray& path, dev_t device) {
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && st.st_dev == device;
}

// The highest folder above the path that is still on the given device.
QByteArray topFolder(const QByteArray& absolutePath, dev_t device) {
    // With a device mounted at /media/usb, the path /media/usb/a/b climbs to /media/usb/a and
    // /media/usb, then stops because /media is on another device. At the root the parent equals
    // top, which ends the loop.
    QByteArray top = absolutePath;
    while (true) {
        const int slash = top.lastIndexOf('/');
        const QByteArray parent = slash <= 0 ? QByteArray("/") : top.left(slash);
        if (parent == top || !sameDevice(parent, device)) return top;
        top = parent;
    }
}

// The trash folder for a file on the device, made where missing; empty when
// none can be used.
QByteArray trashFolder(const QByteArray& absolutePath, dev_t device) {
    const QByteArray dataHome =
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    // The folder has to exist before its device can be read, hence mkpath ahead of the comparison.
    if (!dataHome.isEmpty() && QDir().mkpath(QFile::decodeName(dataHome)) && sameDevice(dataHome, device)) {
        const QByteArray home = dataHome + "/Trash";
        if (ensurePrivateFolder(home)) return home;
        // On the home device an unusable home trash ends the search; the folders at the device's
        // top are not tried instead.
        return {};
    }
    const int slash = absolutePath.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : absolutePath.left(slash);
    if (!sameDevice(folder, device)) return {}; // a mount point itself
    const QByteArray top = topFolder(folder, device);
    // The root becomes an empty base, so the names below start with one slash: "/.Trash-1000", not
    // "//.Trash-1000".
    const QByteArray base = top == "/" ? QByteArray() : top;
    const QByteArray uid = QByteArray::number(uint(::getuid()));
    struct stat st;
    const QByteArray shared = base + "/.Trash";
    // The sticky bit keeps users from removing or renaming each other's entries in the shared
    // folder. Without it, or when our own subfolder is refused, the per-user folder below is used.
    if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QByteArray own = shared + "/" + uid;
        if (ensurePrivateFolder(own)) return own;
    }
    const QByteArray own = base + "/.Trash-" + uid;
    if (ensurePrivateFolder(own)) return own;
    return {};
}

bool writeAll(int fd, const QByteArray& data) {
    const char* p = data.constData();
    qsizetype left = data.size();
    // One write may take only part of the data, so the rest is offered again; an interrupted call
    // is repeated, and a result of zero counts as failure, which keeps the loop from running
    // forever.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= n;
    }
    return true;
}

// Appends the text to the buffer at *used, cut so a NUL still fits.
void append(std::array<char, 1024>& buffer, size_t* used, const char* text, size_t length) {
    // *used stays at most 1023. With 1020 bytes used there is room for 3, so a text of 10 is cut
    // to 3 and the NUL lands in the last element.
    const size_t room = buffer.size() - 1 - *used;
    const size_t n = length < room ? length : room;
    std::memcpy(buffer.data() + *used, text, n);
    *used += n;
    buffer[*used] = '\0';
}

void append(std::array<char, 1024>& buffer, size_t* used, const char* text) {
    append(buffer, used, text, std::strlen(text));
}

// The PRETTY_NAME value of an os-release file into the buffer; false when
// the file or the key is missing.
bool appendPrettyName(std::array<char, 1024>& buffer, size_t* used, const char* path) {
    // Only the first 4095 bytes of the file are searched; the last byte is kept for the NUL that
    // ends the line scan.
    char text[4096];
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    size_t length = 0;
    while (length < sizeof(text) - 1) {
        const ssize_t n = ::read(fd, text + length, sizeof(text) - 1 - length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        length += size_t(n);
    }
    ::close(fd);
    text[length] = '\0';
    const char key[] = "PRETTY_NAME=";
    const size_t keyLength = sizeof(key) - 1;
    for (const char* line = text; *line;) {
        const char* end = std::strchr(line, '\n');
        if (!end) end = line + std::strlen(line);
        // The line must be longer than the key, so one with nothing after the equals sign is
        // passed over.
        if (size_t(end - line) > keyLength && std::strncmp(line, key, keyLength) == 0) {
            const char* value = line + keyLength;
            const char* valueEnd = end;
            // Two characters at least are required, so that a lone quote is not taken as both the
            // opening and the closing one.
            if (valueEnd - value >= 2 && (*value == '"' || *value == '\'') && valueEnd[-1] == *value) {
                ++value;
                --valueEnd;
            }
            if (valueEnd == value) return false;
            append(buffer, used, value, size_t(valueEnd - value));
            return true;
        }
        // A last line without a line feed leaves end on the NUL, which stops the loop.
        line = *end ? end + 1 : end;
    }
    return false;
}

} // namespace

RecycleFileResult recycleFile(const QString& fileName) {
    if (fileName.isEmpty()) return RecycleFailed;
    // Cleaning drops a trailing slash, so the name taken after the last slash is not empty. The
    // path is made absolute without resolving links: a symbolic link is itself moved, not its
    // target.
    const QString absolute = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    const QByteArray path = QFile::encodeName(absolute);
    struct stat st;
    if (absolute == QLatin1String("/") || ::lstat(path.constData(), &st) != 0) return RecycleFailed;

    const QByteArray trash = trashFolder(path, st.st_dev);
    if (trash.isEmpty()) return RecycleFailed;
    const QByteArray files = trash + "/files";
    const QByteArray info = trash + "/info";
    if (!ensurePrivateFolder(files) || !ensurePrivateFolder(info)) return RecycleFailed;

    // pathconf gives -1 both on failure and when there is no limit; 255 then serves as the limit.
    long nameMax = ::pathconf(info.constData(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = 255;
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    // Slashes stay unencoded: "/home/a b" is recorded as "/home/a%20b".
    const QByteArray record = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(absolute, "/") + "\nDeletionDate=" +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() +
                              "\n";

    for (int n = 1; n <= 10000; ++n) {
        const QByteArray trashed = n == 1 ? name : name + "." + QByteArray::number(n);
        // Counted in encoded bytes, number included: at a limit of 255 a name of 245 bytes fits,
        // one of 246 does not.
        if (trashed.size() + qsizetype(sizeof(kInfoSuffix) - 1) > nameMax) return NameTooLong;
        const QByteArray target = files + "/" + trashed;
        struct stat taken;
        // rename would silently replace an existing file, so taken names are skipped; lstat also
        // sees a link whose target is gone.
        if (::lstat(target.constData(), &taken) == 0) continue;
        // The info file reserves the name: created exclusively, so two
        // programs trashing the same name at once take different ones.
        const QByteArray infoFile = info + "/" + trashed + kInfoSuffix;
        const int fd = ::open(infoFile.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return errno == ENAMETOOLONG ? NameTooLong : RecycleFailed;
        }
        const bool written = writeAll(fd, record);
        // The file moves only after its record is written and closed without error, since close
        // can still report a failed write. If any step fails, the info file is removed to release
        // the name.
        if (::close(fd) != 0 || !written || ::rename(path.constData(), target.constData()) != 0) {
            ::unlink(infoFile.constData());
            return RecycleFailed;
        }
        return Recycled;
    }
    return RecycleFailed;
}

void getOSName(std::array<char, 1024>& name) {
    size_t used = 0;
    name[0] = '\0';
    // The second file is read only if the first gave no name; a failed attempt appends nothing.
    const bool named =
        appendPrettyName(name, &used, "/etc/os-release") || appendPrettyName(name, &used, "/usr/lib/os-release");
    struct utsname system;
    if (::uname(&system) != 0) return;
    if (named) append(name, &used, ", ");
    append(name, &used, system.sysname);
    append(name, &used, " ");
    append(name, &used, system.release);
    append(name, &used, " ");
    append(name, &used, system.machine);
}

int setReturnCodeAndExit(int code) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        // _Exit skips the flushing of C streams, the exit handlers and static destructors, so
        // buffered output is written out here.
        std::fflush(nullptr);
        std::_Exit(code);
    }
    if (QThread::currentThread() == application->thread()) {
        QCoreApplication::exit(code);
    } else {
        // The queued call runs when the application's thread handles its events, so this function
        // returns before the loop is told to exit.
        QMetaObject::invokeMethod(
            application, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
    }
    return code;
}

} // namespace morvel::system
