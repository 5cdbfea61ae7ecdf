#pragma once
// The rows of a selection widget from a kernel list: under a program
// claim, the list interface L found by its type name; the widget is
// registered once with the notice listener for the list's changes, then
// one row per entry. Nothing when there is no program or list.

#include "brandol/AttributeWidgetSelection.h"
#include "cassel/Listen.h"
#include "cassel/ProgramAccess.h"
#include "morvel/IProgram.h"
#include "vessik/IListEntry.h"

namespace morvel3d {

template <class L> void fillSelection(AttributeWidgetSelection* widget, bool& registered) {
    widget->clearItems();
    if (!ProgramAccess::instance()) return;
    ClaimProgram claim;
    if (!claim.granted()) return;
    const L* list = morvel::findInterface<L>(claim.program());
    if (!list) return;
    if (Listen::global_ && !registered) {
        Listen::global_->registerReceiver(widget, "regenerateList", list->getNoticeType());
        registered = true;
    }
    for (const IListEntry* e = list->getFirst(); e; e = e->getNext())
        widget->addItem(e->getText(), e->getID());
}

} // namespace morvel3d
