// The editor page: reading (CR LF, Latin-1, the size and line-length
// bounds), saving through a save file, save-as and rename with their
// notices, titles and tab names, search and replace with their options,
// go to line, block comments, the close check, external changes and
// validation by the kernel.

#include "EditorPage.h"

#include "DataTextEdit.h"
#include "FindDialog.h"
#include "FindReplaceDialog.h"
#include "HighlightInfo.h"
#include "Highlighter.h"

#include "FakeProgram.h"
#include "support/ModalAnswer.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QThread>

#include <memory>

namespace {

using morvel3d::EditorPage;
using morvel3d::HighlightInfo;

// Drives real editor pages over real files in a temporary directory and checks what lands on disk,
// in the text widget, in the notices and in the message boxes. The fixture makes that directory
// the current one, so a page given a bare name such as a.dat reports the same absolute path that
// path() builds. Pages share one highlight info and enter a static registry, so the fixture owns
// them and drops them after each test. A call that opens a modal window needs its answer armed
// beforehand; the inner braces around such calls end the answer's life before the next step.
class EditorPageTest : public testing::Test {
protected:
    // The old directory has to be read before the switch, otherwise the destructor would return to
    // the temporary one.
    EditorPageTest() : old_(QDir::currentPath()), info_(nullptr) { QDir::setCurrent(dir_.path()); }
    ~EditorPageTest() override {
        // Pages go first, while the directory they were made in is still current and info_ still
        // exists. The registry test relies on this too, since it expects no current page at its
        // start. Going back to the old directory then leaves dir_ free to be deleted, which some
        // platforms refuse for a current directory.
        pages_.clear();
        QDir::setCurrent(old_);
    }
    QString path(const QString& name) const { return QDir(dir_.path()).absoluteFilePath(name); }
    // An ASSERT leaves only this helper, not the test that called it. The bytes are complete on
    // disk once f is destroyed at the closing brace.
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The "<missing>" marker tells an absent file from an empty one, a difference the save and
    // rename tests depend on.
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    EditorPage* page(const QString& name, const QString& text = QString()) {
        pages_.push_back(std::make_unique<EditorPage>(&info_, name));
        // Null and empty differ here: page("a.dat") never calls setText, while page("new.dat", "")
        // sets an empty text. The returned pointer stays valid until pages_ drops the page.
        if (!text.isNull()) pages_.back()->setText(text);
        return pages_.back().get();
    }
    // The warning or information text of the next message box, answered OK.
    static modal::Answer boxText(QString* text, const char* button = "OK") {
        // The handler writes through the caller's pointer when the box appears, so the string must
        // be declared outside the braces that hold the answer.
        return modal::answer([text, button](QWidget* w) {
            *text = modal::text(w);
            modal::press(w, button);
        });
    }

