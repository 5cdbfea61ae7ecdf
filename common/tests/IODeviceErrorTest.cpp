// The checked file: every failing operation throws its text naming the
// file; a successful one behaves as the plain file.

#include "morvel/IODeviceError.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>

using CheckedFile = morvel::IODeviceError<QFile>;

namespace {

// Runs the operation and gives the text of the Exception it throws, or an empty string when it
// throws none. A comparison with a non-empty text therefore also fails when the operation
// succeeds.
std::string failure(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const Exception& e) {
        return e.what();
    }
    return {};
}

} // namespace

TEST(IODeviceError, throwsEveryFailureWithTheFileName) {
    QTemporaryDir dir;
    // The name holds what looks like a placeholder; the message must carry it unchanged.
    const QString missing = dir.filePath(QStringLiteral("missing {1}.txt"));
    CheckedFile absent(missing);
    EXPECT_EQ("Error opening " + missing.toStdString() + ".", failure([&] { absent.open(QIODevice::ReadOnly); }));

    const QString path = dir.filePath(QStringLiteral("a.txt"));
    CheckedFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ("Error accessing (seek) " + path.toStdString() + ".", failure([&] { file.seek(-1); }));

    // Writing to this device fails for want of space. Systems without it skip the check.
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        CheckedFile full(QStringLiteral("/dev/full"));
        // Unbuffered, so that the failure arises in write itself and not at a later flush.
        ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        EXPECT_EQ("Error writing to /dev/full.", failure([&] { full.write("x", 1); }));
    }
}

TEST(IODeviceError, appendStartsAtTheEndAndLinesReadAsPlain) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    {
        // The block ends the object's life, which closes the file and flushes it before it is
        // opened again.
        CheckedFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("first\n");
    }
    {
        CheckedFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
        // "first\n" is 6 bytes, and the position is already there before anything is written.
        EXPECT_EQ(6, file.pos());
        file.write("second\n");
    }
    CheckedFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    EXPECT_EQ(QByteArray("first\n"), file.readLine());
    EXPECT_EQ(QByteArray("second\n"), file.readLine());
    EXPECT_TRUE(file.atEnd());
    EXPECT_EQ(path, file.name());
}
