/*
 * Implements the inter-domain communication interface with empty bodies, so code that calls it
 * runs with no data sent and no map kept.
 */
#pragma once
// A ghost communicator for tests whose every exchange does nothing; tests
// override the calls they watch.

#include "core/IMPIDomain.h"

#include <QString>

namespace sltest {

class QuietCommunicator : public morvelxd::IDomainInterComm {
public:
    QString getName() const override { return QStringLiteral("quiet"); }
    // The argument has no name because nothing reads it; node forces stay as the caller left them.
    void communicateNodeForces(MechNodeValues) override {}
    void communicateFJ() override {}
    void communicateImplicitFJ() override {}
    void communicateFJTemp() override {}
    void communicateFJPressure() override {}
    void dumpFJCommMaps() override {}
    void communicateSB() override {}
    void updateFJMultiMaps() override {}
    void updateSBMultiMaps() override {}
    // Pointers passed here and below are neither stored nor freed, so adds and removes may come in
    // any order or repeat.
    void addFJointToMaps(morvellattice::FJoint*) override {}
    void addPipeToMaps(morvellattice::Pipe*) override {}
    void addSpringSBToMaps(morvellattice::SpringSB*) override {}
    void removeSpringNodesSB(morvellattice::SpringSB*) override {}
    void removeFJoint(morvellattice::FJoint*) override {}
    void removePipeJoints(morvellattice::Pipe*) override {}
    void communicateImplicitSolveFJ() override {}
};

} // namespace sltest
