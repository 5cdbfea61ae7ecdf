// Interface project files and layouts: the header bytes, what a saved
// project brings back, what is refused (and that a refusal changes neither
// the project nor the current directory), saving through a QSaveFile, the
// protected folder, the title, and the layouts with dock maximising.

#include "MorvelMainWindow.h"
#include "TestApplication.h"

#include "support/FakePage.h"
#include "support/ModalAnswer.h"
#include "support/TestModule.h"

#include "brandol/ControlPanel2.h"
#include "brandol/GuiSettings.h"
#include "brandol/MorvelDockWidget.h"

#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>

namespace {

using morvel3d::GuiSettings;
using morvel3d::MorvelDockWidget;
using morvel3d::MorvelMainWindow;
using morvel3d::RestoreBlock;
using morvel3d::SaveBlock;

// A file that cannot be opened gives an empty array, so a comparison with expected bytes fails
// instead of the helper.
QByteArray contents(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// WriteOnly cuts an existing file to nothing first, and the destructor closes the file, so the
// bytes are on disk when the helper returns.
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// A window with one test module, in a temporary folder that is also the
// current directory while the fixture lives. Saving, opening and closing a
// project switch the session's log to a file in that folder; the log as it
// was comes back with the directory.
class ProjectFile : public testing::Test {
protected:
    void SetUp() override {
        previous_ = QDir::currentPath();
        // There may be no settings object; then the log fields keep their defaults, and TearDown
        // skips the log in the same way.
        if (GuiSettings* s = GuiSettings::global_) {
            log_ = s->getLog();
            logFile_ = s->getLogFile();
            logMode_ = s->getLogMode();
        }
        QDir::setCurrent(folder.path());
        window = std::make_unique<MorvelMainWindow>(QString(), QString(), QStringList());
        // The window works on this very object, which is how the tests see what was restored. The
        // module is declared before the window and therefore outlives it.
        window->registerModule(&module);
    }
    void TearDown() override {
        // The window goes first, while its module and folder still exist; whatever it does to the
        // log on its way out is then undone by the lines below.
        window.reset();
        if (GuiSettings* s = GuiSettings::global_) {
            s->setLogFile(logFile_, logMode_);
            s->setLog(log_, logMode_);
        }
        // The directory is changed back before the member folder is destroyed, since QTemporaryDir
        // removes its folder and the process would be left in a deleted one.
        QDir::setCurrent(previous_);
    }
    QString path(const QString& name) const { return folder.filePath(name); }

    // The header and block of a project file, with the parts a case changes.
    static QByteArray project(const QByteArray& magic, const QString& program, const QString& version,
                              const QStringList& modules) {
        QByteArray bytes;
        QDataStream s(&bytes, QIODevice::WriteOnly);
        s.writeRawData(magic.constData(), 8);
        s.setVersion(11);
        // The four bytes are the stream version 11 again, lowest byte first. They are written raw
        // because a data stream would by default put the highest byte first, as 00 00 00 0b.
        s.writeRawData("\x0b\0\0\0", 4);
        s << program;
        // The first magic byte decides the shape: files beginning with 0x12 carry a header block
        // with the version, the older ones go straight on to the main block. The inner scope
        // closes the header before the main block starts.
        if (magic[0] == '\x12') {
            SaveBlock header(s, 2, "MorvelMainWindow");
            s << version;
        }
        SaveBlock block(s, 2, "MorvelMainWindow");
        // A block of version 2 has the 64-bit flag, one byte, before the count of modules; the
        // count is fixed to 32 bits so that its place in the file is known.
        s << true << qint32(modules.size());
        for (const QString& m : modules) {
            s << m;
            // The name stands outside the module's own block, so it can be read before anything in
            // the block is. The block closes at the end of each turn, before the next name.
            SaveBlock part(s, 1, m);
            s << QString("from the file") << qint32(5);
        }
        // One empty byte array ends the block, and no digest follows it.
        s << QByteArray();
        return bytes;
    }

    QTemporaryDir folder;
    QString previous_;
    bool log_ = false;
    QString logFile_;
    QIODevice::OpenMode logMode_ = QIODevice::NotOpen;
    TestModule module;
    std::unique_ptr<MorvelMainWindow> window;
};

// The two signatures differ in their first byte alone, the one that project() looks at.
const QByteArray currentMagic("\x12\x47\x71\x23\x61\xBA\xDC\xFE", 8);
const QByteArray olderMagic("\x11\x47\x71\x23\x61\xBA\xDC\xFE", 8);

TEST_F(ProjectFile, aSavedProjectStartsWithItsHeaderAndReadsBack) {
    module.text = "kept";
    module.number = 12;
    // The mark is set so that its absence after the save shows that saving cleared it.
    window->setWindowModified(true);
    ASSERT_TRUE(window->saveProject(path("Run1.prj"), false));
    const QByteArray bytes = contents(path("Run1.prj"));
    // Eight signature bytes and four of the stream version. The length 12 is given because the
    // array contains zero bytes, at which a plain string would end.
    EXPECT_EQ(QByteArray("\x12\x47\x71\x23\x61\xBA\xDC\xFE\x0b\0\0\0", 12), bytes.left(12));
    // the program name in capitals, as a data stream of version 11 writes it
    EXPECT_EQ(QByteArray("\0\0\0\x0a\0D\0R\0A\0V\0O", 14), bytes.mid(12, 14));
    EXPECT_EQ(QFileInfo(path("Run1.prj")).absoluteFilePath(), window->getProjectFile());
    EXPECT_FALSE(window->isWindowModified());
    // The title drops the suffix from the file name. The [*] is Qt's place for the mark of a
    // modified window and has to stay in the string.
    EXPECT_EQ("DRAVO 0.09.0 (64bit) -- Run1[*]", window->generateWindowTitle());
    EXPECT_EQ(window->getProjectFile(), QSettings().value("project/last project").toString());
    const morvel3d::FileStateMap states = window->getFileStates();
    // The map is keyed by file path. A saved project has state 1 under its absolute path; after
    // the reset below, the project without a name stands under the empty string with state 2.
    EXPECT_EQ(1, states.value(window->getProjectFile()).state);
    EXPECT_EQ(7, states.value("/data/view.plt").state);

    // The values are wiped so that the ones found after opening can have come from nowhere but the
    // file.
    module.text.clear();
    module.number = 0;
    ASSERT_TRUE(window->openProject(path("Run1.prj")));
    EXPECT_EQ("kept", module.text);
    EXPECT_EQ(12, module.number);
    EXPECT_TRUE(module.log.contains("resetProject"));

    window->resetProject();
    EXPECT_EQ("DRAVO 0.09.0 (64bit)[*]", window->generateWindowTitle());
    const morvel3d::FileStateEntry unnamed = window->getFileStates().value(QString());
    EXPECT_EQ("ProjectFile", unnamed.moduleName);
    EXPECT_EQ(2, unnamed.state);
    // a name made only of its suffix adds nothing to the title
    ASSERT_TRUE(window->saveProject(path(".prj"), false));
    EXPECT_EQ("DRAVO 0.09.0 (64bit)[*]", window->generateWindowTitle());
}

TEST_F(ProjectFile, aRefusedFileChangesNeitherTheProjectNorTheCurrentDirectory) {
    // A project is opened first, so that a refusal which wrongly reset or read something would
    // show in the module's text or in the project's name.
    module.text = "open project";
    ASSERT_TRUE(window->saveProject(path("Open.prj"), false));
    const QString opened = window->getProjectFile();
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message; // %1: the file
        const char* title;
    };
    const QByteArray good = project(currentMagic, "DRAVO", "0.09", {"TestModule"});
    QByteArray countDamaged = good;
    // the module count follows the 64-bit flag of the second block
    const int flagAt = countDamaged.lastIndexOf(QByteArray("\x01\x00\x00\x00\x01", 5));
    // A pattern that is not found gives -1, and the replacement would then damage some other
    // bytes.
    ASSERT_GT(flagAt, 0);
    // Skipping the flag, this turns the count from 1 into 2147483647, far more modules than the
    // block can hold.
    countDamaged.replace(flagAt + 1, 4, QByteArray("\x7f\xff\xff\xff", 4));
    // Each row fails at another check: signature, program name, version, module name, module count
    // and block length. Files that are not accepted as a project of this program and version get a
    // message of their own; faults found further inside share the "Failed to read file" opening.
    const Case cases[] = {
        {"Noise.prj", QByteArray("this is not a project"), "%1 is not a project file.", "Dravo"},
        {"Empty.prj", QByteArray(), "%1 is not a project file.", "Dravo"},
        {"Other.prj", project(currentMagic, "ROCKS", "0.09", {}), "%1 is not a Dravo project file.", "Dravo"},
        {"Newer.prj", project(currentMagic, "DRAVO", "0.10", {}),
         "File '%1' has an incorrect application version. Correct program version is 0.09.", "Dravo 0.09"},
        {"Ghost.prj", project(currentMagic, "DRAVO", "0.09", {"Ghost"}),
         "Failed to read file %1.\nUnknown module (Ghost) in project file.", "Dravo"},
        {"Count.prj", countDamaged, "Failed to read file %1.\nThe project file's module list is damaged.", "Dravo"},
        {"Cut.prj", good.left(good.size() - 20), "Failed to read file %1.\nThe MorvelMainWindow block is truncated.",
         "Dravo"},
    };
    // The current directory is a folder other than the project's own. If it were the same one, a
    // change into the file's folder would go unnoticed.
    QTemporaryDir elsewhere;
    for (const Case& c : cases) {
        const QString file = path(c.name);
        write(file, c.bytes);
        QDir::setCurrent(elsewhere.path());
        QString text, title;
        // The answer is set up before the call, because openProject does not return until its
        // message box is closed. The box's text and title are kept for the checks, since the box
        // itself may be gone by then.
        const auto answer1 = modal::answer([&](QWidget* box) {
            text = modal::text(box);
            title = box->windowTitle();
            modal::press(box, "OK");
        });
        EXPECT_FALSE(window->openProject(file)) << c.name;
        EXPECT_EQ(QString(c.message).arg(file), text) << c.name;
        EXPECT_EQ(c.title, title) << c.name;
        // Canonical paths are compared because a temporary folder may be reached through a
        // symbolic link, and the two sides could then spell the same folder differently.
        EXPECT_EQ(QDir(elsewhere.path()).canonicalPath(), QDir::current().canonicalPath()) << c.name;
        EXPECT_EQ(opened, window->getProjectFile()) << c.name;
        EXPECT_EQ("open project", module.text) << c.name;
    }
}

TEST_F(ProjectFile, olderFilesAndBlocksOfVersionZeroAreRead) {
    // the older magic: no header block, no version check
    write(path("Old.prj"), project(olderMagic, "DRAVO", QString(), {"TestModule"}));
    // The version string in the header is not needed here: the file has no header block, and the
    // module's text shows that the part after the name was still read.
    ASSERT_TRUE(window->openProject(path("Old.prj")));
    EXPECT_EQ("from the file", module.text);

    // a main-window block of version 0 has no 64-bit flag before the count
    QByteArray bytes;
    {
        QDataStream s(&bytes, QIODevice::WriteOnly);
        s.writeRawData(currentMagic.constData(), 8);
        s.setVersion(11);
        s.writeRawData("\x0b\0\0\0", 4);
        s << QString("DRAVO");
        {
            SaveBlock header(s, 2, "MorvelMainWindow");
            s << QString("0.09");
        }
        // Version 0 tells the reader to expect the count at once. Taken for a flag, the first byte
        // of the count would shift everything that follows by one byte.
        SaveBlock block(s, 0, "MorvelMainWindow");
        s << qint32(1) << QString("TestModule");
        {
            SaveBlock part(s, 1, "TestModule");
            s << QString("version zero") << qint32(3);
        }
        s << QByteArray();
    }
    write(path("Zero.prj"), bytes);
    // The flag is static and so shared by all tests in the process: it is set to false here, must
    // still be false after the read, and is put back to true at the end.
    RestoreBlock::sixtyFour_ = false;
    ASSERT_TRUE(window->openProject(path("Zero.prj")));
    EXPECT_EQ("version zero", module.text);
    EXPECT_FALSE(RestoreBlock::sixtyFour_);
    RestoreBlock::sixtyFour_ = true;
}

TEST_F(ProjectFile, aModuleThatFailsWhileSavingLeavesThePreviousFileIntact) {
    module.text = "first";
    ASSERT_TRUE(window->saveProject(path("Keep.prj"), false));
    // The whole file is kept for a byte-by-byte comparison, as a partly written file could still
    // begin correctly.
    const QByteArray before = contents(path("Keep.prj"));
    module.text = "second";
    module.failSave = true;
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    // The failure has to reach the caller as an exception, with the directory as it was, although
    // the save was already under way when the module failed.
    EXPECT_THROW(window->saveProject(path("Keep.prj"), false), Exception);
    EXPECT_EQ(before, contents(path("Keep.prj")));
    EXPECT_EQ(QDir(elsewhere.path()).canonicalPath(), QDir::current().canonicalPath());
    // Hidden files are listed too, so a temporary file left behind by the broken save would be
    // found even if its name began with a dot.
    EXPECT_EQ(QStringList{"Keep.prj"}, QDir(folder.path()).entryList(QDir::Files | QDir::Hidden));

    // a file that cannot be opened: thrown without interaction, shown with
    module.failSave = false;
    const QString nowhere = path("missing/folder/Run.prj");
    try {
        // The second argument decides how a failure is told: with false it is thrown, with true it
        // is shown in a box and the function returns false.
        window->saveProject(nowhere, false);
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const Exception& e) {
        EXPECT_EQ(QString("Failed to open file %1.").arg(QFileInfo(nowhere).absoluteFilePath()), e.message());
    }
    QString text;
    const auto answer2 = modal::answer([&](QWidget* box) {
        text = modal::text(box);
        modal::press(box, "OK");
    });
    EXPECT_FALSE(window->saveProject(nowhere, true));
    EXPECT_TRUE(text.startsWith("Failed to open file"));
}

// A FIFO (or any file that is not regular) is refused before it is
// opened: opening one would block the program.
TEST_F(ProjectFile, aFileThatIsNotRegularIsRefusedUnopened) {
    const QString fifo = path("pipe.prj");
    // With no writer at the other end, opening a FIFO for reading waits, so without the early
    // refusal this test would hang rather than fail. The name is encoded because mkfifo takes the
    // file system's bytes, not a QString.
    ASSERT_EQ(0, mkfifo(QFile::encodeName(fifo).constData(), 0600));
    QString text;
    const auto answer = modal::answer([&](QWidget* box) {
        text = modal::text(box);
        modal::press(box, "OK");
    });
    EXPECT_FALSE(window->openProject(fifo));
    EXPECT_TRUE(text.contains("is not a project file")) << text.toStdString();
    EXPECT_TRUE(window->getProjectFile().isEmpty());
}

TEST_F(ProjectFile, theProgramsOwnFolderIsProtected) {
    // The folder of the running test program stands for the program's own folder, so this one path
    // lies outside the temporary folder.
    const QString inProgram = QCoreApplication::applicationDirPath() + "/Protected.prj";
    QString text;
    const auto answer3 = modal::answer([&](QWidget* box) {
        text = modal::text(box);
        modal::press(box, "Cancel");
    });
    // Cancel makes the save return false without creating a file or changing the current
    // directory; the three checks below cover both effects.
    EXPECT_FALSE(window->saveProject(inProgram, true));
    EXPECT_EQ("This is a protected directory!\nWriting to this location may fail,\nor you may overwrite valuable data.",
              text);
    EXPECT_FALSE(QFile::exists(inProgram));
    EXPECT_EQ(QDir(folder.path()).canonicalPath(), QDir::current().canonicalPath());
    // opening there asks too, before anything is read
    text.clear();
    const auto answer4 = modal::answer([&](QWidget* box) {
        text = modal::text(box);
        modal::press(box, "Cancel");
    });
    // The file does not exist, as was checked above, and still the folder question comes instead
    // of a message about the file: the folder is looked at first.
    EXPECT_FALSE(window->openProject(inProgram));
    EXPECT_TRUE(text.startsWith("This is a protected directory!"));
}

TEST_F(ProjectFile, escapeInTheSaveQuestionCancelsClose) {
    ASSERT_TRUE(window->saveProject(path("Stay.prj"), false));
    // The mark of unsaved changes is what brings up the question when the project is closed.
    window->setWindowModified(true);
    // Escape leaves the project open and the mark in place, so the second close asks again;
    // Discard then closes without saving.
    const auto answer5 = modal::answer([](QWidget* box) { modal::escape(box); });
    window->onFileClose();
    EXPECT_TRUE(window->getProjectFile().endsWith("Stay.prj"));
    const auto answer6 = modal::answer([](QWidget* box) { modal::press(box, "Discard"); });
    window->onFileClose();
    EXPECT_TRUE(window->getProjectFile().isEmpty());
}

TEST_F(ProjectFile, layoutsCarryTheWindowStateAndEachModulesPart) {
    module.layoutValue = 31;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        QDataStream out(&buffer);
        window->saveLayoutData(out);
    }
    module.layoutValue = 0;
    // Writing has left the buffer's position at the end, and reading starts from that same
    // position, so it has to go back to 0.
    buffer.seek(0);
    QDataStream in(&buffer);
    window->restoreLayoutData(in);
    EXPECT_EQ(31, module.layoutValue);

