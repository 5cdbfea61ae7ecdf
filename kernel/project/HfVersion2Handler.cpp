#include "project/HfVersion2Handler.h"

#include "project/DataWriter.h"

namespace morvellattice {

bool HfVersion2Handler::startElement(const QString&, const QString&, const QString& qName,
                                     const QXmlStreamAttributes& attributes) {
    KW::Type type = KW::type(qName);
    if (type == KW::Item) {
        type = KW::type(attributes.value(KW::type(KW::TypeKey)).toString());
        if (type == KW::Unknown) type = KW::Double;
    }
    if (type == KW::Unknown) {
        errorText = QStringLiteral("Unknown element <%1>").arg(qName);
        return false;
    }

    QString name;
    QVector<DataWriter::attr_t> list;
    for (const QXmlStreamAttribute& a : attributes) {
        const QString attrName = a.qualifiedName().toString();
        const KW::Type key = KW::type(attrName);
        if (key == KW::Name)
            name = a.value().toString();
        else if (key == KW::TypeKey)
            continue;
        else if (key == KW::Unknown) {
            errorText = QStringLiteral("Unknown attribute <%1>").arg(attrName);
            return false;
        } else
            list.append({key, a.value().toString()});
    }
    if (name.isEmpty()) name = KW::type(type);
    writer->startElement(name, type, list);
    openText();
    return true;
}

} // namespace morvellattice
