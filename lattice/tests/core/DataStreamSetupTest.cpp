#include "core/DataStreamSetup.h"

#include <QByteArray>
#include <QDataStream>

#include <gtest/gtest.h>

TEST(DataStreamSetup, pinsQtDefaultsWhateverTheStreamHadBefore) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_0);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    morvellattice::setupDataStream(out);
    EXPECT_EQ(out.version(), int(QDataStream::Qt_5_15));
    out << qint32(1) << 1.0 << true << qint64(-2);
    EXPECT_EQ(bytes, QByteArray("\x00\x00\x00\x01"
                                "\x3f\xf0\x00\x00\x00\x00\x00\x00"
                                "\x01"
                                "\xff\xff\xff\xff\xff\xff\xff\xfe",
                                21));
}
