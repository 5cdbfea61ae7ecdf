// The pieces the gathered exports share: texts of fixed records cut at a
// character boundary, keyed rows read back and put in key order, CSV
// quoting, and a failed stream that leaves the previous file in place.

#include "exports/RankGather.h"
#include "exports/ExportFile.h"

#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace morvellattice;

TEST(RankGather, copyTextCutsAtACharacterBoundary) {
    struct Case {
        QString text;
        QByteArray stored;
    };
    const Case cases[] = {
        {QStringLiteral("W1-S1-1"), "W1-S1-1"},
        {QString(30, QLatin1Char('a')), QByteArray(23, 'a')},
        // 22 ASCII bytes, then a two-byte letter that does not fit whole
        {QString(22, QLatin1Char('b')) + QChar(0x00e9), QByteArray(22, 'b')},
        {QString(21, QLatin1Char('c')) + QChar(0x00e9), QByteArray(21, 'c') + QString(QChar(0x00e9)).toUtf8()},
        {QString(), QByteArray()},
    };
    for (const Case& c : cases) {
        char field[24];
        std::memset(field, 'x', sizeof field);
        RankGather::copyText(field, sizeof field, c.text);
        EXPECT_EQ(c.stored, QByteArray(field)) << c.text.toStdString();
        EXPECT_EQ('\0', field[23]);
    }
}

TEST(RankGather, keyedRowsReadBackAndATruncatedBlockIsRefused) {
    QByteArray block;
    RankGather::appendRow(block, 7, -1, "first, row");
    RankGather::appendRow(block, -3, 2, QByteArray());
    std::vector<std::pair<int64_t, QByteArray>> seen;
    EXPECT_TRUE(RankGather::readRows(block, [&](int64_t a, int64_t b, const QByteArray& text) {
        seen.push_back({a * 100 + b, QByteArray(text.constData(), text.size())});
    }));
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(699, seen[0].first);
    EXPECT_EQ("first, row", seen[0].second);
    EXPECT_EQ(-298, seen[1].first);
    EXPECT_FALSE(RankGather::readRows(block.left(block.size() - 1), [](int64_t, int64_t, const QByteArray&) {}));

    // a single process keeps its own block and owns every point
    const RankGather single(nullptr);
    EXPECT_FALSE(single.split());
    EXPECT_TRUE(single.writer());
    EXPECT_EQ(block, single.toRankZero(block));
    EXPECT_TRUE(single.ownsPoint(DVect3(1e30, 0.0, 0.0)));
}

TEST(RankGather, orderedRowsSortByKeyKeepOneCopyAndReportACutShortBlock) {
    QByteArray block;
    RankGather::appendRow(block, 5, 0, "e");
    RankGather::appendRow(block, 2, 9, "b9");
    RankGather::appendRow(block, 2, 1, "b1");
    RankGather::appendRow(block, -1, 4, "unnamed first");
    RankGather::appendRow(block, 5, 0, "e again");
    RankGather::appendRow(block, -1, 4, "unnamed second");
    bool whole = false;
    const std::vector<QByteArray> texts = RankGather::orderedRows(block, &whole);
    EXPECT_TRUE(whole);
    EXPECT_EQ((std::vector<QByteArray>{"unnamed first", "unnamed second", "b1", "b9", "e again"}), texts);

    // the last row is 24 bytes of keys and length and 14 of text; a cut
    // inside a row is reported, the rows before it are kept
    struct Case {
        int cut; // bytes taken off the end
        bool whole;
        std::vector<QByteArray> texts;
    };
    const std::vector<QByteArray> withoutLast{"unnamed first", "b1", "b9", "e again"};
    const Case cases[] = {
        {1, false, withoutLast},
        {14, false, withoutLast},
        {37, false, withoutLast},
        {38, true, withoutLast},
        {39, false, {"unnamed first", "b1", "b9", "e"}},
    };
    for (const Case& c : cases) {
        whole = !c.whole;
        EXPECT_EQ(c.texts, RankGather::orderedRows(block.left(block.size() - c.cut), &whole)) << c.cut;
        EXPECT_EQ(c.whole, whole) << c.cut;
    }
    EXPECT_TRUE(RankGather::orderedRows(QByteArray(), &whole).empty());
    EXPECT_TRUE(whole);
}

TEST(ExportFile, quotesAreDoubledAndAFailedStreamKeepsThePreviousFile) {
    EXPECT_EQ("\"Layer 1-\"\"Shale\"\", upper\"", csvQuoted(QStringLiteral("Layer 1-\"Shale\", upper")));
    EXPECT_EQ("\"\"", csvQuoted(QString()));

    QTemporaryDir dir;
    const QString path = dir.filePath("table.csv");
    {
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream out(&file);
        out << "previous\n";
        QString error;
        EXPECT_TRUE(commitExport(out, file, error));
    }
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&file);
    out << "half a table";
    out.setStatus(QTextStream::WriteFailed);
    QString error;
    EXPECT_FALSE(commitExport(out, file, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Failed to write file ") + path)) << error.toStdString();
    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ("previous\n", back.readAll());
}
