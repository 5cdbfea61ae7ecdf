/*
 * Shows a page's plot items, cut planes and clip boxes as rows, followed by fixed rows for the
 * legend and the settings, and turns clicks, selections and menu choices into page changes and
 * signals. A row carries its object's address as a plain number; liveObject gives a pointer back
 * only after finding that address in the page's own lists, so a row that has outlived its object
 * does nothing. Changes of those lists lead to regenerate, which builds all rows anew and restores
 * the selection. Changes of visibility, range or name only touch the rows concerned.
 */
#include "PlotItemList.h"

#include "Legend.h"
#include "PlotPage.h"

#include "cassel/ClipBox.h"
#include "cassel/ClipBoxList.h"
#include "cassel/CutPlaneList.h"
#include "cassel/CutPlaneObject.h"
#include "cassel/GuiRange.h"
#include "cassel/PlotItem.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QStackedWidget>

#include <memory>

namespace morvel3d {

namespace {

// The icons are built on first use and then shared; at namespace scope they would be built before
// the application object exists.
const QIcon& shownIcon() {
    static const QIcon icon(QStringLiteral(":/Icons/show_normal_16x16.png"));
    return icon;
}
const QIcon& hiddenIcon() {
    static const QIcon icon(QStringLiteral(":/Icons/hide_normal_16x16.png"));
    return icon;
}
const QIcon& rangeIcon() {
    static const QIcon icon(QStringLiteral(":/Icons/range_normal_16x16.png"));
    return icon;
}
const QIcon& rangeOnIcon() {
    static const QIcon icon(QStringLiteral(":/Icons/range_on.png"));
    return icon;
}

// Null becomes 0, the number the legend and settings rows carry, so 0 means "no object" throughout
// this class.
quint64 numberOf(const void* object) { return quint64(reinterpret_cast<quintptr>(object)); }

// A cut or clip box the user has not named is listed by its kind, so its
// row is never blank.
QString shownName(const QString& name, const QString& kind) { return name.isEmpty() ? kind : name; }
QString clipBoxKind() { return QStringLiteral("Clip Box"); }

} // namespace

PlotItemList::PlotItemList(QWidget* parent, PlotPage* page) : QTreeWidget(parent), page_(page) {
    // With a Maximum policy sizeHint is the upper limit of the height, so the list grows no taller
    // than its rows need.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setLineWidth(1);
    setHeaderHidden(true);
    setColumnCount(3);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(2, QHeaderView::Stretch);

    connect(this, &QTreeWidget::itemClicked, this, &PlotItemList::getItemClicked);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &PlotItemList::getItemSelectionChanged);
    if (page) {
        connect(page, &Display::plotitemsChanged, this, &PlotItemList::regenerate);
        connect(page, &Display::legendShowChanged, this, &PlotItemList::legendVisibleChange);
        connect(page, &Display::plotitemsActiveChanged, this, &PlotItemList::plotItemVisibleChange);
        connect(page, &Display::plotitemsRangeChanged, this, &PlotItemList::plotItemRangeChange);
        connect(page, &PlotPage::hasBeenActivated, this, &PlotItemList::bringToTop);
        // The list goes with its page, but only once control is back in the event loop.
        connect(page, &QObject::destroyed, this, &QObject::deleteLater);
        // select has three overloads, so each connection has to name the one it means. A newly
        // added object becomes the selected row.
        connect(page, &Display::plotItemAdded, this, qOverload<PlotItem*>(&PlotItemList::select));
        if (CutPlaneList* planes = page->getCutPlaneList()) {
            connect(planes, &CutPlaneList::changed, this, &PlotItemList::regenerate);
            connect(planes, &CutPlaneList::nameChanged, this, &PlotItemList::cutPlaneNameChanged);
            connect(planes, &CutPlaneList::planeAdded, this, qOverload<CutPlaneObject*>(&PlotItemList::select));
        }
        if (ClipBoxList* boxes = page->getClipBoxList()) {
            connect(boxes, &ClipBoxList::changed, this, &PlotItemList::regenerate);
            connect(boxes, &ClipBoxList::nameChanged, this, &PlotItemList::clipBoxNameChanged);
            connect(boxes, &ClipBoxList::clipBoxAdded, this, qOverload<ClipBox*>(&PlotItemList::select));
        }
    }
    connect(this, &QTreeWidget::itemClicked, this, &PlotItemList::setItemClicked);
    // The first fill; nothing was selected before, so it emits no selection signal.
    regenerate();
}

