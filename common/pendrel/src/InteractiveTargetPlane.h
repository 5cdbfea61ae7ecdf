#pragma once
// The page tool that defines a plane by three points picked on the model:
// each point follows the pointer until a left click fixes it; after the
// third a box shows the points, the normal N = (second - first) x (third -
// first) as the orientation keeps it (upward unit normal), and its dip and
// dip direction in degrees. A right click starts over.
//
// Point count: 0 nothing, 1 first following, 2 first fixed, 3 second
// following, 4 second fixed, 5 third following, 6 all fixed.

#include "InteractiveTargetPoints.h"

namespace morvel3d {

class InformationBox;

class InteractiveTargetPlane : public InteractiveTargetPoints {
    Q_OBJECT

public:
    InteractiveTargetPlane(QObject* parent, QObject* page);
    ~InteractiveTargetPlane() override;

    InteractiveTargetPlotPage* clone(QObject* page) const override;
    QAction* createAction(QObject* parent) const override;

    void interactiveRender(RenderTarget* target) override;

    const DVect3& getPoint(int i) const { return point_[i]; }
    static void fillResult(InformationBox* box, const DVect3& first, const DVect3& second, const DVect3& third);

protected:
    void fillResultBox(InformationBox* box) const override { fillResult(box, point_[0], point_[1], point_[2]); }
};

} // namespace morvel3d