    // Five kinds are asked for but the module is told of four: kind 4 is handled without asking it
    // to arrange anything.
    for (unsigned kind : {0u, 1u, 2u, 3u, 4u})
        window->restoreDefaultLayout(kind);
    EXPECT_EQ((QList<unsigned>{0, 1, 2, 3}), module.arranged);
    EXPECT_FALSE(window->getDefaultLayout().isEmpty());
}

// Window state bytes from a project block or a layout file reach the
// window only with a matching digest: a damaged state or digest, or a
// block without one, gives the default layout, which leaves a dock it does
// not name as it is.
TEST_F(ProjectFile, windowStatesAreAppliedOnlyWithTheirDigest) {
    auto* dock = new MorvelDockWidget(new FakePage("Extra"), window.get());
    window->addDockWidget(dock, nullptr);
    // A dock in a window that is not shown counts as not visible, so the window has to be up
    // before visibility can tell anything.
    window->show();
    QCoreApplication::processEvents();
    struct Case {
        const char* what;
        bool layoutFile;
        int damage; // 0 none, 1 a state byte, 2 a digest byte
        bool applied;
    };
    const Case cases[] = {
        {"project, intact", false, 0, true},          {"project, state damaged", false, 1, false},
        {"project, digest damaged", false, 2, false}, {"layout, intact", true, 0, true},
        {"layout, state damaged", true, 1, false},    {"layout, digest damaged", true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The dock is hidden while the state is saved and shown again before it is restored. A
        // state that is applied therefore hides it, and one that is refused leaves it visible,
        // which is why the check compares with the opposite of applied.
        dock->hide();
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            if (c.layoutFile)
                window->saveLayoutData(out);
            else
                window->saveProjectData(out, false);
        }
        // The state is computed again to find its bytes in the output, so the version number must
        // match the one used in saving: 0 for a layout, 2 for a project. Nothing may change the
        // window between the two.
        const QByteArray state = window->saveState(c.layoutFile ? 0 : 2);
        const QByteArray digest = MorvelMainWindow::stateDigest(state);
        // The damage goes to the middle of the state or to the fourth byte of the digest. A digest
        // that is not found gives -1 + 3 = 2, which the assertion stops; this covers the undamaged
        // rows as well.
        const int at = c.damage == 1 ? bytes.indexOf(state) + state.size() / 2 : bytes.indexOf(digest) + 3;
        ASSERT_GT(at, 3);
        // An exclusive or with a value other than zero changes the byte whatever it was; writing a
        // fixed value might by chance leave it the same.
        if (c.damage != 0) bytes[at] = char(bytes[at] ^ 0x5a);
        dock->show();
        QDataStream in(bytes);
        if (c.layoutFile)
            window->restoreLayoutData(in);
        else
            window->restoreProjectData(in);
        QCoreApplication::processEvents();
        EXPECT_EQ(!c.applied, dock->isVisible());
    }
}

