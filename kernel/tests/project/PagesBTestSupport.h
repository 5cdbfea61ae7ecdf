#pragma once
// A fixture of fixtures/pagesB parsed into a data base whose cursor stands
// on the model node "data", as every page reader finds it.

#include "ProjectTestSupport.h"

#include "project/DataBase.h"

#include <ostream>

inline void PrintTo(const DVect3& v, std::ostream* os) { *os << '(' << v.x() << ", " << v.y() << ", " << v.z() << ')'; }

namespace projecttest {

inline QByteArray pageFixture(const char* name) { return fixture(QStringLiteral("pagesB/") + QLatin1String(name)); }

// Parses document into db; the cursor ends on "data".
inline void loadPages(morvellattice::DataBase& db, const QByteArray& document) {
    Parsed p = parse(document);
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    db.root = p.root;
    db.version = p.version;
    db.reset();
    ASSERT_TRUE(db.enter(QStringLiteral("data")));
}

// A project file whose model node holds body.
inline QByteArray modelDocument(const QByteArray& body, const char* version = "2.0.0") {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DUVoduruded version=\"") + version +
           "\"><model name=\"data\">" + body + "</model></DUVoduruded>\n";
}

} // namespace projecttest
