// The field items' plot-block restore: a refused, truncated or damaged
// block leaves the item as it was; a NaN limit is no limit.

#include "plotitems/attributes/BlockRestore.h"

#include "cassel/Entity.h"
#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An entity with one saved number in a block "Probe" version 1.
class Probe : public morvel3d::Entity {
public:
    int value = 0;
    void save(QDataStream& s) const override {
        morvel3d::SaveBlock block(s, 1, QStringLiteral("Probe"));
        s << qint32(value);
    }
    // The lambda undoes nothing itself: when it throws, restoreOrKeep has to bring the earlier
    // value back.
    void restore(QDataStream& s) override {
        blockrestore::restoreOrKeep(*this, [&] {
            morvel3d::RestoreBlock block(s, 1, QStringLiteral("Probe"));
            value = -1; // a half-done read
            qint32 v = 0;
            s >> v;
            // QDataStream does not throw on short data; it sets its status and leaves v at 0. The
            // status must therefore be checked before v is taken over.
            blockrestore::checkStream(s, QStringLiteral("Probe"));
            block.end();
            // Assigned last, once the stream check and the block's end have both passed.
            value = v;
        });
    }
};

TEST(BlockRestore, aRefusedOrTruncatedBlockLeavesTheItemAsItWas) {
    Probe written;
    written.value = 42;
    QByteArray good;
    {
        QDataStream out(&good, QIODevice::WriteOnly);
        written.save(out);
    }
    QByteArray other;
    {
        // A well-formed block under another name: its 5 would turn up in the probe if the name
        // were ignored.
        QDataStream out(&other, QIODevice::WriteOnly);
        morvel3d::SaveBlock block(out, 0, QStringLiteral("Other"));
        out << qint32(5);
    }
    QByteArray hollow; // the right block, its number missing
    {
        QDataStream out(&hollow, QIODevice::WriteOnly);
        morvel3d::SaveBlock block(out, 1, QStringLiteral("Probe"));
    }
    struct Case {
        const char* what;
        QByteArray bytes;
        bool accepted;
        int value;
    };
    const Case cases[] = {
        {"whole", good, true, 42},          {"truncated", good.left(good.size() - 2), false, 7},
        {"another class", other, false, 7}, {"read past its end", hollow, false, 7},
        {"empty", QByteArray(), false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe p;
        // Differs from the written 42, the half-done -1, the foreign 5 and the 0 of a failed read,
        // so a wrong outcome can be told from a kept value.
        p.value = 7;
        QDataStream in(c.bytes);
        bool thrown = false;
        try {
            p.restore(in);
        } catch (const std::exception&) {
            thrown = true;
        }
        EXPECT_EQ(!c.accepted, thrown);
        EXPECT_EQ(c.value, p.value);
    }
    EXPECT_EQ(1.5, blockrestore::limitOrUnset(1.5, 1e30));
    // NaN compares false with every number, so it could not act as a bound; the second argument
    // replaces it, while 1.5 above passes through.
    EXPECT_EQ(1e30, blockrestore::limitOrUnset(std::nan(""), 1e30));
}

} // namespace
