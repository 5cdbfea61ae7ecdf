#include "program/FrameworkModules.h"

#include <algorithm>

namespace morvel3d {

KernelBase* KernelBase::global_ = nullptr;
Settings* Settings::global_ = nullptr;
NoticeManager* NoticeManager::global_ = nullptr;
RangeListNamed* RangeListNamed::global_ = nullptr;

KernelBase::KernelBase(morvel::IKernelInput* input) : QObject(nullptr), input_(input) { global_ = this; }
KernelBase::~KernelBase() {
    if (global_ == this) global_ = nullptr;
}

Settings::Settings() { global_ = this; }
Settings::~Settings() {
    if (global_ == this) global_ = nullptr;
}

NoticeManager::NoticeManager() { global_ = this; }
NoticeManager::~NoticeManager() {
    if (global_ == this) global_ = nullptr;
}

RangeListNamed::RangeListNamed() { global_ = this; }
RangeListNamed::~RangeListNamed() {
    if (global_ == this) global_ = nullptr;
}

RangeList::~RangeList() {
    for (Range* r : ranges_)
        delete r;
}

void RangeList::add(Range* range) {
    if (!range) return;
    ranges_.push_back(range);
    notify();
}

bool RangeList::remove(Range* range, bool destroy) {
    const auto it = std::find(ranges_.begin(), ranges_.end(), range);
    if (it == ranges_.end()) return false;
    ranges_.erase(it);
    if (destroy) delete range;
    notify();
    return true;
}

void RangeList::clear() {
    for (Range* r : ranges_)
        delete r;
    ranges_.clear();
    notify();
}

IRange* RangeList::findRangeWithName(const QString& name, bool caseSensitive) const {
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (Range* r : ranges_)
        if (r->name().compare(name, cs) == 0) return r;
    return nullptr;
}

void RangeList::notify() {
    for (const Listener& l : listeners_)
        l();
}

} // namespace morvel3d
