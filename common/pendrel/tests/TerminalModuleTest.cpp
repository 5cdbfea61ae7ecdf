// The console module without a kernel: program arguments, the model-state
// file it follows, its project block, the listing settings; and the
// listing page.

#include "TerminalModule.h"
#include "PrintOutput.h"
#include "PrintPage.h"

#include "support/ModalAnswer.h"

#include "brandol/FileListModel.h"
#include "brandol/Interface.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using morvel3d::PrintPage;
using morvel3d::TerminalModule;

// A command interface that keeps what is queued and sent.
class RecordingCommands : public morvel3d::Interface {
public:
    QStringList pushed;
    QStringList sent;

protected:
    // Queued and sent commands go into separate lists, because the module uses both ways: program
    // arguments are queued, while a restored project block sends its command. The sending one must
    // answer, and an empty string does.
    void doPushCommand(const QString& text, QObject*, const char*, quintptr) override { pushed << text; }
    QString doSendCommand(const QString& text) override {
        sent << text;
        return QString();
    }
};

TEST(ConsoleModule, takesItsProgramArgumentsAndHandsBackTheOthers) {
    // A lone "-TEST" is taken but queues nothing, whereas with a script after it the start and a
    // final "quit" are queued and "x" is handed back. "quit" is queued in lower case however it
    // was written, but a state file keeps its spelling. A "call" with nothing behind it and a
    // project file are left for others.
    struct Case {
        QStringList arguments;
        QStringList queued;
        QStringList rest;
    } cases[] = {
        {{"quit", "QUIT"}, {"quit", "quit"}, {}},
        {{"Call", "a.dat"}, {}, {"Call", "a.dat"}},
        {{"other", "call"}, {}, {"other", "call"}},
        {{"call", QDir::current().filePath("in/a.dat")}, {"call \"in/a.dat\""}, {}},
        {{"-test", "script.qul", "x"}, {"-test start \"script.qul\"", "quit"}, {"x"}},
        {{"-TEST"}, {}, {}},
        {{"Run1.SAV"}, {"restore \"Run1.SAV\""}, {}},
        {{"project.prj"}, {}, {"project.prj"}},
    };
    for (const Case& c : cases) {
        // The module is not handed the interface; making one is enough for it to be found. It is
        // declared first, so it outlives the module, and it is new for each case, so pushed holds
        // that case's commands alone.
        RecordingCommands commands;
        TerminalModule module;
        EXPECT_EQ(c.rest, module.processArguments(c.arguments)) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(c.queued, commands.pushed) << c.arguments.join(' ').toStdString();
    }
}

TEST(ConsoleModule, itsFiveActionsCarryTheirLabelsAndCommands) {
    RecordingCommands commands;
    TerminalModule module;
    // The actions are read after initialize(), and each pointer is checked before its label is
    // used, since a null one would end the whole run.
    module.initialize();
    const QList<QAction*> actions{module.newAction(), module.callAction(), module.saveAction(), module.saveAsAction(),
                                  module.restoreAction()};
    const QStringList labels{"&New", "&Call... (CTRL-ALT-C)", "&Save (CTRL-S)", "Save &As... (CTRL-ALT-S)",
                             "&Restore... (CTRL-ALT-R)"};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(nullptr, actions[i]);
        EXPECT_EQ(labels[i], actions[i]->text());
    }
    // The keys in a label and the action's shortcut are separate things: Save names CTRL-S in its
    // label but carries no shortcut of its own.
    EXPECT_EQ(QKeySequence(Qt::CTRL + Qt::ALT + Qt::Key_C), module.callAction()->shortcut());
    EXPECT_TRUE(module.saveAction()->shortcut().isEmpty());
    // without the kernel's command interface the commands send nothing
    module.newAction()->trigger();
    module.executeCall(QStringLiteral("in.dat"));
    module.saveAction()->trigger();
    EXPECT_TRUE(commands.pushed.isEmpty());
    EXPECT_EQ("Terminal", module.getName());
    EXPECT_EQ(30, module.getPriority());
}

TEST(ConsoleModule, followsTheStateFileByItsAbsolutePath) {
    QTemporaryDir dir;
    TerminalModule module;
    QSignalSpy modified(&module, &morvel3d::GuiModule::modifiedChanged);
    // The name comes in relative and is made absolute against the current directory at once, so it
    // still names the same file if that directory changes later.
    module.onSaveModelState(QStringLiteral("run1.sav"));
    const QString abs = QDir::current().absoluteFilePath("run1.sav");
    EXPECT_EQ(abs, module.getStateFile());
    EXPECT_EQ(abs, module.lastStatePath());
    EXPECT_TRUE(module.isModified());
    const auto states = module.getFileStates();
    ASSERT_EQ(1, states.size());
    EXPECT_EQ(abs, states.first().filePath);
    EXPECT_EQ(TerminalModule::stateFileType, states.first().moduleName);
    // A restored state joins the files of the project just as a saved one does, which makes two.
    module.onRestoreModelState(dir.filePath("run2.sav"));
    EXPECT_EQ(2, module.getFileStates().size());
    // A reset of the model forgets the current state file but keeps the last path; resetProject()
    // below clears that too, along with the list of saved states.
    module.onResetModelState();
    EXPECT_TRUE(module.getStateFile().isEmpty());
    EXPECT_FALSE(module.lastStatePath().isEmpty());
    // Just the first of the three counts as the last data file: the second has the flag false and
    // the third is a "line", so neither replaces a.dat.
    module.onPushInputItem("file", "a.dat", true);
    module.onPushInputItem("file", "b.dat", false);
    module.onPushInputItem("line", "c.dat", true);
    EXPECT_EQ("a.dat", module.lastDataFile());
    module.resetProject();
    EXPECT_FALSE(module.isModified());
    EXPECT_TRUE(module.lastStatePath().isEmpty());
    EXPECT_EQ(0, module.savedStates()->rowCount());
}

