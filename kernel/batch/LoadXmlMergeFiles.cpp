// The parametric study's merge files of simulation sequences and stage
// designs: parsed into a tree of their own and read into one record. No
// version check is made.

#include "core/Kernel.h"

#include "project/DataBase.h"
#include "project/DbWriter.h"
#include "project/XmlReader.h"
#include "study/ParametricStudy.h"

namespace morvellattice {

namespace {

template <typename Populate> QStringList loadMergeFile(QIODevice& source, Populate&& populate) {
    DataBase db;
    DbWriter writer(&db.root);
    XmlReader reader(writer);
    // A tree cut short by a parse error is never read.
    if (!reader.parse(&source)) return {reader.errorText()};
    db.version = reader.version();
    const QString text = populate(db);
    if (text.isEmpty()) return {};
    return {text};
}

} // namespace

QStringList Kernel::loadXmlSimSequenceFile(QIODevice& source, Param0SimSequence& target) {
    return loadMergeFile(source, [&](DataBase& db) { return db.populateSimSequenceData(&target); });
}

QStringList Kernel::loadXmlStageDesignFile(QIODevice& source, Param0StageDesign& target) {
    return loadMergeFile(source, [&](DataBase& db) { return db.populateStageDesignData(&target); });
}

} // namespace morvellattice
