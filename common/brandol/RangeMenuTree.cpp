/*
 * Builds the two-column trees of the range menus and finds the ranges to show, as a list from the
 * program or a name from an added thing.
 */
#include "brandol/RangeMenuTree.h"

#include "morvel/IProgram.h"
#include "vessik/IRange.h"

#include <QHeaderView>
#include <QLayout>

namespace morvel3d::rangemenu {

QIcon namedRangeIcon() { return QIcon(QStringLiteral(":/Icons/addnamedrange_normal.png")); }

void setUp(QTreeWidget* tree) {
    tree->setFrameStyle(0);
    tree->setColumnCount(2);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    if (tree->layout()) tree->layout()->setContentsMargins(5, 5, 5, 5);
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree->header()->setSectionResizeMode(1, QHeaderView::Stretch);
}

QTreeWidgetItem* addItem(QTreeWidget* tree, int type, const QIcon& icon, const QString& text) {
    // The type is fixed at construction; addTopLevelItem later hands the item to the tree, which
    // deletes it.
    auto* item = new QTreeWidgetItem(type);
    item->setIcon(0, icon);
    item->setText(1, text);
    tree->addTopLevelItem(item);
    return item;
}

IRangeList* projectRanges(morvel::IProgram* program) {
    // The cast is unchecked: this name must lead to an IRangeList, and a null result stays null.
    return program ? static_cast<IRangeList*>(program->findInterface(QStringLiteral("RangeListProject"))) : nullptr;
}

QString addedRangeName(const morvel::IThing* thing) {
    const auto* range = thing ? static_cast<const IRange*>(thing->convertToType(IRange::typeCode)) : nullptr;
    return range ? range->getName() : QString();
}

} // namespace morvel3d::rangemenu