TEST_F(ProjectFile, theBuiltInLayoutsArrangeThePagesWithoutLosingOne) {
    auto page = [&](const QString& group, const QString& name) {
        auto* p = new FakePage(name);
        p->group = group;
        auto* d = new MorvelDockWidget(p, window.get());
        window->addDockWidget(d, nullptr);
        return d;
    };
    MorvelDockWidget* plot = page("Plot", "Base");
    MorvelDockWidget* project = page("Project", "Project");
    MorvelDockWidget* console = page("Console", "Console");
    MorvelDockWidget* state = page("Model State", "Model State");
    // The normal state comes before the resize, because a maximised window need not take the given
    // size, and the comparisons of positions below need room for three columns.
    window->setWindowState(Qt::WindowNoState);
    window->resize(1440, 900);
    window->show();
    window->setHorizontalLayout();
    // Positions are read after the pending events have run, since the layout may still be moving
    // the docks until then.
    QCoreApplication::processEvents();
    for (QDockWidget* d : {plot, project, console})
        EXPECT_EQ(Qt::LeftDockWidgetArea, window->dockWidgetArea(d)) << d->objectName().toStdString();
    // The Model State page was added like the others but has no place in this layout, so it is
    // hidden rather than put somewhere.
    EXPECT_FALSE(state->isVisible());
    // the console in front of its tab group, the plot page beside it
    EXPECT_TRUE(window->tabifiedDockWidgets(console).contains(project));
    EXPECT_LT(console->geometry().right(), plot->geometry().left());
    EXPECT_LT(plot->geometry().right(), morvel3d::ControlPanel2::global_->geometry().left());
    // The wide layout is applied directly on top of the horizontal one, so it has to undo the tab
    // group of console and project by itself.
    window->setWideLayout();
    QCoreApplication::processEvents();
    for (QDockWidget* d : {plot, project, console}) {
        EXPECT_TRUE(d->isVisible()) << d->objectName().toStdString();
        EXPECT_EQ(Qt::LeftDockWidgetArea, window->dockWidgetArea(d));
    }
    // the project page beside the plot page, which stands above the console
    EXPECT_LT(project->geometry().right(), plot->geometry().left());
    EXPECT_LT(plot->geometry().bottom(), console->geometry().top());
}

TEST_F(ProjectFile, maximisingADockHidesTheOthersButFloatingOnesAndTogglesBack) {
    auto* a = new MorvelDockWidget(new FakePage("A"), window.get());
    auto* b = new MorvelDockWidget(new FakePage("B"), window.get());
    auto* c = new MorvelDockWidget(new FakePage("C"), window.get());
    window->addDockWidget(a, nullptr);
    window->addDockWidget(b, nullptr);
    window->addDockWidget(c, nullptr);
    // The floating dock is outside the window's layout and takes no room from the maximised one,
    // so it may stay.
    c->setFloating(true);
    window->show();
    QCoreApplication::processEvents();
    window->onDockWindowMaximize(a);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(morvel3d::ControlPanel2::global_->isVisible());
    // A second call with the same dock is the way back: it shows again what the first one hid, the
    // control panel included.
    window->onDockWindowMaximize(a);
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(morvel3d::ControlPanel2::global_->isVisible());
}

} // namespace
