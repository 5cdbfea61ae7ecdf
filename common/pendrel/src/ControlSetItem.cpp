/*
 * Joins two stacks that grow by one widget for each plot page: the page's item list on top, and
 * its attribute panel inside a tab area below. Selection signals from a list drive both the panel,
 * which displays the selected object, and the tab area, which flips between attributes and menu.
 * Choices made in the menu are not acted on here but passed on as this class's own signals. The
 * constructor wires what the pages share, addPlotPage what belongs to one page.
 */
#include "ControlSetItem.h"

#include "ControlSetIcon.h"
#include "PlotItemAttributes.h"
#include "PlotItemList.h"
#include "PlotItemMenu.h"
#include "PlotPage.h"
#include "PullDownCaption.h"

#include "cassel/ClipBox.h"
#include "cassel/CutPlaneObject.h"
#include "cassel/PlotItem.h"
#include "cassel/SaveBlock.h"

#include <QAction>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>

namespace morvel3d {

ControlSetItem::ControlSetItem(QWidget* parent, const QString& moduleName, bool allowCutPlanes)
    : ControlSet(parent, moduleName) {
    lists_ = new QStackedWidget(content());
    lists_->setFrameStyle(16);
    // The Maximum policy keeps the list area from growing past its size hint, so spare height goes
    // to the tab area although lists_ has a stretch factor too.
    lists_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    tabs_ = new QTabWidget(content());
    menu_ = new PlotItemMenu(nullptr, allowCutPlanes);
    attributes_ = new QStackedWidget;
    attributes_->setFrameStyle(16);
    attributes_->setContentsMargins(4, 3, 4, 0);
    tabs_->addTab(attributes_, QStringLiteral("Attributes"));
    tabs_->addTab(menu_, QStringLiteral("List"));
    attributes_->show();
    menu_->show();
    // addTab leaves the first tab, Attributes, current. Nothing is selected yet, so the menu is
    // brought forward, as nothingSelected would do.
    tabs_->setCurrentWidget(menu_);

    listCaption_ = new PullDownCaption(lists_, QStringLiteral("Plot Items"), false, content(), true);
    tabCaption_ = new PullDownCaption(tabs_, QString(), false, content(), false);
    contentLayout()->addWidget(listCaption_);
    contentLayout()->addWidget(lists_, 1);
    contentLayout()->addWidget(tabCaption_);
    contentLayout()->addWidget(tabs_, 2);
    for (QWidget* w : {static_cast<QWidget*>(listCaption_), static_cast<QWidget*>(lists_),
                       static_cast<QWidget*>(tabCaption_), static_cast<QWidget*>(tabs_)})
        w->show();
    setStretch(1000);

    connect(listCaption_, &PullDownCaption::closeButtonPressed, getAction(), &QAction::toggle);
    // The menu's signals are connected to signals, so a choice leaves this object without a slot
    // in between. qOverload is needed because selected exists for plot items and for cut planes.
    connect(menu_, qOverload<const PlotItem*, uint>(&PlotItemMenu::selected), this, &ControlSetItem::addPlotItem);
    connect(menu_, qOverload<const CutPlaneObject*>(&PlotItemMenu::selected), this, &ControlSetItem::addCutPlane);
    connect(menu_, &PlotItemMenu::clipBoxSelected, this, &ControlSetItem::addClipBox);
    connect(tabCaption_, &PullDownCaption::hiddenChanged, this, &ControlSetItem::expand);
}

QIcon ControlSetItem::getIcon() const {
    return controlSetIcon(QStringLiteral(":/Icons/pipane_on.png"), QStringLiteral(":/Icons/pipane_off.png"));
}

void ControlSetItem::addPlotPage(PlotPage* page) {
    if (!page) return;
    auto* panel = new PlotItemAttributes;
    attributes_->addWidget(panel);
    panel->show();
    connect(page, &PlotPage::hasBeenActivated, panel, &PlotItemAttributes::bringToTop);
    // Ties the panel's life to the page: once the page is destroyed the panel is deleted from the
    // event loop, and the stacked widget drops a deleted child by itself.
    connect(page, &QObject::destroyed, panel, &QObject::deleteLater);

    auto* list = new PlotItemList(nullptr, page);
    lists_->addWidget(list);
    list->show();

    // These connections precede the panel's. Qt calls slots in connection order, so with direct
    // delivery the Attributes tab comes forward before the panel fills. The slot takes no
    // arguments, which lets signals with different parameters share it.
    connect(list, &PlotItemList::plotItemSelected, this, &ControlSetItem::somethingSelected);
    connect(list, &PlotItemList::cutPlaneSelected, this, &ControlSetItem::somethingSelected);
    connect(list, &PlotItemList::clipBoxSelected, this, &ControlSetItem::somethingSelected);
    connect(list, &PlotItemList::displaySelected, this, &ControlSetItem::somethingSelected);
    connect(list, &PlotItemList::globalDisplaySelected, this, &ControlSetItem::somethingSelected);
    connect(list, &PlotItemList::legendSelected, this, &ControlSetItem::somethingSelected);
    connect(list, &PlotItemList::nothingSelected, this, &ControlSetItem::nothingSelected);
    connect(list, &PlotItemList::editPlotItemRange, this, &ControlSetItem::editPlotItemRange);

    connect(list, &PlotItemList::plotItemSelected, panel, &PlotItemAttributes::displayPlotItemAttributes);
    connect(list, &PlotItemList::cutPlaneSelected, panel, &PlotItemAttributes::displayCutPlaneAttributes);
    connect(list, &PlotItemList::clipBoxSelected, panel, &PlotItemAttributes::displayClipBoxAttributes);
    connect(list, &PlotItemList::displaySelected, panel, &PlotItemAttributes::displayPlotPageAttributes);
    connect(list, &PlotItemList::globalDisplaySelected, panel, &PlotItemAttributes::displayGlobalPlotPageAttributes);
    connect(list, &PlotItemList::legendSelected, panel, &PlotItemAttributes::displayLegendAttributes);
    connect(list, &PlotItemList::nothingSelected, panel, &PlotItemAttributes::displayNoAttributes);
}

void ControlSetItem::somethingSelected() { tabs_->setCurrentWidget(attributes_); }

void ControlSetItem::nothingSelected() { tabs_->setCurrentWidget(menu_); }

// Follows hiddenChanged of the tab caption: true sets the stretch to 0, false brings back the 1000
// the constructor started with.
void ControlSetItem::expand(bool b) { setStretch(b ? 0 : 1000); }

void ControlSetItem::save(QDataStream& stream) const {
    ControlSet::save(stream);
    SaveBlock block(stream, 0, QStringLiteral("ControlSetItem"));
    // Two bare booleans, the list caption's first. Nothing in the block tells them apart, so
    // restore has to read them in the same order.
    stream << listCaption_->isControlledHidden() << tabCaption_->isControlledHidden();
}

void ControlSetItem::restore(QDataStream& stream) {
    ControlSet::restore(stream);
    RestoreBlock block(stream, 0, QStringLiteral("ControlSetItem"));
    bool list = false, menu = false;
    stream >> list >> menu;
    // Both captions change only after the block has closed without an exception, so a failed read
    // cannot apply one flag and not the other.
    block.end();
    listCaption_->setHidden(list);
    tabCaption_->setHidden(menu);
}

void ControlSetItem::saveInternal(QSettings& settings) const {
    ControlSet::saveInternal(settings);
    settings.setValue(QStringLiteral("list"), listCaption_->isControlledHidden());
    settings.setValue(QStringLiteral("menu"), tabCaption_->isControlledHidden());
}

void ControlSetItem::loadInternal(QSettings& settings) {
    ControlSet::loadInternal(settings);
    listCaption_->setHidden(settings.value(QStringLiteral("list"), false).toBool());
    tabCaption_->setHidden(settings.value(QStringLiteral("menu"), false).toBool());
}

} // namespace morvel3d
