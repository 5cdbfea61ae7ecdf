/*
 * Keeps links between connectors at both ends, sends notices along them, and gives the stream base
 * its text helpers and failing defaults. Connecting and disconnecting change the lists of both
 * peers together, while writeChar and endl reach the derived stream through the virtual write.
 */
#include "plenth/Stream.h"

#include <algorithm>
#include <cstring>

namespace shared {

ConnectorBase::~ConnectorBase() { disconnectAll(); }

void ConnectorBase::connectTo(ConnectorBase* peer) {
    if (!peer || peer == this || isConnectedTo(peer)) return;
    link(peer);
    peer->link(this);
}

void ConnectorBase::disconnectFrom(ConnectorBase* peer) {
    if (!peer || !isConnectedTo(peer)) return;
    unlink(peer);
    peer->unlink(this);
}

void ConnectorBase::disconnectAll() {
    // disconnectFrom also shortens this list, so the loop ends once each peer's list has dropped
    // this object too.
    while (!peers_.empty())
        disconnectFrom(peers_.back());
}

bool ConnectorBase::isConnectedTo(const ConnectorBase* peer) const {
    return std::find(peers_.begin(), peers_.end(), peer) != peers_.end();
}

void ConnectorBase::link(ConnectorBase* peer) { peers_.push_back(peer); }

// The peer must be in the list, because erasing at end() is undefined; disconnectFrom checks that
// first.
void ConnectorBase::unlink(ConnectorBase* peer) { peers_.erase(std::find(peers_.begin(), peers_.end(), peer)); }

void Connector::notify(int code) {
    // a notice may change the links: walk a copy
    const std::vector<ConnectorBase*> targets = peers();
    for (ConnectorBase* peer : targets)
        if (auto* connector = dynamic_cast<Connector*>(peer))
            if (isConnectedTo(connector)) connector->connectionNotice(this, code);
}

void Connector::connectionNotice(Connector*, int) {}

void Stream::writeChar(const char* text) {
    if (text) write(text, qint64(std::strlen(text)));
}

void Stream::endl() { write("\n", 1); }

qint64 Stream::read(char*, qint64) {
    setErrorText(QStringLiteral("The stream cannot be read."));
    return -1;
}

qint64 Stream::write(const char*, qint64) {
    setErrorText(QStringLiteral("The stream cannot be written."));
    return -1;
}

} // namespace shared
