// Merge files of a parametric study: a stage-design set ("sd_" files) or a
// simulation-sequence set ("ss_" files) as one group under the project
// root, shaped like the setup page's prototype of its kind. The template is
// read in memory (no temporary copy beside the merge file); the file is
// saved as UTF-8 with an XML declaration through QSaveFile, so a failure
// leaves an existing file as it was.

#include "projectwriter/HfData2File.h"

#include "project/BatchSchemas.h"

#include "projectwriter/PageGroups.h"
#include "projectwriter/ProjectXmlFormat.h"

#include "study/ParametricStudy.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace morvellattice {

using pagegroups::itemName;

namespace {

// A file id names a file inside the merge folder: no separator, no "." or
// "..", nothing XML or the file system cannot hold.
bool plainFileName(const QString& id) {
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String("..")) return false;
    for (const QChar c : id)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20) return false;
    return true;
}

QString badIdText(const QString& id) {
    return QStringLiteral("Invalid merge file id '%1': it must be a plain file name.").arg(id);
}

} // namespace

QString HfData2File::mergeFilePath(const QString& folder, const QString& prefix, const QString& fileId,
                                   QString* error) {
    if (!plainFileName(fileId) || !plainFileName(prefix + fileId)) {
        if (error) *error = badIdText(fileId);
        return QString();
    }
    const QString dir = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(dir + QLatin1Char('/') + prefix + fileId + QStringLiteral(".xml"));
    if (QFileInfo(path).absolutePath() != dir) {
        if (error) *error = badIdText(fileId);
        return QString();
    }
    return path;
}

bool HfData2File::loadMergeTemplate(const QString& path) {
    error_.clear();
    fileName_ = path;
    return loadTemplate() && findModelNode();
}

bool HfData2File::saveMergeFile(const QString& path) {
    const QByteArray bytes = projectXmlBytes(doc_);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        error_ = QStringLiteral("Cannot open file %1:\n%2.").arg(path, out.errorString());
        return false;
    }
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        error_ = QStringLiteral("Cannot write file %1:\n%2.").arg(path, out.errorString());
        out.cancelWriting();
        return false;
    }
    return true;
}

namespace {

// The merge document: the declaration and the project root, version 2.0.0.
QDomDocument mergeDocument() {
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")));
    QDomElement root = doc.createElement(QStringLiteral("DUVoduruded"));
    root.setAttribute(QStringLiteral("version"), QStringLiteral("2.0.0"));
    doc.appendChild(root);
    return doc;
}

} // namespace

// Both merge files: the set's group, a copy of the setup page's prototype
// named groupName imported into a fresh document, its own items (the file
// id) set through its table and its nested prototype nestedName handed to
// fill, which appends the rows.
template <class R, typename Fill>
static bool writeMergeGroup(HfData2File& w, QDomDocument& doc, QDomNode& root, QString& error,
                            const QDomElement& prototype, const QString& groupName, const QString& nestedName,
                            const schema::Schema<R>& items, const R& set, bool hasRecords, Fill fill) {
    // The prototype is imported while the template document still stands;
    // then the writer's document becomes the merge document, so that the
    // text nodes written from here on belong to it.
    QDomDocument merge = mergeDocument();
    QDomElement group = merge.importNode(prototype, true).toElement();
    doc = merge;
    root = doc.documentElement();
    group.removeAttribute(QStringLiteral("name"));
    group.removeAttribute(QStringLiteral("prototype"));
    group.setAttribute(QStringLiteral("name"), groupName);
    QDomElement nested;
    for (QDomElement e = group.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (!pagegroups::setNamedItem(w, e, items, set) && itemName(e) == nestedName && nested.isNull()) nested = e;
    if (nested.isNull() && hasRecords) {
        // Records without a prototype to copy would be lost.
        error = QStringLiteral("Invalid configuration file. Unable to retrieve prototype node for 'Parametric "
                               "Study Setup/%1'.")
                    .arg(nestedName);
        return false;
    }
    if (!nested.isNull()) {
        group.removeChild(nested);
        if (!fill(nested, group)) return false;
    }
    root.appendChild(group);
    return true;
}

bool HfData2File::openMergePrototype(const QString& path, const QString& fileId, const QString& groupName,
                                     const char* what, QDomNode& prototype) {
    if (!plainFileName(fileId)) {
        error_ = badIdText(fileId);
        return false;
    }
    if (!loadMergeTemplate(path)) return false;
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("parametric study setup"))) {
        error_ = QStringLiteral("Invalid configuration file. Unable to retrieve prototype node for 'Parametric Study "
                                "Setup' ");
        return false;
    }
    prototype = properties.firstChild();
    findNamedSibling(prototype, groupName);
    if (prototype.isNull()) {
        error_ = QStringLiteral("Invalid configuration file. Unable to retrieve prototype node for 'Parametric Study "
                                "Setup/%1 properties'.")
                     .arg(QLatin1String(what));
        return false;
    }
    return true;
}

bool HfData2File::createCompletionDesignMergeFile(const QString& path, const Param0StageDesign& set) {
    const QString groupName = QStringLiteral("stage design properties for merging files");
    QDomNode prototype;
    if (!openMergePrototype(path, set.fileId, groupName, "Completion Design", prototype)) return false;
    const bool ok =
        writeMergeGroup(*this, doc_, root_, error_, prototype.toElement(), groupName,
                        QStringLiteral("stage design group"), schema::stageDesignSetItems(), set,
                        !set.boreholeStageDesign.isEmpty(), [&](const QDomElement& rows, QDomElement group) {
                            writeStageDesignGroups(set.boreholeStageDesign, rows, group);
                            return true;
                        });
    return ok && saveMergeFile(path);
}

bool HfData2File::createSimSequenceMergeFile(const QString& path, const Param0SimSequence& set) {
    const QString groupName = QStringLiteral("pumping schedule properties for merging files");
    QDomNode prototype;
    if (!openMergePrototype(path, set.fileId, groupName, "Pumping Schedule", prototype)) return false;
    const bool ok =
        writeMergeGroup(*this, doc_, root_, error_, prototype.toElement(), groupName,
                        QStringLiteral("simulation sequence"), schema::sequenceSetItems(), set,
                        !set.simSequenceVect.isEmpty(), [&](const QDomElement& sequences, QDomElement group) {
                            return writeSimSequenceGroup(set.simSequenceVect, sequences, group);
                        });
    return ok && saveMergeFile(path);
}

} // namespace morvellattice
