/*
 * Runs a kernel's dialogue on a text terminal: keys come in through readKey, which turns terminal
 * codes into KeyRecords for the line editor, the choice prompt and the Escape counter. Output
 * takes two ways. The editor mostly moves the cursor with put, straight to the terminal, while
 * messages, listings and stream text go through write, which also captures headers and counts
 * pages. A full page makes write call pagePrompt, which reads a key and then calls write again for
 * the header.
 */
#include "Console.h"

#include "gorsk/Exception.h"
#include "morvel/IParse.h"

#include <Qt>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace morvel {

Console* Console::global_ = nullptr;

namespace {

// The cast matters: isprint is undefined for negative values, which a plain char can hold for
// bytes above 127.
bool printable(char c) { return std::isprint(static_cast<unsigned char>(c)) != 0; }

// strchr also finds the terminating NUL of its list, so NUL has to be excluded separately.
bool wordDelimiter(char c) { return std::strchr(" ()=,", c) != nullptr && c != '\0'; }

// A PC console's key code (extended: after the 0 or 224 prefix) as a key.
KeyRecord mapKey(int code, bool extended) {
    KeyRecord key{Qt::Key_unknown, Qt::NoModifier, 0};
    if (extended) {
        switch (code) {
        case 71:
            key.key = Qt::Key_Home;
            break;
        case 72:
            key.key = Qt::Key_Up;
            break;
        case 75:
            key.key = Qt::Key_Left;
            break;
        case 77:
            key.key = Qt::Key_Right;
            break;
        case 79:
            key.key = Qt::Key_End;
            break;
        case 80:
            key.key = Qt::Key_Down;
            break;
        case 82:
            key.key = Qt::Key_Insert;
            break;
        case 83:
            key.key = Qt::Key_Delete;
            break;
        case 115:
            key = {Qt::Key_Left, Qt::ControlModifier, 0};
            break;
        case 116:
            key = {Qt::Key_Right, Qt::ControlModifier, 0};
            break;
        default:
            break;
        }
        return key;
    }
    // Enter and Tab carry the control characters 10 and 9, which are not printable, so callers
    // handle them by key. Space carries 32 and is inserted like any other character.
    switch (code) {
    case 8:
        key.key = Qt::Key_Backspace;
        break;
    case 9:
        key = {Qt::Key_Tab, Qt::NoModifier, 9};
        break;
    case 13:
        key = {Qt::Key_Enter, Qt::NoModifier, 10};
        break;
    case 27:
        key.key = Qt::Key_Escape;
        break;
    case 32:
        key = {Qt::Key_Space, Qt::NoModifier, 32};
        break;
    default:
        if (code < 128) key.character = char(code);
        break;
    }
    return key;
}

// A negative count gives an empty string; converted to size_t unclamped, it would ask for an
// enormous one.
std::string blanks(int count) { return std::string(std::size_t(std::max(count, 0)), ' '); }
std::string backspaces(int count) { return std::string(std::size_t(std::max(count, 0)), '\b'); }

} // namespace

Console::Console() : Console(STDIN_FILENO, STDOUT_FILENO) {}

// The console constructed last becomes global_, replacing an earlier one that may still be alive.
Console::Console(int inputFd, int outputFd) : shared::Stream(WriteOnly), terminal_(inputFd, outputFd) {
    global_ = this;
}

Console::~Console() {
    // Clears the pointer only if it is still this console, so destroying an older one does not
    // unregister its successor.
    if (global_ == this) global_ = nullptr;
}

KeyRecord Console::readKey() {
    if (!terminal_.interactive()) {
        std::string line;
        if (!terminal_.readLine(&line)) return mapKey(27, false);
        return mapKey(line.empty() ? 13 : static_cast<unsigned char>(line.front()), false);
    }
    // getInput and pollKeyboard already hold a RawMode when they call this, so these guards nest
    // and must tolerate that.
    ConsoleTerminal::RawMode raw(terminal_);
    const ConsoleTerminal::Code code = terminal_.readCode();
    return mapKey(code.code, code.extended);
}

void Console::setWindowTitle() { terminal_.setTitle(getTitle()); }

void Console::putWideChar(char16_t c) { put(c > 255 ? '\0' : char(c)); }

