// Set-up from the model description and the save state of the simplified
// toughness-dominated regime.

#include "fluid/SimplifiedLogic.h"

#include "assembly/Global.h"
#include "assembly/ModelParts.h"
#include "core/Archive.h"
#include "core/StateVersion.h"
#include "fluid/StagePumping.h"
#include "model/ModelData.h"

namespace morvellattice {

void SimplifiedLogic::initialise(const ModelData& model) {
    relaxationFactor = model.simplifiedRelaxationFactor;
    maxUnbalancedVolume = model.simplifiedMaxUnbalancedVolume;
    maxMechanicalSteps = model.simplifiedMaxMechanicalSteps;
    // The test also catches 0 and negative settings, which become 1.0; a setting of 0.5 stays 0.5.
    fluidVelocityFactor = model.simplifiedFluidVelocityFactor < 1e-30 ? 1.0 : model.simplifiedFluidVelocityFactor;
    youngsModulus = model.smallestYoungsModulusFromModel(); // Pa in both unit systems
    hydraulicallyConnected = model.hydraulicallyConnectedToIntersectedHF;
}

void createPart(OwnedPart<SimplifiedLogic>& part, Global& model) {
    part.reset(new SimplifiedLogic);
    // The regime's steps reach clock, stages and network through this pointer, so it is bound as
    // soon as the record exists.
    part.get()->model_ = &model;
}

void SimplifiedLogic::archive(Archive& ar, Global& model, const ModelData* description) {
    const int32_t version = StateVersion::inForce();
    model.stagePumping().archiveStages(description, ar, model.L(), model.clock().time);
    // The order of these calls is the layout of the saved state, for storing and restoring alike;
    // moving one makes existing states unreadable.
    ar.archiveDouble(model.fluid().simplifiedMaxTimeStep);
    ar.archiveDouble(relaxationFactor);
    ar.archiveDouble(maxUnbalancedVolume);
    ar.archiveInt32(maxMechanicalSteps);
    ar.archiveDouble(youngsModulus);
    // A state older than a field leaves the member as it was: version 10 carries the velocity
    // factor but not the connection flag.
    if (version >= 6) ar.archiveDouble(fluidVelocityFactor);
    if (version > 25) ar.archiveBool(hydraulicallyConnected);
}

} // namespace morvellattice
