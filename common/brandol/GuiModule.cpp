/*
 * Supplies empty project storage for modules that keep none, and a modified flag that signals real
 * changes only.
 */
#include "brandol/GuiModule.h"

namespace morvel3d {

GuiModule::GuiModule(QObject* parent) : QObject(parent) {}

GuiModule::~GuiModule() = default;

void GuiModule::save(QDataStream&, bool) {}

void GuiModule::restore(QDataStream&) {}

void GuiModule::setModified(bool modified) {
    if (modified == modified_) return;
    // Stored before the signal, so a slot asking isModified() already sees the new state.
    modified_ = modified;
    emit modifiedChanged(modified);
}

} // namespace morvel3d
