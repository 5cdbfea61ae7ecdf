#pragma once
// The page tool that defines a plane by three points picked on the model:
// each point follows the pointer until a left click fixes it; after the
// third a box shows the points, the normal N = (second - first) x (third -
// first) as the orientation keeps it (upward unit normal), and its dip and
// dip direction in degrees. A right click starts over.
//
// Point count: 0 nothing, 1 first following, 2 first fixed, 3 second
// following, 4 second fixed, 5 third following, 6 all fixed.

#include "InteractiveTargetPlotPage.h"

namespace morvel3d {

class InformationBox;

class InteractiveTargetPlane : public InteractiveTargetPlotPage {
    Q_OBJECT

public:
    InteractiveTargetPlane(QObject* parent, QObject* page);
    ~InteractiveTargetPlane() override;

    InteractiveTargetPlotPage* clone(QObject* page) const override;
    QAction* createAction(QObject* parent) const override;

    bool mousePressEvent(RenderTarget* target, QMouseEvent* event) override;
    void interactiveRender(RenderTarget* target) override;
    int getModeFromPosition(RenderTarget* target, const QPoint& pos) override;

    int getPointCount() const { return count_; }
    const DVect3& getPoint(int i) const { return points_[i]; }
    static void fillResult(InformationBox* box, const DVect3& first, const DVect3& second, const DVect3& third);

private:
    int count_ = 0;
    DVect3 points_[3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
};

} // namespace morvel3d
