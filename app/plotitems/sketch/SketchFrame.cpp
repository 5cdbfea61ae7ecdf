/*
 * Converts positions between global coordinates and the model frame, with sine and cosine computed
 * once at construction. Since point shifts and then turns, inverse has to turn back before it adds
 * the reference.
 */
#include "plotitems/sketch/SketchFrame.h"

#include "geometry/Util.h"

#include <cmath>

namespace {
constexpr double degree = 0.017453292519943295;
constexpr double noTurn = 1e-14;
} // namespace

// cos_ and sin_ read azimuth_, so it must stay declared ahead of them.
SketchFrame::SketchFrame(const DVect3& reference, double azimuthDegrees)
    : reference_(reference), azimuth_(azimuthDegrees * degree), cos_(std::cos(azimuth_)), sin_(std::sin(azimuth_)) {}

bool SketchFrame::turns() const { return std::abs(azimuth_) > noTurn; }

DVect3 SketchFrame::turned(const DVect3& p) const {
    DVect3 v = p;
    if (turns()) morvellattice::Util::rotateZ(sin_, cos_, v, false);
    return v;
}

DVect3 SketchFrame::point(const DVect3& p) const { return turned(p - reference_); }

DVect3 SketchFrame::inverse(const DVect3& p) const {
    DVect3 v = p;
    if (turns()) morvellattice::Util::rotateZ(sin_, cos_, v, true);
    return v + reference_;
}
