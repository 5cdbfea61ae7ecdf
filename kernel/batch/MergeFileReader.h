#pragma once
// The parametric study's merge files of simulation sequences and stage
// designs: parsed into a tree of their own and read into one record. No
// version check is made; the parse error, or the text of a value that is
// not of its item's kind, is the one entry of the result (empty when read).

#include <QIODevice>
#include <QStringList>

namespace morvellattice {

class Param0SimSequence;
class Param0StageDesign;

class MergeFileReader {
public:
    static QStringList simSequences(QIODevice& source, Param0SimSequence& target);
    static QStringList stageDesigns(QIODevice& source, Param0StageDesign& target);
};

} // namespace morvellattice
