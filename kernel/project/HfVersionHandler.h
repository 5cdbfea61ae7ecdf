#pragma once
// What the two version handlers share: the character data of each open
// element is collected, each chunk trimmed of surrounding white space, and
// handed to the writer at the element's end tag. Text belongs to the element
// it stands in: text before a child's start tag stays the parent's value
// (pieces before and after children are joined). The writer's results are
// ignored.

#include "project/XmlContentHandler.h"

#include <vector>

namespace morvellattice {

class DataWriter;

class HfVersionHandler : public XmlContentHandler {
public:
    explicit HfVersionHandler(DataWriter* writer) : writer(writer) {}

    bool endElement(const QString& namespaceUri, const QString& localName, const QString& qName) override;
    bool characters(const QString& text) override;
    // Called by the version handlers for each element they hand to the writer.
    void openText() { pendingText.emplace_back(); }
    QString errorString() const override { return errorText; }
    bool fatalError(const XmlParseError& error) override { return reportParseError(error); }

protected:
    QString errorText;
    std::vector<QString> pendingText; // one per open element, innermost last
    DataWriter* writer;
};

} // namespace morvellattice
