// The system functions: the freedesktop trash, the operating system's name
// and the exit of an event loop with a return code.

#include "plenth/System.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <thread>

#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

using morvel::system::recycleFile;

namespace {

// ASSERT_TRUE returns only from this helper, so after a failed open the calling test goes on with
// the failure recorded.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so comparing the result with non-empty text also
// proves that the file exists.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// XDG_DATA_HOME for a scope.
class DataHome {
public:
    // The old value is read in the initializer list, before the body overwrites it. Scopes may
    // nest: they end in reverse order, so each puts back what it found.
    explicit DataHome(const QString& path)
        : saved_(qgetenv("XDG_DATA_HOME")), set_(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", path.toLocal8Bit());
    }
    ~DataHome() {
        if (set_)
            qputenv("XDG_DATA_HOME", saved_);
        else
            qunsetenv("XDG_DATA_HOME");
    }

private:
    QByteArray saved_;
    // Tells an unset variable from one set to an empty value, since qgetenv returns an empty array
    // for both.
    bool set_;
};

} // namespace

TEST(RecycleFile, movesTheFileToTheHomeTrashWithItsRecord) {
    QTemporaryDir folder;
    const DataHome home(folder.filePath(QStringLiteral("data")));
    const QString trash = folder.filePath(QStringLiteral("data/Trash"));
    // The rows depend on their order, as all share one trash: the second and third plain.txt meet
    // the earlier ones there and get .2 and .3, while their records still name plain.txt. In the
    // encoded column a space becomes %20, a percent sign %25 and the braces %7B and %7D; U+03B1 is
    // written as its two UTF-8 bytes, CE and B1.
    const struct {
        QString name, trashed, encoded;
    } cases[] = {
        {"plain.txt", "plain.txt", "plain.txt"},
        {"plain.txt", "plain.txt.2", "plain.txt"},
        {"plain.txt", "plain.txt.3", "plain.txt"},
        {"a b%{1}.txt", "a b%{1}.txt", "a%20b%25%7B1%7D.txt"},
        {QString(QChar(0x3b1)), QString(QChar(0x3b1)), "%CE%B1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trashed.toStdString());
        const QString path = folder.filePath(c.name);
        // The content is the expected name in the trash, so a file stored under another row's name
        // is noticed.
        writeBytes(path, c.trashed.toUtf8());
        // The record holds whole seconds: a file recycled at 10:00:00.7 is dated 10:00:00, which
        // is earlier than the true start but later than 09:59:59.7.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        ASSERT_EQ(morvel::system::Recycled, recycleFile(path));
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(c.trashed.toUtf8(), readBytes(trash + "/files/" + c.trashed));
        const QString record = QString::fromUtf8(readBytes(trash + "/info/" + c.trashed + ".trashinfo"));
        const auto m =
            QRegularExpression(QStringLiteral("^\\[Trash Info\\]\nPath=(.*)\nDeletionDate=(.*)\n$")).match(record);
        ASSERT_TRUE(m.hasMatch()) << record.toStdString();
        EXPECT_EQ(QFile::encodeName(folder.path()) + "/" + c.encoded, m.captured(1).toUtf8());
        const QDateTime when = QDateTime::fromString(m.captured(2), QStringLiteral("yyyy-MM-ddThh:mm:ss"));
        EXPECT_LE(before, when);
        EXPECT_GE(QDateTime::currentDateTime().addSecs(1), when);
    }
    struct stat st;
    ASSERT_EQ(0, ::stat(QFile::encodeName(trash).constData(), &st));
    // The mask drops the file type bits; what remains must give access to the owner alone.
    EXPECT_EQ(0700u, st.st_mode & 0777u);

    // A folder goes whole.
    QDir(folder.path()).mkpath(QStringLiteral("run/out"));
    writeBytes(folder.filePath(QStringLiteral("run/out/r.csv")), "1");
    ASSERT_EQ(morvel::system::Recycled, recycleFile(folder.filePath(QStringLiteral("run"))));
    EXPECT_EQ("1", readBytes(trash + "/files/run/out/r.csv"));
}

TEST(RecycleFile, whatTheTrashCannotTakeStaysWhereItWas) {
    QTemporaryDir folder;
    const DataHome home(folder.filePath(QStringLiteral("data")));
    // The record's name, with ".trashinfo", would pass 255 bytes.
    const QString longName = folder.filePath(QString(246, QLatin1Char('n')));
    writeBytes(longName, "x");
    EXPECT_EQ(morvel::system::NameTooLong, recycleFile(longName));
    EXPECT_TRUE(QFile::exists(longName));
    // The refusal must leave no record behind for a file that was never moved.
    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("data/Trash/info"))).isEmpty());
    // One character fewer gives 245 + 10 = 255, which just fits.
    const QString fits = folder.filePath(QString(245, QLatin1Char('f')));
    writeBytes(fits, "x");
    EXPECT_EQ(morvel::system::Recycled, recycleFile(fits));

    EXPECT_EQ(morvel::system::RecycleFailed, recycleFile(folder.filePath(QStringLiteral("missing.txt"))));
    EXPECT_EQ(morvel::system::RecycleFailed, recycleFile(QString()));

    // A trash folder that is not ours is not used.
    QTemporaryDir other;
    const DataHome foreign(other.filePath(QStringLiteral("data")));
    QDir(other.path()).mkpath(QStringLiteral("data"));
    // The link leads to an existing folder that the test itself can write to, so the refusal
    // cannot come from a missing target.
    ASSERT_TRUE(QFile::link(folder.path(), other.filePath(QStringLiteral("data/Trash"))));
    const QString kept = other.filePath(QStringLiteral("kept.txt"));
    writeBytes(kept, "x");
    EXPECT_EQ(morvel::system::RecycleFailed, recycleFile(kept));
    EXPECT_TRUE(QFile::exists(kept));
}

