// Reads arbitrary bytes as a project XML file into a tree, then walks it
// with the cursor and writes it back. A failed parse is a valid answer;
// a crash, an exception or a sanitizer report is a finding.

#include "project/DataBase.h"
#include "project/DbReader.h"
#include "project/DbWriter.h"
#include "project/XmlReader.h"
#include "project/XmlWriter.h"

#include <QByteArray>
#include <QTextStream>
#include <cstdint>
#include <cstdlib>

namespace {

// Visits every node through the cursor: enter the first child, step through
// its siblings, leave.
void walk(morvellattice::DataBase& db, int depth) {
    if (depth > morvellattice::XmlReader::maxDepth) std::abort();
    morvellattice::Data* node = db.currentNode();
    if (node->children.isEmpty()) return;
    if (!db.enter(node->children.first().name)) std::abort();
    do
        walk(db, depth + 1);
    while (db.next());
    if (!db.leave()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    morvellattice::DataBase db;
    morvellattice::DbWriter writer(&db.root);
    morvellattice::XmlReader reader(writer);
    const bool ok = reader.parse(bytes);
    if (ok != reader.errorText().isEmpty()) std::abort();
    walk(db, 0);
    if (db.currentNode() != &db.root) std::abort();

    QString text;
    {
        QTextStream out(&text);
        morvellattice::XmlWriter xml(out);
        morvellattice::DbReader(xml).read(&db.root);
    }
    return 0;
}
