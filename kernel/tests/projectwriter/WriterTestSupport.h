#pragma once
// Writes projects from the small template fixture into a temporary folder.

#include "../../../common/tests/GoldenFile.h"

#include "model/ModelData.h"
#include "project/DataBase.h"
#include "project/DbWriter.h"
#include "project/XmlReader.h"
#include "projectwriter/HfData2File.h"
#include "study/BatchSimulation.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace writertest {

inline QString fixturePath(const QString& name) { return QStringLiteral(DRAVO_WRITER_FIXTURES "/") + name; }

// text against the golden file name in fixtures/ (common/tests/GoldenFile.h;
// DRAVO_WRITE_GOLDEN=1 rewrites it).
inline ::testing::AssertionResult matchesGolden(const QString& name, const QByteArray& text) {
    return golden::matchesText(fixturePath(name).toStdString(), text.toStdString());
}

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

inline bool writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// One write of model through a template; the written bytes in text.
struct Written {
    bool ok = false;
    QString error;
    QByteArray text;
};

struct Workspace {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    // Writes with the template text given (or the fixture when empty).
    Written write(morvellattice::ModelData& model, const QByteArray& templateText = QByteArray(),
                  const QString& target = QStringLiteral("out.xml")) {
        QString templatePath = fixturePath(QStringLiteral("template.xml"));
        if (!templateText.isNull()) {
            templatePath = path(QStringLiteral("hfconfig.xml"));
            EXPECT_TRUE(writeText(templatePath, templateText));
        }
        morvellattice::BatchSimulation batch;
        morvellattice::HfData2File writer(&model);
        writer.setTemplatePath(templatePath);
        QFile file(path(target));
        Written w;
        w.ok = writer.writeBd(&file, batch, nullptr);
        w.error = writer.errorString();
        w.text = readAll(path(target));
        return w;
    }
};

inline QByteArray fixtureTemplate() { return readAll(fixturePath(QStringLiteral("template.xml"))); }

// Reads written text back into db's tree, the cursor on the model node "data".
inline ::testing::AssertionResult parseWritten(morvellattice::DataBase& db, const QByteArray& text) {
    morvellattice::DbWriter tree(&db.root);
    morvellattice::XmlReader reader(tree);
    if (!reader.parse(text)) return ::testing::AssertionFailure() << reader.errorText().toStdString();
    db.reset();
    if (!db.enter(QStringLiteral("data"))) return ::testing::AssertionFailure() << "no model node \"data\"";
    return ::testing::AssertionSuccess();
}

// The fixture template with the given pages ahead of the end of the model.
inline QByteArray templateWith(const QByteArray& pages) {
    QByteArray t = fixtureTemplate();
    const int at = t.indexOf("    </model>");
    EXPECT_GT(at, 0);
    return t.insert(at, pages);
}

// The text of the named page in a written file, from its start tag to its end tag.
inline QByteArray pageText(const QByteArray& text, const char* name) {
    const int from = text.indexOf(QByteArray("<page name=\"") + name + "\"");
    if (from < 0) return QByteArray();
    const QByteArray end("</page>");
    return text.mid(from, text.indexOf(end, from) + end.size() - from);
}

// Lines of a written page naming a group, in document order.
inline QList<QByteArray> groupNames(const QByteArray& page) {
    QList<QByteArray> names;
    for (const QByteArray& line : page.split('\n')) {
        const int at = line.indexOf("<group name=\"");
        if (at >= 0) names << line.mid(at + 13, line.indexOf('"', at + 13) - at - 13);
    }
    return names;
}

} // namespace writertest
