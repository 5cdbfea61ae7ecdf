#pragma once
// Removes the rows of a table view that its selection covers whole (every
// column), highest first; rows with only some cells selected stay.

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>
#include <functional>

inline void removeWholeSelectedRows(QTableView* view) {
    QAbstractItemModel* model = view->model();
    QList<int> rows;
    const int last = model->columnCount() - 1;
    for (const QItemSelectionRange& range : view->selectionModel()->selection())
        if (range.left() == 0 && range.right() == last)
            for (int r = range.top(); r <= range.bottom(); ++r)
                rows << r;
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int r : rows)
        model->removeRow(r);
}
