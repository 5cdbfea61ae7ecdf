#pragma once
// What the kinds of cut share: the view they are drawn in and their rows
// of controls.

#include "gorsk/Vector.h"

#include <QString>

class QWidget;

namespace morvel3d {
class AttributeWidget;
class CutPlaneObject;
class RenderTarget;
} // namespace morvel3d

namespace morvel3d::cutsupport {

// The radius of the target's view (half the height it shows at the
// centre); without a view half the model extent's diagonal, 1 for an empty
// extent.
double viewRadius(RenderTarget* target);
// The unit direction towards the viewer.
DVect3 viewNormal(RenderTarget* target);

// The rows "Normal<k>", "Dip<k>/DD<k>" and "Snap View" of plane k - 1 of a
// cut of several planes, tied to its slots setNormal<k>, setDip<k>,
// setDipDirection<k> and their signals; ordinal ("first") and kind
// ("wedge") go into the help texts.
QList<AttributeWidget*> addPlaneRows(CutPlaneObject* cut, int k, const QString& ordinal, const QString& kind,
                                     QWidget* parent);
// The drawing state of a preview: translucent light blue, blended, no
// depth writes, no lighting, both faces filled.
void setPreviewState(RenderTarget* target);
// The origin drawn as a control point in front of the scene, at its
// viewport point (CutPlaneObject::originOnViewport).
void renderOrigin(RenderTarget* target, const DVect2& point);

} // namespace morvel3d::cutsupport
