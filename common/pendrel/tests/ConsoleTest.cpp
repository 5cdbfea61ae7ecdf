// The text console driven through a pseudo-terminal (the keys typed into
// its master side, the console on its slave side, in raw mode so that the
// console's output arrives as it wrote it) and through pipes, where its
// input is not a terminal. Control characters in golden files are shown as
// <CR>, <BS> and <ESC>.

#include "Console.h"

#include "../../tests/GoldenFile.h"
#include "gorsk/Exception.h"
#include "morvel/IParse.h"

#include <gtest/gtest.h>

#include <Qt>

#include <memory>
#include <string>
#include <vector>

#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Types keys or pipes text into a console and checks both the values it returns and the bytes it
// writes back. Two fixtures hold the console: PtyConsole, whose descriptors are a terminal, and
// PipeConsole, whose descriptors are plain pipes. Everything but the signal test runs in one
// thread, so input has to be written before the console call that reads it, or that call would
// wait for a key. Output piles up in the descriptor until output() drains it, which is why a test
// empties it before checking the bytes of a later step. Larger layouts are compared with golden
// files.
std::string goldenPath(const char* name) { return std::string(DRAVO_GOLDEN_DIR "/console/") + name; }

// Newlines, NUL and other control characters pass through unchanged; the three replaced here would
// otherwise move the cursor when a failure is printed.
std::string visible(const std::string& text) {
    std::string shown;
    for (char c : text) {
        if (c == '\r')
            shown += "<CR>";
        else if (c == '\b')
            shown += "<BS>";
        else if (c == '\033')
            shown += "<ESC>";
        else
            shown += c;
    }
    return shown;
}

// Collects output until nothing has arrived for quietMs, counted anew after each chunk. With 0 it
// takes what is already there and returns. A hang-up without data, an end of file and a read error
// also end it, with the text gathered so far.
std::string drain(int fd, int quietMs) {
    std::string text;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, quietMs) <= 0 || !(p.revents & POLLIN)) return text;
        char chunk[4096];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) return text;
        text.append(chunk, std::size_t(n));
    }
}

std::string repeated(const std::string& text, int count) {
    std::string all;
    for (int i = 0; i < count; ++i)
        all += text;
    return all;
}

// The byte sequences a terminal sends for these keys. In the last two, 5 is the modifier value for
// Ctrl, so the same final letters C and D give the plain and the Ctrl arrows.
const std::string up = "\033[A", down = "\033[B", right = "\033[C", left = "\033[D", home = "\033[H", end = "\033[F",
                  del = "\033[3~", ctrlLeft = "\033[1;5D", ctrlRight = "\033[1;5C";

class PtyConsole : public testing::Test {
protected:
    // cfmakeraw on a zeroed termios leaves echo and output processing off. Typed keys therefore
    // don't come back on the master side, and "\n" isn't turned into "\r\n", so the expected
    // strings can be exact.
    void SetUp() override {
        termios raw{};
        cfmakeraw(&raw);
        ASSERT_EQ(0, openpty(&master_, &slave_, nullptr, &raw, nullptr));
        console_ = std::make_unique<morvel::Console>(slave_, slave_);
    }
    void TearDown() override {
        // The console goes first, while the descriptors it was given are still open.
        console_.reset();
        close(slave_);
        close(master_);
    }
    // Types keys and waits until the console's side can read them.
    void type(const std::string& keys) {
        ASSERT_EQ(ssize_t(keys.size()), write(master_, keys.data(), keys.size()));
        // Bytes written to the master may reach the slave a moment later. Without this wait, a
        // check that doesn't block, such as interruptRequested(), could run too early and miss
        // them.
        pollfd p{slave_, POLLIN, 0};
        ASSERT_EQ(1, poll(&p, 1, 2000));
    }
    std::string output() { return drain(master_, 50); }
    // The keys are queued before getInput() starts, so they have to include the "\r" that ends the
    // line; without it the editor would wait forever.
    morvel::InputLine enter(const std::string& keys, const QString& initial = QString(),
                            const QString& prompt = QStringLiteral("> ")) {
        type(keys);
        morvel::InputContext context;
        context.prompt = prompt;
        context.text = initial;
        return console_->getInput(context);
    }

