/*
 * Elements are addressed by name; the returned index feeds isOn and the shapes.
 */
#include "plotitems/sketch/SketchContext.h"

#include "cassel/AttList.h"

int SketchContext::element(const QString& name) const { return elements.findOrCreateLabel(name, true); }

bool SketchContext::isOn(int element) const { return elements.getBool(element); }
