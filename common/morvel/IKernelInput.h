#pragma once
// What a kernel asks of the user's keyboard: command lines (textInput),
// single keys, single-key choice questions and interrupt checks. Keys are
// Qt key codes.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <utility>

namespace morvel {

class ITextInput;

class IKernelInput {
public:
    virtual ~IKernelInput() = default;
    virtual ITextInput* textInput() = 0;
    // Waits for one key and returns its Qt key code.
    virtual int getKey() = 0;
    // Asks message with the comma-separated options, key i answering option
    // i: the 1-based option chosen, defaultChoice for Enter, cancel for
    // Escape.
    virtual int prompt(const QString& message, const QString& options, const QString& keys, unsigned defaultChoice,
                       int cancel) = 0;
    virtual QString getTitle() = 0;
    virtual bool reservedFlag() = 0;
    virtual QString helpContentsFile() = 0;
    virtual QByteArray documentationDirectory() = 0;
    virtual QString reservedText() = 0;
    // Takes the keys typed so far without waiting; Escapes are kept for the
    // interrupt checks.
    virtual void pollKeyboard() = 0;
    // True when the user insists on stopping at once (Escape pressed more
    // than twice).
    virtual bool immediateInterruptRequested() = 0;
    // True when an Escape came since the last check.
    virtual bool interruptRequested() = 0;
    virtual int reservedCount() = 0;
    virtual std::pair<qint64, qint64> reservedPair() = 0;
    virtual QString reservedLastText() = 0;
};

} // namespace morvel
