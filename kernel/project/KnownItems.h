#pragma once
// The item names a project file may use: every name the built-in project
// template (":/hf/hfconfig.xml") gives an item or group, every name the
// item tables of the records give (TableSchemas.h, PageSchemas.h, older
// names included), and the other names of earlier versions that the
// readers still take. An item of another name is
// passed over by the readers, which would leave its member at its default;
// the loader refuses the project naming each one with its line, so that a
// misspelt name ("tensile strenght") is never silently a default.
//
// Only items are checked: groups carry the names of records (a rock, a
// borehole, a batch step), and the items of the tables whose entries are
// names or numbers ("distribution", "flow calibration factor", "joint
// condition", "model resolution") and the points of triangles and
// fracture vertexes (read by position) are data.

#include "project/Data.h"

#include <QSet>
#include <QStringList>

namespace morvellattice {

class KnownItems {
public:
    // The names of the built-in template, read once (thread-safe).
    static const KnownItems& projectTemplate();

    explicit KnownItems(const Data& templateRoot);

    bool knows(const QString& name) const;
    // One text per item of root whose name is not known, in file order:
    // "Line 55, page 'rock', record 'sandstone': the item 'tensile
    // strenght' is not known."
    QStringList unknownItems(const Data& root) const;

private:
    QSet<QString> names_;
};

} // namespace morvellattice
