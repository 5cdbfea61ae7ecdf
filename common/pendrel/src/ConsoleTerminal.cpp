/*
 * Turns the bytes of an input descriptor into key codes or lines, and writes text to an output
 * descriptor. All input passes through readByte, which hands out bytes in pending_ before it reads
 * new ones, so a byte that was read too far can be put back. RawMode guards share the terminal's
 * saved settings and a depth count: the outermost guard switches the settings and its end restores
 * them. The signal handler can reach no object, so it works on file-level copies, which serve one
 * terminal at a time.
 */
#include "ConsoleTerminal.h"

#include <QByteArray>

#include <cerrno>
#include <cstdlib>

#include <csignal>

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace morvel {

namespace {

// A signal that ends the program by default would leave the terminal without
// echo and line editing. While a raw mode lives, such a signal puts the
// terminal's settings back first and then ends the program as it would have.
// Only signals left at their default are taken over; tcsetattr, sigaction
// and raise are safe in a handler.
const int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int endingSignalCount = int(sizeof endingSignals / sizeof endingSignals[0]);
// The descriptor the handler restores; -1 means that no raw mode holds the signals.
int rawInput = -1;
termios rawSaved{};
// Runs parallel to endingSignals and marks the signals whose handler was replaced, so that only
// those are given back.
bool takenOver[endingSignalCount] = {};

// The default action must be back before raise, or the signal would land here again. The signal is
// blocked while its handler runs, so the raised one takes effect when the handler returns, after
// the settings are restored.
void restoreAndEnd(int signal) {
    if (rawInput >= 0) tcsetattr(rawInput, TCSANOW, &rawSaved);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void takeOverEndingSignals(int input, const termios& saved) {
    // Set before any handler is installed, because a signal may arrive right after the first
    // sigaction.
    rawInput = input;
    rawSaved = saved;
    for (int i = 0; i < endingSignalCount; ++i) {
        struct sigaction current {};
        takenOver[i] = false;
        // A signal that the program ignores or handles itself is left alone, for example a hang-up
        // ignored under nohup.
        if (sigaction(endingSignals[i], nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction handler {};
        handler.sa_handler = restoreAndEnd;
        sigemptyset(&handler.sa_mask);
        takenOver[i] = sigaction(endingSignals[i], &handler, nullptr) == 0;
    }
}

void giveBackEndingSignals() {
    for (int i = 0; i < endingSignalCount; ++i)
        if (takenOver[i]) std::signal(endingSignals[i], SIG_DFL);
    // Cleared last, so a signal still caught during the loop can restore the terminal.
    rawInput = -1;
}

} // namespace

ConsoleTerminal::RawMode::RawMode(ConsoleTerminal& terminal) : terminal_(terminal) {
    // Input that is no terminal is not counted, and the destructor makes the same test to keep the
    // count even. With two nested guards the depth goes 0, 1, 2, 1, 0: only the step from 0 to 1
    // switches the settings and only the step back to 0 restores them.
    if (!terminal_.interactive_ || terminal_.rawDepth_++ > 0) return;
    if (tcgetattr(terminal_.input_, terminal_.saved_.get()) != 0) return;
    termios raw = *terminal_.saved_;
    // ISIG is not touched, so Control+C still raises its signal if the terminal was set that way.
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
    raw.c_iflag &= ~tcflag_t(ICRNL | INLCR | IGNCR);
    // A read returns as soon as one byte is there; time limits come from poll in readByte.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // Done before the switch, so there is no moment when the terminal is raw and a signal could
    // end the program without restoring it.
    if (rawInput < 0) takeOverEndingSignals(terminal_.input_, *terminal_.saved_);
    terminal_.rawSet_ = tcsetattr(terminal_.input_, TCSANOW, &raw) == 0;
    if (!terminal_.rawSet_ && rawInput == terminal_.input_) giveBackEndingSignals();
}

ConsoleTerminal::RawMode::~RawMode() {
    if (!terminal_.interactive_ || --terminal_.rawDepth_ > 0) return;
    // The settings go back before the handlers do, for the same reason in reverse.
    if (terminal_.rawSet_) tcsetattr(terminal_.input_, TCSANOW, terminal_.saved_.get());
    if (terminal_.rawSet_ && rawInput == terminal_.input_) giveBackEndingSignals();
    terminal_.rawSet_ = false;
}

ConsoleTerminal::ConsoleTerminal(int inputFd, int outputFd)
    : input_(inputFd), output_(outputFd), interactive_(isatty(inputFd) == 1), saved_(std::make_unique<termios>()) {}

// Restores the terminal if a raw mode is still in force when the object goes.
ConsoleTerminal::~ConsoleTerminal() {
    if (!rawSet_) return;
    tcsetattr(input_, TCSANOW, saved_.get());
    if (rawInput == input_) giveBackEndingSignals();
}

// Returns -1 both for a timeout and for the end of the input; only the end, or a failed poll, sets
// atEnd_, after which no more reads are tried.
int ConsoleTerminal::readByte(int timeoutMs) {
    if (!pending_.empty()) {
        // Without the unsigned step a byte such as 0xE9 could come out as -23 instead of 233 and
        // be taken for "none came".
        const unsigned char c = static_cast<unsigned char>(pending_.front());
        pending_.erase(0, 1);
        return c;
    }
    if (atEnd_) return -1;
    for (;;) {
        pollfd p{input_, POLLIN, 0};
        const int ready = poll(&p, 1, timeoutMs);
        // An interrupted wait starts again with the full time limit.
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            if (ready < 0) atEnd_ = true;
            return -1;
        }
        unsigned char c = 0;
        const ssize_t n = ::read(input_, &c, 1);
        if (n == 1) return c;
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        atEnd_ = true; // end of file, or a terminal that hung up (EIO)
        return -1;
    }
}

ConsoleTerminal::Code ConsoleTerminal::readCode() {
    const int b = readByte(-1);
    if (b < 0) return {27, false};
    if (b == 27) {
        const int next = readByte(escapeWaitMs);
        if (next < 0) return {27, false};
        if (next == '[' || next == 'O') return readSequence();
        // The byte belongs to the next key. Escape followed quickly by x gives 27 now and 120 on
        // the next call.
        pending_.insert(pending_.begin(), char(next));
        return {27, false};
    }
    if (b == 127) return {8, false};
    if (b == 10) return {13, false};
    return {b, false};
}

// CSI and SS3 sequences: ESC [ A, ESC O H, ESC [ 3 ~, ESC [ 1 ; 5 D, ...
ConsoleTerminal::Code ConsoleTerminal::readSequence() {
    std::string parameters;
    // Collects bytes up to the final one, which lies between 0x40 and 0x7e. For ESC [ 1 ; 5 D the
    // parameters are "1;5" and the final byte is D; the 5 after the semicolon means Control, so
    // the result is 115 instead of 75.
    int final = -1;
    while ((final = readByte(escapeWaitMs)) >= 0 && (final < 0x40 || final > 0x7e))
        parameters += char(final);
    // The sequence broke off, by timeout or end of input, and counts as an unknown key.
    if (final < 0) return {0, true};
    const int first = parameters.empty() ? 0 : std::atoi(parameters.c_str());
    const std::size_t semicolon = parameters.find(';');
    const bool control = semicolon != std::string::npos && std::atoi(parameters.c_str() + semicolon + 1) == 5;
    switch (final) {
    case 'A':
        return {72, true};
    case 'B':
        return {80, true};
    case 'C':
        return {control ? 116 : 77, true};
    case 'D':
        return {control ? 115 : 75, true};
    case 'H':
        return {71, true};
    case 'F':
        return {79, true};
    case '~':
        // Here the first number names the key: ESC [ 3 ~ gives 83, Delete.
        if (first == 1 || first == 7) return {71, true};
        if (first == 4 || first == 8) return {79, true};
        if (first == 2) return {82, true};
        if (first == 3) return {83, true};
        return {0, true};
    default:
        return {0, true};
    }
}

bool ConsoleTerminal::keyWaiting() {
    if (!pending_.empty()) return true;
    if (atEnd_) return false;
    pollfd p{input_, POLLIN, 0};
    // A hang-up counts as waiting too, since a read would then return at once.
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP)) != 0;
}

bool ConsoleTerminal::readLine(std::string* line) {
    line->clear();
    bool any = false;
    for (;;) {
        const int b = readByte(-1);
        // A last line without a line end still counts: input "ab" gives "ab" and true, and the
        // next call gives false.
        if (b < 0) return any;
        any = true;
        if (b == '\n') break;
        line->push_back(char(b));
    }
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return true;
}

void ConsoleTerminal::put(char c) const { put(std::string(1, c)); }

void ConsoleTerminal::put(const std::string& text) const {
    const char* data = text.data();
    std::size_t left = text.size();
    // write may take only part of the text, so the loop goes on with the rest.
    while (left > 0) {
        const ssize_t n = ::write(output_, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return; // nothing is reported when the console cannot be written
        data += n;
        left -= std::size_t(n);
    }
}

int ConsoleTerminal::columns() const {
    winsize size{};
    // A terminal may report a width of 0 when it does not know its size; that also falls back to
    // 80.
    return ioctl(output_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
}

int ConsoleTerminal::rows() const {
    winsize size{};
    return ioctl(output_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 ? size.ws_row : 50;
}

void ConsoleTerminal::setTitle(const QString& title) const {
    if (isatty(output_) != 1) return;
    // control characters would end the sequence early
    QByteArray text = title.toUtf8();
    // The cast keeps bytes from 128 up, the parts of multi-byte UTF-8 characters, from counting as
    // negative and being blanked.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    put("\033]0;" + text.toStdString() + "\007");
}

} // namespace morvel
