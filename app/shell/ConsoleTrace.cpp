/*
 * Puts a handler into Qt's process-wide message chain for the object's lifetime, copying debug and
 * information text to the console page and passing each message on.
 */
#include "ConsoleTrace.h"

#include "TerminalPage.h"

#include <QMetaObject>

#include <cstdio>

QPointer<morvel3d::TerminalPage> ConsoleTrace::console_;
QtMessageHandler ConsoleTrace::previous_ = nullptr;

ConsoleTrace::ConsoleTrace(morvel3d::TerminalPage* console) {
    console_ = console;
    previous_ = qInstallMessageHandler(&ConsoleTrace::handle);
}

ConsoleTrace::~ConsoleTrace() {
    // The old handler must go back before previous_ is cleared, since installing a null handler
    // would bring in Qt's default one instead.
    qInstallMessageHandler(previous_);
    previous_ = nullptr;
    console_ = nullptr;
}

void ConsoleTrace::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if ((type == QtDebugMsg || type == QtInfoMsg) && console_) {
        // the lattice pads its lines with blanks at the start
        const QString line = message.trimmed() + QLatin1Char('\n');
        QMetaObject::invokeMethod(console_.data(), "textOutput", Qt::AutoConnection, Q_ARG(QString, line));
    }
    if (previous_)
        previous_(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}
