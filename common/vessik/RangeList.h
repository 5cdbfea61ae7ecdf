#pragma once
// Named ranges in insertion order; owns them. Listeners are told after a
// range was added, replaced or removed.

#include "vessik/IRangeList.h"
#include "vessik/Range.h"

#include <functional>
#include <vector>

namespace morvel3d {

class RangeList : public IRangeList {
public:
    using Listener = std::function<void()>;
    RangeList() = default;
    RangeList(const RangeList&) = delete;
    RangeList& operator=(const RangeList&) = delete;
    ~RangeList() override;

    Range* createRange(const QString& name) const { return new Range(name); }
    // Takes the range as it is (no test); null is ignored.
    void add(Range* range);
    // False when range is not in the list; destroy deletes it.
    bool remove(Range* range, bool destroy);
    void clear();
    int rangeCount() const override { return int(ranges_.size()); }
    QStringList getAllNames() const override;
    using IRangeList::findRangeWithName;
    IRange* findRangeWithName(const QString& name, bool caseSensitive) const override;
    IRange* add(const IRange& range) override;
    Range* first() const { return ranges_.empty() ? nullptr : ranges_.front(); }
    void attach(Listener listener) { listeners_.push_back(std::move(listener)); }

protected:
    void notify();

private:
    std::vector<Range*> ranges_;
    std::vector<Listener> listeners_;
};

} // namespace morvel3d
