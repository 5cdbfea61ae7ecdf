/*
 * Exercises the stream base class through a subclass that collects written text and remembers the
 * last notice it received. Text passes from the base helpers into the overridden write, while a
 * plain base object shows the failing read. The link test joins three streams, sends a notice
 * across and then destroys one of them to see what the others still hold.
 */
#include "plenth/Stream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class RecordingStream : public shared::Stream {
public:
    qint64 write(const char* data, qint64 length) override {
        text.append(data, std::size_t(length));
        return length;
    }
    void connectionNotice(Connector* source, int code) override {
        lastSource = source;
        lastCode = code;
    }
    std::string text;
    Connector* lastSource = nullptr;
    int lastCode = 0;
};

TEST(Stream, writeCharAndEndlReachTheDerivedWrite) {
    RecordingStream stream;
    stream.writeChar("ab");
    stream.writeChar(nullptr);
    stream.writeChar("");
    stream.endl();
    stream.writeChar("c");
    EXPECT_EQ("ab\nc", stream.text);
}

TEST(Stream, baseReadAndWriteFailWithAnErrorText) {
    shared::Stream stream(shared::IStream::ReadOnly);
    EXPECT_TRUE(stream.isReadable());
    EXPECT_FALSE(stream.isWritable());
    EXPECT_FALSE(stream.hasError());
    char byte = 0;
    EXPECT_EQ(-1, stream.read(&byte, 1));
    EXPECT_TRUE(stream.hasError());
    EXPECT_FALSE(stream.errorText().isEmpty());
    stream.setMode(shared::IStream::ReadWrite);
    EXPECT_TRUE(stream.isWritable());
}

TEST(Stream, linksAreKeptAtBothEndsAndLeftOnDestruction) {
    RecordingStream a;
    auto b = std::make_unique<RecordingStream>();
    RecordingStream c;
    a.connectTo(b.get());
    a.connectTo(b.get()); // once only
    b->connectTo(&a);
    a.connectTo(&a); // not to itself
    c.connectTo(&a);
    // Five calls leave two peers, b and c: c is listed here although only c asked for that link.
    ASSERT_EQ(2u, a.peers().size());
    EXPECT_TRUE(b->isConnectedTo(&a));

    a.notify(7);
    EXPECT_EQ(&a, b->lastSource);
    EXPECT_EQ(7, b->lastCode);
    EXPECT_EQ(7, c.lastCode);

    // Destroying b must take it off a's list, or a would keep a dangling pointer.
    b.reset();
    ASSERT_EQ(1u, a.peers().size());
    EXPECT_EQ(&c, a.peers().front());
    c.disconnectFrom(&a);
    EXPECT_TRUE(a.peers().empty());
    EXPECT_TRUE(c.peers().empty());
}

} // namespace
