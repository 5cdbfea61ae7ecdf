#pragma once
// What the two version handlers share: the character data of an element is
// collected, each chunk trimmed of surrounding white space, and handed to
// the writer at the next end tag. Start tags do not empty it, so text that
// stands before a child's start tag becomes part of that child's value.
// The writer's results are ignored.

#include "project/XmlContentHandler.h"

namespace morvellattice {

class DataWriter;

class HfVersionHandler : public XmlContentHandler {
public:
    explicit HfVersionHandler(DataWriter* writer) : writer(writer) {}

    bool endElement(const QString& namespaceUri, const QString& localName, const QString& qName) override;
    bool characters(const QString& text) override;
    QString errorString() const override { return errorText; }
    bool fatalError(const XmlParseError& error) override { return reportParseError(error); }

protected:
    QString errorText;
    QString pendingText;
    DataWriter* writer;
};

} // namespace morvellattice
