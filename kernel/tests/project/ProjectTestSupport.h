#pragma once
// Fixtures and a readable form of a parsed project tree for the project
// reading tests.
//
//   dump(tree) gives one line per node, indented two blanks per level:
//     "name (type) = value", the value part left out when empty.
//   refusalOf(db, read) runs a reader and gives the text of the value it
//     refused (DataBase::refusalText), empty when it refused none.

#include "project/Data.h"
#include "project/DataBase.h"
#include "project/DbWriter.h"
#include "project/ItemValue.h"
#include "project/XmlReader.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace projecttest {

inline QString fixturePath(const QString& name) { return QStringLiteral(DRAVO_PROJECT_FIXTURES "/") + name; }

inline QByteArray fixture(const QString& name) {
    QFile f(fixturePath(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

inline void dumpInto(const morvellattice::Data& node, int depth, QString& out) {
    out += QString(2 * depth, QLatin1Char(' ')) + node.name + QStringLiteral(" (") + QString::number(node.type) +
           QLatin1Char(')');
    if (!node.value.isEmpty()) out += QStringLiteral(" = ") + node.value;
    out += QLatin1Char('\n');
    for (const morvellattice::Data& c : node.children)
        dumpInto(c, depth + 1, out);
}

inline std::string dump(const morvellattice::Data& root) {
    QString out;
    dumpInto(root, 0, out);
    return out.toStdString();
}

// A document parsed into a fresh tree.
struct Parsed {
    morvellattice::Data root;
    bool ok = false;
    QString version;
    QString error;
};

template <class Read> QString refusalOf(const morvellattice::DataBase& db, Read read) {
    try {
        read();
    } catch (const morvellattice::item::ValueError& e) {
        return db.refusalText(e);
    }
    return QString();
}

inline Parsed parse(const QByteArray& document) {
    Parsed p;
    morvellattice::DbWriter writer(&p.root);
    morvellattice::XmlReader reader(writer);
    p.ok = reader.parse(document);
    p.version = reader.version();
    p.error = reader.errorText();
    return p;
}

} // namespace projecttest