    int master_ = -1, slave_ = -1;
    std::unique_ptr<morvel::Console> console_;
};

// A command's words for the GUI and PLOT refusals.
class Words : public morvel::IParse {
public:
    explicit Words(QStringList words) : words_(std::move(words)) {}
    // The word list is all this class supplies; the position the tests set and query is kept by
    // IParse.
    QStringList words() const override { return words_; }

private:
    QStringList words_;
};

TEST_F(PtyConsole, keysMapToQtKeyCodes) {
    struct Case {
        const char* typed;
        int key, modifiers;
        char character;
    };
    // The character is 0 for keys that stand for no text, and also for a lone byte above ASCII
    // such as \xc3. Carriage return and newline both give Enter with character 10. An unknown
    // sequence such as "\033[5~" has to be read whole, since its remaining bytes would turn up as
    // the next key.
    const Case cases[] = {
        {"\b", Qt::Key_Backspace, 0, 0},
        {"\x7f", Qt::Key_Backspace, 0, 0},
        {"\t", Qt::Key_Tab, 0, 9},
        {"\r", Qt::Key_Enter, 0, 10},
        {"\n", Qt::Key_Enter, 0, 10},
        {" ", Qt::Key_Space, 0, 32},
        {"a", Qt::Key_unknown, 0, 'a'},
        {"\xc3", Qt::Key_unknown, 0, 0},
        {"\033", Qt::Key_Escape, 0, 0},
        {"\033[A", Qt::Key_Up, 0, 0},
        {"\033[B", Qt::Key_Down, 0, 0},
        {"\033[C", Qt::Key_Right, 0, 0},
        {"\033[D", Qt::Key_Left, 0, 0},
        {"\033[H", Qt::Key_Home, 0, 0},
        {"\033OH", Qt::Key_Home, 0, 0},
        {"\033[1~", Qt::Key_Home, 0, 0},
        {"\033[F", Qt::Key_End, 0, 0},
        {"\033[4~", Qt::Key_End, 0, 0},
        {"\033[2~", Qt::Key_Insert, 0, 0},
        {"\033[3~", Qt::Key_Delete, 0, 0},
        {"\033[1;5D", Qt::Key_Left, Qt::ControlModifier, 0},
        {"\033[1;5C", Qt::Key_Right, Qt::ControlModifier, 0},
        {"\033[5~", Qt::Key_unknown, 0, 0},
    };
    for (const Case& c : cases) {
        type(c.typed);
        const morvel::KeyRecord key = console_->readKey();
        EXPECT_EQ(c.key, key.key) << visible(c.typed);
        EXPECT_EQ(c.modifiers, key.modifiers) << visible(c.typed);
        EXPECT_EQ(c.character, key.character) << visible(c.typed);
    }
    // an Escape followed at once by a key is the Escape key, then that key
    type("\033q");
    EXPECT_EQ(Qt::Key_Escape, console_->getKey());
    EXPECT_EQ('q', console_->readKey().character);
    EXPECT_EQ("", output()); // keys are read without echo
}

TEST_F(PtyConsole, lineEditorEditsTheLine) {
    struct Case {
        const char* initial;
        std::string keys;
        const char* line;
    };
    // The cursor starts on the first character of the initial text, so Delete on "x" leaves an
    // empty line. Escape clears what was typed before it, while Tab and Insert leave the text
    // alone. Ctrl with an arrow stops at word starts and passes over punctuation: from the end of
    // "set a=(1,2)" one jump left lands on the 2. The "\x7f" literals are split because a hex
    // escape also takes in following hex digits, so a "c" or "a" right after it would become part
    // of the number.
    const Case cases[] = {
        {"", "abc\r", "abc"},
        {"run", "\r", "run"},
        {"",
         "abd\x7f"
         "c\r",
         "abc"},
        {"", "abc" + left + left + "X\r", "aXbc"},
        {"", "abc" + home + "X\r", "Xabc"},
        {"", "abc" + home + del + "\r", "bc"},
        {"", "abc" + home + end + "d\r", "abcd"},
        {"",
         left +
             "\x7f"
             "ab" +
             right + right + "c\r",
         "abc"},
        {"", "abc\033xy\r", "xy"},
        {"", "ab\tc\033[2~\r", "abc"},
        {"x", del + "\r", ""},
        {"set a=(1,2)", end + ctrlLeft + "X\r", "set a=(1,X2)"},
        {"set a=(1,2)", ctrlRight + "X\r", "set Xa=(1,2)"},
        {"f(a, b)", end + ctrlLeft + ctrlLeft + ctrlLeft + ctrlLeft + "X\r", "Xf(a, b)"},
        {"f(a, b)", ctrlRight + ctrlRight + ctrlRight + "X\r", "f(a, b)X"},
    };
    for (const Case& c : cases) {
        const morvel::InputLine line = enter(c.keys, QString::fromLatin1(c.initial));
        EXPECT_EQ(QString::fromLatin1(c.line), line.text) << c.initial << " / " << visible(c.keys);
        EXPECT_FALSE(line.endOfInput);
    }
}

