#pragma once
// The holder of the kernel signal connections of a GUI object (a plot item,
// an attribute widget, a menu): each connection is attached with the call
// that detaches it from the kernel's signal, and every one still attached
// is detached when the holder is destroyed, so a kernel signal never calls
// a slot of an object that is gone. GUI thread only.

#include "gorsk/Signal2.h"

#include <QList>

#include <functional>
#include <memory>

namespace morvel3d {

class GuiSlot {
public:
    GuiSlot() = default;
    virtual ~GuiSlot();
    GuiSlot(const GuiSlot&) = delete;
    GuiSlot& operator=(const GuiSlot&) = delete;

    // Keeps detach under key (the kernel signal or its slot object); a
    // second attachment under the same key first detaches the earlier one.
    void attachNotice(const void* key, std::function<void()> detach);
    // Attaches slot to a kernel signal under name; the holder owns the
    // slot from then on and detaches and deletes it when it goes (or on
    // removeNotice with the slot as key).
    template <class A, class B>
    void attachSlot(morvel::Signal2<A, B>& signal, std::unique_ptr<typename morvel::Signal2<A, B>::Slot> slot,
                    const QString& name) {
        morvel::ISlot2<A, B>* held = slot.release();
        std::function<void()> detach = signal.attach(held, name);
        attachNotice(held, [detach, held] {
            detach();
            delete held;
        });
    }
    // Detaches the connection under key; false when there is none.
    bool removeNotice(const void* key);
    // Detaches them all, the last attached first.
    void removeAllNotices();
    int noticeCount() const { return attached_.size(); }

private:
    struct Attached {
        const void* key;
        std::function<void()> detach;
    };
    QList<Attached> attached_;
};

} // namespace morvel3d
