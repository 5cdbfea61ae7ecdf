/*
 * Spreads a notice to plot items, registered receivers and signal listeners, in that order. A
 * notice raised on another thread is first queued to the thread this object lives in, so deliver
 * runs there and the two tables are walked without a lock. Items are held by address with the set
 * of types they want, receivers in a list in order of registration.
 */
#include "cassel/Listen.h"

#include "cassel/PlotItem.h"

#include <QThread>

#include <algorithm>

namespace morvel3d {

Listen* Listen::global_ = nullptr;

Listen::Listen(QObject* parent) : QObject(parent) { global_ = this; }

Listen::~Listen() {
    // A listener created later has taken over global_, and destroying the older one must not clear
    // it.
    if (global_ == this) global_ = nullptr;
}

void Listen::notice(quint32 type, quint64 value, void*) {
    if (QThread::currentThread() == thread()) {
        deliver(type, value);
        return;
    }
    // Type and value are captured by value because the caller has moved on by the time this runs;
    // with this object as context, Qt drops the call if the listener is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, type, value] { deliver(type, value); }, Qt::QueuedConnection);
}

void Listen::notice2(quint32 type, quint64 value, void* data) { notice(type, value, data); }

void Listen::relayCycleCompleted(quint64 step) {
    if (QThread::currentThread() == thread()) {
        emit cycleCompleted(step);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, step] { emit cycleCompleted(step); }, Qt::QueuedConnection);
}

void Listen::deliver(quint32 type, quint64 value) {
    // an item's regeneration may change the interests: walk a copy
    const auto interests = interests_;
    for (auto it = interests.cbegin(); it != interests.cend(); ++it) {
        PlotItem* item = it.value().first;
        if (!item) {
            interests_.remove(it.key());
            continue;
        }
        // Both tests must pass: the registered type, then the item's own answer, which an override
        // may base on the value.
        if (it.value().second.contains(type) && item->getInterestedIn(type, value)) item->regenerateRequired(true);
    }
    // a receiver's slot may register or go: walk a copy
    const QList<Receiver> receivers = receivers_;
    for (const Receiver& r : receivers)
        if (r.object && r.type == type) QMetaObject::invokeMethod(r.object, r.slot.constData(), Qt::DirectConnection);
    // The purge works on the member list, not the copy, so receivers registered by a slot during
    // the walk are kept.
    receivers_.erase(std::remove_if(receivers_.begin(), receivers_.end(), [](const Receiver& r) { return !r.object; }),
                     receivers_.end());
    emit noticeSignal(type, value);
}

void Listen::registerReceiver(QObject* receiver, const char* slot, quint32 type) {
    if (!receiver || !slot) return;
    const QByteArray name(slot);
    for (const Receiver& r : receivers_)
        if (r.object == receiver && r.type == type && r.slot == name) return;
    receivers_.append({receiver, name, type});
}

bool Listen::isRegistered(const QObject* receiver, quint32 type) const {
    for (const Receiver& r : receivers_)
        if (r.object == receiver && r.type == type) return true;
    return false;
}

void Listen::interestedIn(PlotItem* item, quint32 type) {
    if (!item || type == allNotices) return;
    auto& entry = interests_[item];
    entry.first = item;
    entry.second.insert(type);
}

void Listen::notInterestedIn(PlotItem* item, quint32 type) {
    auto it = interests_.find(item);
    if (it == interests_.end()) return;
    // Dropping the last type also drops the item's entry, so no empty sets stay behind in the
    // table.
    if (type == allNotices)
        interests_.erase(it);
    else if (it->second.remove(type) && it->second.isEmpty())
        interests_.erase(it);
}

bool Listen::isInterested(const PlotItem* item, quint32 type) const {
    const auto it = interests_.constFind(item);
    return it != interests_.cend() && it->second.contains(type);
}

void Listen::initialize(morvel::IProgram* program) { program_ = program; }

} // namespace morvel3d
