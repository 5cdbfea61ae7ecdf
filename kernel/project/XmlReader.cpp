/*
 * Turns an XML document into start, end and text events for one handler and reduces each failure
 * to a false result with a stored text. The parse overloads lead to run(), which pulls tokens
 * until the input ends, the handler refuses an event or a limit is passed; fail() then builds the
 * message. What the handler took in before a failure is not undone here.
 */
#include "project/XmlReader.h"

#include "project/DataWriter.h"
#include "project/XmlHandler.h"

#include <QFile>
#include <QXmlStreamReader>

#include <limits>

namespace morvellattice {

XmlReader::XmlReader(DataWriter& w, Errors e) : handler(std::make_unique<XmlHandler>(&w)), writer(&w), errors(e) {}

XmlReader::~XmlReader() = default;

const QString& XmlReader::version() const { return handler->fileVersion(); }

bool XmlReader::parse(QIODevice* device) {
    if (!device) return fail(0, 0, QStringLiteral("No input to read"));
    QXmlStreamReader xml(device);
    return run(xml);
}

bool XmlReader::parse(const QByteArray& document) {
    QXmlStreamReader xml(document);
    return run(xml);
}

bool XmlReader::parseFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(0, 0, QStringLiteral("Cannot open \"%1\": %2").arg(path, file.errorString()));
    return parse(&file);
}

bool XmlReader::fail(qint64 line, qint64 column, const QString& message) {
    const XmlParseError error{line, column, message, handler->statedVersion()};
    errorText_ = XmlContentHandler::parseErrorText(error);
    // The mode decides only about the report; errorText_ is set either way, and the result stays
    // false whatever fatalError returns.
    if (errors == Errors::Report) handler->fatalError(error);
    return false;
}

bool XmlReader::run(QXmlStreamReader& xml) {
    errorText_.clear();
    int depth = 0;
    // Character data between two tags is handed over at once.
    QString text;
    auto flushText = [&]() {
        // Empty text counts as accepted without a call: ahead of the root the handler has no
        // delegate, and its characters() would return false.
        const bool ok = text.isEmpty() || handler->characters(text);
        text.clear();
        return ok;
    };
    // Text is handed over only at the next tag, so a refused run is reported at that tag's
    // position.
    auto refused = [&]() { return fail(xml.lineNumber(), xml.columnNumber(), handler->errorString()); };

    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            // Flushing before the tag keeps document order. A comment does not flush: "a", a
            // comment and "b" arrive as one "ab".
            if (!flushText()) return refused();
            if (++depth > maxDepth)
                return fail(xml.lineNumber(), xml.columnNumber(),
                            QStringLiteral("Elements nested deeper than %1 levels").arg(maxDepth));
            // The writer gets the line before the handler sees the element; the clamp keeps the
            // value within int.
            writer->setSourceLine(int(qMin<qint64>(xml.lineNumber(), std::numeric_limits<int>::max())));
            if (!handler->startElement(xml.namespaceUri().toString(), xml.name().toString(),
                                       xml.qualifiedName().toString(), xml.attributes()))
                return refused();
            break;
        case QXmlStreamReader::EndElement:
            if (!flushText()) return refused();
            --depth;
            if (!handler->endElement(xml.namespaceUri().toString(), xml.name().toString(),
                                     xml.qualifiedName().toString()))
                return refused();
            break;
        case QXmlStreamReader::DTD:
            // Project files declare no entities; refusing them stops
            // expansion blow-ups that stay under Qt's per-entity limit
            // (a 4000-character entity referenced a million times).
            if (!xml.entityDeclarations().isEmpty())
                return fail(xml.lineNumber(), xml.columnNumber(),
                            QStringLiteral("Entity declarations are not allowed in a project file"));
            break;
        case QXmlStreamReader::Characters:
            // Outside the root only white space can stand; it is no content.
            if (depth > 0) text += xml.text();
            break;
        default:
            // Declaration, DTD, comments, processing instructions and
            // unresolved entity references are not content.
            break;
        }
    }
    // atEnd() is also true after an XML error, so malformed or truncated input leaves the loop
    // normally and is caught here.
    if (xml.hasError()) return fail(xml.lineNumber(), xml.columnNumber(), xml.errorString());
    return true;
}

} // namespace morvellattice
