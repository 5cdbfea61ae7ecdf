/*
 * Keeps one control panel entry in step with many plot pages. topWidgets_ maps a page to the
 * widget placed on top for it, and current_ is the page now shown. Pages and widgets can be
 * destroyed in either order, so both report their end through destroyed, and the slots here remove
 * the entry from the map.
 */
#include "ControlPanelEntryPlotPage.h"

#include "ControlSetInfo.h"
#include "ControlSetItem.h"
#include "ControlSetView.h"
#include "PlotPage.h"

#include "cassel/CutPlaneObject.h"
#include "cassel/PlotItem.h"

#include <QStackedWidget>

namespace morvel3d {

ControlPanelEntryPlotPage::ControlPanelEntryPlotPage(QWidget* parent, bool allowCutPlanes)
    : ControlPanelEntrySetContainer(parent) {
    setName(QStringLiteral("Plot"));
    const QString module = QStringLiteral("PlotModule");
    item_ = new ControlSetItem(this, module, allowCutPlanes);
    addControl(item_);
    // The item set's signals are connected straight to this entry's signals of the same name, so
    // no slot lies between them.
    connect(item_, &ControlSetItem::addPlotItem, this, &ControlPanelEntryPlotPage::addPlotItem);
    connect(item_, &ControlSetItem::addCutPlane, this, &ControlPanelEntryPlotPage::addCutPlane);
    connect(item_, &ControlSetItem::addClipBox, this, &ControlPanelEntryPlotPage::addClipBox);
    connect(item_, &ControlSetItem::editPlotItemRange, this, &ControlPanelEntryPlotPage::editPlotItemRange);
    view_ = new ControlSetView(this, module);
    addControl(view_);
    info_ = new ControlSetInfo(this, module);
    addControl(info_);
    addStretch(1);
    activate();
}

void ControlPanelEntryPlotPage::addPlotPage(PlotPage* page) {
    if (!page) return;
    connect(page, &QObject::destroyed, this, &ControlPanelEntryPlotPage::plotPageDestroyed);
    connect(page, &PlotPage::hasBeenActivated, this, &ControlPanelEntryPlotPage::plotPageActivated);
    connect(page, &PlotPage::shortNameChanged, this, &ControlPanelEntryPlotPage::plotPageShortNameChanged);
    item_->addPlotPage(page);
}

void ControlPanelEntryPlotPage::setCurrentPage(PlotPage* page) {
    current_ = page;
    // A null page, or one without a widget, finds nothing in the map, and the on-top area is then
    // removed.
    QWidget* top = topWidgets_.value(page);
    if (top && qobject_cast<QStackedWidget*>(top->parentWidget()))
        placeOnTop(top); // current in the on-top area, and the area shown again
    else
        removeOnTop();
    view_->setView(page ? page->getView() : nullptr);
}

void ControlPanelEntryPlotPage::placeOnTopForPage(PlotPage* page, QWidget* widget) {
    if (!page || !widget) return;
    // Deleting the old widget runs topWidgetDestroyed at once, so this has to happen before the
    // new entry is inserted.
    if (QWidget* old = topWidgets_.value(page); old && old != widget) delete old; // drops its entry
    placeOnTop(widget);
    topWidgets_.insert(page, widget);
    // Placing the same widget again must not add a second connection.
    connect(widget, &QObject::destroyed, this, &ControlPanelEntryPlotPage::topWidgetDestroyed, Qt::UniqueConnection);
}

// When destroyed is emitted the PlotPage part is already gone, so dest serves only as a key and
// for comparison.
void ControlPanelEntryPlotPage::plotPageDestroyed(QObject* dest) {
    if (dest == current_) current_ = nullptr;
    // The pointer is copied out first, because the delete erases the map entry through
    // topWidgetDestroyed; the remove below then finds nothing left to do.
    if (QWidget* top = topWidgets_.value(dest)) delete top;
    topWidgets_.remove(dest);
}

void ControlPanelEntryPlotPage::topWidgetDestroyed(QObject* dest) {
    for (auto it = topWidgets_.begin(); it != topWidgets_.end(); ++it)
        if (it.value() == dest) {
            // Erasing invalidates the iterator, so the loop must end here.
            topWidgets_.erase(it);
            return;
        }
}

void ControlPanelEntryPlotPage::plotPageActivated(IPage* page) {
    if (auto* plot = dynamic_cast<PlotPage*>(page)) setName(plot->getTabName());
}

void ControlPanelEntryPlotPage::plotPageShortNameChanged() {
    // The name is taken from the current page, whichever page sent the signal.
    if (current_) setName(current_->getTabName());
}

} // namespace morvel3d
