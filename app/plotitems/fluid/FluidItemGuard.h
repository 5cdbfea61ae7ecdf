#pragma once
// What every fluid and cluster item does around its generate and restore.
//
// generate: an exception out of the walk over the model (a container index
// the model refuses, a damaged entity) must not reach the drawing loop.
// The guard clears what the item drew and reports the failure once, until
// a generation succeeds again.
//
// restore: a block the item refuses (wrong class, a newer version, a
// choice outside its list, a truncated stream) leaves the item as it was:
// the item's state is saved first and read back when the body throws; the
// exception then goes on to the caller, which reports it.

#include <QByteArray>
#include <QDataStream>
#include <QString>

#include <exception>

namespace morvel3d {
class Entity;
}

class FluidItemGuard {
public:
    template <class Body, class Clear> void generate(const QString& item, Body body, Clear clear) {
        try {
            body();
            reported_ = false;
        } catch (const std::exception& e) {
            clear();
            report(item, QString::fromUtf8(e.what()));
        } catch (...) {
            clear();
            report(item, QStringLiteral("unknown error"));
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

    bool hasReported() const { return reported_; }

private:
    void report(const QString& item, const QString& what);
    static QByteArray snapshot(const morvel3d::Entity& item, int version);

    bool reported_ = false;
};
