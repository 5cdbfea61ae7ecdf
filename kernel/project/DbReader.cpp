#include "project/DbReader.h"

namespace morvellattice {

void DbReader::read(const Data* node) {
    if (!node) return;
    QVector<DataWriter::attr_t> attributes;
    int i = 0;
    for (; i < node->children.size() && node->children[i].type == KW::Attribute; ++i)
        attributes.append({KW::type(node->children[i].name), node->children[i].value});
    writer.startElement(node->name, node->type, attributes);
    for (; i < node->children.size(); ++i)
        read(&node->children[i]);
    writer.closeElement(node->value);
}

} // namespace morvellattice
