// The editor module in a framework main window: its actions and menus
// (with and without validation), opening, creating and closing data files,
// the module's modified state, the command-line arguments, the kernel's
// notices, its project block, the file states; and its options tab.

#include "EditorModule.h"

#include "DataTextEdit.h"
#include "EditorOptionsTab.h"
#include "EditorPage.h"
#include "HighlightInfo.h"
#include "MorvelMainWindow.h"
#include "NewDataFileDialog.h"
#include "OptionsDialog.h"

#include "brandol/MorvelDockWidget.h"
#include "brandol/ProjectPage.h"
#include "cassel/ColorButton.h"
#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

#include "support/FakePage.h"
#include "support/ModalAnswer.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPixmap>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using morvel3d::EditorModule;
using morvel3d::EditorPage;

// Runs the editor module against a real main window and project page, in a temporary directory
// that is made the current one, so a bare name such as "a.dat" finds the file a test has written.
// Tests drive the module by direct calls or by triggering its actions, then compare the shared
// EditorPage::pageList, the file list model and the bytes on disk. A call that opens a modal
// dialog needs a modal::answer object alive around it, which is why those calls sit in blocks of
// their own.
class EditorModuleTest : public testing::Test {
protected:
    explicit EditorModuleTest(bool validation = true) : old_(QDir::currentPath()) {
        // QSettings outlives the process, so values stored by an earlier run are dropped before
        // the module is built.
        QSettings().remove(QStringLiteral("editor"));
        QDir::setCurrent(dir_.path());
        window_ = std::make_unique<morvel3d::MorvelMainWindow>(QString(), QString(), QStringList());
        project_ = std::make_unique<morvel3d::ProjectPage>();
        module_ = std::make_unique<EditorModule>(nullptr, validation);
        window_->registerModule(module_.get());
        // Window and project page both exist by now: the tests later find the module's entries in
        // the window's menus and its tab in the project page.
        module_->initialize();
    }
    // Takes things down in dependency order. The pages go while module and window still live, and
    // the window is told to drop its plain pointer to the module before the module is destroyed.
    ~EditorModuleTest() override {
        module_->resetProject();
        window_->unregisterModule(module_.get());
        module_.reset();
        project_.reset();
        window_.reset();
        // Objects released with deleteLater() die when their deferred event is delivered. No event
        // loop runs here, so the events are sent by hand; otherwise leftovers would survive into
        // the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QSettings().remove(QStringLiteral("editor"));
        // Leaves the temporary directory before dir_ is destroyed, which happens after this body;
        // some platforms cannot remove a directory that is still current.
        QDir::setCurrent(old_);
    }
    QString path(const QString& name) const { return QDir(dir_.path()).absoluteFilePath(name); }
    // Replaces any earlier contents, and the file is closed on return, so the module sees all the
    // bytes. A failed ASSERT leaves just this helper, not the calling test.
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Returns a marker text for a file that cannot be opened, so a missing file is not mistaken
    // for an empty one.
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Turns separators into "-" and keeps the "&" of the mnemonics, so one list comparison covers
    // order, grouping and shortcut letters.
    static QStringList texts(const QList<QAction*>& actions) {
        QStringList t;
        for (QAction* a : actions)
            t << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return t;
    }

    QTemporaryDir dir_;
    QString old_;
    std::unique_ptr<morvel3d::MorvelMainWindow> window_;
    std::unique_ptr<morvel3d::ProjectPage> project_;
    std::unique_ptr<EditorModule> module_;
};

// googletest default-constructs its fixtures, so the flag cannot be given in a TEST_F; this class
// exists to pass false on to the base.
class EditorModuleWithoutValidation : public EditorModuleTest {
protected:
    EditorModuleWithoutValidation() : EditorModuleTest(false) {}
};

