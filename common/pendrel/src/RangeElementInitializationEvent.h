#pragma once
// Posted by the range dialog after it added an element at index, so that
// the element is selected and given its defaults once the range has
// announced its new list.

#include <QEvent>

namespace morvel3d {

class RangeElementInitializationEvent : public QEvent {
public:
    static constexpr QEvent::Type eventType = QEvent::Type(1000);
    explicit RangeElementInitializationEvent(int index) : QEvent(eventType), index(index) {}
    int index;
};

} // namespace morvel3d
