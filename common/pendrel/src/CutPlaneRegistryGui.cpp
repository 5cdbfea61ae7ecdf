/*
 * Registers cut kinds through the base class and passes the help of an accepted prototype on to
 * the command documentation.
 */
#include "CutPlaneRegistryGui.h"

#include "GuiInterface.h"

#include "cassel/CutPlaneObject.h"

namespace morvel3d {

bool CutPlaneRegistryGui::add(CutPlaneObject* prototype) {
    // No name or help to read here.
    if (!prototype) return CutPlaneRegistry::add(prototype);
    const QString reference = QStringLiteral("CutPlane ") + prototype->getName();
    const QStringList help = prototype->getHelp();
    const bool added = CutPlaneRegistry::add(prototype);
    if (added)
        if (GuiInterface* gui = GuiInterface::instance()) gui->addDocumentation(reference, help);
    return added;
}

} // namespace morvel3d
