/*
 * Carries out the table side of the controllers: subclasses change their records through the
 * header's templates, which call the row helpers here. Records in lists are matched to rows by
 * number, those in keyed libraries by the text of the first cell. The helpers rely on the item
 * model that setupTable creates, so it has to run first.
 */
#include "GuiItem.h"

#include "InputFormAccess.h"

#include <QDebug>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTime>

#include <algorithm>

// headerLabels must be filled before this call, as they set the number of columns. A widget that
// is not a table view leaves tableView null.
void GuiItem::setupTable(QWidget* view) {
    tableView = qobject_cast<QTableView*>(view);
    if (!tableView) return;
    auto* items = new QStandardItemModel(0, headerLabels.size(), tableView);
    items->setHorizontalHeaderLabels(headerLabels);
    tableView->setModel(items);
    tableView->setAlternatingRowColors(true);
    if (!tableView->selectionModel()) tableView->setSelectionModel(new QItemSelectionModel(items, tableView));
}

void GuiItem::clearRows() {
    if (!tableView) return;
    if (auto* items = qobject_cast<QStandardItemModel*>(tableView->model())) items->removeRows(0, items->rowCount());
}

void GuiItem::refresh() {
    clearRows();
    populate();
}

void GuiItem::setFieldUnits(bool on) { fieldUnits = on; }

QList<int> GuiItem::selectedRows() const {
    QList<int> rows;
    if (!tableView || !tableView->selectionModel()) {
        qDebug() << "table view does not have a selection model";
        return rows;
    }
    for (const QItemSelectionRange& range : tableView->selectionModel()->selection()) {
        const int columns = tableView->model()->columnCount(range.parent());
        // Only a range across all columns counts: with four columns, 0 to 3 is taken and 0 to 2 is
        // passed over.
        if (range.left() != 0 || range.right() != columns - 1) continue;
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    return rows;
}

// Takes over the cells in either case: the model owns them or they are deleted here.
void GuiItem::appendRow(const QList<QStandardItem*>& cells) {
    if (auto* items = tableView ? qobject_cast<QStandardItemModel*>(tableView->model()) : nullptr)
        items->invisibleRootItem()->appendRow(cells);
    else
        qDeleteAll(cells);
}

// Meant for display, since digits are lost: 1234567 becomes "1.23457e+06".
QString GuiItem::numberCell(double value) { return QStringLiteral("%0").arg(value, 0, 'g', -1); }

QStandardItem* GuiItem::cell(const QString& text) {
    auto* item = new QStandardItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

void GuiItem::setColumnWidths(std::initializer_list<int> widths) {
    if (!tableView) return;
    QHeaderView* header = tableView->horizontalHeader();
    int column = 0;
    for (int width : widths) {
        // never narrower than the column's title
        if (width > 0) header->resizeSection(column, std::max(width, header->sectionSizeHint(column)));
        // A 0 still uses up its column: {0, 80} leaves the first alone and sizes the second.
        ++column;
    }
}

void GuiItem::replaceRow(int row, const QList<QStandardItem*>& cells) {
    auto* items = tableView ? qobject_cast<QStandardItemModel*>(tableView->model()) : nullptr;
    if (!items) {
        qDeleteAll(cells);
        return;
    }
    // Inserting first pushes the old row down by one, so with row 2 the old one is removed at 3.
    items->insertRow(row, cells);
    items->removeRow(row + 1);
}

void GuiItem::removeRow(int row) {
    if (tableView && tableView->model()) tableView->model()->removeRow(row);
}

QList<int> GuiItem::selectedRowsDescending() const {
    QList<int> rows = selectedRows();
    // With rows 2 and 5 selected, removing 5 first keeps 2 valid; the other way round, 5 would
    // have become 4.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    return rows;
}

// Needs a table with a model; an invalid row gives an empty text.
QString GuiItem::firstCell(int row) const { return tableView->model()->index(row, 0).data().toString(); }

QString cloneName(const QString& name) {
    // Both values go in with one arg call, so a "%2" within the name is not taken for a marker.
    // "A" copied at 09:05:07.120 becomes "A-09:05:07.120-clone".
    return QStringLiteral("%1-%2-clone").arg(name, QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")));
}

std::string cloneName(const std::string& name) { return cloneName(QString::fromStdString(name)).toStdString(); }

// One pointer shared by all controllers and not owned by them.
QWidget* GuiItem::inputForm_ = nullptr;

void GuiItem::reportChange() { InputFormAccess::reportChange(inputForm_); }
