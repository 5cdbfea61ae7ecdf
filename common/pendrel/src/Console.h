#pragma once
// morvel::Console: a plain text console on the process's terminal that
// serves as a kernel's input and output (IKernelInput, ITextInput,
// IKernelOutput, ITextOutput) when it runs without the graphical interface.
// It reads command lines with an in-place line editor and a history of 200
// lines, asks single-key choice questions, counts Escapes for the
// interrupt checks, writes messages behind the prefixes "--- " (information),
// "+++ " (warning) and "*** " (error), keeps progress and wait notices on
// one line, prints column listings, and pages its stream output behind a
// "Press any key" prompt with the header printed again on every page.
//
// The one console that lives is the program's console (global_): the
// constructor registers it, the destructor clears it.
//
// When the input is not a terminal (a file or a pipe) nothing waits for a
// key: command lines are read as lines, a key question takes the first
// character of the next line (an empty line is Enter, the end of the input
// Escape), the interrupt checks find no keys and output is never paged.
//
// Writing is on the caller's thread, without locks: one thread uses a
// console at a time.

#include "ConsoleTerminal.h"

#include "morvel/IKernelInput.h"
#include "morvel/IKernelOutput.h"
#include "morvel/ITextInput.h"
#include "morvel/ITextOutput.h"
#include "plenth/Stream.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace morvel {

// A key as read: a Qt key code (Qt::Key_unknown for an ordinary character),
// Qt modifier bits and the character (0 when none).
struct KeyRecord {
    int key;
    int modifiers;
    char character;
};

class Console : public shared::Stream,
                public IKernelInput,
                public ITextInput,
                public IKernelOutput,
                public ITextOutput {
public:
    static Console* global_;
    static constexpr int historyLimit = 200;

    // On the process's standard input and output.
    Console();
    // On another terminal (a pseudo-terminal, or a file or pipe as input).
    Console(int inputFd, int outputFd);
    ~Console() override;

    // Reads one key and maps it (blocking).
    KeyRecord readKey();
    // Entered lines, the most recent first.
    const QStringList& history() const { return history_; }
    int pageLength() const { return pageLength_; }

    // The terminal window: its title set to getTitle, its size.
    void setWindowTitle();
    int windowColumns() const { return terminal_.columns(); }
    int windowRows() const { return terminal_.rows(); }
    // Puts one 16-bit character; those above 255 are put as NUL.
    void putWideChar(char16_t c);

    // IKernelInput
    ITextInput* textInput() override { return this; }
    int getKey() override { return readKey().key; }
    int prompt(const QString& message, const QString& options, const QString& keys, unsigned defaultChoice,
               int cancel) override;
    QString getTitle() override { return QStringLiteral("None"); }
    bool reservedFlag() override { return reservedFlag_; }
    QString helpContentsFile() override;
    QByteArray documentationDirectory() override { return QByteArrayLiteral("doc"); }
    QString reservedText() override { return QString(); }
    void pollKeyboard() override;
    bool immediateInterruptRequested() override;
    bool interruptRequested() override;
    int reservedCount() override { return 0; }
    std::pair<qint64, qint64> reservedPair() override { return {0, 0}; }
    QString reservedLastText() override { return QString(); }

    // ITextInput
    InputLine getInput(const InputContext& context) override;

    // IKernelOutput
    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    // -1 opens "text( 0%)", 0 to 100 update the count in place, above 100
    // blanks the line.
    void progress(int percent, const QString& text = QString()) override;
    // A non-empty text shows the notice, an empty one blanks it again.
    void waitNotice(const QString& text) override;
    // Refused with a warning; every word of the command is taken.
    void guiCommand(IParse& command) override;
    void plotCommand(IParse& command) override;
    ITextOutput* textOutput() override { return this; }
    bool informationEnabled() const override { return informationEnabled_; }
    void setInformationEnabled(bool on) override { informationEnabled_ = on; }
    bool warningEnabled() const override { return warningEnabled_; }
    void setWarningEnabled(bool on) override { warningEnabled_ = on; }
    void setThirdOutputFlag(bool on) override { pagingAllowed_ = on; }
    // Kind 1: the column titles that fit in 198 characters, underlined;
    // kind 2: one row, each value widened to its column, over the last row
    // on the same screen line; kind 4: the end of the listing.
    void showList(int kind, const QStringList& items) override;

    // ITextOutput
    void paginationOn() override;
    int paginationOff() override;
    int captureHeader(bool on) override;
    void setHeaderText(const QByteArray& text) override { header_ = text; }
    qint64 writeText(const QByteArray& text) override { return write(text.constData(), text.size()); }
    shared::Stream* stream() override { return this; }

    // shared::Stream
    // Always throws: the console is an output stream.
    qint64 read(char* data, qint64 length) override;
    // The paged writer: the text as it stands while paging is off; while on,
    // line feeds, carriage returns and printable characters (others are
    // dropped), counted into pages, each full page behind the page prompt,
    // where Escape throws Exception "Execution interrupted.".
    qint64 write(const char* data, qint64 length) override;
    bool flush() override;
    QString errorText() const override { return shared::Stream::errorText(); }

private:
    void put(char c) const { terminal_.put(c); }
    void put(const std::string& text) const { terminal_.put(text); }
    void writeUtf8(const QString& text);
    void writeMessage(const char* prefix, const QString& text);
    void refuseCommand(const char* text, IParse& command);
    void pagePrompt();
    InputLine readPlainLine(InputLine line, const QString& prompt);
    void keepInHistory(const std::string& text);

    ConsoleTerminal terminal_;
    QStringList history_;
    int noticeWidth_ = 0;
    int pagingDepth_ = 0;
    int headerDepth_ = 0;
    QByteArray header_;
    int column_ = 0;
    int line_ = 0;
    int pageLength_ = 25;
    int pageWidth_ = 200;
    bool pageFull_ = false;
    int inputCounter_ = 0;
    bool reservedFlag_ = false;
    int escapes_ = 0;
    bool informationEnabled_ = true;
    bool warningEnabled_ = true;
    bool pagingAllowed_ = true;
    QStringList titles_;
    bool printingHeader_ = false;
};

} // namespace morvel
