#pragma once
// The command interface of the GUI-module library: how GUI code queues a
// command for the kernel program (pushCommand, answered later through the
// receiver's slot) or runs one and waits for its result (sendCommand). The
// static functions reach the one command interface when it exists and do
// nothing without one. The framework's GuiInterface implements the two
// virtual operations.

#include <QObject>
#include <QStringList>

namespace morvel {
class IKernelCommunication;
class ITextIO;
} // namespace morvel

namespace morvel3d {

class Interface : public QObject {
    Q_OBJECT

public:
    explicit Interface(QObject* parent = nullptr);
    ~Interface() override;

    // The command interface, null when none exists.
    static Interface* global() { return global_; }

    // Queues text; slot (quintptr id, QString result) of receiver is
    // invoked when the command has run. Nothing without an interface.
    static void pushCommand(const QString& text, QObject* receiver = nullptr, const char* slot = nullptr,
                            quintptr id = 0);
    static void pushCommand(const QStringList& lines, QObject* receiver = nullptr, const char* slot = nullptr,
                            quintptr id = 0);
    // Runs text and returns its error text (empty on success); "Invalid"
    // without an interface.
    static QString sendCommand(const QString& text);
    static QString sendCommand(const QStringList& lines);

    // Creates scripting-language variables (names with their initial
    // values and Variant::Type codes) by queued commands
    // ("[global name = value]", a String value in single quotes with its
    // quotes and backslashes doubled); false without a command interface or
    // with lists of different lengths.
    static bool createQuill(const QStringList& names, const QStringList& init, const QList<int>& types,
                            QWidget* parent);

    // The channels of the command interface's kernel program: its text
    // input and output and its communication with the user; null without a
    // command interface. A kernel program reaches them here.
    static morvel::ITextIO* textChannel() { return global_ ? global_->textChannel_ : nullptr; }
    static morvel::IKernelCommunication* userChannel() { return global_ ? global_->userChannel_ : nullptr; }

protected:
    void setChannels(morvel::ITextIO* text, morvel::IKernelCommunication* user) {
        textChannel_ = text;
        userChannel_ = user;
    }
    virtual void doPushCommand(const QString& text, QObject* receiver, const char* slot, quintptr id) = 0;
    virtual QString doSendCommand(const QString& text) = 0;

private:
    static Interface* global_;
    morvel::ITextIO* textChannel_ = nullptr;
    morvel::IKernelCommunication* userChannel_ = nullptr;
};

} // namespace morvel3d
