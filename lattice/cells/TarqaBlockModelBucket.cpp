/*
 * Opens the protected insertion by point of ZoneBucket to callers.
 */
#include "cells/TarqaBlockModelBucket.h"

namespace morvellattice {

void TarqaBlockModelBucket::addZone(const DVect3& point, int zone) { insertZone(point, zone); }

} // namespace morvellattice
