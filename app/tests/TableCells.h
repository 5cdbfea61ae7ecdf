#pragma once
// A table view's cell text and a whole-row selection, for the tests of the
// table controllers.

#include <QItemSelectionModel>
#include <QString>
#include <QTableView>

#include <initializer_list>

inline QString cellText(const QTableView& view, int row, int column) {
    return view.model()->index(row, column).data().toString();
}

inline void selectRows(QTableView& view, std::initializer_list<int> rows) {
    for (int r : rows)
        view.selectionModel()->select(view.model()->index(r, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}
