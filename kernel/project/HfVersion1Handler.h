#pragma once
// The legacy formats: every element becomes a KW::Double node named by its
// tag; attributes are ignored and every tag is accepted.

#include "project/HfVersionHandler.h"

namespace morvellattice {

class HfVersion1Handler : public HfVersionHandler {
public:
    using HfVersionHandler::HfVersionHandler;

    bool startElement(const QString& namespaceUri, const QString& localName, const QString& qName,
                      const QXmlStreamAttributes& attributes) override;
};

} // namespace morvellattice