QString Console::helpContentsFile() {
    return QString::fromUtf8(documentationDirectory()) + QStringLiteral("/contents.html");
}

// --- line editor

void Console::keepInHistory(const std::string& text) {
    // getInput puts this entry in front before reading, so each getInput has to reach this
    // function exactly once, even at the end of the input. A second call would drop a real line.
    history_.removeFirst(); // the working entry
    if (text.empty()) return;
    const QString entry = QString::fromStdString(text);
    history_.prepend(entry);
    // Earlier calls already removed repeats, so at most one older copy exists and the search can
    // stop there. Entering a, b, a leaves a, b.
    for (int i = 1; i < history_.size(); ++i)
        if (history_[i] == entry) {
            history_.removeAt(i);
            break;
        }
    while (history_.size() > historyLimit)
        history_.removeLast();
}

InputLine Console::readPlainLine(InputLine line, const QString& prompt) {
    writeUtf8(prompt);
    flush();
    std::string text;
    if (!terminal_.readLine(&text)) {
        line.endOfInput = true;
        text.clear();
    }
    // Echoes the line, since input from a file or pipe does not appear on the screen by itself.
    put(text + '\n');
    keepInHistory(text);
    ++inputCounter_;
    line.text = QString::fromStdString(text);
    return line;
}

// Edits one line in place. The rule throughout the loop is that the screen cursor stands at prompt
// plus cursor, so each case that changes cursor must also move the screen cursor by the same
// amount, or the next redraw lands in the wrong column.
InputLine Console::getInput(const InputContext& context) {
    InputLine line;
    line.text = context.text;
    line.source = QStringLiteral("Console Terminal");
    line.lineNumber = ++inputCounter_;
    line.flags = {context.flags[1], true, true, true, false};

    // Index 0 is the working entry and older lines start at 1. Going Up and then Down to 0 brings
    // back the text offered by the context, not what was typed since.
    history_.prepend(context.text);
    int position = 0;

    QString promptText = context.prompt;
    // A long prompt is cut to 39 characters plus '>', 40 in all, which leaves a limit of 199 - 40
    // = 159 for typing. The limit stops typed characters only; an offered or recalled text is not
    // shortened.
    if (promptText.size() > 40) promptText = promptText.left(39) + QLatin1Char('>');
    const std::size_t limit = std::size_t(std::max(199 - promptText.size(), 0));

    if (!terminal_.interactive()) return readPlainLine(line, promptText);

    ConsoleTerminal::RawMode raw(terminal_);
    std::string buffer = context.text.toStdString();
    std::size_t cursor = 0;
    bool redraw = true;
    put('\r');
    writeUtf8(promptText);
    flush();

    // takes the shown text off the screen; the cursor ends at its start
    const auto eraseShown = [&] {
        // Measures the text still on the screen, so it must run before buffer or cursor changes.
        put(backspaces(int(cursor)) + blanks(int(buffer.size())) + backspaces(int(buffer.size())));
    };
    for (;;) {
        if (redraw) {
            put(backspaces(int(cursor)));
            write(buffer.data(), qint64(buffer.size()));
            flush();
            // The extra blank wipes the character left over when the text became one shorter.
            // Deleting c from "abcd" at cursor 2 writes "abd" and a blank, then goes back 3 + 1 -
            // 2 = 2 places, to the cursor again.
            if (buffer.size() < limit)
                put(' ' + backspaces(int(buffer.size() + 1 - cursor)));
            else
                put(backspaces(int(buffer.size() - cursor)));
            redraw = false;
        }
        const KeyRecord key = readKey();
        // Tested before the key is used, because what readKey returns at the end of the input is
        // no real key. Text typed so far is still returned and kept.
        if (terminal_.atEnd()) {
            line.endOfInput = true;
            break;
        }
        if (printable(key.character)) {
            if (buffer.size() < limit) {
                put(key.character);
                buffer.insert(cursor, 1, key.character);
                ++cursor;
                // Only an insertion inside the text needs a redraw, as the new character has
                // overwritten its right neighbour on the screen.
                redraw = cursor < buffer.size();
            }
            continue;
        }
        const bool control = (key.modifiers & Qt::ControlModifier) != 0;
        switch (key.key) {
        case Qt::Key_Escape:
            eraseShown();
            buffer.clear();
            cursor = 0;
            break;
        case Qt::Key_Backspace:
            if (cursor == 0) break;
            buffer.erase(cursor - 1, 1);
            // The screen cursor steps back together with cursor, because the redraw starts by
            // going back cursor places from where it stands.
            put('\b');
            --cursor;
            redraw = true;
            break;
        case Qt::Key_Delete:
            if (cursor < buffer.size()) buffer.erase(cursor, 1);
            redraw = true;
            break;
        case Qt::Key_Home:
            put(backspaces(int(cursor)));
            cursor = 0;
            break;
        case Qt::Key_End:
            // Printing the rest of the text again is what moves the cursor right; the characters
            // do not change.
            put(buffer.substr(cursor));
            cursor = buffer.size();
            break;
        case Qt::Key_Left:
            if (control) {
                // Skips delimiters first, then the word before them. In "list zone" the cursor
                // goes from 9 to 5, and from there to 0.
                std::size_t i = cursor;
                while (i > 0 && wordDelimiter(buffer[i - 1]))
                    --i;
                while (i > 0 && !wordDelimiter(buffer[i - 1]))
                    --i;
                put(backspaces(int(cursor - i)));
                cursor = i;
            } else if (cursor > 0) {
                put('\b');
                --cursor;
            }
            break;
        case Qt::Key_Right:
            if (cursor >= buffer.size()) break;
            if (control) {
                // Skips the rest of the word, then the delimiters after it, to stop at the next
                // word: from 0 to 5 in "list zone".
                std::size_t i = cursor + 1;
                while (i < buffer.size() && !wordDelimiter(buffer[i]))
                    ++i;
                while (i < buffer.size() && wordDelimiter(buffer[i]))
                    ++i;
                put(buffer.substr(cursor, i - cursor));
                cursor = i;
            } else {
                put(buffer[cursor]);
                ++cursor;
            }
            break;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            // Up moves to older lines with higher indexes; at either end of the history the key
            // does nothing.
            const int next = key.key == Qt::Key_Up ? position + 1 : position - 1;
            if (next < 0 || next >= history_.size()) break;
            eraseShown();
            position = next;
            buffer = history_[position].toStdString();
            cursor = 0;
            redraw = true;
            break;
        }
        default:
            break;
        }
        // Tested after the switch, because a break inside it leaves only the switch and not the
        // loop.
        if (key.key == Qt::Key_Enter) break;
    }

    put('\r' + blanks(promptText.size() + int(buffer.size())) + '\r');
    keepInHistory(buffer);
    ++inputCounter_;
    line.text = QString::fromStdString(buffer);
    return line;
}

