#pragma once
// A video file of a sequence of frames: an AVI file with one Cinepak
// ("cvid") video stream at the smaller of the asked frame rate and 40
// frames a second, in the format of the first frame; every frame is a key
// frame. Built with FFmpeg's libavformat and libavcodec when the build has
// them (DRAVO_HAVE_FFMPEG); without them open answers REGDB_E_CLASSNOTREG.
//
// Every step's result is kept as a code and its text (resultText); a
// failure marks the writer failed, and addFrame refuses while it is, until
// a later step succeeds again (a new open). Codes are those of the video
// interface: failure codes of the interface facility, 0x80044000 plus the
// error number, and REGDB_E_CLASSNOTREG.
//
//   Empty -> open -> streaming (first frame) -> closed (close, destruction)
//
// Nothing is shown and nothing is thrown.

#include <QByteArray>
#include <QString>

class QImage;

namespace morvel3d {

class AviWriter {
public:
    enum Result : quint32 {
        Success = 0,
        ClassNotRegistered = 0x80040154u, // REGDB_E_CLASSNOTREG
        Unsupported = 0x80044000u + 101,
        BadFormat = 0x80044000u + 102,
        Memory = 0x80044000u + 103,
        Internal = 0x80044000u + 104,
        BadFlags = 0x80044000u + 105,
        BadParam = 0x80044000u + 106,
        BadSize = 0x80044000u + 107,
        BadHandle = 0x80044000u + 108,
        FileRead = 0x80044000u + 109,
        FileWrite = 0x80044000u + 110,
        FileOpen = 0x80044000u + 111,
        Compressor = 0x80044000u + 112,
        NoCompressor = 0x80044000u + 113,
        ReadOnly = 0x80044000u + 114,
        BufferTooSmall = 0x80044000u + 116,
        CantCompress = 0x80044000u + 117,
        UserAbort = 0x80044000u + 198,
        Error = 0x80044000u + 199
    };
    // The highest frame rate of a stream.
    static constexpr int maxFrameRate = 40;

    AviWriter();
    ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // The video library's start and end for the program (nothing to do
    // with FFmpeg; kept for the program's entry).
    static void initializeAviLibrary() {}
    static void shutdownAviLibrary() {}

    // The text of a result code ("unknown avi result code" for others).
    static QByteArray textOf(quint32 code);

    // Refused (false, nothing changed) while a file is open.
    bool open(const QString& fileName, int frameRate);
    // One frame; the first sets the stream's size and format, later frames
    // of another size are refused (AVIERR_BADSIZE).
    bool addFrame(const QImage& frame);
    // Ends the stream and the file; nothing when none is open. The result
    // text and the failed state stay.
    void close();

    // Keeps the code's text; true for success (clearing failed).
    bool checkResult(quint32 code);
    const QByteArray& resultText() const { return resultText_; }
    bool failed() const { return failed_; }
    bool isOpen() const;
    // The stream's rate: min(frame rate, 40).
    int streamRate() const;
    int framesWritten() const { return frames_; }

private:
    struct Codec;
    bool prepare(const QImage& frame);
    bool fail(quint32 code);

    Codec* codec_ = nullptr; // the open file and its stream
    int frameRate_ = 0;
    int frames_ = 0;
    QByteArray resultText_;
    bool failed_ = false;
};

} // namespace morvel3d
