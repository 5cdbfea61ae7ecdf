#pragma once
// Named ranges in insertion order; owns them. Listeners are told after a
// range was added, replaced or removed; the container signals carry the
// range (a replaced range is removed, then its copy added).

#include "vessik/IContainer.h"
#include "vessik/IRangeList.h"
#include "vessik/Range.h"

#include <functional>
#include <vector>

namespace morvel3d {

class RangeList : public IRangeList, public morvel::IContainer {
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
    morvel::IContainer* getIContainer() override { return this; }
    ThingSignal& getAddedSignal() override { return added_; }
    ThingSignal& getRemovedSignal() override { return removed_; }

protected:
    void notify();

private:
    std::vector<Range*> ranges_;
    std::vector<Listener> listeners_;
    ThingSignal added_;
    ThingSignal removed_;
};

} // namespace morvel3d
