/*
 * Builds and checks the trailer that closes a state file after its header and body. hashedPart
 * gives the bytes from the tag to the body length, and closingPart adds the digest and the end
 * mark. inspect works from the end backwards: the end mark shows that a trailer exists, the body
 * length before the digest leads to the tag, and the digest is computed only once the sizes agree.
 */
#include "core/StateFileTrailer.h"

#include "core/Sha1.h"

#include <QIODevice>

#include <vector>

namespace morvellattice {

namespace {

constexpr uint32_t trailerTag = 0x54535644u; // "DVST" in file order
constexpr uint32_t trailerVersion = 1;
constexpr char endMark[] = "DVSTEND1";
// Leaves out the terminating zero of the endMark array.
constexpr int endMarkBytes = 8;
constexpr qint64 hashBlock = 4 << 20;

void putLittleEndian(QByteArray& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(char((v >> (8 * i)) & 0xffu));
}

// The cast to unsigned char matters: a negative char would be sign-extended and set all the higher
// bits of v.
uint64_t getLittleEndian(const char* in, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint64_t(static_cast<unsigned char>(in[i])) << (8 * i);
    return v;
}

// Zeros after the run record so that the records after the count fill
// whole 16-byte records.
int paddingAfter(int runRecordBytes) {
    const int unpadded = StateFileTrailer::fixedBytes - 8 + runRecordBytes;
    // Version, run length, body length, digest and end mark take 4 + 4 + 8 + 20 + 8 = 44 bytes. An
    // empty run record thus gets 4 zeros (48 bytes, 3 records); one of 20 bytes makes 64 and gets
    // none, the outer remainder turning 16 into 0.
    return (StateFileTrailer::recordBytes - unpadded % StateFileTrailer::recordBytes) % StateFileTrailer::recordBytes;
}

// A short read counts as a failure, so out is complete whenever this returns true.
bool readAt(QIODevice& file, qint64 position, char* out, qint64 n) {
    return file.seek(position) && file.read(out, n) == n;
}

StateFileTrailer::Inspection damaged(const QString& reason) {
    StateFileTrailer::Inspection result;
    result.kind = StateFileTrailer::Kind::Damaged;
    result.reason = reason;
    return result;
}

} // namespace

QByteArray StateFileTrailer::hashedPart(const QByteArray& runRecord, uint64_t bodyLength) {
    const int r = runRecord.size();
    const int padding = paddingAfter(r);
    // The count covers what follows it, digest and end mark included, but neither the tag nor
    // itself.
    const int records = (fixedBytes - 8 + r + padding) / recordBytes;
    QByteArray out;
    out.reserve(fixedBytes - digestBytes - endMarkBytes + r + padding);
    putLittleEndian(out, trailerTag, 4);
    putLittleEndian(out, uint32_t(records), 4);
    putLittleEndian(out, trailerVersion, 4);
    putLittleEndian(out, uint32_t(r), 4);
    out.append(runRecord);
    out.append(QByteArray(padding, '\0'));
    putLittleEndian(out, bodyLength, 8);
    return out;
}

QByteArray StateFileTrailer::closingPart(const QByteArray& digest) {
    return digest + QByteArray(endMark, endMarkBytes);
}

StateFileTrailer::Inspection StateFileTrailer::inspect(QIODevice& file) {
    const qint64 size = file.size();
    constexpr int tailBytes = 8 + digestBytes + endMarkBytes;
    // A file too short for a trailer, or without the end mark, gets a default Inspection and not a
    // damaged one.
    if (size < headerBytes + fixedBytes) return {};
    char tail[tailBytes];
    if (!readAt(file, size - tailBytes, tail, tailBytes)) return damaged(QStringLiteral("its end cannot be read"));
    if (QByteArray(tail + 8 + digestBytes, endMarkBytes) != QByteArray(endMark, endMarkBytes)) return {};

    const uint64_t bodyLength = getLittleEndian(tail, 8);
    const QByteArray stored(tail + 8, digestBytes);
    // The tag, count, version and run record length follow the body.
    const qint64 roomForBody = size - headerBytes - fixedBytes;
    // Compared unsigned and before the cast to qint64, so a huge length cannot turn into a
    // negative position. It also guarantees that the 16 bytes read at tagAt lie within the file.
    if (bodyLength > uint64_t(roomForBody))
        return damaged(
            QStringLiteral("its trailer names a state of %1 bytes in a file of %2").arg(bodyLength).arg(size));
    const qint64 tagAt = headerBytes + qint64(bodyLength);
    char head[16];
    if (!readAt(file, tagAt, head, 16)) return damaged(QStringLiteral("its trailer cannot be read"));
    const uint32_t tag = uint32_t(getLittleEndian(head, 4));
    const uint64_t records = getLittleEndian(head + 4, 4);
    const uint32_t version = uint32_t(getLittleEndian(head + 8, 4));
    const uint64_t runBytes = getLittleEndian(head + 12, 4);
    if (tag != trailerTag) return damaged(QStringLiteral("its trailer does not begin where its length says"));
    if (version != trailerVersion)
        return damaged(QStringLiteral("its trailer has version %1, which this program does not read").arg(version));
    // The run length is bounded first because the next condition casts it to int. The record count
    // must then match that length, and the trailer must end exactly at the end of the file.
    if (runBytes > uint64_t(maxRunRecord) ||
        records * recordBytes != uint64_t(fixedBytes - 8 + int(runBytes) + paddingAfter(int(runBytes))) ||
        tagAt + 8 + qint64(records * recordBytes) != size)
        return damaged(QStringLiteral("its trailer is cut or altered"));

    QByteArray runRecord(int(runBytes), '\0');
    if (runBytes > 0 && !readAt(file, tagAt + 16, runRecord.data(), qint64(runBytes)))
        return damaged(QStringLiteral("its trailer cannot be read"));

    Sha1 hash;
    if (!file.seek(headerBytes)) return damaged(QStringLiteral("it cannot be read"));
    std::vector<char> block(static_cast<size_t>(hashBlock));
    // Covers the body and the trailer up to the digest, but not the header: a changed header byte
    // does not alter the result. Reading in 4 MiB blocks keeps memory use independent of the
    // file's size.
    for (qint64 left = size - headerBytes - digestBytes - endMarkBytes; left > 0;) {
        const qint64 got = file.read(block.data(), std::min(left, hashBlock));
        if (got <= 0) return damaged(QStringLiteral("it cannot be read to its end"));
        hash.addData(block.data(), size_t(got));
        left -= got;
    }
    if (hash.result() != stored) return damaged(QStringLiteral("its content does not match its digest"));

    Inspection result;
    result.kind = Kind::Checked;
    result.runRecord = runRecord;
    return result;
}

} // namespace morvellattice