    QTemporaryDir dir_;
    QString old_;
    HighlightInfo info_;
    std::vector<std::unique_ptr<EditorPage>> pages_;
};

TEST_F(EditorPageTest, readsLatin1WithoutCarriageReturns) {
    // \xE9 is one Latin-1 byte and becomes the two UTF-8 bytes C3 A9 in the expected string. The
    // letter t ends each hex escape, as it is not a hex digit.
    write("a.dat", QByteArray("go 1\r\nname \xE9t\xE9\r\n"));
    QString text;
    ASSERT_TRUE(EditorPage::readFile(&text, path("a.dat")));
    EXPECT_EQ(QString::fromUtf8("go 1\nname \xC3\xA9t\xC3\xA9\n"), text);
    // written back byte for byte (line feeds as the platform writes them)
    EditorPage* p = page("a.dat", text);
    // Without this mark the save would write nothing, because an unmodified page whose file exists
    // is skipped.
    p->setDocumentModified();
    p->save();
    EXPECT_EQ(QByteArray("go 1\nname \xE9t\xE9\n"), read("a.dat"));
    EXPECT_FALSE(p->getModified());
}

TEST_F(EditorPageTest, refusesMissingHugeAndLongLinedFilesNamingThem) {
    write("long.dat", "go 1\n" + QByteArray(EditorPage::maxLineLength + 1, 'x') + "\n");
    write("fits.dat", QByteArray(EditorPage::maxLineLength, 'x') + "\n");
    {
        QFile huge(path("huge.dat"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // resize() extends the file to one byte over the limit without a buffer of that size
        // having to be built here.
        ASSERT_TRUE(huge.resize(EditorPage::maxFileSize + 1));
    }
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {{"missing.dat", "No such file"},
                          {"huge.dat", "more than the editor takes"},
                          {"long.dat", "line 2 is longer than 65536 characters"}};
    for (const Case& c : cases) {
        QString message;
        // The string is filled beforehand to show that a refused read leaves the caller's text as
        // it was.
        QString text = QStringLiteral("kept");
        {
            auto answer = boxText(&message);
            EXPECT_FALSE(EditorPage::readFile(&text, path(c.name))) << c.name;
        }
        EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot read file %1:\n").arg(path(c.name))))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.reason))) << message.toStdString();
        EXPECT_EQ(QStringLiteral("kept"), text);
    }
    QString text;
    EXPECT_TRUE(EditorPage::readFile(&text, path("fits.dat")));
    // The extra character is the line feed, which belongs to the text but does not count towards
    // the line's length.
    EXPECT_EQ(EditorPage::maxLineLength + 1, text.size());
}

TEST_F(EditorPageTest, aFailedSaveKeepsNameTextAndModifiedState) {
    QDir().mkdir(path("gone"));
    EditorPage* p = page("gone/a.dat", "go 1");
    p->setDocumentModified();
    // The page is made while its directory exists, and the directory is then removed, so the save
    // has nowhere to create its file.
    QDir().rmdir(path("gone"));
    QSignalSpy saved(p, &EditorPage::saveNotice);
    QString message;
    {
        auto answer = boxText(&message);
        EXPECT_FALSE(p->saveToFile(path("gone/a.dat")));
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot write file %1:\n").arg(path("gone/a.dat"))))
        << message.toStdString();
    EXPECT_TRUE(p->getModified());
    // Listeners take the notice as proof that the file is on disk, so a failed save must not send
    // it.
    EXPECT_EQ(0, saved.count());
    EXPECT_EQ(path("gone/a.dat"), p->fullPath());
}

TEST_F(EditorPageTest, savingReplacesTheFileWholeAndAnnouncesIt) {
    // The old content is the longer one on purpose: writing over it without truncating would leave
    // its tail behind "new".
    write("a.dat", "old text that is longer than the new one\n");
    EditorPage* p = page("a.dat", "new\n");
    QSignalSpy saved(p, &EditorPage::saveNotice);
    p->save();
    // unmodified and on disk: nothing written
    EXPECT_EQ(QByteArray("old text that is longer than the new one\n"), read("a.dat"));
    p->setDocumentModified();
    p->save();
    EXPECT_EQ(QByteArray("new\n"), read("a.dat"));
    // Two saves but one notice: the skipped first save stays silent as well.
    ASSERT_EQ(1, saved.count());
    EXPECT_EQ(path("a.dat"), saved[0][0].toString());
    EXPECT_EQ(QStringLiteral("Edit"), saved[0][1].toString());
    // The save goes through a second file, and this shows that none is left listed beside the
    // target.
    EXPECT_EQ(QStringList{"a.dat"}, QDir(dir_.path()).entryList(QDir::Files));
}

TEST_F(EditorPageTest, aPageWithoutFileWritesItOnSaveAndNoticesExternalChangesOnlyAfterwards) {
    EditorPage* p = page("new.dat", "");
    EXPECT_FALSE(p->fileChangedExternally());
    // The page is not modified, yet save() writes because no file exists. The result is an empty
    // file, which read() would report as "<missing>" had it not been created.
    p->save();
    EXPECT_EQ(QByteArray(), read("new.dat"));
    EXPECT_FALSE(p->fileChangedExternally());
}

TEST_F(EditorPageTest, titlesTabNamesAndTabStops) {
    QDir().mkdir(path("run"));
    EditorPage* a = page("run/a.dat");
    // The title shows the path relative to the current directory, while the tab drops both the
    // directory and the suffix.
    EXPECT_EQ(QStringLiteral("Edit run/a.dat"), a->getPageTitle());
    EXPECT_EQ(QStringLiteral("a"), a->getTabName());
    EXPECT_EQ(QStringLiteral("Editor"), a->getGroupName());
    // The tab name stops at the first dot, so "model.base.dat" gives "model" and not "model.base".
    EXPECT_EQ(QStringLiteral("model"), page("model.base.dat")->getTabName());
    EXPECT_EQ(33, int(a->textEdit()->tabStopDistance()));
    EXPECT_FALSE(a->textEdit()->acceptRichText());
    EXPECT_EQ(QTextEdit::NoWrap, a->textEdit()->lineWrapMode());
}

TEST_F(EditorPageTest, theRegistryFindsPagesIgnoringCaseAndMakesTheLastCurrent) {
    EXPECT_EQ(nullptr, EditorPage::getCurrentPage());
    EditorPage* a = page("a.dat");
    EditorPage* b = page("b.dat");
    EXPECT_EQ(b, EditorPage::getCurrentPage());
    EXPECT_EQ(b, EditorPage::currentPage);
    // Creating a page makes it current, so b leads until a is activated explicitly.
    a->setActive(true);
    EXPECT_EQ(a, EditorPage::getCurrentPage());
    EXPECT_EQ(a, EditorPage::findPage(path("A.DAT")));
    // Only case is ignored; a path that is merely the beginning of a page's path does not match.
    EXPECT_EQ(nullptr, EditorPage::findPage(path("a.da")));
    // This destroys a, the current page. The static pointer is cleared and does not move on to b,
    // which stays in the list.
    pages_.erase(pages_.begin());
    EXPECT_EQ(nullptr, EditorPage::currentPage);
    EXPECT_EQ(QList<EditorPage*>{b}, EditorPage::pageList);
}

TEST_F(EditorPageTest, goToLineClampsToTheText) {
    QStringList lines;
    for (int i = 1; i <= 20; ++i)
        lines << QStringLiteral("line %1").arg(i);
    EditorPage* p = page("a.dat", lines.join('\n'));
    const int cases[][2] = {{0, 1}, {1, 1}, {-5, 1}, {7, 7}, {20, 20}, {999999, 20}};
    for (const auto& c : cases) {
        p->gotoLine(c[0]);
        EXPECT_EQ(c[1] - 1, p->textEdit()->textCursor().blockNumber()) << c[0];
        EXPECT_EQ(0, p->textEdit()->textCursor().positionInBlock()) << c[0];
    }
    // the dialog starts at the cursor's line and names the range
    p->gotoLine(5);
    QString label;
    int initial = -1;
    {
        // This runs inside gotoLine() while its dialog is open, so it sees the preset values
        // before changing them. Accepting 12 puts the cursor in block 11.
        auto answer = modal::answer([&](QWidget* w) {
            auto* d = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(nullptr, d);
            label = d->labelText();
            initial = d->intValue();
            d->setIntValue(12);
            d->accept();
        });
        p->gotoLine();
    }
    EXPECT_EQ(QStringLiteral("Line number ( 1 - 20):"), label);
    EXPECT_EQ(5, initial);
    EXPECT_EQ(11, p->textEdit()->textCursor().blockNumber());
    p->showErrorLine(3);
    // The line is selected without its line end, unlike gotoLine(), which only places the cursor.
    EXPECT_EQ(QStringLiteral("line 3"), p->textEdit()->textCursor().selectedText());
}

TEST_F(EditorPageTest, findNextWrapsAndReportsAMissingText) {
    // Offsets used by the cases: "Solve" starts at 0, "solve" at 6 and "solver" at 12.
    EditorPage* p = page("a.dat", "Solve\nsolve\nsolver");
    struct Case {
        const char* text;
        bool matchCase, wholeWords, backward;
        int from;
        int foundAt; // block of the hit, -1 for none
    };
    // From 13 the third case is already past the start of "solver", so it wraps to block 0. The
    // fifth searches backward from 0, wraps to the end and passes over "solver", because "solve"
    // is no whole word there, to hit block 1.
    const Case cases[] = {{"solve", false, false, false, 0, 0},  {"solve", true, false, false, 0, 1},
                          {"solve", false, false, false, 13, 0}, {"solver", false, true, false, 0, 2},
                          {"solve", false, true, true, 0, 1},    {"Solve", true, false, true, 7, 0}};
    for (const Case& c : cases) {
        p->findText = QString::fromLatin1(c.text);
        p->matchCase = c.matchCase;
        p->wholeWords = c.wholeWords;
        p->searchBackward = c.backward;
        QTextCursor cursor = p->textEdit()->textCursor();
        cursor.setPosition(c.from);
        p->textEdit()->setTextCursor(cursor);
        p->findNext();
        EXPECT_EQ(c.foundAt, p->textEdit()->textCursor().blockNumber()) << c.text << " from " << c.from;
        // A hit is left selected over exactly the searched text; this also catches a cursor that
        // was moved without finding anything.
        EXPECT_EQ(QString::fromLatin1(c.text).size(), p->textEdit()->textCursor().selectedText().size());
    }
    p->findText = QStringLiteral("zzz");
    p->searchBackward = false;
    QString message;
    {
        auto answer = boxText(&message);
        p->findNext();
    }
    EXPECT_EQ(QStringLiteral("Text not found:zzz"), message);
    // A failed forward search ends with the cursor at the start of the text.
    EXPECT_EQ(0, p->textEdit()->textCursor().position());
}

TEST_F(EditorPageTest, replaceAllCountsEveryMatchAndNeverLoops) {
    struct Case {
        const char* find;
        const char* replacement;
        bool matchCase, wholeWords;
        int count;
        const char* after;
    };
    // Replacing "a" by "aa" gives 3 and six letters only if the search resumes behind each
    // inserted text; resuming inside it would go on finding new matches. With whole words, "a"
    // finds nothing in "aaa", while "aaa" counts once.
    const Case cases[] = {{"a", "b", false, false, 3, "bbb x"},
                          {"A", "b", true, false, 0, "aaa x"},
                          {"a", "aa", false, false, 3, "aaaaaa x"},
                          {"x", "", false, false, 1, "aaa "},
                          {"aaa", "y", false, true, 1, "y x"},
                          {"a", "b", false, true, 0, "aaa x"},
                          // an empty search matches nothing
                          {"", "b", false, false, 0, "aaa x"},
                          // search texts are literal: patterns that would match empty do not
                          {"a*", "b", false, false, 0, "aaa x"},
                          {"^", "b", false, false, 0, "aaa x"}};
    for (const Case& c : cases) {
        // Each case gets its own page, since the replacement changes the text. The earlier pages
        // stay alive under the same name.
        EditorPage* p = page("a.dat", "aaa x");
        EXPECT_EQ(c.count, p->replaceAll(c.find, c.replacement, c.matchCase, c.wholeWords)) << c.find;
        EXPECT_EQ(QString::fromLatin1(c.after), p->textEdit()->toPlainText()) << c.find;
    }
}

TEST_F(EditorPageTest, theDialogsStartFromAndKeepThePagesSearch) {
    EditorPage* p = page("a.dat", "one two one");
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    QString message;
    {
        // the dialog and the report, in whichever order the answers come
        auto either = [&](QWidget* w) {
            // Replacing opens two modal windows in turn, so one handler serves both and tells them
            // apart by type. Calling setUp() on the open dialog stands in for the user's typing.
            if (auto* d = qobject_cast<morvel3d::FindReplaceDialog*>(w)) {
                d->setUp("one", "1", true, false);
                d->accept();
                return;
            }
            message = w->windowTitle() + ": " + modal::text(w);
            modal::press(w, "OK");
        };
        auto first = modal::answer(either);
        auto second = modal::answer(either);
        p->replace();
    }
    EXPECT_EQ(QStringLiteral("1 two 1"), p->textEdit()->toPlainText());
    EXPECT_EQ(QStringLiteral("Replace complete: Replaced 2 instances"), message);
    // The replacement must not pass through the clipboard, where it would wipe out what the user
    // had copied.
    EXPECT_EQ(QStringLiteral("clip"), QApplication::clipboard()->text());
    EXPECT_EQ(QStringLiteral("one"), p->findText);
    EXPECT_EQ(QStringLiteral("1"), p->replaceText);
    EXPECT_TRUE(p->matchCase);
    // a rejected dialog leaves the stored search alone
    {
        auto answer = modal::answer([](QWidget* w) {
            // The values differ from the stored ones, so copying them back despite the escape
            // would show in the checks that follow.
            static_cast<morvel3d::FindDialog*>(w)->setUp("other", false, true, true);
            modal::escape(w);
        });
        p->find();
    }
    EXPECT_EQ(QStringLiteral("one"), p->findText);
    EXPECT_FALSE(p->searchBackward);
}

TEST_F(EditorPageTest, blockCommentsMarkAndUnmarkSelectedLines) {
    struct Case {
        const char* text;
        int from, to; // selection
        bool comment;
        const char* after;
    };
    // In the first case the selection ends at 13, the very start of "end", and that line stays
    // untouched. In the third it starts at 3, inside the line, and the mark goes there: "go ;1".
    // When uncommenting, "go ; 1" keeps its semicolon because other text stands before it, and "
    // ;  word  " loses its trailing blanks too.
    const Case cases[] = {{"go 1\n  solve\nend", 0, 13, true, ";go 1\n;  solve\nend"},
                          {"go 1\nsolve", 0, 10, true, ";go 1\n;solve"},
                          {"go 1\nsolve", 3, 10, true, "go ;1\n;solve"},
                          {"  ;  word  \nend", 0, 12, false, "  word\nend"},
                          {"go ; 1\n;x\n\n", 0, 11, false, "go ; 1\nx\n\n"}};
    for (const Case& c : cases) {
        EditorPage* p = page("a.dat", c.text);
        QTextCursor cursor = p->textEdit()->textCursor();
        cursor.setPosition(c.from);
        cursor.setPosition(c.to, QTextCursor::KeepAnchor);
        p->textEdit()->setTextCursor(cursor);
        if (c.comment)
            p->blockCommentSelection();
        else
            p->blockUncommentSelection();
        EXPECT_EQ(QString::fromLatin1(c.after), p->textEdit()->toPlainText()) << c.text;
        // one undo step
        p->undo();
        EXPECT_EQ(QString::fromLatin1(c.text), p->textEdit()->toPlainText()) << c.text;
    }
}

TEST_F(EditorPageTest, renameMovesTheFileOrWritesANewOne) {
    EditorPage* p = page("a.dat", "go 1\n");
    QSignalSpy renamed(p, &EditorPage::renameNotice);
    // No a.dat was ever written, so this rename creates b.dat from the page's text. The next one
    // has a file to move, and b.dat disappears.
    p->rename(path("b.dat"));
    ASSERT_EQ(1, renamed.count());
    EXPECT_EQ(path("a.dat"), renamed[0][0].toString());
    EXPECT_EQ(path("b.dat"), renamed[0][1].toString());
    EXPECT_EQ(QByteArray("go 1\n"), read("b.dat"));
    EXPECT_EQ(QByteArray("<missing>"), read("a.dat"));
    p->rename(path("c.dat"));
    EXPECT_EQ(QByteArray("go 1\n"), read("c.dat"));
    EXPECT_EQ(QByteArray("<missing>"), read("b.dat"));
    EXPECT_EQ(QStringLiteral("Edit c.dat"), p->getPageTitle());
    write("d.dat", "other");
    QString message;
    {
        auto answer = boxText(&message);
        p->rename(path("d.dat"));
    }
    EXPECT_EQ(QStringLiteral("That file already exists!"), message);
    EXPECT_EQ(path("c.dat"), p->fullPath());
    EXPECT_EQ(QByteArray("other"), read("d.dat"));
    // The refused rename sends no notice, so the count stays at the two that succeeded.
    EXPECT_EQ(2, renamed.count());
}

TEST_F(EditorPageTest, theCloseCheckAsksOnlyForAModifiedText) {
    EditorPage* p = page("a.dat", "go 1");
    // No answer is armed, because an unmodified page must close without asking.
    EXPECT_TRUE(p->destroyCheck());
    p->setDocumentModified();
    QString message;
    {
        auto answer = boxText(&message, "Cancel");
        EXPECT_FALSE(p->destroyCheck());
    }
    EXPECT_EQ(QStringLiteral("File has been modified!\nConfirm close?"), message);
    {
        auto answer = boxText(&message, "OK");
        EXPECT_TRUE(p->destroyCheck());
    }
}

TEST_F(EditorPageTest, modificationNoticesFollowTheDocument) {
    EditorPage* p = page("a.dat", "go 1");
    QSignalSpy modified(p, &EditorPage::modifiedNotice);
    QSignalSpy clean(p, &EditorPage::noLongerModifiedNotice);
    QSignalSpy closed(p, &EditorPage::closeNotice);
    // The edit goes through the widget and not through setDocumentModified(), so the notice has to
    // come from the document itself.
    p->textEdit()->insertPlainText("x");
    EXPECT_EQ(1, modified.count());
    EXPECT_TRUE(p->getModified());
    EXPECT_TRUE(p->canSave());
    p->save();
    EXPECT_EQ(1, clean.count());
    EXPECT_FALSE(p->canSave());
    // Destroying the page sends the close notice. The spy keeps its own copy of the path, but p
    // must not be used from here on.
    pages_.clear();
    ASSERT_EQ(1, closed.count());
    EXPECT_EQ(path("a.dat"), closed[0][0].toString());
}

TEST_F(EditorPageTest, anExternalChangeReloadsAnUneditedPage) {
    write("a.dat", "go 1\n");
    QString text;
    ASSERT_TRUE(EditorPage::readFile(&text, path("a.dat")));
    EditorPage* p = page("a.dat", text);
    // Records the file's present time as the one to compare with, so the check on the next line
    // finds no change and needs no answer.
    p->updateFileTime();
    p->checkFocusGained();
    {
        QFile f(path("a.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("go 2\n");
        // The bytes are flushed before the time is set, since a later write on closing would stamp
        // the file anew. Ten seconds ahead makes the change visible even where file times are
        // coarse.
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    }
    QString message;
    {
        auto answer = boxText(&message);
        p->checkFocusGained();
    }
    EXPECT_TRUE(message.contains(QStringLiteral("Editor file %1 will be reloaded.").arg(path("a.dat"))));
    EXPECT_EQ(QStringLiteral("go 2\n"), p->textEdit()->toPlainText());
    EXPECT_FALSE(p->getModified());
    // asked once per change
    p->checkFocusGained();
}

// Supplies a kernel whose validation result is set by the test: it stores the text it was given
// and hands back the prepared columns and count without looking at the text.
class ValidatingProgram : public FakeProgram {
public:
    struct Kernel : FakeKernel {
        int validateData(const QString& text, QString&, QList<int>& columns) override {
            seen = text;
            columns = answer;
            return problems;
        }
        QString seen;
        QList<int> answer;
        int problems = 0;
    };
    morvel::IKernel* getKernel() override { return &validating; }
    Kernel validating;
};

TEST_F(EditorPageTest, validationMarksTheKernelsProblemLines) {
    ValidatingProgram program;
    // The program is declared before its holder and the page, so it outlives both. validate()
    // reaches the prepared kernel through it.
    ProgramInAccess held(&program);
    EditorPage* p = page("a.dat", "go 1\nset x=1 y=2");
    struct Case {
        int problems;
        QList<int> columns;
        const char* message;
    };
    // The columns list has one entry for each of the two lines. The wording follows the returned
    // count alone: -1 is reported as it is even with no columns, and only 0 gives "no problems".
    const Case cases[] = {{1, {0, 5}, "File validation scan found 1 problem line(s)."},
                          {-1, {}, "File validation scan found -1 problem line(s)."},
                          {0, {0, 0}, "File validation scan found no problems."}};
    for (const Case& c : cases) {
        program.validating.answer = c.columns;
        program.validating.problems = c.problems;
        QString message;
        {
            auto answer = modal::answer([&](QWidget* w) {
                message = w->windowTitle() + ": " + modal::text(w);
                modal::press(w, "OK");
            });
            p->validate();
        }
        EXPECT_EQ(QStringLiteral("Validation scan and highlight: ") + c.message, message);
        EXPECT_EQ(c.columns, p->highlighter()->errorColumns);
    }
    EXPECT_EQ(QStringLiteral("go 1\nset x=1 y=2"), program.validating.seen);
    // The last case left {0, 0} in the highlighter, so an empty list here is the work of
    // clearValidation().
    p->clearValidation();
    EXPECT_TRUE(p->highlighter()->errorColumns.isEmpty());
}

} // namespace
