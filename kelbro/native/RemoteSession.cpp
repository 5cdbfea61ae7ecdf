/*
 * Tells from environment variables and the login manager's session record whether the session is
 * remote and whether VirtualGL is active. Nothing is cached: each call reads its sources again.
 */
#include "native/RemoteSession.h"

#include <QByteArray>
#include <QFile>

#include <cstdlib>
#include <cstring>

namespace kelbro::native {

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

bool isNetworkDisplay(const char* display) {
    if (!display) return false;
    // The last colon parts host from display number: "localhost:10.0" gives "localhost", while
    // ":0" has no host and is local.
    const char* colon = std::strrchr(display, ':');
    if (!colon || colon == display) return false;
    const QByteArray host(display, int(colon - display));
    return host != "unix";
}

bool loginSessionIsRemote() {
    const char* id = std::getenv("XDG_SESSION_ID");
    // The id becomes a file name, so one with a slash, which could lead out of the folder, is
    // refused.
    if (!id || !*id || std::strchr(id, '/')) return false;
    QFile record(QStringLiteral("/run/systemd/sessions/") + QString::fromLocal8Bit(id));
    if (!record.open(QIODevice::ReadOnly)) return false;
    while (!record.atEnd()) {
        if (record.readLine().trimmed() == "REMOTE=1") return true;
    }
    return false;
}

} // namespace

bool isUnderRemoteControl() {
    // The file is read last, when neither variable has settled the answer.
    return isNetworkDisplay(std::getenv("DISPLAY")) || isSet("XRDP_SESSION") || loginSessionIsRemote();
}

bool isGPUSupportEnabledWithRDP() {
    const char* value = std::getenv("VGL_ISACTIVE");
    return value && std::strcmp(value, "1") == 0;
}

} // namespace kelbro::native
