#pragma once
// A table view's cell and header texts and selections of whole rows, for
// the tests of the table controllers.

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QString>
#include <QTableView>

#include <initializer_list>

inline QString cellText(const QTableView& view, int row, int column) {
    return view.model()->index(row, column).data().toString();
}
inline QString cellText(const QTableView* view, int row, int column) { return cellText(*view, row, column); }

inline QString headerText(const QTableView* view, int column) {
    return view->model()->headerData(column, Qt::Horizontal).toString();
}

// Adds the whole rows to the view's selection.
inline void selectRows(QTableView& view, std::initializer_list<int> rows) {
    for (int r : rows)
        view.selectionModel()->select(view.model()->index(r, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}
inline void selectRows(QTableView* view, std::initializer_list<int> rows) { selectRows(*view, rows); }

// Selects exactly the whole rows.
inline void selectOnlyRows(QTableView* view, std::initializer_list<int> rows) {
    view->selectionModel()->clearSelection();
    selectRows(*view, rows);
}
