#include "brandol/GuiModule.h"

namespace morvel3d {

GuiModule::GuiModule(QObject* parent) : QObject(parent) {}

GuiModule::~GuiModule() = default;

void GuiModule::save(QDataStream&, bool) {}

void GuiModule::restore(QDataStream&) {}

} // namespace morvel3d
