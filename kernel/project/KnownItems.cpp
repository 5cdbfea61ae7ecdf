#include "project/KnownItems.h"

#include "project/BatchSchemas.h"
#include "project/DbWriter.h"
#include "project/JointSetSchemas.h"
#include "project/PageSchemas.h"
#include "project/TableSchemas.h"
#include "project/XmlReader.h"

#include <QFile>

namespace morvellattice {

namespace {

// Names the readers take that neither the template nor the item tables of
// the records (TableSchemas.h, PageSchemas.h, BatchSchemas.h,
// JointSetSchemas.h) carry: items
// of earlier versions and those the writer adds to records the template
// has none of (the joint sets made from files).
const char* const olderItems[] = {
    "propertyname",
    "excavation",
    // a template entry marked by an item rather than the attribute
    "prototype",
};

// Nodes whose items are entries, not settings: the tables of names and
// numbers, and the point lists of triangles and fracture vertexes, which
// the readers take by position.
bool holdsData(const Data& d) {
    if (d.type == KW::Table) {
        for (const char* t : {"distribution", "flow calibration factor", "joint condition", "model resolution"})
            if (d.name == QLatin1String(t)) return true;
        return false;
    }
    return d.name.startsWith(QLatin1String("triangle")) || d.name.startsWith(QLatin1String("vertexes"));
}

bool isItem(const Data& d) { return d.type != KW::Attribute && !KW::isElement(d.type); }

void collect(const Data& node, QSet<QString>& names) {
    for (const Data& c : node.children) {
        if (c.type == KW::Attribute) continue;
        if (isItem(c) || c.type == KW::Group) names.insert(c.name);
        collect(c, names);
    }
}

struct Walk {
    const KnownItems& known;
    QStringList& out;
    QString page;
    QString record;

    void visit(const Data& node) {
        for (const Data& c : node.children) {
            if (c.type == KW::Attribute || holdsData(c)) continue;
            if (isItem(c) && !known.knows(c.name)) {
                QStringList where;
                if (c.line > 0) where << QStringLiteral("Line %1").arg(c.line);
                if (!page.isEmpty()) where << QStringLiteral("page '%1'").arg(page);
                if (!record.isEmpty()) where << QStringLiteral("record '%1'").arg(record);
                const QString what = QStringLiteral("the item '%1' is not known.").arg(c.name);
                out << (where.isEmpty() ? what : where.join(QStringLiteral(", ")) + QStringLiteral(": ") + what);
                continue;
            }
            Walk inner = *this;
            if (c.type == KW::Table || c.type == KW::Page)
                inner.page = c.name, inner.record.clear();
            else if (c.type == KW::Group)
                inner.record = c.name;
            inner.visit(c);
        }
    }
};

Data readTemplate() {
    Data root;
    QFile file(QStringLiteral(":/hf/hfconfig.xml"));
    if (!file.open(QIODevice::ReadOnly)) return root;
    DbWriter writer(&root);
    XmlReader reader(writer, XmlReader::Errors::Return);
    reader.parse(&file);
    return root;
}

} // namespace

const KnownItems& KnownItems::projectTemplate() {
    static const KnownItems known(readTemplate());
    return known;
}

KnownItems::KnownItems(const Data& templateRoot) {
    collect(templateRoot, names_);
    schema::addTableItemNames(names_);
    schema::addPageItemNames(names_);
    schema::addBatchItemNames(names_);
    schema::addJointSetItemNames(names_);
    for (const char* n : olderItems)
        names_.insert(QString::fromLatin1(n));
}

bool KnownItems::knows(const QString& name) const { return names_.contains(name); }

QStringList KnownItems::unknownItems(const Data& root) const {
    QStringList out;
    Walk{*this, out, QString(), QString()}.visit(root);
    return out;
}

} // namespace morvellattice
