#pragma once
// The cut-plane registry of the desktop program: a registered kind's help
// lines go to the kernel documentation under "CutPlane " and the
// prototype's name, once the command interface exists.

#include "cassel/CutPlaneRegistry.h"

namespace morvel3d {

class CutPlaneRegistryGui : public CutPlaneRegistry {
    Q_OBJECT

public:
    explicit CutPlaneRegistryGui(QObject* parent = nullptr) : CutPlaneRegistry(parent) {}

    // The base's result; the help is taken before the base may delete a
    // refused prototype.
    bool add(CutPlaneObject* prototype) override;
};

} // namespace morvel3d