// --- choice prompt and keyboard polling

int Console::prompt(const QString& message, const QString& options, const QString& keys, unsigned defaultChoice,
                    int cancel) {
    const QStringList choices = options.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QString lowerKeys = keys.toLower();
    writeUtf8(message);
    // width counts everything shown, so that the line can be blanked at the end. "Save?" with
    // "Yes,No", keys "yn" and default 1 shows "Save? Yes(y) No(n) :y", which is 5 + 7 + 6 + 2 + 1
    // = 21.
    int width = message.size();
    for (int i = 0; i < choices.size(); ++i) {
        writeUtf8(QLatin1Char(' ') + choices[i]);
        width += choices[i].size() + 1;
        if (i < lowerKeys.size()) {
            writeUtf8(QStringLiteral("(%1)").arg(lowerKeys[i]));
            width += 3;
        }
    }
    writeChar(" :");
    width += 2;
    if (defaultChoice >= 1 && defaultChoice <= unsigned(lowerKeys.size())) {
        // The backspace leaves the cursor on the default key.
        writeUtf8(QString(lowerKeys[int(defaultChoice) - 1]) + QLatin1Char('\b'));
        width += 1;
    }
    flush();

    int result = 0;
    for (;;) {
        const KeyRecord key = readKey();
        if (key.key == Qt::Key_Escape) {
            result = cancel;
            break;
        }
        if (key.key == Qt::Key_Enter) {
            result = int(defaultChoice);
            break;
        }
        if (!printable(key.character)) continue;
        // Results count from 1: with keys "yn", n gives 2. If a key is listed twice, the later
        // choice wins; a character not listed is ignored and the wait goes on.
        const int index = lowerKeys.lastIndexOf(QLatin1Char(key.character));
        if (index >= 0) {
            result = index + 1;
            break;
        }
    }
    writeUtf8(QLatin1Char('\r') + QString(width, QLatin1Char(' ')) + QLatin1Char('\r'));
    flush();
    return result;
}

