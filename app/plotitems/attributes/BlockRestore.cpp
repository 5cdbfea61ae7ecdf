/*
 * Gives plot items an all-or-nothing restore: the item is saved to memory first, and an exception
 * while reading rolls it back from there.
 */
#include "plotitems/attributes/BlockRestore.h"

#include "cassel/Entity.h"

#include "gorsk/Exception.h"

#include <QBuffer>
#include <QByteArray>

namespace blockrestore {

// The item's own save and restore must mirror each other, as the rollback relies on them.
void restoreOrKeep(morvel3d::Entity& item, const std::function<void()>& read) {
    QByteArray kept;
    {
        QDataStream out(&kept, QIODevice::WriteOnly);
        item.save(out);
    }
    try {
        read();
    } catch (...) {
        QDataStream in(kept);
        item.restore(in);
        throw;
    }
}

void checkStream(const QDataStream& stream, const QString& block) {
    if (stream.status() != QDataStream::Ok)
        throw Exception("The plot block %1 is truncated or damaged", block.toStdString());
}

} // namespace blockrestore
