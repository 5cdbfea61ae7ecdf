#include "project/DbWriter.h"

namespace morvellattice {

DbWriter::DbWriter(Data* root, QObject*) : DataWriter(nullptr) { openNodes.append(root); }

bool DbWriter::startElement(const QString& name, KW::Type type, const QVector<attr_t>& attributes) {
    // openNodes holds the root alone before the first element and again
    // once the outermost element has closed.
    if (!openNodes.first() || (started && openNodes.size() < 2)) {
        errorText = QStringLiteral("startElement failed writing element:  ") + name;
        return false;
    }
    Data* node = openNodes.last();
    if (!started) {
        node->name = name;
        node->type = type;
        started = true;
    } else {
        node = node->addChild(name, type, QString());
    }
    node->line = sourceLine_;
    for (const attr_t& a : attributes)
        node->addChild(KW::type(a.type), KW::Attribute, a.value);
    openNodes.append(node);
    return true;
}

bool DbWriter::closeElement(const QString& value) {
    if (openNodes.size() < 2) {
        errorText = QStringLiteral("closeElement failed: no element is open");
        return false;
    }
    openNodes.last()->value = value;
    openNodes.removeLast();
    return true;
}

} // namespace morvellattice