TEST_F(EditorModuleTest, buildsItsMenusActionsAndDataFilesTab) {
    EXPECT_EQ(QStringLiteral("Editor"), module_->getName());
    EXPECT_EQ(30, module_->getPriority());
    EXPECT_EQ(module_.get(), EditorModule::global_);
    // The whole menu is compared in order, so an entry that is added, moved or regrouped fails
    // here. The separator after the validation entries belongs to the expected result.
    EXPECT_EQ((QStringList{"&Undo", "&Redo", "-", "Cu&t", "&Copy", "&Paste", "Select &All", "-", "&Find...",
                           "Find &Next", "R&eplace...", "Block Comment", "Block Uncomment", "-", "&Go To...", "-",
                           "&Validate", "C&lear validation highlighting", "-"}),
              texts(window_->getEditMenu()->actions()));
    EXPECT_EQ(QKeySequence(Qt::CTRL + Qt::Key_B), module_->blockCommentAction->shortcut());
    EXPECT_EQ(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_T), module_->validateClearAction->shortcut());
    EXPECT_EQ(QStringLiteral("Find text. (CTRL+F)"), module_->findAction->toolTip());
    // every action shows its two pictures
    for (QAction* a :
         {module_->newAction, module_->saveAction, module_->openAction, module_->closeAction, module_->saveAllAction,
          module_->closeAllAction, module_->undoAction, module_->redoAction, module_->findAction,
          module_->findNextAction, module_->replaceAction, module_->blockCommentAction, module_->blockUncommentAction,
          module_->gotoLineAction, module_->validateAction, module_->validateClearAction}) {
        EXPECT_FALSE(a->icon().pixmap(16, QIcon::Normal).isNull()) << a->text().toStdString();
        EXPECT_FALSE(a->icon().pixmap(16, QIcon::Active).isNull()) << a->text().toStdString();
    }
    for (const char* state : {"saved", "closed", "unsaved", "broken"})
        EXPECT_FALSE(QPixmap(QStringLiteral(":/Icons/item_%1.png").arg(state)).isNull()) << state;
    EXPECT_TRUE(texts(window_->getNewItemMenu()->actions()).contains("Data File..."));
    const QTabWidget* tabs = project_->tabs();
    EXPECT_EQ(QStringLiteral("Data Files"), tabs->tabText(tabs->count() - 1));
}

TEST_F(EditorModuleTest, thePageToolBarListsTheModulesAndTheWindowsActions) {
    QList<QAction*> list;
    write("a.dat", "go 1\n");
    module_->openDataFile(path("a.dat"));
    ASSERT_EQ(1, EditorPage::pageList.size());
    QObject::connect(EditorPage::pageList[0], &EditorPage::requestActionList,
                     [&list](QList<QAction*>* l) { list = *l; });
    QWidget bar;
    EditorPage::pageList[0]->addToolBarActions(&bar);
    // Differs from the Edit menu: the file actions come first, "Go To" shares the group of the
    // find and block actions, and no separator closes the list.
    EXPECT_EQ((QStringList{"&Data File",
                           "&Open Data File",
                           "&Save Data File",
                           "&Close Data File",
                           "-",
                           "&Undo",
                           "&Redo",
                           "Cu&t",
                           "&Copy",
                           "&Paste",
                           "Select &All",
                           "-",
                           "&Find...",
                           "Find &Next",
                           "R&eplace...",
                           "Block Comment",
                           "Block Uncomment",
                           "&Go To...",
                           "-",
                           "&Validate",
                           "C&lear validation highlighting"}),
              texts(bar.actions()));
}

TEST_F(EditorModuleWithoutValidation, offersNoValidationAnywhere) {
    // The pointer stays null instead of naming a disabled action, so code that uses it has to test
    // it first.
    EXPECT_EQ(nullptr, module_->validateAction);
    EXPECT_FALSE(texts(window_->getEditMenu()->actions()).contains("&Validate"));
    write("a.dat", "go 1\n");
    module_->openDataFile(path("a.dat"));
    QWidget bar;
    EditorPage::pageList[0]->addToolBarActions(&bar);
    EXPECT_FALSE(texts(bar.actions()).contains("&Validate"));
    // The caller owns the menu createContextMenu() returns. Being a local, it is deleted before
    // the fixture closes the page.
    std::unique_ptr<QMenu> menu(EditorPage::pageList[0]->textEdit()->createContextMenu(QPoint()));
    const QStringList entries = texts(menu->actions());
    EXPECT_FALSE(entries.contains("&Validate"));
    EXPECT_EQ(QStringLiteral("Block Uncomment"), entries.last());
    // No expectation follows these two calls: the point is that updating the actions gets through
    // with a null validateAction.
    module_->editPageActivated();
    module_->editMenuAboutToShow();
}

