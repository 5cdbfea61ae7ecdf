#pragma once
// The end of a state file as this kernel writes it. The file is
//
//   offset 0    20 bytes   SHA-1 of the project content the state belongs to
//   offset 20              the lattice state (LatticeInterface::archive)
//   then                   the trailer:
//     int32    tag 0x54535644 ("DVST")
//     int32    n, the 16-byte records that follow
//     uint32   trailer version (1)
//     uint32   r, the bytes of the run record (at most maxRunRecord)
//     r bytes  the run record: what a run left for the next one to go on
//              from (empty unless the console engine wrote one)
//     zeros    up to a whole number of records
//     uint64   body length: the bytes from offset 20 to the tag
//     20 bytes SHA-1 of every byte from offset 20 to the end of the length
//     8 bytes  the end mark "DVSTEND1"
//
// all integers little-endian. A reader of the plain format takes the trailer
// for the legacy stage section of the body (an int32, a count, records of a
// double and two int32) and skips it, so the file stays readable without
// it. A file that does not end in the end mark is a state without a trailer
// (written by another program) and is read as before.

#include <QByteArray>
#include <QString>

#include <cstdint>

class QIODevice;

namespace morvellattice {

class StateFileTrailer {
public:
    static constexpr int headerBytes = 20; // the project digest
    static constexpr int digestBytes = 20; // SHA-1
    static constexpr int recordBytes = 16;
    static constexpr int maxRunRecord = 4096;
    // The fixed bytes: tag, count, version, run record length, body
    // length, digest, end mark.
    static constexpr int fixedBytes = 4 + 4 + 4 + 4 + 8 + digestBytes + 8;

    // The hashed part of the trailer after a body of bodyLength bytes:
    // tag to body length. runRecord must not exceed maxRunRecord.
    static QByteArray hashedPart(const QByteArray& runRecord, uint64_t bodyLength);
    // The digest (of the body and hashedPart) followed by the end mark.
    static QByteArray closingPart(const QByteArray& digest);

    enum class Kind {
        Plain,   // no trailer: a state as other programs write it
        Checked, // a trailer whose digest matches the bytes it covers
        Damaged  // a trailer that is cut, altered or does not match
    };
    struct Inspection {
        Kind kind = Kind::Plain;
        QByteArray runRecord; // Checked only
        QString reason;       // Damaged only: what is wrong
    };
    // Looks for the trailer at the end of file (random access, open for
    // reading; its position is left undefined) and, when there is one,
    // hashes what it covers. A read error is Damaged.
    static Inspection inspect(QIODevice& file);
};

} // namespace morvellattice
