#pragma once
// The page tool that measures a distance: the begin point follows the
// pointer over the model until a left click fixes it, then the end point
// until a second click fixes that and a box shows both points, the
// distance, and the azimuth (clockwise from +y, degrees) and plunge
// (below the xy plane, degrees) of end - begin. A right click starts over.
//
// Point count: 0 nothing, 1 begin following, 2 begin fixed, 3 end
// following, 4 both fixed.

#include "InteractiveTargetPlotPage.h"

namespace morvel3d {

class InformationBox;

class InteractiveTargetDistance : public InteractiveTargetPlotPage {
    Q_OBJECT

public:
    InteractiveTargetDistance(QObject* parent, QObject* page);
    ~InteractiveTargetDistance() override;

    InteractiveTargetPlotPage* clone(QObject* page) const override;
    QAction* createAction(QObject* parent) const override;

    bool mousePressEvent(RenderTarget* target, QMouseEvent* event) override;
    void interactiveRender(RenderTarget* target) override;
    int getModeFromPosition(RenderTarget* target, const QPoint& pos) override;

    int getPointCount() const { return count_; }
    const DVect3& getBegin() const { return begin_; }
    const DVect3& getEnd() const { return end_; }
    // The rows of the result box.
    static void fillResult(InformationBox* box, const DVect3& begin, const DVect3& end);

private:
    int count_ = 0;
    DVect3 begin_{0, 0, 0}, end_{0, 0, 0};
};

} // namespace morvel3d
