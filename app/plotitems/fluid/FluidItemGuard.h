#pragma once
// What every fluid and cluster item does around its generate and restore.
//
// generate: an exception out of the walk over the model goes on to the
// plot item's caller, which empties the display items and reports the
// failure once; the item's own records go with them, so that records and
// drawn objects stay in step.
//
// restore: a block the item refuses (wrong class, a newer version, a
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
    template <class Body, class Clear> static void generate(Body body, Clear clear) {
        try {
            body();
        } catch (...) {
            clear();
            throw;
        }
    }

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
