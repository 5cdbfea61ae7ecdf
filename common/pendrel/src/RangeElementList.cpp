/*
 * Shows the elements of a range as rows and turns clicks on them into changes of the range. A row
 * carries its element's address as a plain number, which is compared with the addresses the range
 * holds now and is not turned back into a pointer, so a row whose element has gone leads to null.
 * regenerateList builds all rows anew, while setNot only swaps the icon of a row already there.
 */
#include "RangeElementList.h"

#include "cassel/GuiRange.h"
#include "vessik/IRangeElement.h"

#include <QHeaderView>

namespace morvel3d {

namespace {

const QIcon& notOnIcon() {
    static const QIcon icon(QStringLiteral(":/Icons/not_active.png"));
    return icon;
}
const QIcon& notOffIcon() {
    static const QIcon icon(QStringLiteral(":/Icons/not_inactive.png"));
    return icon;
}
const QIcon& deleteIcon() {
    static const QIcon icon(QStringLiteral(":/PlotItem/Icons/deleteplotitem_normal_16x16.png"));
    return icon;
}

// Null gives 0, which elementOf takes as no element.
quint64 numberOf(const IRangeElement* e) { return quint64(reinterpret_cast<quintptr>(e)); }

} // namespace

RangeElementList::RangeElementList(GuiRange* range, QWidget* parent) : QTreeWidget(parent), range_(range) {
    setFrameShape(QFrame::NoFrame);
    setHeaderHidden(true);
    setColumnCount(3);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(2, QHeaderView::Stretch);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &RangeElementList::setItemSelection);
    connect(this, &QTreeWidget::itemClicked, this, &RangeElementList::setItemClicked);
    if (range_) connect(range_, &GuiRange::notChanged, this, &RangeElementList::setNot);
    regenerateList();
}

void RangeElementList::regenerateList() {
    clear();
    if (!range_) return;
    for (int i = 0; i < range_->getNumberOfElements(); ++i) {
        IRangeElement* e = range_->getIRangeElement(i);
        if (!e) continue;
        auto* item = new QTreeWidgetItem;
        item->setIcon(0, e->getNot() ? notOnIcon() : notOffIcon());
        item->setIcon(1, deleteIcon());
        item->setText(2, e->getName());
        // Column 3 lies beyond the three columns shown, so the number travels with the row without
        // being displayed.
        item->setData(3, Qt::UserRole, QVariant::fromValue<quint64>(numberOf(e)));
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        addTopLevelItem(item);
    }
}

IRangeElement* RangeElementList::elementOf(const QTreeWidgetItem* item) const {
    const quint64 n = item ? item->data(3, Qt::UserRole).toULongLong() : 0;
    if (!n || !range_) return nullptr;
    for (int i = 0; i < range_->getNumberOfElements(); ++i)
        if (numberOf(range_->getIRangeElement(i)) == n) return range_->getIRangeElement(i);
    return nullptr;
}

// An emptied selection is announced too, as null, so receivers must accept a null element.
void RangeElementList::setItemSelection() {
    const QList<QTreeWidgetItem*> rows = selectedItems();
    emit selectedRangeElementChanged(rows.isEmpty() ? nullptr : elementOf(rows.first()));
}

void RangeElementList::setItemClicked(QTreeWidgetItem* item, int column) {
    IRangeElement* e = elementOf(item);
    if (!e) return;
    if (column == 1) {
        // the element's position in the range (rows skip empty positions)
        for (int i = 0; i < range_->getNumberOfElements(); ++i)
            if (range_->getIRangeElement(i) == e) {
                // Return at once: the removal shifts the positions this loop counts and may free e
                // or rebuild the rows, so neither e nor item may be used after it.
                range_->removeElement(i);
                return;
            }
    } else if (column == 0) {
        // The icon is not touched here; setNot changes it when the range emits notChanged, so
        // changes made elsewhere show in the same way.
        range_->setNot(e, !e->getNot());
    }
}

void RangeElementList::setNot(IRangeElement* element, bool on) {
    if (!element) return;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->data(3, Qt::UserRole).toULongLong() == numberOf(element))
            topLevelItem(i)->setIcon(0, on ? notOnIcon() : notOffIcon());
}

} // namespace morvel3d