// The four backspaces step over the trailing blank and the three letters of "run". Enter then
// blanks 9 columns, 6 for "Dravo>" and 3 for the text.
TEST_F(PtyConsole, initialTextIsShownWithTheCursorOnItsStart) {
    const morvel::InputLine line = enter("\r", QStringLiteral("run"), QStringLiteral("Dravo>"));
    EXPECT_EQ("run", line.text);
    EXPECT_EQ("Console Terminal", line.source);
    EXPECT_EQ(1, line.lineNumber);
    // prompt, the text, a blank and back to its first character; then the
    // whole line blanked at Enter
    EXPECT_EQ("<CR>Dravo>run <BS><BS><BS><BS><CR>         <CR>", visible(output()));
}

// An interrupt or a termination while the line editor waits ends the
// program as before, but leaves the terminal with its echo and line editing.
TEST_F(PtyConsole, anEndingSignalWhileTheEditorWaitsPutsTheTerminalBack) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        // SetUp opened the terminal raw, so echo, line editing and signal keys are switched on
        // first; otherwise there would be no cooked state to put back.
        termios cooked{};
        ASSERT_EQ(0, tcgetattr(slave_, &cooked));
        cooked.c_lflag |= ICANON | ECHO | ISIG;
        ASSERT_EQ(0, tcsetattr(slave_, TCSANOW, &cooked));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child waits in getInput(), as no key is typed. If it came back, _exit(3) would end
        // the child without running the rest of the tests a second time, and the status check
        // below would fail.
        if (child == 0) {
            morvel::Console console(slave_, slave_);
            morvel::InputContext context;
            console.getInput(context);
            _exit(3);
        }
        termios seen{};
        // Parent and child share the terminal, so the parent sees ICANON go off once the editor
        // has taken over. It polls for up to 5 seconds (500 times 10 ms), because a signal sent
        // earlier would end the child before there was anything to restore.
        for (int i = 0; i < 500; ++i) {
            ASSERT_EQ(0, tcgetattr(slave_, &seen));
            if (!(seen.c_lflag & ICANON)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(seen.c_lflag & ICANON) << "the child never set the terminal raw";
        ASSERT_EQ(0, kill(child, signal));
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        // The child has to die of the signal itself. An ordinary exit would not pass, even with
        // the terminal restored.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        ASSERT_EQ(0, tcgetattr(slave_, &seen));
        EXPECT_TRUE(seen.c_lflag & ICANON);
        EXPECT_TRUE(seen.c_lflag & ECHO);
        // Drops what the child wrote, so that it doesn't stay in the terminal for the next
        // signal's pass.
        output();
    }
}

// A prompt of 45 characters is cut to 39 and closed with ">", which makes 40 columns. Of the 170
// characters typed 159 are kept, so prompt and line together fill 199 columns. The 41 bytes
// compared are the carriage return and the clipped prompt.
TEST_F(PtyConsole, aLongPromptIsClippedAndShortensTheLine) {
    const QString prompt(45, QLatin1Char('p'));
    const morvel::InputLine line = enter(std::string(170, 'x') + "\r", QString(), prompt);
    EXPECT_EQ(QString(159, QLatin1Char('x')), line.text);
    EXPECT_EQ("\r" + std::string(39, 'p') + ">", output().substr(0, 41));
}

