#include "project/HfVersion1Handler.h"

#include "project/DataWriter.h"

namespace morvellattice {

bool HfVersion1Handler::startElement(const QString&, const QString&, const QString& qName,
                                     const QXmlStreamAttributes&) {
    writer->startElement(qName, KW::Double, {});
    openText();
    return true;
}

} // namespace morvellattice
