/*
 * Writes and reads length-prefixed blocks on a QDataStream. On a seekable device the writer leaves
 * a zero length and patches it on closing, while on a sequential one both sides swap a QBuffer in
 * as the stream's device until the block ends. The stream and its device must therefore outlive
 * the open block, and nested blocks must close innermost first. In both classes a non-null stream_
 * marks an open block.
 */
#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

namespace morvel3d {

namespace {

constexpr quint32 blockMarker = 0x4D42534Bu;
// the longest class name a header may carry, in bytes of its encoding
constexpr quint32 longestName = 512;

} // namespace

bool RestoreBlock::sixtyFour_ = true;

SaveBlock::SaveBlock(QDataStream& stream, quint32 version, const QString& className) {
    saveHeader(stream, version, className);
}

SaveBlock::~SaveBlock() {
    // An exception leaving a destructor would end the program, so it is swallowed here; call
    // close() directly to see it.
    try {
        close();
    } catch (...) {
    }
}

void SaveBlock::saveHeader(QDataStream& stream, quint32 version, const QString& className) {
    // A reused object finishes its earlier block first; otherwise the new header would land inside
    // that block.
    close();
    stream_ = &stream;
    stream << blockMarker << className << version;
    QIODevice* device = stream.device();
    if (device && !device->isSequential()) {
        // Taken before the placeholder is written, so it points at the length field itself.
        lengthAt_ = device->pos();
        stream << quint64(0);
    } else {
        outer_ = device;
        buffer_ = new QBuffer;
        buffer_->open(QIODevice::WriteOnly);
        // From here the caller's writes go to the buffer. A block nested in this one finds a
        // seekable device and patches its length in place.
        stream.setDevice(buffer_);
    }
}

void SaveBlock::close() {
    if (!stream_) return;
    QDataStream& stream = *stream_;
    // Cleared first, so a second close(), such as the destructor's after an explicit one, does
    // nothing.
    stream_ = nullptr;
    if (buffer_) {
        const QByteArray content = buffer_->data();
        // The real device must be back before the length and the content are written, or they
        // would go into the buffer.
        stream.setDevice(outer_);
        delete buffer_;
        buffer_ = nullptr;
        outer_ = nullptr;
        stream << quint64(content.size());
        stream.writeRawData(content.constData(), content.size());
        return;
    }
    QIODevice* device = stream.device();
    if (!device || lengthAt_ < 0 || stream.status() != QDataStream::Ok) return;
    const qint64 end = device->pos();
    // With the length field at 100 and 20 bytes of content, end is 128 and the length 128 - 100 -
    // 8 = 20.
    const quint64 length = quint64(end - lengthAt_ - qint64(sizeof(quint64)));
    if (!device->seek(lengthAt_)) {
        stream.setStatus(QDataStream::WriteFailed);
        return;
    }
    stream << length;
    // Returns to the end, or the next write would overwrite the content.
    if (!device->seek(end)) stream.setStatus(QDataStream::WriteFailed);
    lengthAt_ = -1;
}

RestoreBlock::RestoreBlock(QDataStream& stream, quint32 highestVersion, const QString& className) {
    restoreHeader(stream, highestVersion, className);
}

RestoreBlock::~RestoreBlock() { finish(false); }

quint32 RestoreBlock::restoreHeader(QDataStream& stream, quint32 highestVersion, const QString& className) {
    finish(false);
    quint32 marker = 0;
    stream >> marker;
    if (stream.status() != QDataStream::Ok || marker != blockMarker)
        throw Exception("The data hold no %1 block here.", className);
    quint32 nameBytes = 0;
    if (stream.device() && !stream.device()->isSequential() && stream.device()->bytesAvailable() >= 4) {
        // Peeks at the byte count QDataStream stores ahead of a string, so an absurd count is
        // refused before the string is read. The raw bytes are put together as big-endian and
        // swapped for a little-endian stream: 10 00 00 00 gives 0x10000000, then 0x10, or 16
        // bytes.
        const QByteArray peek = stream.device()->peek(4);
        nameBytes = (quint32(quint8(peek[0])) << 24) | (quint32(quint8(peek[1])) << 16) |
                    (quint32(quint8(peek[2])) << 8) | quint32(quint8(peek[3]));
        if (stream.byteOrder() == QDataStream::LittleEndian)
            nameBytes =
                (nameBytes >> 24) | ((nameBytes >> 8) & 0xFF00u) | ((nameBytes << 8) & 0xFF0000u) | (nameBytes << 24);
    }
    // 0xFFFFFFFF marks a null string, which goes on to the name comparison. The limit of 512 bytes
    // is 256 UTF-16 units.
    if (nameBytes != 0xFFFFFFFFu && nameBytes > longestName)
        throw Exception("The data hold no %1 block here.", className);
    QString name;
    quint32 version = 0;
    quint64 length = 0;
    stream >> name >> version >> length;
    if (stream.status() != QDataStream::Ok) throw Exception("The %1 block is truncated.", className);
    if (name != className) throw Exception("Expected a %1 block, found a %2 block.", className, name);
    if (version > highestVersion)
        throw Exception("The %1 block has version %2; this program reads versions up to %3.", className, version,
                        highestVersion);
    QIODevice* device = stream.device();
    if (!device) throw Exception("The %1 block is truncated.", className);
    if (!device->isSequential()) {
        // Compared unsigned, so a huge length cannot turn negative; once it passes, the cast to
        // qint64 below fits.
        if (length > quint64(device->size() - device->pos())) throw Exception("The %1 block is truncated.", className);
        end_ = device->pos() + qint64(length);
    } else {
        // read the content ahead, in chunks, so a damaged length allocates
        // no more than the data there are
        QByteArray content;
        while (quint64(content.size()) < length) {
            const qint64 chunk = qint64(qMin<quint64>(length - quint64(content.size()), 1u << 20));
            const QByteArray part = device->read(chunk);
            // An empty read throws instead of waiting for more data. A length of 2.5 MiB is read
            // in chunks of at most 1, 1 and 0.5 MiB.
            if (part.isEmpty()) throw Exception("The %1 block is truncated.", className);
            content += part;
        }
        outer_ = device;
        buffer_ = new QBuffer;
        buffer_->setData(content);
        buffer_->open(QIODevice::ReadOnly);
        stream.setDevice(buffer_);
        // Positions now count from the start of the buffer, not of the outer device.
        end_ = content.size();
    }
    // Set only after the checks have passed, so a refused header leaves this object closed and its
    // destructor does not move the stream.
    stream_ = &stream;
    className_ = className;
    version_ = version;
    return version;
}

qint64 RestoreBlock::remaining() const {
    if (!stream_ || !stream_->device()) return 0;
    // Clamped to 0 when the reader has gone past the end.
    return qMax<qint64>(0, end_ - stream_->device()->pos());
}

void RestoreBlock::end() { finish(true); }

void RestoreBlock::finish(bool raise) {
    if (!stream_) return;
    QDataStream& stream = *stream_;
    stream_ = nullptr;
    QIODevice* device = stream.device();
    // Status and position are taken before the buffer is removed, since the outer device's
    // position says nothing about the block.
    const bool failed = stream.status() != QDataStream::Ok;
    const bool overrun = device && device->pos() > end_;
    if (buffer_) {
        stream.setDevice(outer_);
        delete buffer_;
        buffer_ = nullptr;
        outer_ = nullptr;
    } else if (device && !overrun) {
        device->seek(end_);
    }
    if (overrun || failed) {
        // QDataStream keeps its first error, so a stream that had already failed retains that
        // status.
        stream.setStatus(QDataStream::ReadCorruptData);
        if (raise) throw Exception("The %1 block is damaged.", className_);
    }
}

} // namespace morvel3d