// In this test the line number goes up by two with each line entered: 1, 3, 5.
TEST_F(PtyConsole, historyRecallsLinesMostRecentFirst) {
    EXPECT_EQ(1, enter("one\r").lineNumber);
    EXPECT_EQ(3, enter("two\r").lineNumber);
    // Entering a recalled line moves it to the front. The history was "two", "one"; after this it
    // is "one", "two", so running Up past the end in the next step stops at "two".
    const morvel::InputLine recalled = enter(up + up + "\r");
    EXPECT_EQ("one", recalled.text);
    EXPECT_EQ(5, recalled.lineNumber);
    // Up at the oldest entry and Down at the working entry change nothing
    EXPECT_EQ("two", enter(up + up + up + up + "\r").text);
    EXPECT_EQ("z", enter(down + "z\r").text);
    // an edited entry is not kept: Down goes back to the working entry
    EXPECT_EQ("", enter(up + "edit" + down + "\r").text);
    // The empty line entered just before left no entry, and "two" and "one" appear once although
    // both were entered twice.
    EXPECT_EQ(QStringList({"z", "two", "one"}), console_->history());
    // The working entry keeps the initial text while history is browsed, so Up and then Down bring
    // "start" back.
    const morvel::InputLine working = enter(up + down + "\r", QStringLiteral("start"));
    EXPECT_EQ("start", working.text);
}

TEST_F(PtyConsole, choicePromptAnswersByKey) {
    struct Case {
        const char* typed;
        unsigned defaultChoice;
        int answer;
    };
    // Keys match in either case, and the answer is the key's position counted from 1, so "n" gives
    // 2. Enter returns the default as it stands, even 5, which is past the last choice. Escape
    // returns the last argument, -1. The "q" is no choice and is skipped. Nothing of "Nn" may be
    // left over, or the following case would answer 2 instead of -1.
    const Case cases[] = {
        {"n", 1, 2},  {"y", 0, 1},     {"\r", 1, 1}, {"\r", 0, 0},
        {"\r", 5, 5}, {"\033", 1, -1}, {"Nn", 1, 2}, {"q\033", 1, -1},
    };
    for (const Case& c : cases) {
        type(c.typed);
        EXPECT_EQ(c.answer, console_->prompt("Save?", "Yes,,No", "yN", c.defaultChoice, -1)) << visible(c.typed);
        output();
    }
    // A default that has a key is shown after the colon with the cursor set back on it, and the
    // cleanup then blanks 21 columns. The default 5 further down has no key to show, so the
    // prompt's own 20 columns are blanked.
    type("\r");
    console_->prompt("Save?", "Yes,No", "yN", 1, -1);
    EXPECT_EQ("Save? Yes(y) No(n) :y<BS><CR>" + std::string(21, ' ') + "<CR>", visible(output()));
    type("\r");
    console_->prompt("Save?", "Yes,No", "yN", 5, -1);
    EXPECT_EQ("Save? Yes(y) No(n) :<CR>" + std::string(20, ' ') + "<CR>", visible(output()));
}

TEST_F(PtyConsole, escapesCountForTheInterruptChecks) {
    // Other keys don't count as an interrupt. One Escape satisfies a single check, and the next
    // check starts from zero again.
    type("abc");
    EXPECT_FALSE(console_->interruptRequested());
    type("\033");
    EXPECT_TRUE(console_->interruptRequested());
    EXPECT_FALSE(console_->interruptRequested());

    const std::string warning = "+++ Pressing ESC again will interrupt immediately and leave the model in an "
                                "unrepeatable and possible invalid state.\nOtherwise wait for the model to reach a "
                                "safe interrupt point.\n";
    // Escapes add up across calls here. The first gives false and prints nothing. With two
    // pending, each check prints the warning, hence twice for two calls. The third gives true and
    // resets the count, so both checks after it are false.
    type("\033");
    EXPECT_FALSE(console_->immediateInterruptRequested());
    EXPECT_EQ("", output());
    type("\033");
    EXPECT_FALSE(console_->immediateInterruptRequested());
    EXPECT_FALSE(console_->immediateInterruptRequested());
    EXPECT_EQ(warning + warning, output());
    type("\033");
    EXPECT_TRUE(console_->immediateInterruptRequested());
    EXPECT_FALSE(console_->immediateInterruptRequested());
    EXPECT_FALSE(console_->interruptRequested());
    EXPECT_EQ("", output());
}