// The row kind is stored as the item's type, which the other methods switch on, and the number
// under Qt::UserRole. The flags leave out editing, so names cannot be changed in the list.
QTreeWidgetItem* PlotItemList::addRow(int type, const QString& text, const void* object) {
    auto* row = new QTreeWidgetItem(type);
    row->setText(TextColumn, text);
    row->setData(ObjectColumn, Qt::UserRole, QVariant::fromValue<quint64>(numberOf(object)));
    row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    addTopLevelItem(row);
    return row;
}

void PlotItemList::regenerate() {
    // the selected object stays selected through the rebuild (an edit of a
    // cut plane rebuilds the list while its attribute widgets are in use)
    const QList<QTreeWidgetItem*> before = selectedItems();
    // Type and number are read now because rebuild deletes the rows; afterwards the list "before"
    // may only be asked whether it is empty. Type 0 stands for no selection, so a row kind with
    // the value 0 would not be restored.
    const int selectedType = before.isEmpty() ? 0 : before.first()->type();
    const quint64 selectedObject = before.isEmpty() ? 0 : objectOf(before.first());
    {
        // Clearing and reselecting would otherwise emit selection changes, and the attribute
        // widgets would be replaced in the middle of an edit.
        const QSignalBlocker quiet(this);
        rebuild();
        for (int i = 0; i < topLevelItemCount() && selectedType; ++i) {
            QTreeWidgetItem* row = topLevelItem(i);
            // The fixed rows share number 0, so it takes the type as well to tell the legend from
            // the settings rows.
            if (row->type() == selectedType && objectOf(row) == selectedObject) {
                row->setSelected(true);
                break;
            }
        }
    }
    // Listeners hear of the rebuild only if the selection was lost. A selected cut plane that is
    // still there is reselected without a signal; if it was deleted, the selection is now empty
    // and nothingSelected goes out.
    if (selectedItems().isEmpty() != before.isEmpty()) getItemSelectionChanged();
}

void PlotItemList::rebuild() {
    clear();
    // clear() has deleted the row this pointed to, and the menu actions would otherwise use it.
    clickedRow_ = nullptr;
    if (!page_) return;
    const QColor objectColour = QColor(Qt::green).darker(200);
    for (int i = 0; i < page_->getPlotItemList().size(); ++i) {
        PlotItem* item = page_->getPlotItemList().get(i);
        if (!item) continue;
        QTreeWidgetItem* row = addRow(ItemRow, item->getTypeNameString(), item);
        row->setIcon(ShowColumn, item->isActive() ? shownIcon() : hiddenIcon());
        if (item->usesRange()) showRangeIcon(row, item);
    }
    if (CutPlaneList* planes = page_->getCutPlaneList())
        for (int i = 0; i < planes->size(); ++i)
            if (CutPlaneObject* plane = planes->getPlane(i))
                addRow(CutPlaneRow, shownName(plane->getName(), plane->getTypeName()), plane)
                    ->setForeground(TextColumn, objectColour);
    if (ClipBoxList* boxes = page_->getClipBoxList())
        for (int i = 0; i < boxes->size(); ++i)
            if (ClipBox* box = boxes->getClipBox(i))
                addRow(ClipBoxRow, shownName(box->getName(), clipBoxKind()), box)
                    ->setForeground(TextColumn, objectColour);
    QTreeWidgetItem* legend = addRow(LegendRow, QStringLiteral("Legend"), nullptr);
    legend->setIcon(ShowColumn, page_->getLegendShown() ? shownIcon() : hiddenIcon());
    legend->setForeground(TextColumn, QColor(Qt::blue));
    addRow(DisplayRow, QStringLiteral("Display Settings"), nullptr)->setForeground(TextColumn, QColor(Qt::blue));
    addRow(GlobalRow, QStringLiteral("Global Settings"), nullptr)->setForeground(TextColumn, QColor(Qt::blue));
    // The size hint depends on the number of rows, so the layout has to ask for it again.
    updateGeometry();
}

void PlotItemList::showRangeIcon(QTreeWidgetItem* row, const PlotItem* item) {
    const GuiRange* range = item->getRange();
    // A missing range and one without elements both show the plain icon.
    row->setIcon(RangeColumn, range && range->getNumberOfElements() > 0 ? rangeOnIcon() : rangeIcon());
}

// Takes the first row's height for all rows and adds half a row: six rows of 20 pixels give 6 * 20
// + 10 = 130. The width of -1 states no preference.
QSize PlotItemList::sizeHint() const {
    const int rows = topLevelItemCount();
    const int r = rows > 0 ? sizeHintForRow(0) : 0;
    return QSize(-1, r * rows + r / 2);
}

quint64 PlotItemList::objectOf(const QTreeWidgetItem* row) {
    return row ? row->data(ObjectColumn, Qt::UserRole).toULongLong() : 0;
}

