#pragma once
// The terminal under the text console: key codes read without echo, a test
// for a waiting key, and characters put straight to the output, unbuffered.
//
// Keys come back as the codes of a PC console: a plain key as its byte
// (Backspace 8, Tab 9, Enter 13, Escape 27; the terminal's DEL is
// Backspace and a line feed Enter), an editing key as an extended code
// (Home 71, Up 72, Left 75, Right 77, End 79, Down 80, Insert 82,
// Delete 83, Control+Left 115, Control+Right 116; 0 for a sequence not
// known) decoded from its escape sequence. An Escape with nothing after it
// within escapeWaitMs is the Escape key.
//
// When the input is a terminal, a RawMode guard switches its line editing,
// echo and CR translation off while it lives (guards nest) and puts the
// settings back; output processing is left as it was. A signal that would
// end the program meanwhile (interrupt, terminate, hang-up, quit, where left
// at their default) puts the settings back before it ends it. At the end of the
// input every read answers Escape and atEnd turns true.

#include <QString>

#include <memory>
#include <string>

struct termios;

namespace morvel {

class ConsoleTerminal {
public:
    static constexpr int escapeWaitMs = 30;

    struct Code {
        int code;
        bool extended;
    };

    class RawMode {
    public:
        explicit RawMode(ConsoleTerminal& terminal);
        ~RawMode();
        RawMode(const RawMode&) = delete;
        RawMode& operator=(const RawMode&) = delete;

    private:
        ConsoleTerminal& terminal_;
    };

    ConsoleTerminal(int inputFd, int outputFd);
    ~ConsoleTerminal();
    ConsoleTerminal(const ConsoleTerminal&) = delete;
    ConsoleTerminal& operator=(const ConsoleTerminal&) = delete;

    // The input is a terminal (keys), not a file or a pipe (lines).
    bool interactive() const { return interactive_; }
    bool atEnd() const { return atEnd_; }

    // Waits for the next key.
    Code readCode();
    // A key can be read without waiting.
    bool keyWaiting();
    // The next line of the input without its line end; false when the input
    // ended before anything was read.
    bool readLine(std::string* line);

    void put(char c) const;
    void put(const std::string& text) const;

    // The output terminal's size; 80 columns and 50 rows when it has none.
    int columns() const;
    int rows() const;
    // Sets the terminal window's title when the output is a terminal.
    void setTitle(const QString& title) const;

private:
    // One byte, waiting at most timeoutMs (-1: no limit); -1 when none came.
    int readByte(int timeoutMs);
    Code readSequence();

    int input_;
    int output_;
    bool interactive_;
    bool atEnd_ = false;
    std::string pending_;
    int rawDepth_ = 0;
    bool rawSet_ = false;
    std::unique_ptr<termios> saved_; // the settings a raw mode put back
};

} // namespace morvel
