#pragma once
// The handler XmlReader owns: it decides at the root element how the file
// is read and passes every further event to the version handler it chose.
//
//   root "DUVoduruded", version "2.0.0" or "1.0.0"  -> HfVersion2Handler
//   root "DUVoduruded" without (or empty) version    -> HfVersion1Handler, "1.0"
//   root "Veltaconfig", or "lop" in any case with
//   any hyphens ("LOP", "l-o-p")                     -> HfVersion1Handler, "1.0"
//   "DUVoduruded" with another version               -> refused, "Version invalid"
//   any other root                                   -> refused, "This file is not a DUVoduruded file."
//
// A refused root leaves the version "1.0.0" and no delegate. The version
// the root states ("3.0.0" of a refused root too, "1.0" for the legacy
// roots) is kept apart for the parse-error text.

#include "project/XmlContentHandler.h"

#include <memory>

namespace morvellattice {

class DataWriter;

class XmlHandler : public XmlContentHandler {
public:
    explicit XmlHandler(DataWriter* writer);
    ~XmlHandler() override;

    bool startElement(const QString& namespaceUri, const QString& localName, const QString& qName,
                      const QXmlStreamAttributes& attributes) override;
    // Forwarded; false while no delegate exists.
    bool endElement(const QString& namespaceUri, const QString& localName, const QString& qName) override;
    bool characters(const QString& text) override;
    QString errorString() const override;
    bool fatalError(const XmlParseError& error) override;

    const QString& fileVersion() const { return version; }
    // Empty until a root naming a format was read.
    const QString& statedVersion() const { return stated; }
    bool hasDelegate() const { return delegate != nullptr; }

private:
    QString version;
    DataWriter* writer;
    std::unique_ptr<XmlContentHandler> delegate;
    QString errorText;
    QString stated;
};

} // namespace morvellattice
