/*
 * Configures a marker display so that colour comes from an index per marker instead of from a
 * magnitude.
 */
#include "plotitems/attributes/IndexMarkers.h"

#include "cassel/AttList.h"
#include "cassel/AttMark3D.h"
#include "cassel/AttPoint.h"
#include "cassel/DI2Markers.h"

namespace indexmarkers {

void setUp(morvel3d::DI2Markers& markers) {
    morvel3d::AttList* list = markers.getAttList();
    list->setSwitch(0, true);
    list->setSwitch(1, false);
    list->setSwitch(2, true);
    markers.getAttMark3D()->setBool(false);
    markers.getAttPoint()->setSize(3);
    markers.setUsesMagnitude(false);
    list->setIndexMode(true);
    // The list's index mode and the markers' colour index are separate settings, and both are
    // turned on here.
    markers.setUsesColorIndex(true);
}

} // namespace indexmarkers
