#pragma once
// Replays a Data tree into a DataWriter: each node's leading attribute
// children become the attributes of its start, the other children follow
// as elements (an attribute child after an element child is replayed as an
// element), then the node closes with its value.

#include "project/Data.h"
#include "project/DataWriter.h"

#include <QObject>

namespace morvellattice {

class DbReader : public QObject {
    Q_OBJECT

public:
    explicit DbReader(DataWriter& writer, QObject* parent = nullptr) : QObject(parent), writer(writer) {}

    // Replays node and its subtree; the writer's results are ignored.
    // Recursive: one level of stack per level of the tree.
    void read(const Data* node);

private:
    DataWriter& writer;
};

} // namespace morvellattice