// The result is untyped, so callers must cast it to exactly the class its row type stands for:
// PlotItem, CutPlaneObject or ClipBox. A class with several bases can have a different address for
// each base, so a cast to another type could point to the wrong place. The legend and settings
// rows give null.
void* PlotItemList::liveObject(const QTreeWidgetItem* row) const {
    // a row's number is used only while the page still holds that object
    const quint64 n = objectOf(row);
    if (!n || !page_) return nullptr;
    switch (row->type()) {
    case ItemRow:
        for (int i = 0; i < page_->getPlotItemList().size(); ++i)
            if (numberOf(page_->getPlotItemList().get(i)) == n) return page_->getPlotItemList().get(i);
        break;
    case CutPlaneRow:
        if (CutPlaneList* planes = page_->getCutPlaneList())
            for (int i = 0; i < planes->size(); ++i)
                if (numberOf(planes->getPlane(i)) == n) return planes->getPlane(i);
        break;
    case ClipBoxRow:
        if (ClipBoxList* boxes = page_->getClipBoxList())
            for (int i = 0; i < boxes->size(); ++i)
                if (numberOf(boxes->getClipBox(i)) == n) return boxes->getClipBox(i);
        break;
    default:
        break;
    }
    return nullptr;
}

// Null for a null row, a row of another kind, or an item the page no longer holds, so callers need
// just one check.
PlotItem* PlotItemList::itemOf(const QTreeWidgetItem* row) const {
    return row && row->type() == ItemRow ? static_cast<PlotItem*>(liveObject(row)) : nullptr;
}

QTreeWidgetItem* PlotItemList::rowOf(const void* object) const {
    const quint64 n = numberOf(object);
    // Without this check a null object would match the first row that has no object, such as the
    // legend.
    if (n == 0) return nullptr;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (objectOf(topLevelItem(i)) == n) return topLevelItem(i);
    return nullptr;
}

void PlotItemList::selectRow(const void* object) {
    if (!object) return;
    // an object announced before its list's change: rebuild first
    if (!rowOf(object)) regenerate();
    if (QTreeWidgetItem* row = rowOf(object)) row->setSelected(true);
}

void PlotItemList::select(PlotItem* pi) { selectRow(pi); }

void PlotItemList::select(CutPlaneObject* cpo) { selectRow(cpo); }

void PlotItemList::select(ClipBox* cb) { selectRow(cb); }

void PlotItemList::bringToTop() {
    if (auto* stack = qobject_cast<QStackedWidget*>(parentWidget())) stack->setCurrentWidget(this);
}

void PlotItemList::setItemClicked(QTreeWidgetItem* wi, int) { clickedRow_ = wi; }

// The show column toggles visibility and the range column asks for the range editor; a click
// elsewhere only selects. No icon is set here: that is left to plotItemVisibleChange and
// legendVisibleChange, which the page's signals call.
void PlotItemList::getItemClicked(QTreeWidgetItem* row, int column) {
    if (!row) return;
    if (row->type() == ItemRow) {
        PlotItem* item = itemOf(row);
        if (!item) return;
        if (column == ShowColumn)
            item->setActive(!item->isActive());
        else if (column == RangeColumn && item->usesRange())
            emit editPlotItemRange(item);
    } else if (row->type() == LegendRow && column == ShowColumn && page_) {
        page_->setLegendShown(!page_->getLegendShown());
    }
}

void PlotItemList::getItemSelectionChanged() {
    const QList<QTreeWidgetItem*> rows = selectedItems();
    if (rows.isEmpty()) {
        emit nothingSelected();
        // The page must let go of its interactive target too, or it would keep the object selected
        // before.
        if (page_) page_->selectInteractiveTarget(nullptr);
        return;
    }
    const QTreeWidgetItem* row = rows.first();
    // Null when the object has gone; the cases below then emit nothing and the target stays null.
    void* object = liveObject(row);
    InteractiveTarget* target = nullptr;
    switch (row->type()) {
    case ItemRow:
        if (auto* item = static_cast<PlotItem*>(object)) {
            emit plotItemSelected(item);
            target = item;
        }
        break;
    case CutPlaneRow:
        if (auto* plane = static_cast<CutPlaneObject*>(object)) {
            emit cutPlaneSelected(plane);
            target = plane;
        }
        break;
    case ClipBoxRow:
        if (auto* box = static_cast<ClipBox*>(object)) {
            emit clipBoxSelected(box);
            // The cast is checked at run time, so a box that is no InteractiveTarget is still
            // announced but leaves the target null.
            target = dynamic_cast<InteractiveTarget*>(box);
        }
        break;
    case DisplayRow:
        emit displaySelected(page_);
        break;
    case LegendRow:
        emit legendSelected(page_);
        if (page_) target = page_->getLegend();
        break;
    case GlobalRow:
        emit globalDisplaySelected();
        break;
    default:
        break;
    }
    // Reached for each kind of row, so selecting the display or global settings, which set no
    // target, clears the previous one.
    if (page_) page_->selectInteractiveTarget(target);
}

