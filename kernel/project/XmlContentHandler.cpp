#include "project/XmlContentHandler.h"

#include "core/Kernel.h"

namespace morvellattice {

QString XmlContentHandler::parseErrorText(const XmlParseError& error) {
    const QString file = error.version.isEmpty()
                             ? QStringLiteral("Project file of unknown format version")
                             : QStringLiteral("Project file of format version %1").arg(error.version);
    return QStringLiteral("%1: parse error at line %2, column %3: %4")
        .arg(file)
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
