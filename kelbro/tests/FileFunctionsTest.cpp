// File and text functions: extensions from filters, recycling with its
// question, lines in and out, and the two quotings.

#include "FileFunctions.h"
#include "ModalAnswer.h"

#include "gorsk/Exception.h"
#include "plenth/System.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using kelbrotest::ModalAnswer;

namespace {

// ASSERT_TRUE returns only from this helper, which therefore has to be void; the calling test
// records the failure and goes on. Opening with WriteOnly empties an existing file, so the tests
// can write one path again and again. The contents are flushed when the QFile is destroyed on
// return.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as an empty array, just like an empty file, so only a
// comparison with non-empty contents proves that the file is there.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The pattern is taken from inside the brackets, or from the whole filter when there are none. It
// ends at a space or comma but not at a semicolon, hence "result.dat;". A pattern with a wildcard
// in its extension, or a bare star, adds nothing, while an empty one still adds the dot. The dot
// in the folder tmp.d does not count as an extension of the file.
TEST(FileFunctions, addExtensionTakesTheFirstPatternOfTheFilter) {
    QTemporaryDir folder;
    const QString bare = folder.filePath(QStringLiteral("existing"));
    // This file has to exist, because the last case expects the path of an existing file back
    // unchanged although it has no extension.
    writeBytes(bare, "x");
    const struct {
        QString name, filter, expected;
    } cases[] = {
        {"result", "Text files (*.txt *.csv)", "result.txt"},
        {"result", "All files (*)", "result"},
        {"result", "(*.tar.gz)", "result.tar.gz"},
        {"data.csv", "Text files (*.txt)", "data.csv"},
        {"C:/tmp.d/result", "Text files (*.txt)", "C:/tmp.d/result.txt"},
        {"result", "*.csv,*.txt", "result.csv"},
        {"result", "Data files (*.dat; *.txt)", "result.dat;"},
        {"result", "Pictures (*.pn?)", "result"},
        {"result", "", "result."},
        {"result", "Nothing ()", "result."},
        {bare, "Images (*.png)", bare},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, kelbro::addExtension(c.name, c.filter)) << c.filter.toStdString();
}

TEST(FileFunctions, recycleQuestionGivesTheReasonOfEachResult) {
    const QString question =
        QStringLiteral("\n\nDo you want to fully delete the file (no recovery possible) or abort?");
    // The name holds {1} and %2, which look like format placeholders, to show that building the
    // message leaves them as they are.
    const QString name = QStringLiteral("/data/run {1} %2.txt");
    // Results without a known reason, here 1 and 99, give the bare question, still with its two
    // leading line feeds.
    const struct {
        int result;
        QString reason;
    } cases[] = {
        {morvel::system::TooLarge, "File is too large to recycle (" + name + ")."},
        {morvel::system::NameTooLong, "File has a name that is too long to recycle (" + name + ")."},
        {morvel::system::RecycleFailed, "Error attempting to recycle file " + name + "."},
        {1, ""},
        {99, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.reason + question, kelbro::recycleQuestion(c.result, name)) << c.result;
}

TEST(FileFunctions, recycleFileAsksBeforeDeletingWhatCannotBeRecycled) {
    QTemporaryDir folder;
    const QString plain = folder.filePath(QStringLiteral("plain.txt"));
    writeBytes(plain, "x");
    {
        // The answer is armed before the call because recycleFile does not return while its box is
        // open; the timer fires inside the box's own event loop.
        ModalAnswer answer(QMessageBox::Ok);
        kelbro::recycleFile(plain, nullptr);
        EXPECT_FALSE(answer.shown);
        EXPECT_FALSE(QFile::exists(plain));
    }

    // A name the trash cannot hold: its ".trashinfo" would pass 255 bytes.
    const QString longName = folder.filePath(QString(250, QLatin1Char('n')));
    // The name of 250 characters is itself valid, but with the 10 of ".trashinfo" it comes to 260.
    // Each turn writes the file anew, and it must survive exactly when the answer was Abort.
    for (const auto button : {QMessageBox::Abort, QMessageBox::Ok}) {
        writeBytes(longName, "x");
        ModalAnswer answer(button);
        kelbro::recycleFile(longName, nullptr);
        ASSERT_TRUE(answer.shown);
        EXPECT_EQ("Morvel System", answer.title);
        EXPECT_EQ(kelbro::recycleQuestion(morvel::system::NameTooLong, longName), answer.text);
        EXPECT_EQ(QMessageBox::Warning, answer.icon);
        EXPECT_EQ(QMessageBox::Ok | QMessageBox::Abort, answer.buttons);
        EXPECT_EQ(QMessageBox::Abort, answer.defaultButton);
        EXPECT_EQ(button == QMessageBox::Abort, QFile::exists(longName));
    }

    // A missing file cannot be recycled, and deleting it fails.
    const QString missing = folder.filePath(QStringLiteral("missing.txt"));
    // Ok leads past the question to the deletion, which is the step that has to throw.
    ModalAnswer answer(QMessageBox::Ok);
    try {
        kelbro::recycleFile(missing, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ("Failed to delete file " + missing.toStdString() + ".", e.what());
    }
    // The recorded text shows that the question was asked before the exception left recycleFile.
    EXPECT_EQ(kelbro::recycleQuestion(morvel::system::RecycleFailed, missing), answer.text);
}

TEST(FileFunctions, getFileContentsSplitsLinesAndDropsTheirEnds) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lines.txt"));
    // All carriage returns before a line feed go, so "x\r\r\n" gives "x". A final line feed adds
    // no empty line, yet "\n\n" gives two. A zero byte cuts its own line only; that case passes
    // the length 13 because QByteArray would otherwise stop at the zero.
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {QByteArray("a\r\n\r\nb"), {"a", "", "b"}},
        {QByteArray("x\r\r\n"), {"x"}},
        {QByteArray(""), {}},
        {QByteArray("one\ntwo\n"), {"one", "two"}},
        {QByteArray("\n\n"), {"", ""}},
        {QByteArray("cut\0here\nnext", 13), {"cut", "next"}},
        {QByteArray("\xce\xb1\n"), {QString(QChar(0x3b1))}},
    };
    for (const auto& c : cases) {
        writeBytes(path, c.bytes);
        EXPECT_EQ(c.lines, kelbro::getFileContents(path)) << c.bytes.toStdString();
    }
    // A missing file gives an empty list, the same answer as an empty file, and does not throw.
    EXPECT_TRUE(kelbro::getFileContents(folder.filePath(QStringLiteral("missing.txt"))).isEmpty());
}

TEST(FileFunctions, dumpToFileWritesUtf8LinesOrSaysWhyNot) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("out.txt"));
    // These 25 bytes are longer than the 5 written next, so a write that did not truncate would
    // leave a tail behind.
    writeBytes(path, "older and longer contents");
    kelbro::dumpToFile({QString(QChar(0x3b1)), QStringLiteral("b")}, path);
    EXPECT_EQ(QByteArray("\xce\xb1\nb\n"), readBytes(path));

    // The parent folders do not exist, so opening for writing fails; the last check shows that no
    // file appears there either.
    const QString unopenable = folder.filePath(QStringLiteral("no/such/folder/out.txt"));
    ModalAnswer answer(QMessageBox::Ok);
    kelbro::dumpToFile({QStringLiteral("x")}, unopenable);
    ASSERT_TRUE(answer.shown);
    EXPECT_EQ("System Error", answer.title);
    EXPECT_EQ("Unable to open file " + unopenable + ".", answer.text);
    EXPECT_EQ(QMessageBox::Warning, answer.icon);
    EXPECT_FALSE(QFile::exists(unopenable));
}

// The delimited form escapes tab, line feed, carriage return, backspace, quote and backslash. The
// encoded form doubles backslashes only and leaves control characters and inner quotes as they
// are.
TEST(FileFunctions, quotingEscapesAsEachFormWants) {
    const struct {
        QString text, delimited, encoded;
    } cases[] = {
        {"a\tb\"\\", "\"a\\tb\\\"\\\\\"", "\"a\tb\"\\\\\""},
        {"C:\\dir", "\"C:\\\\dir\"", "\"C:\\\\dir\""},
        {"l1\nl2\r\b", "\"l1\\nl2\\r\\b\"", "\"l1\nl2\r\b\""},
        {"", "\"\"", "\"\""},
        {QString(QChar(0x3b1)), "\"" + QString(QChar(0x3b1)) + "\"", "\"" + QString(QChar(0x3b1)) + "\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.delimited, kelbro::getDelimitedString(c.text)) << c.text.toStdString();
        EXPECT_EQ(c.encoded, kelbro::encodeInQuotes(c.text)) << c.text.toStdString();
    }
}
