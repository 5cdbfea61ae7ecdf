#pragma once
// The event interface through which XmlReader hands a document to its
// handlers, in the manner of a SAX content and error handler: a start tag,
// an end tag, a run of character data; a false result ends the parse, and
// the reader then passes errorString() to fatalError with the position.

#include <QString>
#include <QXmlStreamAttributes>

namespace morvellattice {

struct XmlParseError {
    qint64 line = 0;
    qint64 column = 0;
    QString message;
    // The format version the file states at its root; empty before the
    // root element was read or when the root is none of the formats.
    QString version;
};

class XmlContentHandler {
public:
    virtual ~XmlContentHandler() = default;

    virtual bool startElement(const QString& namespaceUri, const QString& localName, const QString& qName,
                              const QXmlStreamAttributes& attributes) = 0;
    virtual bool endElement(const QString& namespaceUri, const QString& localName, const QString& qName) = 0;
    virtual bool characters(const QString& text) = 0;
    virtual QString errorString() const = 0;
    // A malformed document or a refused event; false ends the parse.
    virtual bool fatalError(const XmlParseError& error) = 0;

    // "Project file of format version V: parse error at line L, column C:
    // MESSAGE" ("of unknown format version" when none was read).
    static QString parseErrorText(const XmlParseError& error);
    // Passes the parse-error text to the sink when one is set (the Kernel
    // sets its error output, which logs and shows it, while it exists);
    // returns false, which ends the parse.
    static bool reportParseError(const XmlParseError& error);
    static void setParseErrorSink(void (*sink)(const QString& text));
};

} // namespace morvellattice
