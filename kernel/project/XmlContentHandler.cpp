/*
 * Builds the text of a parse error and passes it to a replaceable function shared by all handlers,
 * so these need not know where it is shown.
 */
#include "project/XmlContentHandler.h"

namespace morvellattice {

namespace {

// One pointer for the whole process; while it is null the text is dropped, yet the parse still
// ends.
void (*parseErrorSink)(const QString& text) = nullptr;

} // namespace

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
    if (parseErrorSink) parseErrorSink(parseErrorText(error));
    return false;
}

void XmlContentHandler::setParseErrorSink(void (*sink)(const QString& text)) { parseErrorSink = sink; }

} // namespace morvellattice
