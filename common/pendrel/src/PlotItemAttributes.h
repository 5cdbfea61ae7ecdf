#pragma once
// A page's attribute panel in the plot-item control set: the attribute
// widgets of the row selected in the page's plot-item list (a plot item, a
// cut plane or clip box with its caption, the legend, the page's or the
// global display settings). The widgets shown before are taken off the
// panel at once and deleted once control returns to the event loop: the
// change that replaces them may come from one of their own signals.

#include "cassel/AttributeWidget.h"

namespace morvel3d {

class ClipBox;
class CutPlaneObject;
class PlotItem;
class PlotPage;

class PlotItemAttributes : public AttributeWidgetContainer {
    Q_OBJECT

public:
    explicit PlotItemAttributes(QWidget* parent = nullptr);

public slots:
    void bringToTop();
    void displayPlotItemAttributes(morvel3d::PlotItem* pi);
    void displayLegendAttributes(morvel3d::PlotPage* pp);
    void displayPlotPageAttributes(morvel3d::PlotPage* pp);
    void displayGlobalPlotPageAttributes();
    void displayNoAttributes();
    void displayCutPlaneAttributes(morvel3d::CutPlaneObject* cpo);
    void displayClipBoxAttributes(morvel3d::ClipBox* cb);

private:
    void clearWidgets();
    template <class Fill> void display(Fill fill);
};

} // namespace morvel3d
