// Named, versioned blocks: what a reader gets back, what it skips, and what
// it refuses, on random-access and sequential devices.

#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

using morvel3d::RestoreBlock;
using morvel3d::SaveBlock;

// A device that can only be read or written front to back.
class Pipe : public QIODevice {
public:
    explicit Pipe(QByteArray data = QByteArray()) : data_(std::move(data)) {}
    bool isSequential() const override { return true; }
    // QIODevice may have read ahead through readData, which has already moved at_, so the base's
    // count adds back the bytes that still wait in its own buffer.
    qint64 bytesAvailable() const override { return data_.size() - at_ + QIODevice::bytesAvailable(); }
    const QByteArray& data() const { return data_; }

protected:
    // A request beyond the end is cut to what is left, so the result falls to 0 once at_ reaches
    // the size.
    qint64 readData(char* out, qint64 max) override {
        const qint64 n = qMin(max, qint64(data_.size()) - at_);
        memcpy(out, data_.constData() + at_, size_t(n));
        at_ += n;
        return n;
    }
    qint64 writeData(const char* in, qint64 n) override {
        data_.append(in, int(n));
        return n;
    }

private:
    QByteArray data_;
    qint64 at_ = 0;
};

// A newer writer: version 3 adds a field the version-2 reader does not know.
void writeNewer(QDataStream& s) {
    {
        // The braces set where each block ends: the inner one closes before the version 3 field is
        // written, and the outer one before the 99, which must lie outside both.
        SaveBlock outer(s, 3, "Page");
        s << qint32(7) << QString("seven");
        {
            SaveBlock inner(s, 1, "Legend");
            s << 2.5;
        }
        s << QString("field of version 3");
    }
    s << qint32(99);
}

// The older reader: the block up to the inner one, then what follows it.
void readOlder(QDataStream& s) {
    qint32 n = 0, after = 0;
    QString text;
    double d = 0;
    {
        RestoreBlock outer(s, 3, "Page");
        EXPECT_EQ(3u, outer.version());
        s >> n >> text;
        RestoreBlock inner(s, 1, "Legend");
        s >> d;
        inner.end();
        // The string of version 3 is still unread here. Ending the outer block has to pass over
        // it, or the next read would take the string's bytes for the 99.
        outer.end();
    }
    s >> after;
    EXPECT_EQ(7, n);
    EXPECT_EQ("seven", text);
    EXPECT_EQ(2.5, d);
    EXPECT_EQ(99, after);
    EXPECT_EQ(QDataStream::Ok, s.status());
}

TEST(SaveBlock, aReaderSkipsWhatANewerWriterAddedOnEitherKindOfDevice) {
    QBuffer file;
    file.open(QIODevice::ReadWrite);
    QDataStream out(&file);
    writeNewer(out);
    // Writing left the position at the end of the buffer; reading starts from the front.
    file.seek(0);
    QDataStream in(&file);
    readOlder(in);

    Pipe pipe;
    pipe.open(QIODevice::WriteOnly);
    QDataStream outPipe(&pipe);
    writeNewer(outPipe);
    // both devices carry the same bytes
    EXPECT_EQ(file.data(), pipe.data());
    // The first pipe is open for writing only, so its bytes go into a second one that is open for
    // reading.
    Pipe readBack(pipe.data());
    readBack.open(QIODevice::ReadOnly);
    QDataStream inPipe(&readBack);
    readOlder(inPipe);
}

TEST(SaveBlock, refusesAnotherClassANewerVersionATruncatedBlockAndNoBlock) {
    QByteArray bytes;
    {
        // The scope closes the block and then the stream before the cases copy the bytes.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        SaveBlock block(out, 2, "MorvelMainWindow");
        out << QString("9.00");
    }
    struct Case {
        QByteArray data;
        quint32 highest;
        const char* name;
        const char* message;
    };
    // Each case breaks one condition and keeps the others. The truncated block, for example, has
    // the right name and an allowed version, so only its missing last three bytes can cause the
    // refusal.
    const Case cases[] = {
        {bytes, 2, "PlotPage", "Expected a PlotPage block, found a MorvelMainWindow block."},
        {bytes, 1, "MorvelMainWindow",
         "The MorvelMainWindow block has version 2; this program reads versions up to 1."},
        {bytes.left(bytes.size() - 3), 2, "MorvelMainWindow", "The MorvelMainWindow block is truncated."},
        {QByteArray("not a block at all"), 2, "MorvelMainWindow", "The data hold no MorvelMainWindow block here."},
        {QByteArray(), 2, "MorvelMainWindow", "The data hold no MorvelMainWindow block here."},
    };
    for (const Case& c : cases) {
        QBuffer buffer;
        buffer.setData(c.data);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        try {
            RestoreBlock block(in, c.highest, c.name);
            ADD_FAILURE() << "accepted for " << c.message;
        } catch (const Exception& e) {
            EXPECT_STREQ(c.message, e.what());
        }
    }
}

TEST(SaveBlock, aDamagedLengthOnASequentialDeviceAllocatesNoMoreThanTheDataThereAre) {
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // A header written by hand: a number, the name, version 1 and a length of 2^40, about
        // 1.1e12 bytes, while only the 4 bytes of one qint32 follow.
        out << quint32(0x4D42534Bu) << QString("View") << quint32(1) << (quint64(1) << 40);
        out << qint32(5);
    }
    Pipe pipe(bytes);
    pipe.open(QIODevice::ReadOnly);
    QDataStream in(&pipe);
    // The constructor itself has to throw, before a caller reads a single field.
    EXPECT_THROW(RestoreBlock(in, 1, "View"), Exception);
}

TEST(SaveBlock, aBlockReadPastItsEndIsDamaged) {
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        {
            SaveBlock block(out, 1, "Short");
            out << qint32(1);
        }
        // This field gives the read past the end something to take, so that running out of data is
        // not what fails.
        out << qint32(2);
    }
    QDataStream in(bytes);
    RestoreBlock block(in, 1, "Short");
    qint32 a = 0, b = 0;
    in >> a >> b; // the second read takes the next field
    // The block holds one qint32, 4 bytes, and the two reads ask for 8. Besides the exception the
    // stream's status turns bad, so code that checks only the status notices too.
    EXPECT_THROW(block.end(), Exception);
    EXPECT_EQ(QDataStream::ReadCorruptData, in.status());
}

} // namespace
