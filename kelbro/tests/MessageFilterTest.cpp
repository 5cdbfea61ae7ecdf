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

TEST(MessageFilter, aMessageFromWithinThePreviousHandlerEndsTheProgramWithMinusOne) {
    QTemporaryDir folder;
    // Without an application the process ends at once.
    const auto bare = runChild({QStringLiteral("reentry"), QStringLiteral("noapp")}, folder.path());
    EXPECT_FALSE(bare.crashed);
    EXPECT_EQ(255, bare.exitCode);
    EXPECT_EQ("handled outer\n", bare.out.toStdString());
    // With one, its event loop ends with -1 and the nested message is still passed on.
    const auto looped = runChild({QStringLiteral("reentry"), QStringLiteral("app")}, folder.path());
    EXPECT_EQ(0, looped.exitCode) << looped.err.toStdString();
    EXPECT_EQ("handled outer\nhandled nested\nexec -1\n", looped.out.toStdString());
}
