#pragma once
// The elements of a range in the range dialog, in the range's order: the
// "not" icon (column 0: a click negates the element), the delete icon
// (column 1: a click removes it) and the element's name; column 3 holds
// the element's address (user role). Rebuilt when the range announces its
// new list; selecting a row announces its element.

#include <QTreeWidget>

namespace morvel3d {

class GuiRange;
class IRangeElement;

class RangeElementList : public QTreeWidget {
    Q_OBJECT

public:
    RangeElementList(GuiRange* range, QWidget* parent = nullptr);

    // The element of a row while the range still holds it, else null.
    IRangeElement* elementOf(const QTreeWidgetItem* item) const;

signals:
    void selectedRangeElementChanged(morvel3d::IRangeElement* element);

public slots:
    void regenerateList();
    void setNot(morvel3d::IRangeElement* element, bool on);

private slots:
    void setItemSelection();
    void setItemClicked(QTreeWidgetItem* item, int column);

private:
    GuiRange* range_;
};

} // namespace morvel3d
