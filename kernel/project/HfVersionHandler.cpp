#include "project/HfVersionHandler.h"

#include "project/DataWriter.h"

namespace morvellattice {

bool HfVersionHandler::endElement(const QString&, const QString&, const QString&) {
    QString value;
    if (!pendingText.empty()) {
        value = std::move(pendingText.back());
        pendingText.pop_back();
    }
    writer->closeElement(value);
    return true;
}

bool HfVersionHandler::characters(const QString& text) {
    if (!pendingText.empty()) pendingText.back() += text.trimmed();
    return true;
}

} // namespace morvellattice
