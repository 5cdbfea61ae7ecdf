#pragma once
// The "Elements" tab of the range dialog: the kinds of range element the
// kernel offers (type 0, each with its editor's icon), then the project's
// named ranges (type 1), kept up to date as ranges are stored. A click on
// the icon or a double click on the name asks for the element: a kind by
// its name, a named range as a "Project Range" element that refers to it.
// Without the kernel's element registry the menu stays empty.

#include "cassel/GuiSlot.h"

#include <QTreeWidget>

namespace morvel {
class IThing;
}

namespace morvel3d {

class GuiRangeElementMenu : public QTreeWidget, public GuiSlot {
    Q_OBJECT

public:
    enum ItemType { ElementItem = 0, NamedRangeItem = 1 };

    explicit GuiRangeElementMenu(QWidget* parent = nullptr);

    // Called by the project list's signal with each thing added.
    void onRangeElementAdded(const morvel::IThing* thing);

signals:
    void selected(const QString& name, const QString& info);

private slots:
    void getItemClicked(QTreeWidgetItem* item, int column);
    void getItemDoubleClicked(QTreeWidgetItem* item, int column);
    void addElement(const QString& name);

private:
    void fill();
    void choose(const QTreeWidgetItem* item);

    bool connected_ = false;
};

} // namespace morvel3d