// Only icons change here and no row is rebuilt, so the selection and clickedRow_ stay valid.
void PlotItemList::plotItemVisibleChange() {
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (const PlotItem* item = itemOf(topLevelItem(i)))
            topLevelItem(i)->setIcon(ShowColumn, item->isActive() ? shownIcon() : hiddenIcon());
}

void PlotItemList::plotItemRangeChange() {
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (const PlotItem* item = itemOf(topLevelItem(i)))
            if (item->usesRange()) showRangeIcon(topLevelItem(i), item);
}

void PlotItemList::legendVisibleChange(bool visible) {
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->type() == LegendRow)
            topLevelItem(i)->setIcon(ShowColumn, visible ? shownIcon() : hiddenIcon());
}

void PlotItemList::cutPlaneNameChanged(const QString& name, CutPlaneObject* cpo) {
    // Clearing a name brings the type name back, so the row does not go blank.
    if (QTreeWidgetItem* row = rowOf(cpo); row && cpo) row->setText(TextColumn, shownName(name, cpo->getTypeName()));
}

void PlotItemList::clipBoxNameChanged(const QString& name, ClipBox* cb) {
    if (QTreeWidgetItem* row = rowOf(cb)) row->setText(TextColumn, shownName(name, clipBoxKind()));
}

// Returns null for no row, for the legend and settings rows, and for a plot item that has gone.
// Otherwise the caller has to delete the menu. Its actions work on clickedRow_, not on the row
// given, so clickedRow_ has to be the same row.
QMenu* PlotItemList::buildMenu(QTreeWidgetItem* row) {
    if (!row) return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    switch (row->type()) {
    case ItemRow: {
        PlotItem* item = itemOf(row);
        if (!item) return nullptr;
        menu->addAction(item->isActive() ? QStringLiteral("Deactivate plot item")
                                         : QStringLiteral("Activate plot item"),
                        this, &PlotItemList::onActivatePlotItem);
        if (item->usesRange()) menu->addAction(QStringLiteral("Edit range"), this, &PlotItemList::onEditRange);
        menu->addAction(QStringLiteral("Delete plot item"), this, &PlotItemList::onDeletePlotItem);
        break;
    }
    case CutPlaneRow:
        menu->addAction(QStringLiteral("Delete cut plane"), this, &PlotItemList::onDeletePlotItem);
        break;
    case ClipBoxRow:
        menu->addAction(QStringLiteral("Delete clip box"), this, &PlotItemList::onDeletePlotItem);
        break;
    default:
        return nullptr;
    }
    return menu.release();
}

void PlotItemList::contextMenuEvent(QContextMenuEvent* event) {
    // the row under the mouse, not one clicked before: a menu never acts on
    // a row the user is not pointing at
    QTreeWidgetItem* row = itemAt(event->pos()); // viewport coordinates
    if (!row) return;
    clickedRow_ = row;
    std::unique_ptr<QMenu> menu(buildMenu(row));
    if (!menu) return;
    // exec runs its own event loop, in which the list may be rebuilt. rebuild then sets
    // clickedRow_ to null, and the chosen action finds no row and does nothing.
    menu->exec(event->globalPos());
}

void PlotItemList::onActivatePlotItem() {
    if (PlotItem* item = itemOf(clickedRow_)) item->setActive(!item->isActive());
}

void PlotItemList::onEditRange() {
    PlotItem* item = itemOf(clickedRow_);
    if (item && item->usesRange()) emit editPlotItemRange(item);
}

void PlotItemList::onDeletePlotItem() {
    if (!clickedRow_) return;
    const int type = clickedRow_->type();
    void* object = liveObject(clickedRow_);
    // Type and object are taken out and the pointer dropped before the deletion, because deleting
    // makes the page's lists report a change, which rebuilds the rows and destroys this one.
    clickedRow_ = nullptr;
    if (!page_ || !object) return;
    if (type == ClipBoxRow) {
        if (ClipBoxList* boxes = page_->getClipBoxList()) boxes->deleteClipBox(static_cast<ClipBox*>(object));
    } else if (type == CutPlaneRow) {
        if (CutPlaneList* planes = page_->getCutPlaneList()) planes->deletePlane(static_cast<CutPlaneObject*>(object));
    } else if (type == ItemRow) {
        page_->remove(static_cast<PlotItem*>(object));
    }
}

} // namespace morvel3d
