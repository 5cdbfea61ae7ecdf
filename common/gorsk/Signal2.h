#pragma once
// A kernel signal of two arguments (a thing added to a container and the
// container) and the slot objects it calls. Slots are attached under a
// name and called in the order attached; they are not owned. A slot
// detached while the signal is raised is not called after that.
//
// AutoSlot1 calls one member function of its owner with the first
// argument. The detacher of an attachment may outlive the signal: it does
// nothing once the signal is gone.

#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace morvel {

template <class A, class B> class ISlot2 {
public:
    virtual ~ISlot2() = default;
    virtual void call(A a, B b) = 0;
};

template <class A, class B> class Signal2 {
public:
    using Slot = ISlot2<A, B>;
    Signal2() = default;
    Signal2(const Signal2&) = delete;
    Signal2& operator=(const Signal2&) = delete;

    // Keeps slot under name (null is ignored; a slot attached again keeps
    // its place and takes the new name). The result detaches it.
    std::function<void()> attach(ISlot2<A, B>* slot, const QString& name) {
        if (!slot) return [] {};
        auto it = std::find_if(slots_.begin(), slots_.end(), [slot](const Entry& e) { return e.slot == slot; });
        if (it != slots_.end())
            it->name = name;
        else
            slots_.push_back({slot, name});
        std::weak_ptr<Signal2*> alive = self_;
        return [alive, slot] {
            if (auto signal = alive.lock()) (*signal)->detach(slot);
        };
    }
    // False when slot is not attached.
    bool detach(ISlot2<A, B>* slot) {
        const auto it = std::find_if(slots_.begin(), slots_.end(), [slot](const Entry& e) { return e.slot == slot; });
        if (it == slots_.end()) return false;
        slots_.erase(it);
        return true;
    }
    void raise(A a, B b) {
        const std::vector<Entry> now = slots_;
        for (const Entry& e : now)
            if (std::any_of(slots_.begin(), slots_.end(), [&e](const Entry& s) { return s.slot == e.slot; }))
                e.slot->call(a, b);
    }
    int size() const { return int(slots_.size()); }
    // The name slot was attached under; empty when it is not attached.
    QString nameOf(const ISlot2<A, B>* slot) const {
        for (const Entry& e : slots_)
            if (e.slot == slot) return e.name;
        return QString();
    }

private:
    struct Entry {
        ISlot2<A, B>* slot;
        QString name;
    };
    std::vector<Entry> slots_;
    std::shared_ptr<Signal2*> self_ = std::make_shared<Signal2*>(this);
};

template <class Owner, class A, class B> class AutoSlot1 : public ISlot2<A, B> {
public:
    using Member = void (Owner::*)(A);
    AutoSlot1(Owner* owner, Member member) : owner_(owner), member_(member) {}
    void call(A a, B) override { (owner_->*member_)(a); }
    Owner* owner() const { return owner_; }

private:
    Owner* owner_;
    Member member_;
};

} // namespace morvel
