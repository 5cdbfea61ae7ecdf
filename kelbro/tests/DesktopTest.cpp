// The desktop entry that registers the program, and the documents folder.

#include "native/Desktop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

// Each expected Exec value has passed two rules. Quoting puts a backslash before a backslash,
// dollar, double quote or backtick, and the entry's string rule then doubles every backslash. For
// /x/a\b the first gives a\\b and the second a\\\\b, so four backslashes stand in the text and
// eight in the C++ literal. A percent sign is doubled instead, because a single one would start a
// field code.
TEST(DesktopEntry, quotesTheProgramByBothEscapeRules) {
    const QString head = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.5\nName=");
    const QString tail = QStringLiteral("\nIcon=morvel\nTerminal=false\nCategories=Science;Engineering;\n");
    const struct {
        QString name, program, exec;
    } cases[] = {
        {"Dravo", "/opt/dravo/bin/dravo", "\"/opt/dravo/bin/dravo\""},
        {"Dravo", "/home/a b/dravo", "\"/home/a b/dravo\""},
        {"Dravo", "/x/a\\b", "\"/x/a\\\\\\\\b\""},
        {"Dravo", "/x/$HOME", "\"/x/\\\\$HOME\""},
        {"Dravo", "/x/q\"`", "\"/x/q\\\\\"\\\\`\""},
        {"Dravo", "/x/100%", "\"/x/100%%\""},
        {"Two\nLines", "/d", "\"/d\""},
    };
    for (const auto& c : cases) {
        // A raw line feed would end the Name key early, so the entry must hold a backslash and an
        // n in its place.
        const QString name = QString(c.name).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        EXPECT_EQ(head + name + "\nExec=" + c.exec + tail, kelbro::native::desktopEntryText(c.name, c.program))
            << c.program.toStdString();
    }
}

TEST(DesktopEntry, registrationWritesTheEntryAndTheIconPictures) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    ASSERT_TRUE(kelbro::native::registerDesktopEntry(QStringLiteral("Dravo Sim")));
    // The file name is derived from the program name: "Dravo Sim" becomes dravo-sim.
    QFile entry(data + QStringLiteral("/applications/dravo-sim.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // registerDesktopEntry is given a name only, so the path it writes has to be that of the
    // running program, which this link yields.
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    EXPECT_EQ(kelbro::native::desktopEntryText(QStringLiteral("Dravo Sim"), program),
              QString::fromUtf8(entry.readAll()));
    // A picture that is missing or unreadable loads as a null QImage of size 0 x 0, so the size
    // check covers existence too.
    for (const int size : {16, 32, 256})
        EXPECT_EQ(QSize(size, size),
                  QImage(data + QStringLiteral("/icons/hicolor/%1x%1/apps/morvel.png").arg(size)).size());
    EXPECT_FALSE(kelbro::native::registerDesktopEntry(QString()));
}

TEST(DocumentsFolder, isTheUsersXdgDocumentsFolder) {
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir folder;
    qputenv("HOME", folder.path().toLocal8Bit());
    // Both variables point into the temporary folder, so the user's own folder settings cannot
    // decide the result.
    qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
    QDir(folder.path()).mkpath(QStringLiteral("config"));
    // With no user-dirs.dirs yet, the answer falls back to Documents under HOME.
    EXPECT_EQ(folder.filePath(QStringLiteral("Documents")), kelbro::native::getDocumentsPath());
    QFile dirs(folder.filePath(QStringLiteral("config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n");
    // Closing flushes the line to disk before the next lookup reads it; $HOME in it must then
    // expand to the temporary folder.
    dirs.close();
    EXPECT_EQ(folder.filePath(QStringLiteral("Papiere")), kelbro::native::getDocumentsPath());
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", config);
}
