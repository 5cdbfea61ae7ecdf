/*
 * Fills a tree once at construction, first with the kernel's element kinds and then with the
 * project's named ranges, and afterwards adds rows as ranges are reported. The item type set when
 * a row is made decides later, in choose, what selected carries. New ranges pass through a queued
 * call, so the tree changes only from its own event loop.
 */
#include "brandol/GuiRangeElementMenu.h"

#include "brandol/GuiRangeElement.h"
#include "brandol/GuiRangeElementRegistry.h"
#include "brandol/RangeMenuTree.h"
#include "cassel/ProgramAccess.h"
#include "morvel/IProgram.h"
#include "vessik/IRangeElement.h"
#include "vessik/IRangeElementRegistry.h"

namespace morvel3d {

GuiRangeElementMenu::GuiRangeElementMenu(QWidget* parent) : QTreeWidget(parent) {
    rangemenu::setUp(this);
    connect(this, &QTreeWidget::itemClicked, this, &GuiRangeElementMenu::getItemClicked);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &GuiRangeElementMenu::getItemDoubleClicked);
    fill();
}

void GuiRangeElementMenu::fill() {
    GuiRangeElementRegistry* editors = GuiRangeElementRegistry::global_;
    if (!editors || !ProgramAccess::instance()) return;
    // Lives to the end of the method, so the program stays claimed while its registry and range
    // list are read.
    ClaimProgram claim;
    morvel::IProgram* program = claim.program();
    if (!program) return;
    const IRangeElementRegistry* kinds = morvel::findInterface<IRangeElementRegistry>(program);
    if (!kinds) return;
    for (int i = 0; i < kinds->size(); ++i) {
        const IRangeElement* kind = kinds->get(i);
        if (!kind) continue;
        const QString name = kind->getName();
        QIcon icon(QStringLiteral(":/Icons/addtorange.png"));
        // The plain icon remains when no editor is registered under the name or the registered
        // object is not a GuiRangeElement.
        if (const auto* editor = qobject_cast<const GuiRangeElement*>(editors->find(name))) icon = editor->getIcon();
        rangemenu::addItem(this, ElementItem, icon, name);
    }
    if (IRangeList* named = rangemenu::projectRanges(program)) {
        for (const QString& name : named->getAllNames())
            rangemenu::addItem(this, NamedRangeItem, rangemenu::namedRangeIcon(), name);
        rangemenu::listen(this, named, connected_);
    }
}

void GuiRangeElementMenu::onRangeElementAdded(const morvel::IThing* thing) {
    const QString name = rangemenu::addedRangeName(thing);
    // The slot is looked up by its text name, so renaming addElement or making it an ordinary
    // method would break this call at run time. Queuing stores a copy of the name, and thing is
    // not needed once this returns.
    if (!name.isNull()) QMetaObject::invokeMethod(this, "addElement", Qt::QueuedConnection, Q_ARG(QString, name));
}

void GuiRangeElementMenu::addElement(const QString& name) {
    rangemenu::addItem(this, NamedRangeItem, rangemenu::namedRangeIcon(), name);
}

// Reads the name back from column 1. A named range "Slope" is sent as ("Project Range", "Slope");
// an element kind "Slope" is sent as ("Slope", "").
void GuiRangeElementMenu::choose(const QTreeWidgetItem* item) {
    QString name = item->text(1), info;
    if (item->type() == NamedRangeItem) {
        info = name;
        name = QStringLiteral("Project Range");
    }
    emit selected(name, info);
}

void GuiRangeElementMenu::getItemClicked(QTreeWidgetItem* item, int column) {
    // Column 0 answers single clicks and the other columns double clicks, so the first click on a
    // name does not already choose it.
    if (item && column == 0) choose(item);
}

void GuiRangeElementMenu::getItemDoubleClicked(QTreeWidgetItem* item, int column) {
    if (item && column != 0) choose(item);
}

} // namespace morvel3d
