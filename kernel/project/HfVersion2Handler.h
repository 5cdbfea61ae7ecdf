#pragma once
// The current project format: every tag and attribute name is a keyword;
// an "item" takes its node type from its "type" attribute (KW::Double when
// that is missing or no keyword), a node is named by its "name" attribute
// or else by its type keyword, and the other attributes become attribute
// children. A tag or attribute name that is no keyword ends the parse with
// "Unknown element <TAG>" or "Unknown attribute <NAME>".

#include "project/HfVersionHandler.h"

namespace morvellattice {

class HfVersion2Handler : public HfVersionHandler {
public:
    using HfVersionHandler::HfVersionHandler;

    bool startElement(const QString& namespaceUri, const QString& localName, const QString& qName,
                      const QXmlStreamAttributes& attributes) override;
};

} // namespace morvellattice
