#pragma once
// The run's trace in the console: while an object of this class lives, the
// program's debug and information messages (the lattice's and the kernel's
// progress lines) are also written to the console page as plain output,
// then handed to the handler that was installed before. Messages of other
// threads reach the page queued. One object at a time.

#include <QPointer>
#include <QtGlobal>

namespace morvel3d {
class TerminalPage;
}

class ConsoleTrace {
public:
    explicit ConsoleTrace(morvel3d::TerminalPage* console);
    ~ConsoleTrace();
    ConsoleTrace(const ConsoleTrace&) = delete;
    ConsoleTrace& operator=(const ConsoleTrace&) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    static QPointer<morvel3d::TerminalPage> console_;
    static QtMessageHandler previous_;
};
