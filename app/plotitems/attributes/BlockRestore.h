#pragma once
// Restoring a plot item from a plot file without leaving it half changed.
//
// restoreOrKeep keeps a copy of the item's settings (its own save), runs
// read, and when read throws (a refused or truncated block) puts the copy
// back and throws on, so a refused block leaves the item as it was. read
// reads its block's fields into locals and applies them only once the
// block has been read whole; checkStream throws when the stream failed
// inside the block.

#include <QDataStream>
#include <QString>

#include <functional>

namespace morvel3d {
class Entity;
}

namespace blockrestore {

void restoreOrKeep(morvel3d::Entity& item, const std::function<void()>& read);
// Exception "The plot block <block> is truncated or damaged" when the
// stream's status is not Ok.
void checkStream(const QDataStream& stream, const QString& block);
// A limit read from a file: a NaN is no limit (unset).
inline double limitOrUnset(double value, double unset) { return value == value ? value : unset; }

} // namespace blockrestore