TEST(RecycleFile, aFileOnAnotherDeviceGoesToTheTrashOfItsTopFolder) {
    // /dev/shm is a memory file system of its own where it exists.
    QTemporaryDir folder;
    const DataHome home(folder.filePath(QStringLiteral("data")));
    // The folder must exist before the stat below, which needs its device number for the
    // comparison.
    QDir().mkpath(folder.filePath(QStringLiteral("data")));
    struct stat shm, data;
    // On a single device the file would go to the home trash instead, and the path expected below
    // would be wrong.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(QFile::encodeName(folder.filePath("data")).constData(), &data) != 0 ||
        shm.st_dev == data.st_dev || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second writable device";
    const QString trash = QStringLiteral("/dev/shm/.Trash-%1").arg(::getuid());
    QTemporaryDir there(QStringLiteral("/dev/shm/recycle-XXXXXX"));
    const QString path = there.filePath(QStringLiteral("far.txt"));
    writeBytes(path, "far");
    EXPECT_EQ(morvel::system::Recycled, recycleFile(path));
    const QString trashed = trash + "/files/far.txt";
    EXPECT_EQ("far", readBytes(trashed));
    // The trash outlives the test, unlike the temporary folders. A far.txt left in it would take
    // the name, and a later run would find its file under a numbered one.
    QFile::remove(trashed);
    QFile::remove(trash + "/info/far.txt.trashinfo");
    // Folders left empty go (another run's files keep them).
    for (const QString& f : {trash + "/files", trash + "/info", trash})
        ::rmdir(QFile::encodeName(f).constData());
}

TEST(OSName, namesTheDistributionAndTheKernel) {
    std::array<char, 1024> name;
    // With no zero byte in the buffer beforehand, the terminator that fromLocal8Bit relies on has
    // to come from getOSName.
    name.fill('x');
    morvel::system::getOSName(name);
    struct utsname system;
    ASSERT_EQ(0, ::uname(&system));
    const QString text = QString::fromLocal8Bit(name.data());
    const QString kernel = QStringLiteral("%1 %2 %3").arg(system.sysname, system.release, system.machine);
    // Either the kernel text stands alone or a distribution name and a comma precede it.
    EXPECT_TRUE(text == kernel || text.endsWith(", " + kernel)) << text.toStdString();
    EXPECT_FALSE(text.startsWith(QLatin1Char('"'))) << "the quotes of os-release go";
}

TEST(SetReturnCodeAndExit, endsTheEventLoopWithTheCodeFromAnyThread) {
    // QCoreApplication keeps a reference to argc and uses argv as long as it lives, so both are
    // declared before it.
    int argc = 1;
    char name[] = "system";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    // The zero timer fires only once exec() is processing events, so this call is made from inside
    // the running loop.
    QTimer::singleShot(0, [] { EXPECT_EQ(-1, morvel::system::setReturnCodeAndExit(-1)); });
    EXPECT_EQ(-1, application.exec());
    // A plain thread, joined: ThreadSanitizer sees the join, not the wait
    // conditions inside an uninstrumented QThread.
    std::thread thread([] { morvel::system::setReturnCodeAndExit(3); });
    EXPECT_EQ(3, application.exec());
    thread.join();
}