TEST_F(EditorModuleTest, opensAFileOnceAndFollowsItsModifiedState) {
    write("a.dat", "go 1\n");
    QSignalSpy opened(module_.get(), &EditorModule::editorFileOpened);
    QSignalSpy fileOpened(window_.get(), &morvel3d::MainWindow::fileOpened);
    // The name is given relative on purpose: editorFileOpened repeats it as passed, while the
    // window's fileOpened reports the absolute path.
    module_->openDataFile(QStringLiteral("a.dat"));
    ASSERT_EQ(1, EditorPage::pageList.size());
    EditorPage* page = EditorPage::pageList[0];
    EXPECT_EQ(QStringLiteral("go 1\n"), page->textEdit()->toPlainText());
    EXPECT_FALSE(page->getModified());
    EXPECT_EQ(QStringList{"a.dat"}, opened[0][0].toStringList());
    ASSERT_GE(fileOpened.count(), 1);
    EXPECT_EQ(path("a.dat"), fileOpened.last()[0].toString());
    EXPECT_EQ(QStringLiteral("Edit"), fileOpened.last()[1].toString());
    // Opening a file already counts as a change of the module although the page's text is
    // untouched, so this flag and page->getModified() differ here.
    EXPECT_TRUE(module_->isModified());
    EXPECT_NE(nullptr, page->getDock());
    EXPECT_EQ(morvel3d::FileData::Saved, module_->fileListModel().getState(0));
    // the same file in another letter case only activates its page
    module_->openDataFile(path("A.DAT"));
    EXPECT_EQ(1, EditorPage::pageList.size());
    EXPECT_EQ(1, opened.count());
    // after the project is saved the module follows the pages' texts
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    // The bytes written are not looked at; what matters is that saving clears the modified flag.
    // From then on an edit sets it, and saving the page alone clears it again.
    module_->save(out, false);
    EXPECT_FALSE(module_->isModified());
    page->textEdit()->insertPlainText("x");
    EXPECT_TRUE(module_->isModified());
    EXPECT_EQ(morvel3d::FileData::Unsaved, module_->fileListModel().getState(0));
    page->save();
    EXPECT_FALSE(module_->isModified());
}

TEST_F(EditorModuleTest, theEditActionsFollowThePageAndTheClipboard) {
    write("a.dat", "go 1\n");
    module_->openDataFile(path("a.dat"));
    EditorPage* page = EditorPage::getCurrentPage();
    // Selecting before the activation is what enables cut and block comment. Undo stays disabled
    // because a selection is not an edit.
    page->textEdit()->selectAll();
    module_->editPageActivated();
    EXPECT_TRUE(window_->getCutAction()->isEnabled());
    EXPECT_TRUE(module_->blockCommentAction->isEnabled());
    EXPECT_FALSE(module_->undoAction->isEnabled());
    // the menu of a page that is not the active dock's offers nothing
    module_->editMenuAboutToShow();
    // Whether the page's dock is the active one can depend on the platform running the test, so
    // the expected value is computed instead of fixed. The cast gives the IPage pointer that
    // getPage() can be compared with.
    const bool active = morvel3d::MorvelDockWidget::getActive() &&
                        morvel3d::MorvelDockWidget::getActive()->getPage() == static_cast<morvel3d::IPage*>(page);
    EXPECT_EQ(active, module_->findAction->isEnabled());
    QApplication::clipboard()->clear();
    // Called directly, so the result does not depend on when the platform reports the clipboard
    // change.
    module_->clipboardChanged();
    EXPECT_FALSE(window_->getPasteAction()->isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("x"));
    module_->clipboardChanged();
    EXPECT_TRUE(window_->getPasteAction()->isEnabled());
}