TEST_F(PtyConsole, messagesCarryTheirPrefixesAndFollowTheSwitches) {
    struct Case {
        bool information, warning;
        const char* expected;
    };
    // Errors have no switch and come out in all four cases. A null text still gives its prefix and
    // a newline, and the U+00DC is written as the two UTF-8 bytes c3 9c.
    const Case cases[] = {
        {true, true, "--- Done\n+++ \n*** Bad \xc3\x9c\n"},
        {false, true, "+++ \n*** Bad \xc3\x9c\n"},
        {true, false, "--- Done\n*** Bad \xc3\x9c\n"},
        {false, false, "*** Bad \xc3\x9c\n"},
    };
    for (const Case& c : cases) {
        console_->setInformationEnabled(c.information);
        console_->setWarningEnabled(c.warning);
        EXPECT_EQ(c.information, console_->informationEnabled());
        EXPECT_EQ(c.warning, console_->warningEnabled());
        console_->information(QStringLiteral("Done"));
        console_->warning(QString());
        console_->error(QStringLiteral("Bad \u00dc"));
        EXPECT_EQ(c.expected, output());
    }
}

TEST_F(PtyConsole, guiAndPlotCommandsAreRefusedAndConsumed) {
    Words gui({"gui", "set", "x", "1"});
    // The position starts behind the command word. The refusal has to move it to the end, so that
    // no words are left over to be read as something else.
    gui.setPosition(1);
    console_->guiCommand(gui);
    EXPECT_TRUE(gui.atEnd());
    Words plot({"plot", "add", "item"});
    plot.setPosition(1);
    console_->plotCommand(plot);
    EXPECT_TRUE(plot.atEnd());
    EXPECT_EQ("+++ Warning!  GUI command not supported in console interface.\n\n"
              "+++ Warning!  PLOT command not supported in console interface.\n\n",
              output());
}

TEST_F(PtyConsole, progressAndWaitNoticeStayOnOneLine) {
    // -1 starts the display with its title and 0%. From there the four backspaces return to the
    // two-digit number field, which 5 and 50 overwrite in place. 101 ends it by blanking the 9
    // columns of "Load( 0%)".
    console_->progress(-1, QStringLiteral("Load"));
    console_->progress(5);
    console_->progress(50);
    console_->progress(101);
    EXPECT_EQ("<CR>Load( 0%)<BS><BS><BS><BS> 5<BS><BS>50<CR>         <CR>", visible(output()));
    console_->waitNotice(QStringLiteral("Wait"));
    console_->waitNotice(QString());
    EXPECT_EQ("Wait<BS><BS><BS><BS>    <BS><BS><BS><BS>", visible(output()));
}

TEST_F(PtyConsole, columnListing) {
    // The rows need not match the titles: one has a cell too many, the other has two too few. The
    // text sent after the closing 4 belongs to no table. The two wide title sets further down both
    // add up to 198 characters, but with three and with two columns.
    console_->showList(1, {"Name", "Value", "Unit"});
    console_->showList(2, {"a", "1", "m", "extra"});
    console_->showList(2, {"bb"});
    console_->showList(4, {});
    console_->showList(3, {"ignored"});
    // titles past 198 characters: only the leading ones that fit are kept
    console_->showList(1, {QString(100, 'a'), QString(97, 'b'), "c"});
    console_->showList(2, {"1", "2", "3"});
    console_->showList(1, {QString(100, 'a'), QString(98, 'b')});
    console_->showList(2, {"1", "2"});
    console_->showList(4, {});
    EXPECT_TRUE(golden::matchesText(goldenPath("listing.txt"), visible(output())));
}

