#pragma once
// A Qt message filter that drops two known harmless system messages and
// hands every other message to the handler installed before it: a message
// containing "known incorrect sRGB profile" or
// "onecore\com\combase\catalog\packagedcomcatalog.cpp(1993)" after at least
// one character (as the PNG reader's warnings do; a text that begins with
// the phrase is passed on). A message that reaches the filter on a thread
// while the previous handler is handling one there is written in Qt's
// standard format to stderr and the program goes on: a nested message is no
// reason to end the event loop and lose unsaved work, and it never re-enters
// the previous handler. (Qt itself writes a message logged within a handler
// straight to stderr; such a message comes from a direct call of
// messageOutput.) Messages of different threads pass concurrently.

#include <QString>
#include <QtGlobal>

class QMessageLogContext;

namespace kelbro {

// The filter; before installMessageFilter it passes messages to Qt's
// standard output format on stderr.
void messageOutput(QtMsgType type, const QMessageLogContext& context, const QString& message);

// Installs messageOutput (qInstallMessageHandler) and keeps the handler it
// replaces as the previous one. Called once, before other threads log.
void installMessageFilter();

} // namespace kelbro
