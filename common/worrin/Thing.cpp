#include "worrin/Thing.h"

namespace morvel {

Thing::Thing(const Thing& o) : extras_(o.extras_ ? std::make_unique<Extras>(*o.extras_) : nullptr) {}

Thing& Thing::operator=(const Thing& o) {
    if (this != &o) extras_ = o.extras_ ? std::make_unique<Extras>(*o.extras_) : nullptr;
    return *this;
}

Thing::~Thing() = default;

const void* Thing::convertToType(uint32_t type) const { return type == 0 ? this : nullptr; }

QString Thing::getGroup(int slot) const {
    if (!extras_ || slot < 0 || size_t(slot) >= extras_->groups.size()) return QString();
    return extras_->groups[size_t(slot)];
}

void Thing::setGroup(int slot, const QString& name) {
    if (slot < 0) return;
    if (!extras_) extras_ = std::make_unique<Extras>();
    if (size_t(slot) >= extras_->groups.size()) extras_->groups.resize(size_t(slot) + 1);
    extras_->groups[size_t(slot)] = name;
}

QVariant Thing::getExtra(int index) const {
    if (!extras_ || index < 1 || size_t(index) > extras_->values.size()) return QVariant();
    return extras_->values[size_t(index) - 1];
}

void Thing::setExtra(int index, const QVariant& value) {
    if (index < 1) return;
    if (!extras_) extras_ = std::make_unique<Extras>();
    if (size_t(index) > extras_->values.size()) extras_->values.resize(size_t(index));
    extras_->values[size_t(index) - 1] = value;
}

} // namespace morvel
