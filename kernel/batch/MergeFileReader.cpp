// The parametric study's merge files of simulation sequences and stage
// designs: parsed into a tree of their own and read into one record. No
// version check is made; a value that is not of its item's kind ends the
// reading with its text.

#include "batch/MergeFileReader.h"

#include "project/DataBase.h"
#include "project/DbWriter.h"
#include "project/ItemValue.h"
#include "project/XmlReader.h"
#include "study/ParametricStudy.h"

namespace morvellattice {

namespace {

template <typename Populate> QStringList loadMergeFile(QIODevice& source, Populate&& populate) {
    DataBase db;
    DbWriter writer(&db.root);
    // The parse error is returned, and shown by the caller.
    XmlReader reader(writer, XmlReader::Errors::Return);
    // A tree cut short by a parse error is never read.
    if (!reader.parse(&source)) return {reader.errorText()};
    db.version = reader.version();
    QString text;
    try {
        text = populate(db);
    } catch (const item::ValueError& e) {
        text = db.refusalText(e);
    }
    if (text.isEmpty()) return {};
    return {text};
}

} // namespace

QStringList MergeFileReader::simSequences(QIODevice& source, Param0SimSequence& target) {
    return loadMergeFile(source, [&](DataBase& db) { return db.populateSimSequenceData(&target); });
}

QStringList MergeFileReader::stageDesigns(QIODevice& source, Param0StageDesign& target) {
    return loadMergeFile(source, [&](DataBase& db) { return db.populateStageDesignData(&target); });
}

} // namespace morvellattice