void Console::pollKeyboard() {
    if (!terminal_.interactive()) return;
    ConsoleTerminal::RawMode raw(terminal_);
    // Takes all waiting keys, so anything typed ahead other than Escape is discarded here.
    while (terminal_.keyWaiting()) {
        const KeyRecord key = readKey();
        if (terminal_.atEnd()) break;
        if (key.key == Qt::Key_Escape) ++escapes_;
    }
}

bool Console::interruptRequested() {
    pollKeyboard();
    if (escapes_ == 0) return false;
    // Resets the count that immediateInterruptRequested also uses, so Escapes reported here no
    // longer count towards an immediate interrupt.
    escapes_ = 0;
    return true;
}

bool Console::immediateInterruptRequested() {
    pollKeyboard();
    // One Escape does nothing here, two give the warning, repeated by each call while the count
    // stays at 2, and three or more interrupt. Three arriving between two calls interrupt without
    // a warning.
    if (escapes_ == 2) {
        warning(QStringLiteral("Pressing ESC again will interrupt immediately and leave the model in an unrepeatable "
                               "and possible invalid state.\nOtherwise wait for the model to reach a safe interrupt "
                               "point."));
        return false;
    }
    if (escapes_ < 2) return false;
    escapes_ = 0;
    return true;
}

// --- messages

void Console::writeUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    write(bytes.constData(), bytes.size());
}

void Console::writeMessage(const char* prefix, const QString& text) {
    writeChar(prefix);
    writeUtf8(text);
    endl();
    flush();
}

void Console::information(const QString& text) {
    if (informationEnabled_) writeMessage("--- ", text);
}

void Console::warning(const QString& text) {
    if (warningEnabled_) writeMessage("+++ ", text);
}

// Has no enabling flag, unlike information and warning, so errors are written in any case.
void Console::error(const QString& text) { writeMessage("*** ", text); }

void Console::progress(int percent, const QString& text) {
    if (percent < 0) {
        writeChar("\r");
        writeUtf8(text);
        // The two backspaces put the cursor on the percent sign. Each update goes back over the
        // two digits and writes two again, so 37 turns "( 0%)" into "(37%)" with the cursor back
        // on the sign.
        writeChar("( 0%)\b\b");
        noticeWidth_ = text.size();
    } else if (percent <= 100) {
        writeUtf8(QStringLiteral("\b\b%1").arg(percent, 2));
    } else {
        // The 5 covers "( 0%)". noticeWidth_ is shared with waitNotice, so whichever was shown
        // last sets the width that is blanked.
        writeUtf8(QLatin1Char('\r') + QString(noticeWidth_ + 5, QLatin1Char(' ')) + QLatin1Char('\r'));
    }
    flush();
}

void Console::waitNotice(const QString& text) {
    if (!text.isEmpty()) {
        writeUtf8(text);
        noticeWidth_ = text.size();
    } else {
        const std::string back = backspaces(noticeWidth_);
        const std::string erase = back + blanks(noticeWidth_) + back;
        write(erase.data(), qint64(erase.size()));
    }
    flush();
}

void Console::refuseCommand(const char* text, IParse& command) {
    warning(QString::fromLatin1(text));
    // The words are taken even when warnings are switched off and nothing is shown.
    while (!command.atEnd())
        command.next();
}

void Console::guiCommand(IParse& command) {
    refuseCommand("Warning!  GUI command not supported in console interface.\n", command);
}

void Console::plotCommand(IParse& command) {
    refuseCommand("Warning!  PLOT command not supported in console interface.\n", command);
}

