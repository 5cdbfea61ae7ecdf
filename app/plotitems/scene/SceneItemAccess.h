#pragma once
// What the scene items share: the kernel's model description and model as
// one generate reads them (no pointer kept: a reset frees both), and the
// restore that leaves an item as it was when its block is refused.

#include <QDataStream>
#include <QString>

#include <functional>

namespace morvel3d {
class Entity;
}

namespace morvellattice {
class IGlobal;
class ModelData;
} // namespace morvellattice

namespace sceneitems {

// The kernel's model description; null without kernel or description.
const morvellattice::ModelData* description();
// The kernel's model when it is ready to be read; null otherwise.
morvellattice::IGlobal* readyModel();

} // namespace sceneitems
