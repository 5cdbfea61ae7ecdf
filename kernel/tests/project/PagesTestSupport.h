#pragma once
// A DataBase filled from a project document, for the page reader tests.

#include "ProjectTestSupport.h"

#include "project/DataBase.h"

#include <memory>

namespace projecttest {

// The document parsed into db's tree; the cursor on the root.
inline std::unique_ptr<morvellattice::DataBase> loadDataBase(const QByteArray& document) {
    std::unique_ptr<morvellattice::DataBase> db(new morvellattice::DataBase);
    morvellattice::DbWriter writer(&db->root);
    morvellattice::XmlReader reader(writer);
    EXPECT_TRUE(reader.parse(document)) << reader.errorText().toStdString();
    db->version = reader.version();
    db->reset();
    return db;
}

// A minimal project: the model node "data" holding pages.
inline QByteArray projectWith(const char* pages) {
    return QByteArray(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DUVoduruded version=\"2.0.0\"><model name=\"data\">") +
           pages + "</model></DUVoduruded>";
}

inline QString nodeName(morvellattice::DataBase& db) {
    QString n;
    db.name(n);
    return n;
}

} // namespace projecttest
