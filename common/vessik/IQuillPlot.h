#pragma once
// The kernel's script-plot interface: a script function given the handle
// of a plot target draws into it through IPlotData. The GUI sets the
// target before each call and hands the function the handle; what a
// function adds is only drawn, never evaluated by the GUI.

#include "gorsk/Vector.h"

#include <QString>
#include <QVector>

namespace morvel3d {

// What a script may add to a plot: points, segments, polygons and texts at
// model positions (metres), each with a label (its colour entry).
class IPlotData {
public:
    virtual ~IPlotData() = default;
    // Each answers false when the object was refused (a position that is not
    // finite, a polygon of fewer than three corners, a full plot).
    virtual bool addPoint(const DVect3& position, const QString& label) = 0;
    virtual bool addLine(const DVect3& from, const DVect3& to, const QString& label) = 0;
    virtual bool addPolygon(const QVector<DVect3>& corners, const QString& label) = 0;
    virtual bool addText(const DVect3& position, const QString& text, const QString& label) = 0;
};

class IQuillPlot {
public:
    virtual ~IQuillPlot() = default;
    // The plot the next call draws into (null: none).
    virtual void setTarget(IPlotData* target) = 0;
    // The handle that stands for the target in a script.
    virtual quint64 getHandle() const = 0;
};

} // namespace morvel3d
