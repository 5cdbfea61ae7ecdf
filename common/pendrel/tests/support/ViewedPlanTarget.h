#pragma once
// The plan target with a camera: a plan view (north up, the viewer at +z)
// whose radius the test sets, for what reads the page's view (the cut's
// nudge increment, the wedge's handle).

#include "brandol/View.h"

#include "PlanTarget.h"

class ViewedPlanTarget : public PlanTarget {
public:
    explicit ViewedPlanTarget(double radius = 10.0) {
        view.setRotation(DVect3(0, 180, 0));
        view.setApparentViewRadius(radius);
    }
    morvel3d::IView* getIView() override { return &view; }

    morvel3d::View view;
};
