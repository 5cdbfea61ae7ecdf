#pragma once
// A kernel container of things, as far as the GUI listens to it: the
// signals raised after a thing was added and after one was removed, each
// with the thing and the container.

#include "gorsk/IThing.h"
#include "gorsk/Signal2.h"

namespace morvel {

class IContainer {
public:
    using ThingSignal = Signal2<const IThing*, const IContainer*>;
    using ThingSlot = ISlot2<const IThing*, const IContainer*>;

    virtual ThingSignal& getAddedSignal() = 0;
    virtual ThingSignal& getRemovedSignal() = 0;

protected:
    ~IContainer() = default;
};

} // namespace morvel
