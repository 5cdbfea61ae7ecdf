// The field items' generation guard and plot-block restore: a failing
// generation clears the item and is reported once until one succeeds; a
// generation asked for while one runs is deferred; a refused block leaves
// the item as it was.

#include "fields/GenerationGuard.h"
#include "fields/BlockRestore.h"

#include "StubPlotItem.h"

#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The counter sits at file scope because a Qt message handler is a plain function pointer and
// cannot capture a local.
int warnings = 0;
void countWarnings(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type == QtWarningMsg) ++warnings;
}

TEST(GenerationGuard, aFailureClearsTheItemAndIsReportedOnceUntilAGenerationSucceeds) {
    StubPlotItem item(QStringLiteral("Probe"));
    GenerationGuard guard;
    // The handler is process-wide, so the former one is kept and put back after the last step; the
    // EXPECT checks in between do not leave the test early.
    const QtMessageHandler before = qInstallMessageHandler(countWarnings);
    warnings = 0;
    int cleared = 0;
    const auto fail = [] { throw std::runtime_error("bad zone"); };
    const auto clear = [&] { ++cleared; };
    struct Step {
        bool fails;
        int warnings, cleared;
    };
    // The first two failures clear twice but warn once. The success changes neither count, yet it
    // arms the report again, so the fourth step brings the second warning and the third clearing.
    const Step steps[] = {{true, 1, 1}, {true, 1, 2}, {false, 1, 2}, {true, 2, 3}};
    for (const Step& s : steps) {
        const bool ok = guard.run(
            item, s.fails ? std::function<void()>(fail) : [] {}, clear);
        EXPECT_EQ(!s.fails, ok);
        EXPECT_EQ(s.warnings, warnings);
        EXPECT_EQ(s.cleared, cleared);
        EXPECT_EQ(s.fails ? QString("bad zone") : QString(), guard.failure());
    }
    qInstallMessageHandler(before);
}

TEST(GenerationGuard, aGenerationAskedForWhileOneRunsIsDeferred) {
    StubPlotItem item(QStringLiteral("Probe"));
    GenerationGuard guard;
    int fills = 0;
    // Starts as true so that the false expected at the end can only come from the inner call's
    // result.
    bool nested = true;
    guard.run(
        item,
        [&] {
            ++fills;
            // Lowered first, so that the flag found raised after the inner call shows the request
            // was kept for later, although its fill did not run.
            item.regenerateRequired(false);
            // an event pass inside the generation asks for another one
            nested = guard.run(
                item, [&] { ++fills; }, [] {});
            EXPECT_TRUE(item.getRegenerate());
        },
        [] {});
    EXPECT_EQ(1, fills);
    EXPECT_FALSE(nested);
    EXPECT_FALSE(guard.isRunning());
}

// An entity with one saved number in a block "Probe" version 1.
class Probe : public morvel3d::Entity {
public:
    int value = 0;
    void save(QDataStream& s) const override {
        morvel3d::SaveBlock block(s, 1, QStringLiteral("Probe"));
        s << qint32(value);
    }
    void restore(QDataStream& s) override {
        blockrestore::restoreOrKeep(*this, [&] {
            morvel3d::RestoreBlock block(s, 1, QStringLiteral("Probe"));
            // Spoils the value on purpose: when a later read throws, restoreOrKeep has to bring
            // back the number held before.
            value = -1; // a half-done read
            qint32 v = 0;
            s >> v;
            // QDataStream does not throw on a short read, it only sets its status and leaves v at
            // 0. Without this check before the assignment, a block lacking its number could pass
            // as a saved zero.
            blockrestore::checkStream(s, QStringLiteral("Probe"));
            block.end();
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
    // The item's own 7 differs from the saved 42, the foreign 5, the half-done -1 and the 0 of a
    // failed read, so a wrong outcome shows where it came from.
    const Case cases[] = {
        {"whole", good, true, 42},          {"truncated", good.left(good.size() - 2), false, 7},
        {"another class", other, false, 7}, {"read past its end", hollow, false, 7},
        {"empty", QByteArray(), false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe p;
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
    // A number passes unchanged, while a NaN becomes the unset value given as the second argument.
    EXPECT_EQ(1.5, blockrestore::limitOrUnset(1.5, 1e30));
    EXPECT_EQ(1e30, blockrestore::limitOrUnset(std::nan(""), 1e30));
}

} // namespace
