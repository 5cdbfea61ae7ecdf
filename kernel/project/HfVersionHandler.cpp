#include "project/HfVersionHandler.h"

#include "project/DataWriter.h"

namespace morvellattice {

bool HfVersionHandler::endElement(const QString&, const QString&, const QString&) {
    writer->closeElement(pendingText);
    pendingText.clear();
    return true;
}

bool HfVersionHandler::characters(const QString& text) {
    pendingText += text.trimmed();
    return true;
}

} // namespace morvellattice
