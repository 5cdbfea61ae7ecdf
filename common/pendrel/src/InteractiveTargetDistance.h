#pragma once
// The page tool that measures a distance: the begin point follows the
// pointer over the model until a left click fixes it, then the end point
// until a second click fixes that and a box shows both points, the
// distance, and the azimuth (clockwise from +y, degrees) and plunge
// (below the xy plane, degrees) of end - begin. A right click starts over.
//
// Point count: 0 nothing, 1 begin following, 2 begin fixed, 3 end
// following, 4 both fixed. A click while the end does not follow the
// pointer fixes the begin again.

#include "InteractiveTargetPoints.h"

namespace morvel3d {

class InformationBox;

class InteractiveTargetDistance : public InteractiveTargetPoints {
    Q_OBJECT

public:
    InteractiveTargetDistance(QObject* parent, QObject* page);
    ~InteractiveTargetDistance() override;

    InteractiveTargetPlotPage* clone(QObject* page) const override;
    QAction* createAction(QObject* parent) const override;

    void interactiveRender(RenderTarget* target) override;

    const DVect3& getBegin() const { return point_[0]; }
    const DVect3& getEnd() const { return point_[1]; }
    // The rows of the result box.
    static void fillResult(InformationBox* box, const DVect3& begin, const DVect3& end);

protected:
    int pointToFix() const override { return count_ == 3 ? 1 : 0; }
    void fillResultBox(InformationBox* box) const override { fillResult(box, point_[0], point_[1]); }
};

} // namespace morvel3d
