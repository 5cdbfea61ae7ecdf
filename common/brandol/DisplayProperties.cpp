#include "brandol/DisplayProperties.h"

namespace morvel3d {

GlobalDisplayProperties* GlobalDisplayProperties::global_ = nullptr;

DisplayProperties::DisplayProperties(QObject* parent) : QObject(parent) {}

DisplayProperties::~DisplayProperties() = default;

GlobalDisplayProperties::GlobalDisplayProperties(QObject* parent, bool isWorkingCopy) : DisplayProperties(parent) {
    if (!isWorkingCopy) global_ = this;
}

GlobalDisplayProperties::~GlobalDisplayProperties() {
    if (global_ == this) global_ = nullptr;
}

} // namespace morvel3d
