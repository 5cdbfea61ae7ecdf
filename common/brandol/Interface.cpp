/*
 * Routes command text from static calls to the one registered Interface object through global_.
 * Constructing an object makes it the destination of these calls, and destroying it takes it away
 * again. The list forms and createQuill split their work into single-text calls.
 */
#include "brandol/Interface.h"

#include "gorsk/Variant.h"

namespace morvel3d {

Interface* Interface::global_ = nullptr;

Interface::Interface(QObject* parent) : QObject(parent) { global_ = this; }

Interface::~Interface() {
    // A later object may have replaced this one, and its registration must survive.
    if (global_ == this) global_ = nullptr;
}

void Interface::pushCommand(const QString& text, QObject* receiver, const char* slot, quintptr id) {
    if (global_) global_->doPushCommand(text, receiver, slot, id);
}

void Interface::pushCommand(const QStringList& lines, QObject* receiver, const char* slot, quintptr id) {
    // An empty list queues nothing, so the receiver gets no answer.
    for (int i = 0; i < lines.size(); ++i)
        // only the last line answers the receiver
        pushCommand(lines[i], i + 1 == lines.size() ? receiver : nullptr, i + 1 == lines.size() ? slot : nullptr, id);
}

QString Interface::sendCommand(const QString& text) {
    return global_ ? global_->doSendCommand(text) : QStringLiteral("Invalid");
}

QString Interface::sendCommand(const QStringList& lines) {
    QString result;
    for (const QString& line : lines) {
        result = sendCommand(line);
        // The first error text ends the run and is returned; the lines after it are not sent.
        if (!result.isEmpty()) break;
    }
    return result;
}

namespace {

// A string value in single quotes, its quotes and backslashes doubled.
QString quotedString(const QString& text) {
    QString quoted = QStringLiteral("'");
    for (const QChar c : text) {
        // The character is added here and once more below: it's becomes 'it''s'.
        if (c == QLatin1Char('\'') || c == QLatin1Char('\\')) quoted += c;
        quoted += c;
    }
    return quoted + QLatin1Char('\'');
}

} // namespace

bool Interface::createQuill(const QStringList& names, const QStringList& init, const QList<int>& types, QWidget*) {
    if (!global_ || names.size() != init.size() || names.size() != types.size()) return false;
    for (int i = 0; i < names.size(); ++i) {
        const QString value = types[i] == Variant::String ? quotedString(init[i]) : init[i];
        pushCommand(QStringLiteral("[global %1 = %2]").arg(names[i], value));
    }
    return true;
}

} // namespace morvel3d
