/*
 * Picks the version handler of a project file from its root element and from then on forwards the
 * events. The first start tag creates the delegate, which receives that root tag too; a refused
 * root leaves an error text instead, which the reader fetches through errorString().
 */
#include "project/XmlHandler.h"

#include "project/HfVersion1Handler.h"
#include "project/HfVersion2Handler.h"
#include "project/KW.h"

namespace morvellattice {

XmlHandler::XmlHandler(DataWriter* w) : version(QString::fromLatin1(KW::v1())), writer(w) {}

XmlHandler::~XmlHandler() = default;

bool XmlHandler::startElement(const QString& namespaceUri, const QString& localName, const QString& qName,
                              const QXmlStreamAttributes& attributes) {
    // The choice is made once and the delegate is never reset, so one XmlHandler serves one
    // document; nested elements skip these checks whatever their name.
    if (!delegate) {
        const QString legacyVersion = QStringLiteral("1.0");
        if (qName == KW::type(KW::DUVoduruded)) {
            const QString v = attributes.value(KW::type(KW::Version)).toString();
            // Set before the check below, so that the error text of a refused "3.0.0" can still
            // name that version.
            stated = v.isEmpty() ? legacyVersion : v;
            if (v.isEmpty()) {
                version = legacyVersion;
                delegate = std::make_unique<HfVersion1Handler>(writer);
            } else if (v == QLatin1String(KW::v1()) || v == QLatin1String(KW::v2())) {
                version = v;
                delegate = std::make_unique<HfVersion2Handler>(writer);
            } else {
                errorText = QStringLiteral("Version invalid");
                return false;
            }
        } else if (qName == KW::type(KW::Veltaconfig) ||
                   qName.toLower().remove(QLatin1Char('-')) == QLatin1String("lop")) {
            version = legacyVersion;
            stated = legacyVersion;
            delegate = std::make_unique<HfVersion1Handler>(writer);
        } else {
            errorText = QStringLiteral("This file is not a DUVoduruded file.");
            return false;
        }
    }
    return delegate->startElement(namespaceUri, localName, qName, attributes);
}

bool XmlHandler::endElement(const QString& namespaceUri, const QString& localName, const QString& qName) {
    return delegate && delegate->endElement(namespaceUri, localName, qName);
}

bool XmlHandler::characters(const QString& text) { return delegate && delegate->characters(text); }

QString XmlHandler::errorString() const { return delegate ? delegate->errorString() : errorText; }

bool XmlHandler::fatalError(const XmlParseError& error) {
    // Without a delegate, as after a refused root or a failed open, the text goes straight to the
    // sink.
    return delegate ? delegate->fatalError(error) : reportParseError(error);
}

} // namespace morvellattice
