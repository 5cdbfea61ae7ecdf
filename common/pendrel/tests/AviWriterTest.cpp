// The video writer: the texts of its result codes, the refusals before and
// after open, the stream's rate cap, and three frames written as a Cinepak
// AVI read back by FFmpeg.

#include "support/QtPrinters.h"

#include "AviWriter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#ifdef DRAVO_HAVE_FFMPEG
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}
#endif

namespace {

using morvel3d::AviWriter;

// A picture of one solid colour. The default size of 64 x 48 is also what the video test expects
// to read back from the file.
QImage frame(QColor colour, QSize size = QSize(64, 48)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// checkResult stores the code and returns true for 0 alone; resultText and failed then answer from
// what was stored. A code without an entry still counts as a failure and gets the general text.
TEST(AviWriter, everyResultCodeHasItsText) {
    struct Case {
        quint32 code;
        const char* text;
    };
    const Case cases[] = {
        {AviWriter::Success, "Success"},
        {0x80040154u,
         "REGDB_E_CLASSNOTREG: According to the registry, the type of file specified does not have a handler to "
         "process it"},
        {0x80044065u, "AVIERR_UNSUPPORTED: compression is not supported for this type of data"},
        {AviWriter::BadHandle, "AVIERR_BADHANDLE"},
        {AviWriter::FileOpen, "AVIERR_FILEOPEN: disk error while opening file"},
        {0x80044071u, "AVIERR_NOCOMPRESSOR: a suitable compressor could not be found"},
        {0x80044073u, "unknown avi result code"}, // error number 115 has no text of its own
        {AviWriter::Error, "AVIERR_ERROR"},
        {12345u, "unknown avi result code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new writer for each case, so that no failure is carried over from the case before.
        AviWriter w;
        EXPECT_EQ(c.code == 0, w.checkResult(c.code));
        EXPECT_EQ(QByteArray(c.text), w.resultText());
        EXPECT_EQ(c.code != 0, w.failed());
    }
}

TEST(AviWriter, refusesFramesWithoutAFileUntilOneIsOpen) {
    QTemporaryDir dir;
    // Declared after the folder and so destroyed before it: the writer has let go of its file when
    // the folder is removed.
    AviWriter w;
    EXPECT_FALSE(w.addFrame(frame(Qt::red)));
    EXPECT_EQ("AVIERR_BADHANDLE", w.resultText());
    EXPECT_TRUE(w.failed());
    EXPECT_FALSE(w.addFrame(frame(Qt::red))); // refused while failed
#ifdef DRAVO_HAVE_FFMPEG
    // A successful open clears the earlier failure, so the writer can be used again without being
    // replaced.
    ASSERT_TRUE(w.open(dir.filePath("a.avi"), 60));
    EXPECT_EQ("Success", w.resultText());
    EXPECT_FALSE(w.failed());
    EXPECT_EQ(40, w.streamRate());                   // capped
    // The refused second open leaves the first file and its rate as they were.
    EXPECT_FALSE(w.open(dir.filePath("b.avi"), 25)); // one file at a time
    EXPECT_EQ(40, w.streamRate());
    // A null image is refused with a code of its own, unlike the missing file above.
    EXPECT_FALSE(w.addFrame(QImage()));
    EXPECT_EQ("AVIERR_BADPARAM", w.resultText());
    w.close();
    w.close(); // nothing left to release
    EXPECT_FALSE(w.isOpen());
    // After close the same writer opens another file, although its last frame had failed. 25 is
    // below the cap and is kept as asked.
    ASSERT_TRUE(w.open(dir.filePath("b.avi"), 25));
    EXPECT_EQ(25, w.streamRate());
    w.close();
    EXPECT_FALSE(w.open(dir.filePath("no/such/folder/c.avi"), 25));
    EXPECT_EQ("AVIERR_FILEOPEN: disk error while opening file", w.resultText());
#else
    // Built without FFmpeg, open fails with the text for a missing handler.
    EXPECT_FALSE(w.open(dir.filePath("a.avi"), 25));
    EXPECT_TRUE(w.resultText().startsWith("REGDB_E_CLASSNOTREG"));
#endif
}

#ifdef DRAVO_HAVE_FFMPEG
// Three frames give a file of one Cinepak stream of three key frames at
// the asked rate and the first frame's size; a frame of another size is
// refused.
TEST(AviWriter, threeFramesMakeACinepakVideo) {
    QTemporaryDir dir;
    const QString name = dir.filePath("movie.avi");
    {
        // There is no call to close here: leaving the scope destroys the writer, which must
        // complete the file before it is read below.
        AviWriter w;
        ASSERT_TRUE(w.open(name, 25));
        for (QColor c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
            ASSERT_TRUE(w.addFrame(frame(c))) << w.resultText().constData();
        EXPECT_FALSE(w.addFrame(frame(Qt::white, QSize(32, 32))));
        EXPECT_EQ("AVIERR_BADSIZE", w.resultText());
        // The refused frame is not counted.
        EXPECT_EQ(3, w.framesWritten());
    }
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("RIFF"));
    // A RIFF file starts with its four-letter mark and a four-byte size, so the form type stands
    // at offset 8. "cvid" is the four-letter code of Cinepak.
    EXPECT_EQ("AVI ", bytes.mid(8, 4));
    EXPECT_TRUE(bytes.contains("cvid"));

    // Must be null: avformat_open_input then allocates the context itself, and
    // avformat_close_input frees it.
    AVFormatContext* input = nullptr;
    ASSERT_EQ(0, avformat_open_input(&input, name.toLocal8Bit().constData(), nullptr, nullptr));
    ASSERT_GE(avformat_find_stream_info(input, nullptr), 0);
    ASSERT_EQ(1u, input->nb_streams);
    const AVCodecParameters* p = input->streams[0]->codecpar;
    EXPECT_EQ(AV_CODEC_ID_CINEPAK, p->codec_id);
    EXPECT_EQ(64, p->width);
    EXPECT_EQ(48, p->height);
    EXPECT_EQ(25, av_q2d(input->streams[0]->avg_frame_rate));
    int packets = 0, keys = 0;
    AVPacket* packet = av_packet_alloc();
    // A negative result ends the loop at the end of the file. Each packet read holds a reference
    // to its data, which has to be dropped before the next read.
    while (av_read_frame(input, packet) >= 0) {
        ++packets;
        keys += (packet->flags & AV_PKT_FLAG_KEY) != 0;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&input);
    EXPECT_EQ(3, packets);
    EXPECT_EQ(3, keys);
}
#endif

} // namespace