TEST_F(PtyConsole, pagingShowsThePromptAndRepeatsTheHeader) {
    EXPECT_EQ(25, console_->pageLength());
    console_->paginationOn();
    EXPECT_EQ(1, console_->captureHeader(true));
    console_->writeText("Header\n");
    EXPECT_EQ(0, console_->captureHeader(false));
    // The key for the page prompt is typed ahead. The 31 lines that follow overrun the page of 25,
    // and without a waiting key the write would block.
    type(" ");
    for (int i = 1; i <= 30; ++i)
        console_->writeChar(("line " + std::to_string(i) + "\n").c_str());
    // non-printable characters are dropped while paging
    console_->writeText("tab\there\n");
    EXPECT_TRUE(golden::matchesText(goldenPath("paging.txt"), visible(output())));

    // Escape at the page prompt ends the output; the paging stays on
    type("\033");
    try {
        // The exception leaves from inside writeChar() at the page prompt, so the loop isn't
        // expected to finish.
        for (int i = 1; i <= 30; ++i)
            console_->writeChar("more\n");
        ADD_FAILURE() << "no page prompt";
    } catch (const Exception& e) {
        EXPECT_STREQ("Execution interrupted.", e.what());
    }
    EXPECT_EQ(0, console_->paginationOff());
    output();
}

TEST_F(PtyConsole, pagingNestsAndCanBeForbidden) {
    // paginationOn() and paginationOff() count levels, and paginationOff() returns the levels
    // still open: 1, then 0. captureHeader() counts its own nesting in the same way.
    console_->paginationOn();
    console_->paginationOn();
    EXPECT_EQ(1, console_->captureHeader(true));
    EXPECT_EQ(2, console_->captureHeader(true));
    EXPECT_EQ(1, console_->paginationOff());
    EXPECT_EQ(1, console_->captureHeader(false));
    EXPECT_EQ(0, console_->paginationOff());
    // the end of the outermost paging ends the capture
    EXPECT_EQ(0, console_->captureHeader(false));
    // One call too many stays at 0 rather than going negative.
    EXPECT_EQ(0, console_->paginationOff());

    // forbidden: an Escape waits, so a page prompt would throw rather than hang
    type("\033");
    console_->setThirdOutputFlag(false);
    console_->paginationOn();
    EXPECT_EQ(0, console_->paginationOff());
    console_->paginationOn();
    EXPECT_NO_THROW(for (int i = 0; i < 40; ++i) console_->writeChar("row\n"));
    EXPECT_EQ(repeated("row\n", 40), output());
    // The Escape typed before the 40 rows is still unread, which shows that no page prompt took
    // it.
    EXPECT_EQ(Qt::Key_Escape, console_->getKey());
}

TEST_F(PtyConsole, answersOfTheInputAndStreamInterfaces) {
    EXPECT_EQ(console_.get(), console_->textInput());
    EXPECT_EQ(console_.get(), console_->textOutput());
    EXPECT_EQ(console_.get(), console_->stream());
    EXPECT_EQ("None", console_->getTitle());
    EXPECT_EQ("doc", console_->documentationDirectory());
    EXPECT_EQ("doc/contents.html", console_->helpContentsFile());
    EXPECT_FALSE(console_->reservedFlag());
    EXPECT_EQ(0, console_->reservedCount());
    EXPECT_EQ(std::make_pair(qint64(0), qint64(0)), console_->reservedPair());
    char byte = 0;
    try {
        console_->read(&byte, 1);
        ADD_FAILURE() << "read did not throw";
    } catch (const Exception& e) {
        EXPECT_STREQ("IODevice input not supported in console.", e.what());
    }
    // unpaged output ends at an embedded NUL
    EXPECT_EQ(3, console_->writeText(QByteArray("a\0b", 3)));
    console_->putWideChar(u'x');
    // A character outside Latin-1 goes out as a NUL byte. The expected string is therefore built
    // with an explicit length, as a plain literal would end at that NUL. The rest of it is the
    // terminal sequence that sets the window title, here to "None".
    console_->putWideChar(u'\u0416');
    console_->setWindowTitle();
    EXPECT_EQ(std::string("ax\0", 3) + "\033]0;None\007", output());
}

TEST(ConsoleRegistration, constructionRegistersAndDestructionClears) {
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    {
        morvel::Console first(fds[0], fds[1]);
        EXPECT_EQ(&first, morvel::Console::global_);
    }
    EXPECT_EQ(nullptr, morvel::Console::global_);
    close(fds[0]);
    close(fds[1]);
}

