#pragma once
// An attribute widget that lists selectable sources: a title row with a
// plus button and a number box, then one row per source with its own plus
// button. A press of a row's button announces that row's identifier, the
// title row's the number in the box (1 to 2147483647).

#include "cassel/AttributeWidget.h"

namespace morvel3d {

class AttributeWidgetSelection : public AttributeWidget {
    Q_OBJECT

public:
    AttributeWidgetSelection(const QString& title, QWidget* parent = nullptr);

    // Deletes every source row.
    void clearItems();
    // Appends a row showing text for the source id.
    void addItem(const QString& text, quint64 id);

    QSpinBox* numberBox() const { return number_; }

signals:
    void selected(quintptr id);

private slots:
    // index: the row whose button was pressed, -1 the title row.
    void itemSelected(int index);

private:
    QSpinBox* number_;
};

} // namespace morvel3d
