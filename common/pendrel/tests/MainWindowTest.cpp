// The framework main window: what it is built of, its menus, its geometry in
// the settings, the File, Edit and Windows menus with pages, the focus that
// activates a page, the title and the About text.

#include "MorvelMainWindow.h"
#include "TestApplication.h"

#include "support/FakePage.h"
#include "support/FakeProgram.h"
#include "support/ModalAnswer.h"

#include "brandol/ControlPanel2.h"
#include "brandol/MorvelDockWidget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFocusEvent>
#include <QMenu>
#include <QSettings>
#include <QToolBar>

#include <memory>

namespace {

using morvel3d::MorvelDockWidget;
using morvel3d::MorvelMainWindow;

// Separators become a dash, so a comparison also covers how the entries are grouped. Ampersands
// and placeholders stay in the text.
QStringList texts(const QMenu* menu) {
    QStringList t;
    for (QAction* a : menu->actions())
        t << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return t;
}

// The title has to match in full, ampersand included. The result is null when there is no such
// submenu, and texts() needs a menu, so a renamed entry must be renamed in the tests too.
QMenu* submenu(const QMenu* menu, const QString& title) {
    for (QAction* a : menu->actions())
        if (a->menu() && a->text() == title) return a->menu();
    return nullptr;
}

std::unique_ptr<MorvelMainWindow> window() {
    return std::make_unique<MorvelMainWindow>(QString(), QString(), QStringList());
}

TEST(MorvelMainWindow, aFirstStartIsMaximisedAndARestartBringsTheGeometryBack) {
    // Without stored geometry the first window has to fall back to its built-in start values.
    QSettings().remove("Main Window");
    {
        auto w = window();
        EXPECT_EQ(w.get(), MorvelMainWindow::instance);
        EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
        // The window is never shown here, so being maximised is only a state flag and the size
        // underneath can still be read.
        EXPECT_EQ(QSize(600, 400), w->size());
        EXPECT_EQ(QPoint(200, 200), w->pos());
        EXPECT_EQ("Morvel User Interface[*]", w->windowTitle());
        EXPECT_EQ("MainWindowMenuToolBar", w->findChild<QToolBar*>("MainWindowMenuToolBar")->objectName());
        EXPECT_TRUE(w->pageToolBar()->actions().isEmpty()); // no kernel, no execute action
        EXPECT_EQ(QSize(16, 16), w->pageToolBar()->iconSize());
        EXPECT_NE(nullptr, morvel3d::ControlPanel2::global_);
        // These three values are written to the settings when the window goes at the closing
        // brace, and the next window reads them.
        w->setWindowState(Qt::WindowNoState);
        w->resize(700, 500);
        w->move(30, 40);
    }
    EXPECT_EQ(nullptr, MorvelMainWindow::instance);
    {
        auto w = window();
        EXPECT_FALSE(w->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(QSize(700, 500), w->size());
        EXPECT_EQ(QPoint(30, 40), w->pos());
        // closed maximised with the frame off the screen: no negative
        // coordinate is kept
        w->move(-8, -6);
        w->setWindowState(Qt::WindowMaximized);
    }
    QSettings settings;
    // The place of -8, -6 is raised to zero in each coordinate, while the maximised state is kept
    // beside it.
    EXPECT_EQ(QPoint(0, 0), settings.value("Main Window/position").toPoint());
    EXPECT_TRUE(settings.value("Main Window/maximized").toBool());
    {
        auto w = window();
        // A place unlike the stored one, so that writing it while minimised would show in the
        // check after the brace.
        w->move(55, 66);
        w->setWindowState(Qt::WindowMinimized);
    }
    // minimised: only the dock state is written
    EXPECT_EQ(QPoint(0, 0), settings.value("Main Window/position").toPoint());
    EXPECT_TRUE(settings.contains("Main Window/dock state"));
}

TEST(MorvelMainWindow, menusOfTheFramework) {
    auto w = window();
    // The page entries still carry their %1 here. It is filled in only when the menu is about to
    // show.
    EXPECT_EQ(
        (QStringList{"&New Project...", "&Open Project...", "&Save Project", "Save Project &As...", "Close Project",
                     "-", "New &Item", "O&pen Item...", "Save All Items...", "-", "Sa&ve %1 (Ctrl+S)", "Save %1 As...",
                     "&Rename %1...", "&Close %1", "&Print %1", "Export %1", "-", "&Quit"}),
        texts(w->getFileMenu()));
    EXPECT_TRUE(w->getNewItemMenu()->actions().isEmpty());
    EXPECT_EQ((QStringList{"&Options...", "Disable Tooltips"}), texts(w->getToolsMenu()));
    EXPECT_EQ(
        (QStringList{"&Save Layout...", "&Restore Layout...", "-", "&Horizontal", "&Vertical", "S&ingle", "&Wide"}),
        texts(w->getLayoutMenu()));
    EXPECT_EQ((QStringList{"Check Modifications ...", "&About"}), texts(w->helpMenu()));
    EXPECT_EQ((QStringList{"&About Dravo900", "About &Morvel", "About &Qt"}), texts(submenu(w->helpMenu(), "&About")));
    // The index counts separators as well: five project entries, a dash, New Item, then this one.
    QAction* openItem = w->getFileMenu()->actions()[7];
    EXPECT_EQ(QKeySequence("Ctrl+O"), openItem->shortcut());
    // With the application context the shortcut also works while another window of the program has
    // the focus, such as a dock that floats.
    EXPECT_EQ(Qt::ApplicationShortcut, openItem->shortcutContext());

    QAction* tips = w->getToolsMenu()->actions()[1];
    EXPECT_TRUE(tips->isCheckable());
    // The link works both ways: the application's flag checks the entry, and toggling the entry
    // clears the flag. The application is shared by the tests, and the flag ends up off.
    TestApplication::get()->setStopToolTip(true);
    EXPECT_TRUE(tips->isChecked());
    tips->toggle();
    EXPECT_FALSE(TestApplication::get()->stopToolTip());

    // no Edit menu until a module asks for one, then exactly one
    EXPECT_EQ(nullptr, w->getEditMenu());
    EXPECT_EQ(nullptr, w->getCutAction());
    EXPECT_EQ(nullptr, w->getSelectAllAction());
    w->createEditMenu();
    w->createEditMenu();
    EXPECT_EQ((QStringList{"Cu&t", "&Copy", "&Paste", "Select &All"}), texts(w->getEditMenu()));
    EXPECT_EQ(QKeySequence("Ctrl+V"), w->getPasteAction()->shortcut());
    // Counting the menus below the window finds a second Edit menu that getEditMenu alone would
    // not reveal.
    int edits = 0;
    for (QMenu* m : w->findChildren<QMenu*>())
        if (m->title() == "&Edit") ++edits;
    EXPECT_EQ(1, edits);

    // Only the first call does the work and says so. It also replaces the starting title. The [*]
    // in a title is the place where Qt puts the mark of a modified window, so it must stay in the
    // text.
    EXPECT_TRUE(w->initializeUserInterface());
    EXPECT_FALSE(w->initializeUserInterface());
    EXPECT_EQ("DRAVO 0.09.0 (64bit)[*]", w->windowTitle());
}

TEST(MorvelMainWindow, theFileMenuNamesTheActivePage) {
    auto w = window();
    // The signal is sent by hand, as the menu is never opened. The entries get their names and
    // enabled states in answer to it, so it must be sent again after each change of page.
    emit w->getFileMenu()->aboutToShow();
    for (QAction* a : w->pageFileActions()) {
        EXPECT_TRUE(a->text().contains("(nothing)")) << a->text().toStdString();
        EXPECT_FALSE(a->isEnabled());
    }
    auto* page = new FakePage("Notes");
    // The star at the end of the page's name is left out of the menu texts below.
    page->menuName = "Notes*";
    // The flags are in the order of pageFileActions: 0 is Save and 4 is Print, which are the two
    // entries enabled below.
    page->can[0] = page->can[4] = true;
    auto* dock = new MorvelDockWidget(page, w.get());
    dock->activate(false);
    emit w->getFileMenu()->aboutToShow();
    const QList<QAction*> actions = w->pageFileActions();
    EXPECT_EQ("Sa&ve Notes (Ctrl+S)", actions[0]->text());
    EXPECT_EQ("&Print Notes", actions[4]->text());
    const bool enabled[6] = {true, false, false, false, true, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(enabled[i], actions[i]->isEnabled()) << i;
    // the page actions act only when the page says they may
    actions[0]->trigger();
    actions[3]->trigger();
    // Close was triggered too but left no trace, because Qt ignores a trigger on a disabled
    // action. The setActive entry comes from activating the dock.
    EXPECT_EQ((QStringList{"setActive", "save"}), page->log);
}

TEST(MorvelMainWindow, theEditActionsFollowTheActivePage) {
    auto w = window();
    w->createEditMenu();
    emit w->getEditMenu()->aboutToShow();
    EXPECT_FALSE(w->getCutAction()->isEnabled());
    EXPECT_FALSE(w->getSelectAllAction()->isEnabled());
    auto* page = new FakePage("Editor");
    // Index 1 stands for Copy, the second entry of the menu. Cut stays off, which shows that each
    // action is decided on its own.
    page->edit[1] = page->edit[3] = true;
    auto* dock = new MorvelDockWidget(page, w.get());
    dock->activate(false);
    emit w->getEditMenu()->aboutToShow();
    EXPECT_FALSE(w->getCutAction()->isEnabled());
    EXPECT_TRUE(w->getCopyAction()->isEnabled());
    // The action itself knows no text. It hands the request to the active page, whose log shows
    // it.
    w->getCopyAction()->trigger();
    EXPECT_EQ((QStringList{"setActive", "copy"}), page->log);
}

// Windows that come and go between showings never share a shortcut: each
// showing numbers the entries anew, every number's shortcut its own.
TEST(MorvelMainWindow, theWindowsMenuGivesEachNumberItsOwnShortcutAfterChanges) {
    auto w = window();
    QList<MorvelDockWidget*> docks;
    for (int i = 0; i < 3; ++i)
        docks << new MorvelDockWidget(new FakePage(QStringLiteral("Page %1").arg(i)), w.get());
    emit w->windowsMenu()->aboutToShow();
    // The deleted dock must leave the menu's list by itself. Its pointer remains in docks, so that
    // list is not to be used after this point.
    delete docks[0];
    new MorvelDockWidget(new FakePage(QStringLiteral("Later")), w.get());
    emit w->windowsMenu()->aboutToShow();
    const QList<QAction*> actions = w->windowsMenu()->actions();
    QList<QKeySequence> keys;
    // The limit of nine is needed: later entries have no shortcut, and two empty ones would count
    // as a repeat.
    for (int i = 0; i < actions.size() && i < 9; ++i) {
        SCOPED_TRACE(actions[i]->text().toStdString());
        EXPECT_TRUE(actions[i]->text().startsWith(QStringLiteral("&%1 ").arg(i + 1)));
        EXPECT_FALSE(keys.contains(actions[i]->shortcut()));
        keys << actions[i]->shortcut();
    }
}

TEST(MorvelMainWindow, theWindowsMenuNumbersTenEntries) {
    auto w = window();
    QList<FakePage*> pages;
    for (int i = 0; i < 11; ++i) {
        // The fifth page brings a name that looks as if it had been numbered already.
        pages << new FakePage(i == 4 ? QStringLiteral("&5 Five") : QStringLiteral("Page %1").arg(i));
        new MorvelDockWidget(pages.back(), w.get());
    }
    emit w->windowsMenu()->aboutToShow();
    const QStringList first = texts(w->windowsMenu());
    emit w->windowsMenu()->aboutToShow();
    // A second showing must replace the numbers, not put another one in front of the text.
    EXPECT_EQ(first, texts(w->windowsMenu()));
    // Eleven pages make twelve entries, as the window has one of its own. The assertion also
    // guards the fixed indexes up to 11.
    ASSERT_EQ(12, first.size());
    int numbered = 0;
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(first[i].startsWith(QStringLiteral("&%1 ").arg(i + 1))) << first[i].toStdString();
        EXPECT_EQ(QKeySequence(Qt::CTRL | (Qt::Key_1 + i)), w->windowsMenu()->actions()[i]->shortcut());
        ++numbered;
    }
    // The tenth entry is reached by the key 0 inside the open menu but gets no Ctrl shortcut.
    EXPECT_TRUE(first[9].startsWith("&0 "));
    EXPECT_TRUE(w->windowsMenu()->actions()[9]->shortcut().isEmpty());
    EXPECT_FALSE(first[10].startsWith("&")); // the eleventh keeps its text
    EXPECT_FALSE(first[11].startsWith("&"));
    // a name that itself began with "&5 " carries one number, its own place's
    const int five = first.indexOf(QRegExp(".*Five"));
    ASSERT_GE(five, 0);
    // The menu's order is not assumed, so the place is looked up first. Index 4 gives number 5,
    // and index 9 gives (9 + 1) % 10 = 0, like the tenth entry above.
    if (five < 10)
        EXPECT_EQ(QStringLiteral("&%1 Five").arg((five + 1) % 10), first[five]);
    else
        EXPECT_EQ("Five", first[five]);
    EXPECT_EQ(9, numbered);
}

TEST(MorvelMainWindow, aFocusReachedByMouseActivatesItsPageAndOneByTabDoesNot) {
    auto w = window();
    auto* a = new FakePage("A");
    auto* b = new FakePage("B");
    // The focus lands on a widget inside the page, so the page has to be found from its child.
    auto* child = new QWidget(b);
    auto* dockA = new MorvelDockWidget(a, w.get());
    auto* dockB = new MorvelDockWidget(b, w.get());
    dockA->activate(false);
    // Tabbing through the controls must not change the active page, so the reason of the focus
    // event decides and not the focus itself. Sending the event directly avoids the need for a
    // shown window.
    QFocusEvent byTab(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(child, &byTab);
    EXPECT_EQ(dockA, MorvelDockWidget::getActive());
    QFocusEvent byMouse(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(child, &byMouse);
    EXPECT_EQ(dockB, MorvelDockWidget::getActive());
    // A page may refuse to become active. B was active after the last step, so A is activated
    // again first; otherwise the check could not tell a refusal from a success.
    b->activatable = false;
    dockA->activate(false);
    QCoreApplication::sendEvent(child, &byMouse);
    EXPECT_EQ(dockA, MorvelDockWidget::getActive());
}

TEST(MorvelMainWindow, theSaveQuestionNamesWhatChangedAndCancelKeepsTheWindowOpen) {
    FakeProgram program;
    // Declared after the program and so destroyed before it, the holder never outlasts what it
    // points to.
    ProgramInAccess held(&program);
    struct Case {
        bool model, project;
        const char* text;
    };
    const Case cases[] = {{true, false, "Save changes to the current model?"},
                          {false, true, "Save changes to the current project?"},
                          {true, true, "Save changes to the current model and project?"}};
    for (const Case& c : cases) {
        auto w = window();
        // The two halves of the question have separate sources: the kernel knows about the model,
        // and the window's modified flag stands for the project.
        program.kernel_.model = c.model;
        w->setWindowModified(c.project);
        QString text;
        QStringList buttons;
        // The answer is prepared before the call, because the box blocks until it is closed. Text
        // and buttons are read first, while the box still exists.
        const auto answer1 = modal::answer([&](QWidget* box) {
            text = modal::text(box);
            buttons = modal::buttonTexts(box);
            modal::escape(box);
        });
        // True tells the caller to stop, so giving the box up with Escape counts as Cancel.
        EXPECT_TRUE(w->querySaveChanges());
        EXPECT_EQ(c.text, text);
        // accept, destructive and reject roles, in this order
        EXPECT_EQ((QStringList{"Save As...:0", "Discard:2", "Cancel:1"}), buttons);
    }
    // The kernel is shared by all cases and the last one left its model changed.
    program.kernel_.model = false;
    auto w = window();
    w->setWindowModified(true);
    // The window has to be shown first, or the check that it is still visible after Cancel would
    // prove nothing.
    w->show();
    const auto answer2 = modal::answer([](QWidget* box) { modal::press(box, "Cancel"); });
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    const auto answer3 = modal::answer([](QWidget* box) { modal::press(box, "Discard"); });
    EXPECT_TRUE(w->close());
    // nothing changed: no question
    auto quiet = window();
    // False means that the caller may go on: this new window is unmodified and the model was reset
    // above.
    EXPECT_FALSE(quiet->querySaveChanges());
}

TEST(MorvelMainWindow, titleAndAboutText) {
    auto w = window();
    // no command interface: no title suffix
    EXPECT_EQ("DRAVO 0.09.0 (64bit)[*]", w->generateWindowTitle());
    FakeProgram program;
    // Declared outside the block, the identity outlives the time in which the program offers it.
    FakeIdent ident;
    {
        ProgramInAccess held(&program);
        // A program that offers no identity gives the Unknown texts. The same window answers
        // differently after the offer below, so the text is put together anew at each call. Only
        // its beginning is compared.
        EXPECT_TRUE(w->aboutText().startsWith("<h3>Unknown Unknown Host Code</h3><p></p>"
                                              "<BR>built using Pendrel version 9-30</p></h1>"));
        program.offer<morvel::IIdent>(&ident);
        EXPECT_TRUE(w->aboutText().startsWith("<h3>Rocks H-42</h3><p></p><BR>built using Pendrel version 9-30"));
    }
    // The holder has gone with its block, so this call runs with no program in access and must
    // manage without one.
    EXPECT_FALSE(w->aboutText().contains("via"));
}

} // namespace