// Input from a pipe: lines are read as lines and nothing waits for a key.
class PipeConsole : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, pipe(input_));
        ASSERT_EQ(0, pipe(output_));
        console_ = std::make_unique<morvel::Console>(input_[0], output_[1]);
    }
    void TearDown() override {
        console_.reset();
        // An end that feed() has already closed is marked -1 and skipped.
        for (int fd : {input_[0], input_[1], output_[0], output_[1]})
            if (fd >= 0) close(fd);
    }
    // All text goes in before the console reads any, so it has to fit into the pipe's buffer.
    // Closing the write end after the last text is what lets the console see the end of input;
    // with the end left open, a read on the empty pipe would block.
    void feed(const std::string& text, bool last) {
        ASSERT_EQ(ssize_t(text.size()), write(input_[1], text.data(), text.size()));
        if (last) {
            close(input_[1]);
            input_[1] = -1;
        }
    }
    // No waiting is needed: the console wrote from this same thread, so its bytes are already in
    // the pipe.
    std::string output() { return drain(output_[0], 0); }
    morvel::InputLine next() { return console_->getInput({QString(), QStringLiteral("> "), QString()}); }

    int input_[2] = {-1, -1}, output_[2] = {-1, -1};
    std::unique_ptr<morvel::Console> console_;
};

TEST_F(PipeConsole, readsLinesWithoutATerminal) {
    feed("\033\033\033\ny\n\nfirst\r\nsecond", true);
    // The waiting Escapes are neither counted nor consumed by these two checks. getKey() then
    // takes the first of them and the rest of that line with it, so the first prompt reads "y" and
    // the second, given an empty line, returns its default 2.
    EXPECT_FALSE(console_->interruptRequested());
    EXPECT_FALSE(console_->immediateInterruptRequested());
    EXPECT_EQ(Qt::Key_Escape, console_->getKey());
    EXPECT_EQ(1, console_->prompt("Go?", "Yes,No", "yn", 2, -1));
    EXPECT_EQ(2, console_->prompt("Go?", "Yes,No", "yn", 2, -1));
    output();
    const morvel::InputLine first = next();
    EXPECT_EQ("first", first.text);
    // Prompt and line are both written out, since piped input shows up on no screen by itself.
    EXPECT_EQ("> first\n", output());
    // The last line counts even without a newline. After it come endOfInput with an empty text
    // and, from prompt(), the escape value -1 instead of the default.
    EXPECT_EQ("second", next().text);
    const morvel::InputLine last = next();
    EXPECT_TRUE(last.endOfInput);
    EXPECT_EQ("", last.text);
    EXPECT_EQ(-1, console_->prompt("Go?", "Yes,No", "yn", 2, -1));
    EXPECT_EQ(QStringList({"second", "first"}), console_->history());
}

TEST_F(PipeConsole, historyKeepsOneEntryPerLineAndAtMost200) {
    std::string lines = "a\nb\na\n";
    for (int i = 0; i < 201; ++i)
        lines += "line" + std::to_string(i) + "\n";
    feed(lines, true);
    for (int i = 0; i < 3; ++i)
        next();
    // The second "a" replaces the first and moves to the front instead of adding a third entry.
    EXPECT_EQ(QStringList({"a", "b"}), console_->history());
    for (int i = 0; i < 201; ++i) {
        next();
        output(); // the pipe holds what the console echoes
    }
    // 2 entries and 201 new lines make 203, so the oldest three, "b", "a" and "line0", are dropped
    // and "line1" becomes the last.
    EXPECT_EQ(morvel::Console::historyLimit, console_->history().size());
    EXPECT_EQ("line200", console_->history().front());
    EXPECT_EQ("line1", console_->history().back());
}

TEST_F(PipeConsole, outputIsNeverPagedWithoutAKeyboard) {
    console_->paginationOn();
    // 60 rows are well past a page of 25; a page prompt here would show up in the output compared
    // below.
    for (int i = 0; i < 60; ++i)
        console_->writeChar("row\n");
    EXPECT_EQ(repeated("row\n", 60), output());
    EXPECT_EQ(0, console_->paginationOff());
}

} // namespace
