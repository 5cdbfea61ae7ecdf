#pragma once
// The "Named" tab of the range dialog: the project's named ranges, kept up
// to date as ranges are stored. A click on the icon or a double click on
// the name asks for that range to be copied into the edited one.

#include "cassel/GuiSlot.h"

#include <QTreeWidget>

namespace morvel {
class IThing;
}

namespace morvel3d {

class GuiRangeListMenu : public QTreeWidget, public GuiSlot {
    Q_OBJECT

public:
    explicit GuiRangeListMenu(QWidget* parent = nullptr);

    // Called by the project list's signal with each thing added.
    void onRangeElementAdded(const morvel::IThing* thing);

signals:
    void selected(const QString& name);

private slots:
    void getItemClicked(QTreeWidgetItem* item, int column);
    void getItemDoubleClicked(QTreeWidgetItem* item, int column);
    void addOne(const QString& name);

private:
    void fill();

    bool connected_ = false;
};

} // namespace morvel3d
