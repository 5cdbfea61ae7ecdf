#include "project/XmlContentHandler.h"

#include "core/Kernel.h"

namespace morvellattice {

QString XmlContentHandler::parseErrorText(const XmlParseError& error) {
    return QStringLiteral("Dravo V1.0 File: Parse error at line %1, column %2:\n%3")
        .arg(error.line)
        .arg(error.column)
        .arg(error.message);
}

bool XmlContentHandler::reportParseError(const XmlParseError& error) {
    // Kernel::error logs the text and passes it to the output.
    if (Kernel* kernel = Kernel::instancePtr()) kernel->error(parseErrorText(error));
    return false;
}

} // namespace morvellattice
