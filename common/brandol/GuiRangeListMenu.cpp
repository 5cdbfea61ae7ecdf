/*
 * Lists the project's named ranges in a tree, read once at construction and extended as the range
 * list reports additions. Both paths end in addOne, so early and late rows look alike. A choice
 * emits only the name, and the receiver has to find the range.
 */
#include "brandol/GuiRangeListMenu.h"

#include "brandol/RangeMenuTree.h"
#include "cassel/ProgramAccess.h"
#include "morvel/IProgram.h"

namespace morvel3d {

GuiRangeListMenu::GuiRangeListMenu(QWidget* parent) : QTreeWidget(parent) {
    rangemenu::setUp(this);
    connect(this, &QTreeWidget::itemClicked, this, &GuiRangeListMenu::getItemClicked);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &GuiRangeListMenu::getItemDoubleClicked);
    fill();
}

void GuiRangeListMenu::fill() {
    if (!ProgramAccess::instance()) return;
    ClaimProgram claim;
    IRangeList* named = rangemenu::projectRanges(claim.program());
    // Without a range list the menu stays empty and nothing is listened to, as fill runs only from
    // the constructor.
    if (!named) return;
    for (const QString& name : named->getAllNames())
        addOne(name);
    rangemenu::listen(this, named, connected_);
}

void GuiRangeListMenu::onRangeElementAdded(const morvel::IThing* thing) {
    const QString name = rangemenu::addedRangeName(thing);
    // Queued, so the row is added later from the menu's event loop and not inside the notifier's
    // call. The text must match the slot addOne.
    if (!name.isNull()) QMetaObject::invokeMethod(this, "addOne", Qt::QueuedConnection, Q_ARG(QString, name));
}

void GuiRangeListMenu::addOne(const QString& name) { rangemenu::addItem(this, 0, rangemenu::namedRangeIcon(), name); }

void GuiRangeListMenu::getItemClicked(QTreeWidgetItem* item, int column) {
    // The name is taken from column 1 even though the click fell on the icon in column 0.
    if (item && column == 0) emit selected(item->text(1));
}

void GuiRangeListMenu::getItemDoubleClicked(QTreeWidgetItem* item, int column) {
    if (item && column != 0) emit selected(item->text(1));
}

} // namespace morvel3d
