/*
 * Pins the byte layout shared by a set-up QDataStream, PackedWriter and PackedReader. The stream
 * is first checked against literal bytes, then serves as the reference: the writer must produce
 * the same bytes as the stream, and the reader must return the values the stream wrote. Bytes are
 * compared rather than values wherever equality would hide a difference, as with NaN or negative
 * zero.
 */
#include "core/DataStreamSetup.h"
#include "core/PackedReader.h"
#include "core/PackedWriter.h"

#include <QByteArray>
#include <QDataStream>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(DataStreamSetup, pinsQtDefaultsWhateverTheStreamHadBefore) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Version, byte order and precision all start away from the expected result, so a setting that
    // setup left alone would show in the version or the bytes below.
    out.setVersion(QDataStream::Qt_4_0);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    morvellattice::setupDataStream(out);
    EXPECT_EQ(out.version(), int(QDataStream::Qt_5_15));
    out << qint32(1) << 1.0 << true << qint64(-2);
    // Big-endian, with 1.0 as an eight-byte double: 4 + 8 + 1 + 8 = 21 bytes. The length is
    // explicit because the literal starts with zero bytes, where a plain C string would end.
    EXPECT_EQ(bytes, QByteArray("\x00\x00\x00\x01"
                                "\x3f\xf0\x00\x00\x00\x00\x00\x00"
                                "\x01"
                                "\xff\xff\xff\xff\xff\xff\xff\xfe",
                                21));
}

TEST(PackedWriter, writesTheBytesOfTheSetUpStreamForEveryFieldType) {
    using morvellattice::PackedWriter;
    const struct Case {
        const char* name;
        // Each function sends the same values in the same order to both sinks; a plain pointer
        // suffices as the lambdas capture nothing.
        void (*write)(QDataStream&, PackedWriter&);
    } cases[] = {
        {"bools",
         [](QDataStream& s, PackedWriter& w) {
             s << true << false;
             w << true << false;
         }},
        {"32-bit integers",
         [](QDataStream& s, PackedWriter& w) {
             s << qint32(-7) << quint32(0xFFFFFFFFu) << qint32(0x01020304);
             w << qint32(-7) << quint32(0xFFFFFFFFu) << qint32(0x01020304);
         }},
        {"64-bit integers",
         [](QDataStream& s, PackedWriter& w) {
             s << qint64(-2) << quint64(0x0102030405060708ull);
             w << qint64(-2) << quint64(0x0102030405060708ull);
         }},
        {"doubles with a NaN, an infinity and a negative zero",
         [](QDataStream& s, PackedWriter& w) {
             // 1e-310 is subnormal, so its bits are lost if anything flushes small values to zero.
             const double v[] = {1.0, -0.0, std::nan(""), -std::numeric_limits<double>::infinity(), 1e-310};
             for (double d : v) {
                 s << d;
                 w << d;
             }
         }},
        {"a float, widened",
         [](QDataStream& s, PackedWriter& w) {
             s << 0.1f;
             w << 0.1f;
         }},
        {"null, empty and non-Latin strings",
         [](QDataStream& s, PackedWriter& w) {
             // Null and empty strings compare equal in Qt, but QDataStream writes different length
             // fields for them, which the writer has to reproduce.
             const QString v[] = {QString(), QStringLiteral(""), QStringLiteral("lattice"),
                                  QString::fromUtf8("\xc3\xa9\xe2\x82\xac")};
             for (const QString& t : v) {
                 s << t;
                 w << t;
             }
         }},
        {"raw bytes",
         [](QDataStream& s, PackedWriter& w) {
             s.writeRawData("\x00\x7f\x80", 3);
             w.writeRawData("\x00\x7f\x80", 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray expected;
        QDataStream s(&expected, QIODevice::WriteOnly);
        morvellattice::setupDataStream(s);
        PackedWriter w;
        w << qint32(5); // the writer appends to what it holds
        s << qint32(5);
        c.write(s, w);
        EXPECT_EQ(QByteArray(w.data(), int(w.size())).toHex().toStdString(), expected.toHex().toStdString());
    }
}

TEST(PackedReader, readsWhatTheSetUpStreamWroteAndGivesZeroPastTheEnd) {
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    morvellattice::setupDataStream(s);
    s << qint64(-3) << qint32(0x01020304) << quint32(0xFFFFFFFEu) << true << qint8(2) << -0.0 << 1e-310 << 0.1f;
    // Fed in raw because writing a bool could not produce this byte; the reader must still take it
    // as true.
    s.writeRawData("\x05", 1); // a bool byte other than 0 or 1
    s << qint32(9);

    // The full stream is 47 bytes and the reader gets 45: the fields up to the raw byte take 43,
    // leaving two of the last int's four.
    morvellattice::PackedReader r(bytes.constData(), size_t(bytes.size()) - 2); // the last int cut short
    qint64 a = 0;
    qint32 b = 0;
    quint32 c = 0;
    bool d = false, h = false;
    qint8 e = 0;
    double f = 1.0, g = 0.0;
    float k = 0.0f;
    // Reads must follow the order of the writes, as the bytes carry no field types.
    r >> a >> b >> c >> d >> e >> f >> g >> k >> h;
    EXPECT_EQ(a, -3);
    EXPECT_EQ(b, 0x01020304);
    EXPECT_EQ(c, 0xFFFFFFFEu);
    EXPECT_TRUE(d);
    EXPECT_EQ(e, 2);
    // -0.0 == 0.0 holds, so only the sign bit tells them apart.
    EXPECT_TRUE(f == 0.0 && std::signbit(f));
    EXPECT_EQ(g, 1e-310);
    EXPECT_EQ(k, 0.1f);
    EXPECT_TRUE(h);
    EXPECT_FALSE(r.pastEnd());
    // Starts nonzero so that the 0 expected below must come from the reader.
    qint32 cut = 7;
    r >> cut;
    EXPECT_EQ(cut, 0);
    EXPECT_TRUE(r.pastEnd());
    // The failed read leaves the position at the end, 45, not at 43 where the cut int began.
    EXPECT_EQ(r.position(), size_t(bytes.size()) - 2);
}
