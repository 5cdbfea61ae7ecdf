#pragma once
// The control panel's one entry for all plot pages ("Plot", then the short
// name of the page last activated): the Plot Items, View and Information
// sets from the top down. It follows the current page: the view set
// steers the page's view and a widget placed on top of the panel for a
// page (its range dialog) comes back when that page is current again. The
// plot-item set's requests are relayed to the plot module.

#include "brandol/ControlPanelEntrySetContainer.h"

#include <QMap>
#include <QPointer>

namespace morvel3d {

class ControlSetInfo;
class ControlSetItem;
class ControlSetView;
class CutPlaneObject;
class IPage;
class PlotItem;
class PlotPage;

class ControlPanelEntryPlotPage : public ControlPanelEntrySetContainer {
    Q_OBJECT

public:
    ControlPanelEntryPlotPage(QWidget* parent, bool allowCutPlanes);

    void addPlotPage(PlotPage* page);
    // null: no page (the view set gets no view).
    void setCurrentPage(PlotPage* page);
    // Replaces (and deletes) a widget placed for the page before.
    void placeOnTopForPage(PlotPage* page, QWidget* widget);
    QWidget* topWidgetFor(const QObject* page) const { return topWidgets_.value(const_cast<QObject*>(page)); }

    ControlSetItem* itemSet() const { return item_; }
    ControlSetView* viewSet() const { return view_; }
    ControlSetInfo* infoSet() const { return info_; }

signals:
    void addPlotItem(const morvel3d::PlotItem* pi, uint type);
    void addCutPlane(const morvel3d::CutPlaneObject* cpo);
    void addClipBox();
    void editPlotItemRange(morvel3d::PlotItem* pi);

private slots:
    void plotPageDestroyed(QObject* dest);
    void topWidgetDestroyed(QObject* dest);
    void plotPageActivated(morvel3d::IPage* page);
    void plotPageShortNameChanged();

private:
    ControlSetItem* item_;
    ControlSetView* view_;
    ControlSetInfo* info_;
    QMap<QObject*, QWidget*> topWidgets_;
    QPointer<PlotPage> current_;
};

} // namespace morvel3d
