/*
 * Specialises the axes item by feeding it the model description's reference point and azimuth at
 * each generate. Kernel sketch updates and changes to the axes request that generate, and render
 * and getSurfacePosition work from the axes as they were last placed.
 */
#include "PlotitemGlobalCoordinates.h"

#include "SceneItemAccess.h"

#include "cassel/SaveBlock.h"
#include "plotitems/attributes/BlockRestore.h"

#include "core/Kernel.h"
#include "model/ModelData.h"

using namespace morvel3d;

namespace {
const char* const blockName = "PlotitemGlobalCoordinates";
}

PlotitemGlobalCoordinates::PlotitemGlobalCoordinates(QObject* parent) : PlotItemAxes(parent) {
    getAxes()->setToCompass(true);
    connect(getAxes(), &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    if (morvellattice::Kernel::me_)
        connect(morvellattice::Kernel::me_, &morvellattice::Kernel::updateSketch, this,
                [this] { regenerateRequired(true); });
}

PlotitemGlobalCoordinates::~PlotitemGlobalCoordinates() = default;

void PlotitemGlobalCoordinates::save(QDataStream& stream) const {
    PlotItemAxes::save(stream);
    SaveBlock block(stream, 0, QLatin1String(blockName));
}

void PlotitemGlobalCoordinates::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        // The base's block comes first in the stream, as in save. The empty block after it still
        // has to be read, or whatever follows would start at the wrong place.
        PlotItemAxes::restore(stream);
        RestoreBlock block(stream, 0, QLatin1String(blockName));
        blockrestore::checkStream(stream, QLatin1String(blockName));
        block.end();
    });
}

void PlotitemGlobalCoordinates::generate(RenderTarget* target) {
    const morvellattice::ModelData* model = sceneitems::description();
    // The axes keep their last placement here, and render suppresses them while there is no
    // description.
    if (!model) return;
    PlotItemAxes::generate(target);
    getAxes()->setPosition(model->referencePoint);
    getAxes()->setAzimuth(model->azimuth);
}

unsigned PlotitemGlobalCoordinates::render(RenderTarget* target, bool useAlpha, unsigned firstNumber) {
    // Without a description there is nothing to place the axes by.
    if (!sceneitems::description()) return firstNumber;
    return PlotItemAxes::render(target, useAlpha, firstNumber);
}

bool PlotitemGlobalCoordinates::getSurfacePosition(RenderTarget*, const QPoint&, unsigned, DVect3* out) {
    // The whole item counts as one point, its origin, whichever part was hit.
    if (out) *out = getAxes()->getPosition();
    return true;
}
