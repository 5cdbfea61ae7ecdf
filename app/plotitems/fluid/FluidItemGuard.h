#pragma once
// What every fluid and cluster item does around its restore (an exception
// out of generate is the plot item's caller's: it clears the item, and
// with it the records, and reports the failure once).
//
// A block the item refuses (wrong class, a newer version, a
// choice outside its list, a truncated stream) leaves the item as it was:
// the item's state is saved first and read back when the body throws; the
// exception then goes on to the caller, which reports it.

#include <QByteArray>
#include <QDataStream>
#include <QString>

namespace morvel3d {
class Entity;
}

class FluidItemGuard {
public:
    template <class Body> static void restore(const morvel3d::Entity& item, QDataStream& stream, Body body) {
        const QByteArray before = snapshot(item, stream.version());
        try {
            body(stream);
        } catch (...) {
            QDataStream back(before);
            back.setVersion(stream.version());
            body(back);
            throw;
        }
    }

private:
    static QByteArray snapshot(const morvel3d::Entity& item, int version);
};
