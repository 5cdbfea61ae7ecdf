#pragma once
// One generation of a plot item at a time, and no failure out of it.
//
// run calls fill. A failure (any exception) clears what the item drew
// (clear) and is reported once, as a warning naming the item's type, until
// a generation succeeds again. A call while a generation of the same item
// runs (an item that processes interface events inside its generation)
// does nothing but ask for a new generation before the next drawing.

#include <QString>

#include <functional>

namespace morvel3d {
class PlotItem;
}

class GenerationGuard {
public:
    // False when the call was deferred or fill failed.
    bool run(morvel3d::PlotItem& item, const std::function<void()>& fill, const std::function<void()>& clear);
    bool isRunning() const { return running_; }
    // The text of the last failure, empty after a generation that succeeded.
    const QString& failure() const { return failure_; }

private:
    bool running_ = false;
    bool reported_ = false;
    QString failure_;
};