TEST(ConsoleModule, itsProjectBlockKeepsTheStateAndTheSavedStates) {
    QTemporaryDir dir;
    const QString state = dir.filePath("kept.sav");
    // An empty file is enough to make the state exist on disk. The temporary QFile closes it again
    // at the end of this statement.
    QFile(state).open(QIODevice::WriteOnly);
    QByteArray bytes;
    {
        TerminalModule module;
        module.onSaveModelState(state);
        module.onSaveModelState(dir.filePath("gone.sav"));
        // Saving to the same file again adds no row, so three saves give two saved states, but it
        // does make kept.sav the current one again.
        module.onSaveModelState(state);
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Writing the block also clears the modified mark that the three saves had set.
        module.save(out, false);
        EXPECT_FALSE(module.isModified());
    }
    RecordingCommands commands;
    TerminalModule module;
    // The spy has to be connected before restore(), which resets the project once on its way.
    QSignalSpy reset(&module, &TerminalModule::projectReset);
    QDataStream in(bytes);
    module.restore(in);
    EXPECT_EQ(QDataStream::Ok, in.status());
    EXPECT_EQ(1, reset.size());
    EXPECT_EQ(2, module.savedStates()->rowCount());
    EXPECT_EQ(state, module.getStateFile());
    ASSERT_EQ(1, commands.sent.size());
    // The path between the two ends is not checked, because it depends on where the temporary
    // directory lies. The command is looked for in sent, not in pushed.
    EXPECT_TRUE(commands.sent[0].startsWith("restore \"")) << commands.sent[0].toStdString();
    EXPECT_TRUE(commands.sent[0].endsWith("kept.sav\"")) << commands.sent[0].toStdString();
}

TEST(ConsoleModule, restoresOnlyOneStateFileAtATime) {
    RecordingCommands commands;
    TerminalModule module;
    QString seen;
    {
        // The answer lives in its own scope, so it is gone before the second restore, which needs
        // no box. Two files bring up the message, and nothing is queued, not even for the first.
        auto answer = modal::answer([&seen](QWidget* w) {
            seen = modal::text(w);
            modal::press(w, "OK");
        });
        module.executeRestore(QStringList{"a.sav", "b.sav"});
    }
    EXPECT_EQ("May only restore one save file.", seen);
    EXPECT_TRUE(commands.pushed.isEmpty());
    // A file below the current directory is named relative to it in the command.
    module.executeRestore(QStringList{QDir::current().filePath("a.sav")});
    EXPECT_EQ(QStringList{"restore \"a.sav\""}, commands.pushed);
}

TEST(ConsoleModule, theListingSettingsDefaultAndAreReadBeforeAChange) {
    QSettings().remove("Terminal");
    EXPECT_EQ(QColor(252, 245, 151), TerminalModule::getListBackground());
    // Setting one value writes the whole group, so the background and the font must have been
    // read, or given their defaults, beforehand. The checks below find both stored although just
    // the colour was set.
    TerminalModule::setListColor(Qt::darkRed);
    QSettings settings;
    EXPECT_EQ(QColor(Qt::darkRed), settings.value("Terminal/list color").value<QColor>());
    EXPECT_EQ(QColor(252, 245, 151), settings.value("Terminal/list back").value<QColor>());
    EXPECT_EQ("Courier New", settings.value("Terminal/list font").value<QFont>().family());
    // The settings are removed last, because setting the colour writes the group again.
    TerminalModule::setListColor(Qt::black);
    settings.remove("Terminal");
}

TEST(ConsoleListingPage, namesItselfAfterItsListingAndStandsInThePageList) {
    // The page list is shared by the whole program, so the test counts from what is already there.
    const int before = PrintPage::pageList().size();
    TerminalModule module;
    auto* page = new PrintPage(QStringLiteral("Moments"));
    EXPECT_EQ("List Moments", page->getPageTitle());
    EXPECT_EQ("Moments", page->getTabName());
    EXPECT_EQ("Listing", page->getTypeName());
    EXPECT_EQ(before + 1, PrintPage::pageList().size());
    EXPECT_EQ(TerminalModule::getListBackground(), page->outputView()->format().background().color());
    // The page puts its actions on a bar it is given, so a plain widget will do to look at them.
    QWidget bar;
    page->addToolBarActions(&bar);
    ASSERT_EQ(1, bar.actions().size());
    EXPECT_EQ("Save Listing", bar.actions()[0]->toolTip());
    new PrintPage(QStringLiteral("Other"));
    EXPECT_EQ(before + 2, PrintPage::pageList().size());
    // Empties the list completely, including pages that stood there before this test, so the count
    // is 0 and not the one taken at the start.
    module.closeAllPrintPages();
    EXPECT_EQ(0, PrintPage::pageList().size());
}

} // namespace
