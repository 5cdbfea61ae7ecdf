// The optional version request (off without an address, HTTPS only, the
// reply's build number) and the copy of the application data.

#include "MorvelMainWindow.h"

#include "support/ModalAnswer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

using morvel3d::MorvelMainWindow;

TEST(VersionCheck, isOffWithoutAnAddressAndAsksOnlyHttps) {
    {
        // The second argument is the address. With none given, no network manager is made, so
        // there is nothing a request could go through.
        MorvelMainWindow w{QString(), QString(), QStringList()};
        EXPECT_EQ(nullptr, w.networkManager());
        EXPECT_FALSE(w.hasLatestVersionNumber());
    }
    // A plain http address is treated like an empty one.
    MorvelMainWindow plain(QString(), "http://versions.example/latest", QStringList());
    EXPECT_EQ(nullptr, plain.networkManager());
}

TEST(VersionCheck, theReplyGivesTheBuildNumber) {
    struct Case {
        const char* reply;
        bool found;
        int number;
    };
    // The number is the part after the last dot, or the whole value if it has no dot: 4.0.36 gives
    // 36 and 4.0 gives 0. Trailing text is ignored, a minus sign is kept, and a value too large
    // for an int stops at 2147483647. A build number of 0 and a missing key differ only in found.
    const Case cases[] = {{"latest_version_number=4.0.36\n", true, 36},
                          {"<p>latest_version_number=4.0</p>", true, 0},
                          {"latest_version_number=36", true, 36},
                          {"x latest_version_number= 4.1.-7abc", true, -7},
                          {"latest_version_number=4.0.123456789012345678901", true, 2147483647},
                          {"version=4.0.36", false, 0},
                          {"", false, 0}};
    for (const Case& c : cases) {
        bool found = false;
        const int number = MorvelMainWindow::readVersionNumber(c.reply, &found);
        EXPECT_EQ(c.found, found) << c.reply;
        EXPECT_EQ(c.number, number) << c.reply;
    }
}

TEST(CopyAppData, anExistingTargetIsMovedAsideToTheFirstFreeNumber) {
    QTemporaryDir dir;
    const QString target = dir.filePath("appdata");
    // The folder old marks the original directory: it must turn up under the new name and be gone
    // from the target. Since appdata.01 is taken as well, the first free name is appdata.02.
    QDir().mkpath(target + "/old");
    QDir().mkpath(dir.filePath("appdata.01"));
    MorvelMainWindow w{QString(), QString(), QStringList()};
    QString text;
    // Set up before copyAppData, which does not return until its box is answered.
    const auto answer1 = modal::answer([&](QWidget* box) {
        text = modal::text(box);
        modal::press(box, "Rename");
    });
    EXPECT_TRUE(w.copyAppData(QDir(target)));
    EXPECT_EQ("That directory already exists!", text);
    EXPECT_TRUE(QDir(dir.filePath("appdata.02/old")).exists());
    EXPECT_TRUE(QDir(target + "/My Projects").exists());
    EXPECT_FALSE(QDir(target + "/old").exists());
    EXPECT_EQ(QDir(target).absolutePath(), QSettings().value("appdata").toString());

    // Cancel (and Escape) copies nothing and keeps the setting
    QSettings().setValue("appdata", "/before");
    // The target exists from the copy above, so the question comes up again.
    const auto answer2 = modal::answer([](QWidget* box) { modal::escape(box); });
    EXPECT_FALSE(w.copyAppData(QDir(target)));
    EXPECT_EQ("/before", QSettings().value("appdata").toString());
}

TEST(CopyAppData, theFoldersBesideTheProgramAreCopiedIntoANewTarget) {
    QTemporaryDir dir;
    MorvelMainWindow w{QString(), QString(), QStringList()};
    // a folder list naming no folder beside the program copies nothing
    w.addAppDataFolders(";;");
    EXPECT_TRUE(w.appDataFolders().isEmpty());
    // The parent folder fresh does not exist either, so the copy has to make the whole path. My
    // Projects is created even with an empty folder list.
    const QString target = dir.filePath("fresh/appdata");
    EXPECT_TRUE(w.copyAppData(QDir(target)));
    EXPECT_TRUE(QDir(target + "/My Projects").exists());
    // the cancelled dialog copies nothing and shows no message
    const auto answer1 = modal::answer([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_FALSE(w.copyAppData());
}

} // namespace
