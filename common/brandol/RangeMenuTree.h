#pragma once
// What the two menus of the range dialog share: the tree's look (no frame,
// two columns, the icon then the name), the project's named ranges
// ("RangeListProject" of the kernel program) and the one attachment of a
// menu to that list's added-thing signal, whose ranges reach the menu's
// onRangeElementAdded.

#include "cassel/GuiSlot.h"
#include "gorsk/IThing.h"
#include "vessik/IContainer.h"
#include "vessik/IRangeList.h"

#include <QTreeWidget>

#include <memory>

namespace morvel {
class IProgram;
}

namespace morvel3d {

namespace rangemenu {

// The icon of a named range.
QIcon namedRangeIcon();
// No frame, two columns (icon, stretched name), no header or root
// decoration, margin 5 when the tree has a layout.
void setUp(QTreeWidget* tree);
QTreeWidgetItem* addItem(QTreeWidget* tree, int type, const QIcon& icon, const QString& text);

// The project's named ranges, or null.
IRangeList* projectRanges(morvel::IProgram* program);

// Attaches menu's onRangeElementAdded to the list's added-thing signal
// once (connected remembers it).
template <class Menu> void listen(Menu* menu, IRangeList* list, bool& connected) {
    if (connected || !list || !list->getIContainer()) return;
    using Slot = morvel::AutoSlot1<Menu, const morvel::IThing*, const morvel::IContainer*>;
    menu->attachSlot(list->getIContainer()->getAddedSignal(), std::make_unique<Slot>(menu, &Menu::onRangeElementAdded),
                     QStringLiteral("AutoSlot1"));
    connected = true;
}

// The name of an added thing that is a range, or a null string.
QString addedRangeName(const morvel::IThing* thing);

} // namespace rangemenu

} // namespace morvel3d
