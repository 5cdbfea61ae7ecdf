#pragma once
// Named, versioned blocks of a QDataStream. A block is written as
//
//   quint32 0x4D42534B ("MBSK"), QString class name, quint32 version,
//   quint64 length of the content, the content
//
// so a reader checks the name and the version before it reads, and skips
// whatever a newer writer put into the block after the fields it knows.
// The length is patched in when the block closes (a sequential device gets
// the content through a buffer instead).

#include <QBuffer>
#include <QDataStream>
#include <QString>

namespace morvel3d {

class SaveBlock {
public:
    SaveBlock() = default;
    SaveBlock(QDataStream& stream, quint32 version, const QString& className);
    // Closes the block.
    ~SaveBlock();
    SaveBlock(const SaveBlock&) = delete;
    SaveBlock& operator=(const SaveBlock&) = delete;

    // Opens the block: writes the header with its length still unknown.
    void saveHeader(QDataStream& stream, quint32 version, const QString& className);
    // Writes the length; the destructor does it for a block still open.
    void close();

private:
    QDataStream* stream_ = nullptr;
    qint64 lengthAt_ = -1; // device position of the length field
    QIODevice* outer_ = nullptr;
    QBuffer* buffer_ = nullptr; // content of a block on a sequential device
};

class RestoreBlock {
public:
    // The writer of the data read now was a 64-bit build (the main window's
    // project block says so).
    static bool sixtyFour_;

    RestoreBlock() = default;
    // restoreHeader on the stream.
    RestoreBlock(QDataStream& stream, quint32 highestVersion, const QString& className);
    // Skips what was not read; a block read past its end leaves the stream
    // with the status ReadCorruptData.
    ~RestoreBlock();
    RestoreBlock(const RestoreBlock&) = delete;
    RestoreBlock& operator=(const RestoreBlock&) = delete;

    // Reads the header and returns the stored version. Throws Exception
    // when the stream holds no block here, a block of another class, one of
    // a version above highestVersion, or one longer than the data left.
    quint32 restoreHeader(QDataStream& stream, quint32 highestVersion, const QString& className);
    quint32 version() const { return version_; }
    // Bytes of the block not read yet.
    qint64 remaining() const;
    // Moves the stream to the block's end. Throws Exception when the block
    // was read past its end or the stream failed inside it.
    void end();

private:
    void finish(bool raise);

    QDataStream* stream_ = nullptr;
    QString className_;
    quint32 version_ = 0;
    qint64 end_ = -1; // device position of the block's end
    QIODevice* outer_ = nullptr;
    QBuffer* buffer_ = nullptr;
};

} // namespace morvel3d