TEST_F(EditorModuleTest, anExternalChangeOfAnEditedFileAsksWhatToKeep) {
    write("a.dat", "go 1\n");
    module_->openDataFile(path("a.dat"));
    EditorPage* page = EditorPage::getCurrentPage();
    // The cursor of a freshly opened page stands at the start, so the text becomes "edit go 1" and
    // differs from both versions on disk.
    page->textEdit()->insertPlainText("edit ");
    {
        QFile f(path("a.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("go 2\n");
        // Written out before the time is set; otherwise the buffered bytes would reach the file at
        // closing and could stamp it with the present time again.
        f.flush();
        // Ten seconds ahead makes the change visible even where file times are coarse and both
        // writes fall into the same tick.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    }
    QStringList buttons;
    {
        auto answer = modal::answer([&](QWidget* w) {
            buttons = modal::buttonTexts(w);
            modal::press(w, "Save Changes");
        });
        // Invoked by name, and directly since both sides share a thread, so the dialog has been
        // answered when the call returns. The handler must therefore be installed first.
        QMetaObject::invokeMethod(module_.get(), "onApplicationActivated");
    }
    EXPECT_EQ((QStringList{"Load Changes:5", "Save Changes:6", "Do Nothing:1"}), buttons);
    // "Save Changes" keeps the page's text: the outside "go 2" is overwritten and the page ends
    // unmodified.
    EXPECT_EQ(QByteArray("edit go 1\n"), read("a.dat"));
    EXPECT_FALSE(page->getModified());
}

TEST_F(EditorModuleTest, arrangingTheDocksTabsTheEditorsWithTheConsoleOrTheBasePlot) {
    write("a.dat", "a\n");
    module_->openDataFile(path("a.dat"));
    QDockWidget* editor = EditorPage::pageList[0]->getDock();
    ASSERT_NE(nullptr, editor);
    // neither a console nor a base plot: nothing moves
    module_->arrangeDocks(0);
    EXPECT_TRUE(window_->tabifiedDockWidgets(editor).isEmpty());
    auto* plot = new FakePage(QStringLiteral("Base"));
    plot->group = QStringLiteral("Plot");
    auto* plotDock = new morvel3d::MorvelDockWidget(plot, window_.get());
    window_->addDockWidget(plotDock, nullptr);
    auto* console = new FakePage(QStringLiteral("Console"));
    console->group = QStringLiteral("Console");
    auto* consoleDock = new morvel3d::MorvelDockWidget(console, window_.get());
    window_->addDockWidget(consoleDock, nullptr);
    struct Case {
        unsigned kind;
        QDockWidget* target;
    };
    // Kind 0 tabs the editor with the console, 1 and 3 with the base plot. The docks are kept
    // between the cases, so the editor moves from the console to the plot and has to be found
    // there still after kind 3.
    for (const Case& c : {Case{0, consoleDock}, Case{1, plotDock}, Case{3, plotDock}}) {
        module_->arrangeDocks(c.kind);
        EXPECT_TRUE(window_->tabifiedDockWidgets(c.target).contains(editor)) << c.kind;
    }
    // Deleting a child widget takes it out of its parent, so the window does not delete the docks
    // a second time when it goes.
    delete consoleDock;
    delete plotDock;
}

TEST_F(EditorModuleTest, theStatusLineShowsTheCursorWhileTheTextHasTheFocus) {
    write("a.dat", "go 1\nsolve\n");
    module_->openDataFile(path("a.dat"));
    EditorPage* page = EditorPage::pageList[0];
    QSignalSpy status(module_.get(), &EditorModule::statusMessageChanged);
    page->gotoLine(2);
    window_->show();
    QApplication::setActiveWindow(window_.get());
    // A widget gets the keyboard focus only inside an active window, so the test cannot go on
    // until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    page->textEdit()->setFocus();
    page->updateStatusMessage();
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(QStringLiteral("Line 2 Column 1"), status.last()[0].toString());
    page->textEdit()->clearFocus();
    page->updateStatusMessage();
    EXPECT_EQ(QString(), status.last()[0].toString());
    window_->hide();
}

TEST_F(EditorModuleTest, anUnreadableFileOpensNothing) {
    QString message;
    {
        auto answer = modal::answer([&](QWidget* w) {
            message = modal::text(w);
            modal::press(w, "OK");
        });
        module_->openDataFile(path("missing.dat"));
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot read file ")));
    EXPECT_TRUE(EditorPage::pageList.isEmpty());
    // A failed read leaves no trace: no page, no row in the list, and a module that does not count
    // as modified.
    EXPECT_EQ(0, module_->fileListModel().rowCount());
    EXPECT_FALSE(module_->isModified());
}

TEST_F(EditorModuleTest, aNewDataFileProposesTheFirstFreeNameAndWritesTheHeader) {
    // Empty files take their names too: with data1.dat and data2.dat present the first free name
    // is data3.dat.
    write("data1.dat", "");
    write("data2.dat", "");
    module_->highlightInfo()->headerText = QStringLiteral("; header\n");
    QString title, proposed;
    {
        auto answer = modal::answer([&](QWidget* w) {
            auto* d = qobject_cast<morvel3d::NewDataFileDialog*>(w);
            ASSERT_NE(nullptr, d);
            title = d->windowTitle();
            proposed = d->selectedFiles().value(0);
            // QFileDialog declares accept() protected while QDialog has it public. The cast gets
            // access, and the virtual call still runs the file dialog's own version.
            static_cast<QDialog*>(d)->accept();
        });
        EditorPage* page = module_->newDataFile();
        ASSERT_NE(nullptr, page);
        // The header is already in the file when the page is returned, so the text on screen
        // matches the disk and nothing is left to save.
        EXPECT_FALSE(page->getModified());
    }
    EXPECT_EQ(QStringLiteral("Create New Datafile"), title);
    EXPECT_EQ(path("data3.dat"), proposed);
    EXPECT_EQ(QByteArray("; header\n"), read("data3.dat"));
    EXPECT_TRUE(module_->isModified());
    {
        auto answer = modal::answer([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        // A rejected dialog gives a null page, which callers have to expect.
        EXPECT_EQ(nullptr, module_->newDataFile(QStringLiteral("Named")));
    }
    // an existing file chosen keeps its contents until an edit is saved
    write("old.dat", "old contents\n");
    {
        auto answer = modal::answer([&](QWidget* w) {
            static_cast<QFileDialog*>(w)->selectFile(path("old.dat"));
            static_cast<QDialog*>(w)->accept();
        });
        EditorPage* page = module_->newDataFile();
        ASSERT_NE(nullptr, page);
        // The page starts with the header and not with the chosen file's text, so the page and the
        // disk differ at this point; for the new data3.dat above the header was written at once.
        EXPECT_EQ(QStringLiteral("; header\n"), page->textEdit()->toPlainText());
    }
    EXPECT_EQ(QByteArray("old contents\n"), read("old.dat"));
}

TEST_F(EditorModuleTest, theMenuActionsWorkOnTheCurrentPage) {
    write("a.dat", "go 1\nsolve\n");
    module_->openDataFile(path("a.dat"));
    EditorPage* page = EditorPage::getCurrentPage();
    ASSERT_NE(nullptr, page);
    QTextCursor c = page->textEdit()->textCursor();
    c.setPosition(0);
    // "go 1" and its newline take positions 0 to 4, so the selection ends at 5, the very start of
    // "solve". A line that the selection merely touches at its start must not be commented.
    c.setPosition(5, QTextCursor::KeepAnchor);
    page->textEdit()->setTextCursor(c);
    struct Step {
        QAction* action;
        const char* text;
    };
    // The steps build on each other: the undo takes back the comment and the redo brings it back,
    // so they cannot be reordered.
    const Step steps[] = {{module_->blockCommentAction, ";go 1\nsolve\n"},
                          {module_->undoAction, "go 1\nsolve\n"},
                          {module_->redoAction, ";go 1\nsolve\n"}};
    for (const Step& s : steps) {
        // trigger() does nothing on a disabled action, and this test does not drive the updates
        // that would enable them.
        s.action->setEnabled(true);
        s.action->trigger();
        EXPECT_EQ(QString::fromLatin1(s.text), page->textEdit()->toPlainText()) << s.action->text().toStdString();
    }
    module_->saveAction->trigger();
    EXPECT_EQ(QByteArray(";go 1\nsolve\n"), read("a.dat"));
    // Set directly so that "Find Next" has something to look for without the find dialog.
    page->findText = QStringLiteral("solve");
    module_->findNextAction->trigger();
    EXPECT_EQ(QStringLiteral("solve"), page->textEdit()->textCursor().selectedText());
    // Replaces the selected "solve". The page is now modified, so closing it asks: "Cancel" keeps
    // the page, "OK" closes it and drops the edit, as the unchanged file shows.
    page->textEdit()->insertPlainText("x");
    {
        auto answer = modal::answer([](QWidget* w) { modal::press(w, "Cancel"); });
        module_->closeAction->trigger();
    }
    EXPECT_EQ(1, EditorPage::pageList.size());
    {
        auto answer = modal::answer([](QWidget* w) { modal::press(w, "OK"); });
        module_->closeAction->trigger();
    }
    EXPECT_TRUE(EditorPage::pageList.isEmpty());
    EXPECT_EQ(QByteArray(";go 1\nsolve\n"), read("a.dat"));
    // Closing a page keeps the file's row in the list and just changes its state.
    EXPECT_EQ(morvel3d::FileData::Closed, module_->fileListModel().getState(0));
}

TEST_F(EditorModuleTest, closeAllKeepsADeclinedPageAndCloseRequestsDoNotAsk) {
    module_->closeAllDataFiles();
    // The module counts as modified after this call even though there was no page to close.
    EXPECT_TRUE(module_->isModified());
    write("a.dat", "a\n");
    write("b.dat", "b\n");
    module_->openDataFile(QStringList{path("a.dat"), path("b.dat")});
    ASSERT_EQ(2, EditorPage::pageList.size());
    // Marks a.dat alone as edited, so it is the one asked about; b.dat closes even though the
    // question is declined.
    EditorPage::pageList[0]->setDocumentModified();
    {
        auto answer = modal::answer([](QWidget* w) { modal::press(w, "Cancel"); });
        module_->closeAllDataFiles();
    }
    ASSERT_EQ(1, EditorPage::pageList.size());
    EXPECT_EQ(path("a.dat"), EditorPage::pageList[0]->fullPath());
    // The page is still modified and no answer is installed: a close request coming from the file
    // list must close it without a question.
    emit module_->fileListModel().closeRequested(path("a.dat"));
    EXPECT_TRUE(EditorPage::pageList.isEmpty());
}

TEST_F(EditorModuleTest, argumentsOpenDataFilesAndPassTheRestOn) {
    write("a.dat", "a\n");
    write("A.DAT", "A\n");
    struct Case {
        QStringList arguments, rest;
        QStringList opened;
    };
    // "x.dat" has the right ending but does not exist, so it is passed on with the other words in
    // their order. "A.DAT" does exist and is passed on for its spelling; the tab name "a" comes
    // without the ending.
    const Case cases[] = {{{"call", "x.dat", "a.dat", "b.txt"}, {"call", "x.dat", "b.txt"}, {"a"}},
                          {{"-test"}, {"-test"}, {}},
                          {{"A.DAT"}, {"A.DAT"}, {}}};
    for (const Case& c : cases) {
        // Closes the pages of the case before, since pageList is shared and would otherwise add
        // up.
        module_->resetProject();
        EXPECT_EQ(c.rest, module_->processArguments(c.arguments));
        QStringList opened;
        for (EditorPage* p : EditorPage::pageList)
            opened << p->getTabName();
        EXPECT_EQ(c.opened, opened);
    }
}

TEST_F(EditorModuleTest, theKernelsNoticesListFilesAndMarkFailingLines) {
    write("main.dat", "l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9\nl10\nl11\ncall sub.dat\n");
    write("sub.dat", "s1\ns2\nbad line\n");
    // The kinds are compared with their letter case: "File" and "grid" list nothing, while "file"
    // and "Grid" below add one row each.
    module_->onPushInputItem("File", path("main.dat"), true);
    module_->onStartProcessingFile(path("main.dat"), QStringLiteral("grid"));
    EXPECT_EQ(0, module_->fileListModel().rowCount());
    module_->onPushInputItem("file", path("main.dat"), true);
    module_->onStartProcessingFile(path("sub.dat"), QStringLiteral("Grid"));
    ASSERT_EQ(2, module_->fileListModel().rowCount());
    const QString error = QStringLiteral("*** unknown word\n    From line 12 of source %1.\n").arg(path("main.dat"));
    // With true as the last argument the same error opens nothing; the repeat with false opens
    // both files.
    module_->onError(error, 3, path("sub.dat"), true);
    EXPECT_TRUE(EditorPage::pageList.isEmpty());
    module_->onError(error, 3, path("sub.dat"), false);
    EditorPage* sub = EditorPage::findPage(path("sub.dat"));
    EditorPage* main = EditorPage::findPage(path("main.dat"));
    ASSERT_NE(nullptr, sub);
    ASSERT_NE(nullptr, main);
    EXPECT_EQ(QStringLiteral("bad line"), sub->textEdit()->textCursor().selectedText());
    EXPECT_EQ(QStringLiteral("call sub.dat"), main->textEdit()->textCursor().selectedText());
    // the marker at the very start of the message: only the first part
    module_->resetProject();
    // The reset emptied the list, and both files are listed again so that a missing page for
    // main.dat cannot be put down to its not being listed.
    module_->onPushInputItem("file", path("sub.dat"), true);
    module_->onPushInputItem("file", path("main.dat"), true);
    module_->onError(QStringLiteral("    From line 12 of source %1.\n").arg(path("main.dat")), 2, path("sub.dat"),
                     false);
    EXPECT_EQ(1, EditorPage::pageList.size());
}

TEST_F(EditorModuleTest, theProjectBlockReopensTheOpenFiles) {
    write("a.dat", "a\n");
    write("b.dat", "b\n");
    module_->openDataFile(QStringList{path("a.dat"), path("b.dat")});
    // Listed but never opened, nor even written. It tells the two counts apart after the restore:
    // three rows, but two pages.
    module_->fileListModel().addFile(path("c.dat"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QDataStream out(&buffer);
        module_->save(out, false);
    }
    module_->resetProject();
    EXPECT_TRUE(EditorPage::pageList.isEmpty());
    EXPECT_EQ(0, module_->fileListModel().rowCount());
    // Reopening sets the buffer back to its start, so the restore reads from the first byte.
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    module_->restore(in);
    ASSERT_EQ(2, EditorPage::pageList.size());
    EXPECT_EQ(3, module_->fileListModel().rowCount());
    EXPECT_FALSE(module_->isModified());
    const morvel3d::FileStateMap states = module_->getFileStates();
    EXPECT_EQ(3, states.size());
    EXPECT_EQ(QStringLiteral("Edit"), states.value(path("a.dat")).moduleName);
    EXPECT_EQ(morvel3d::FileData::Saved, states.value(path("a.dat")).state);

    // version 1: the count and the paths
    QBuffer old;
    old.open(QIODevice::WriteOnly);
    {
        QDataStream out(&old);
        // Declared after the stream and inside the scope, so the block ends before its stream
        // does, and both before the buffer is closed.
        morvel3d::SaveBlock block(out, 1, QStringLiteral("EditorModule"));
        out << qint32(1) << path("b.dat");
    }
    old.close();
    old.open(QIODevice::ReadOnly);
    QDataStream in1(&old);
    // No reset comes before this restore: the two pages still open have to give way to the single
    // one in the block.
    module_->restore(in1);
    ASSERT_EQ(1, EditorPage::pageList.size());
    EXPECT_EQ(path("b.dat"), EditorPage::pageList[0]->fullPath());

    // a count the block cannot hold is refused
    QBuffer bad;
    bad.open(QIODevice::WriteOnly);
    {
        QDataStream out(&bad);
        morvel3d::SaveBlock block(out, 1, QStringLiteral("EditorModule"));
        // The count announces a hundred million paths and none follows. It has to be checked
        // against the block's size before it is used, and the page open until then is gone after
        // the exception.
        out << qint32(100000000);
    }
    bad.close();
    bad.open(QIODevice::ReadOnly);
    QDataStream in2(&bad);
    EXPECT_THROW(module_->restore(in2), Exception);
    EXPECT_TRUE(EditorPage::pageList.isEmpty());
}

TEST_F(EditorModuleTest, theOptionsTabEditsACopyUntilApplied) {
    write("a.dat", "go 1\n");
    module_->openDataFile(path("a.dat"));
    morvel3d::EditorOptionsTab tab;
    EXPECT_EQ(QStringLiteral("&Editor"), tab.getTitle());
    EXPECT_EQ(QStringLiteral("Editor options"), tab.getDescription());
    EXPECT_EQ(QStringLiteral(":/Icons/gotoline_normal.png"), tab.getIconName());
    EXPECT_EQ(QStringLiteral(":/Icons/gotoline_normal.png"), tab.getSelectedIconName());
    morvel3d::HighlightInfo* copy = tab.workingCopy();
    ASSERT_NE(nullptr, copy);
    auto* classBox = tab.findChild<QComboBox*>("classBox");
    auto* fg = tab.findChild<morvel3d::ColorButton*>("foregroundButton");
    QCheckBox* bold = nullptr;
    // The check box is looked up by its label, so renaming "Bold" makes the ASSERT below fail.
    for (QCheckBox* b : tab.findChildren<QCheckBox*>())
        if (b->text() == QLatin1String("Bold")) bold = b;
    ASSERT_NE(nullptr, bold);
    EXPECT_TRUE(bold->isChecked());
    // The class shown at first is bold and class 3 is not, so the box changing proves that it
    // follows the selection.
    classBox->setCurrentIndex(3);
    EXPECT_EQ(3, tab.currentFormat());
    EXPECT_FALSE(bold->isChecked());
    EXPECT_EQ(module_->highlightInfo()->formats[3].foreground().color(), fg->color());
    EXPECT_EQ(module_->highlightInfo()->formats[3], copy->formats[3]);
    // The edit reaches class 3 of the working copy alone: neither its neighbour 4 nor the module's
    // own formats change before apply().
    bold->setChecked(true);
    EXPECT_TRUE(copy->isBold(3));
    EXPECT_FALSE(copy->isBold(4));
    EXPECT_FALSE(module_->highlightInfo()->isBold(3));
    auto* sizeBox = tab.findChild<QSpinBox*>("sizeBox");
    sizeBox->setValue(100);
    EXPECT_EQ(100, sizeBox->value());
    // 100 is the upper limit: QSpinBox pulls a larger value back to its maximum, so 101 leaves 100
    // in the box.
    sizeBox->setValue(101);
    EXPECT_EQ(100, sizeBox->value());
    tab.findChild<QSpinBox*>("tabBox")->setValue(8);
    {
        auto answer = modal::answer([](QWidget* w) { modal::press(w, "Cancel"); });
        // Set before the header editor opens, so that cancelling it can be seen to leave the text
        // alone.
        copy->headerText = QStringLiteral("kept");
        QMetaObject::invokeMethod(&tab, "editHeader");
    }
    EXPECT_EQ(QStringLiteral("kept"), copy->headerText);
    tab.apply(nullptr);
    EXPECT_TRUE(module_->highlightInfo()->isBold(3));
    EXPECT_EQ(100, module_->highlightInfo()->font.pointSize());
    EXPECT_EQ(8, module_->highlightInfo()->tabSize);
    // Applying also reaches pages already open. Integer arithmetic gives 8 * 100 * 5 = 4000, and
    // 4000 / 6 = 666; the distance is cut to an int to compare with it.
    EXPECT_EQ(8 * 100 * 5 / 6, int(EditorPage::pageList[0]->textEdit()->tabStopDistance()));
}

TEST_F(EditorModuleTest, theOptionsDialogGetsTheEditorsTab) {
    morvel3d::OptionsDialog dialog(window_.get());
    bool found = false;
    // Searched by title, so the tab's place among the others does not matter.
    for (morvel3d::OptionsTab* tab : dialog.tabs())
        found = found || tab->getTitle() == QLatin1String("&Editor");
    EXPECT_TRUE(found);
}

// A plain TEST without the fixture, because no editor module may exist here. The tab then has
// neither a working copy nor a layout, and apply() must simply return.
TEST(EditorOptionsTabAlone, isEmptyWithoutAnEditorModule) {
    morvel3d::EditorOptionsTab tab;
    EXPECT_EQ(nullptr, tab.workingCopy());
    EXPECT_EQ(nullptr, tab.layout());
    tab.apply(nullptr);
}

} // namespace
