// The message filter: the two harmless messages are dropped when they
// follow other text, everything else reaches the previous handler, and a
// message from within that handler ends the program with -1.

#include "MessageFilter.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vector>

using kelbrotest::runChild;

namespace {

struct Received {
    QtMsgType type;
    QString text;
};
std::vector<Received> received;
void recorder(QtMsgType type, const QMessageLogContext&, const QString& text) { received.push_back({type, text}); }

} // namespace

TEST(MessageFilter, dropsTheKnownHarmlessMessagesOnlyAfterOtherText) {
    const struct {
        QString text;
        bool passed;
    } cases[] = {
        {"libpng warning: iCCP: known incorrect sRGB profile", false},
        {"known incorrect sRGB profile", true},
        {"libpng warning: iCCP: known incorrect SRGB profile", true},
        {"x onecore\\com\\combase\\catalog\\packagedcomcatalog.cpp(1993)\\Tried to read", false},
        {"onecore\\com\\combase\\catalog\\packagedcomcatalog.cpp(1993)", true},
        {"onecore\\com\\combase\\catalog\\packagedcomcatalog.cpp(1994) y", true},
        {"plain warning", true},
    };
    const QtMessageHandler before = qInstallMessageHandler(recorder);
    kelbro::installMessageFilter();
    kelbro::installMessageFilter(); // a second call keeps the recorder as the previous handler
    for (const auto& c : cases) {
        received.clear();
        qWarning("%s", qPrintable(c.text));
        ASSERT_EQ(c.passed ? 1u : 0u, received.size()) << c.text.toStdString();
        if (c.passed) {
            EXPECT_EQ(QtWarningMsg, received[0].type);
            EXPECT_EQ(c.text, received[0].text);
        }
    }
    received.clear();
    qDebug("debug");
    ASSERT_EQ(1u, received.size());
    EXPECT_EQ(QtDebugMsg, received[0].type);
    qInstallMessageHandler(before);
}

// A message from within the previous handler is written to stderr, never
// handed back to that handler, and the program goes on, with or without an
// event loop.
TEST(MessageFilter, aMessageFromWithinThePreviousHandlerIsWrittenAndTheProgramGoesOn) {
    QTemporaryDir folder;
    const struct {
        const char* mode;
        const char* out;
    } cases[] = {{"noapp", "handled outer\nended no\n"}, {"app", "handled outer\nexec 0\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto r = runChild({QStringLiteral("reentry"), QString::fromLatin1(c.mode)}, folder.path());
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(0, r.exitCode) << r.err.toStdString();
        EXPECT_EQ(c.out, r.out.toStdString());
        EXPECT_TRUE(r.err.contains(QLatin1String("nested"))) << r.err.toStdString();
    }
}
