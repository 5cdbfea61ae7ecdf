#pragma once
// What the kinds of cut share: the vector words of their keywords (a
// vector is written as one word "(x,y,z)" with shortest round-trip digits
// and read back from that word or from three number words), and the view
// they are drawn in.

#include "gorsk/Vector.h"

#include <QString>

namespace morvel {
class IParse;
}

namespace morvel3d {
class RenderTarget;
}

namespace morvel3d::cutsupport {

QString vectorText(const DVect3& v);
// A finite vector; ParseError 3 when the words give none, 1 at the end.
DVect3 requireVector(morvel::IParse& parse);

// The radius of the target's view (half the height it shows at the
// centre); without a view half the model extent's diagonal, 1 for an empty
// extent.
double viewRadius(RenderTarget* target);
// The unit direction towards the viewer.
DVect3 viewNormal(RenderTarget* target);
// a / |a|; the zero vector stays zero.
DVect3 unit(const DVect3& a);

} // namespace morvel3d::cutsupport