void Console::showList(int kind, const QStringList& items) {
    switch (kind) {
    case 1: {
        titles_.clear();
        int width = 0;
        for (const QString& title : items) {
            // Stops at the first title that does not fit, even if a later one would, so that
            // titles_ and the values of a row keep matching by index.
            if (width + title.size() > 198) break;
            titles_ << title;
            width += title.size() + 1;
        }
        writeUtf8(titles_.join(QLatin1Char(' ')));
        endl();
        for (const QString& title : titles_)
            writeUtf8(QString(title.size(), QLatin1Char('-')) + QLatin1Char(' '));
        endl();
        break;
    }
    case 2: {
        put('\r');
        // Relies on the titles kept by kind 1: values without a kept title are dropped, and
        // without titles the row is empty. A value longer than its title is not cut and pushes the
        // following ones right.
        const int count = std::min(items.size(), titles_.size());
        for (int i = 0; i < count; ++i)
            writeUtf8(items[i].leftJustified(titles_[i].size(), QLatin1Char(' ')) + QLatin1Char(' '));
        put('\r');
        flush();
        break;
    }
    case 4:
        titles_.clear();
        // Leaves the line of the last row, which later output would otherwise overwrite.
        endl();
        break;
    default:
        break;
    }
}

// --- paged output

void Console::paginationOn() {
    if (!pagingAllowed_) return;
    // Only the outermost call starts a new page; nested ones go on with the current counts.
    if (pagingDepth_ == 0) {
        column_ = 0;
        line_ = 0;
        pageFull_ = false;
    }
    ++pagingDepth_;
}

int Console::paginationOff() {
    if (pagingDepth_ > 0) --pagingDepth_;
    // Ending the outermost paging also ends open header captures, but the captured text stays in
    // header_.
    if (pagingDepth_ == 0) headerDepth_ = 0;
    return pagingDepth_;
}

int Console::captureHeader(bool on) {
    if (on) {
        // A nested capture adds to the outer one's text instead of clearing it.
        if (headerDepth_ == 0) header_.clear();
        ++headerDepth_;
    } else if (headerDepth_ > 0) {
        --headerDepth_;
    }
    return headerDepth_;
}

qint64 Console::read(char*, qint64) { throw Exception("IODevice input not supported in console."); }

bool Console::flush() {
    std::fflush(stdout);
    return true;
}

void Console::pagePrompt() {
    // The counts are reset before the key is read, so an Escape that throws does not leave the
    // page marked full. pagingDepth_ keeps its value, so the caller still owes its paginationOff.
    pageFull_ = false;
    column_ = 0;
    line_ = 0;
    put("\r  --- Press any key to continue (ESC to abort) ---");
    const KeyRecord key = readKey();
    // 50 is the visible length of the prompt above; change both together.
    put('\r' + blanks(50) + '\r');
    if (key.key == Qt::Key_Escape) throw Exception("Execution interrupted.");
    // the header is not captured into itself when a capture is still open
    printingHeader_ = true;
    const QByteArray header = header_;
    try {
        // Going through write makes the header's lines count towards the new page.
        write(header.constData(), header.size());
    } catch (...) {
        // write can throw from a page prompt of its own; a flag left set would stop all later
        // header capture.
        printingHeader_ = false;
        throw;
    }
    printingHeader_ = false;
    flush();
}

qint64 Console::write(const char* data, qint64 length) {
    if (length <= 0) return 0;
    // Captures the text as passed in, before paging drops any characters, and whether or not
    // paging is on.
    if (headerDepth_ > 0 && !printingHeader_) header_.append(data, int(length));
    if (pagingDepth_ == 0) {
        // Output ends at the first NUL within length, yet the full length is returned as written.
        put(std::string(data, strnlen(data, std::size_t(length))));
        return length;
    }
    std::string out;
    const auto pageBreak = [&] {
        // The prompt waits until another line feed or printable character comes, so output that
        // exactly fills a page ends without one. Pending text is put first, to appear above the
        // prompt.
        if (!pageFull_) return;
        put(out);
        out.clear();
        pagePrompt();
    };
    for (qint64 i = 0; i < length; ++i) {
        const char c = data[i];
        if (c == '\n') {
            pageBreak();
            out += '\n';
            column_ = 0;
            ++line_;
        } else if (c == '\r') {
            out += '\r';
            column_ = 0;
        } else if (printable(c)) {
            pageBreak();
            out += c;
            // A run of 200 characters without a line feed counts as a line of the page.
            if (++column_ >= pageWidth_) {
                ++line_;
                column_ = 0;
                out += '\r';
            }
        }
        // only a keyboard can answer the page prompt
        if (line_ + 1 >= pageLength_ && terminal_.interactive()) pageFull_ = true;
    }
    put(out);
    return length;
}

} // namespace morvel
