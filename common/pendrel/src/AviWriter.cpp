/*
 * Writes a sequence of images into an AVI file as Cinepak video through FFmpeg when
 * DRAVO_HAVE_FFMPEG is defined; otherwise open() fails and no file is made. open() creates the
 * container and the file, the first addFrame() sets up the encoder from that image's size through
 * prepare(), later frames must have the same size, and close() finishes the file. Results go
 * through checkResult(), whose failed_ flag turns away further frames until a new open() succeeds.
 */
#include "AviWriter.h"

#include <QImage>

#include <algorithm>
#include <cstring>

#ifdef DRAVO_HAVE_FFMPEG
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}
#endif

namespace morvel3d {

#ifdef DRAVO_HAVE_FFMPEG
struct AviWriter::Codec {
    AVFormatContext* format = nullptr;
    AVCodecContext* encoder = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool header = false;

    // The free calls accept pointers that are still null, so a half-built Codec can be deleted at
    // any stage; the file handle is closed first because it hangs on the format context freed
    // after it.
    ~Codec() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&encoder);
        if (format) {
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
    // Every packet the encoder has ready goes into the file.
    bool drain() {
        for (;;) {
            const int r = avcodec_receive_packet(encoder, packet);
            // EAGAIN means the encoder wants another frame first, and EOF that it has been
            // flushed; both are the normal end of the loop.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            // The encoder counts in frames, but writing the header may have given the stream a
            // different time base, so timestamps are converted before muxing.
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            const int w = av_interleaved_write_frame(format, packet);
            av_packet_unref(packet);
            if (w < 0) return false;
        }
    }
};
#else
struct AviWriter::Codec {};
#endif

AviWriter::AviWriter() = default;

AviWriter::~AviWriter() { close(); }

QByteArray AviWriter::textOf(quint32 code) {
    switch (code) {
    case Success:
        return "Success";
    case ClassNotRegistered:
        return "REGDB_E_CLASSNOTREG: According to the registry, the type of file specified does not have a handler "
               "to process it";
    case Unsupported:
        return "AVIERR_UNSUPPORTED: compression is not supported for this type of data";
    case BadFormat:
        return "AVIERR_BADFORMAT: corrupt file or unrecognized format";
    case Memory:
        return "AVIERR_MEMORY: insufficient memory";
    case Internal:
        return "AVIERR_INTERNAL: internal error";
    case BadFlags:
        return "AVIERR_BADFLAGS";
    case BadParam:
        return "AVIERR_BADPARAM";
    case BadSize:
        return "AVIERR_BADSIZE";
    case BadHandle:
        return "AVIERR_BADHANDLE";
    case FileRead:
        return "AVIERR_FILEREAD: disk error while reading file";
    case FileWrite:
        return "AVIERR_FILEWRITE: disk error while writing file";
    case FileOpen:
        return "AVIERR_FILEOPEN: disk error while opening file";
    case Compressor:
        return "AVIERR_COMPRESSOR";
    case NoCompressor:
        return "AVIERR_NOCOMPRESSOR: a suitable compressor could not be found";
    case ReadOnly:
        return "AVIERR_READONLY: file is read-only";
    case BufferTooSmall:
        return "AVIERR_BUFFERTOOSMALL";
    case CantCompress:
        return "AVIERR_CANTCOMPRESS";
    case UserAbort:
        return "AVIERR_USERABORT";
    case Error:
        return "AVIERR_ERROR";
    default:
        return "unknown avi result code";
    }
}

// Keeps the text and state of the latest result, so a Success here also clears an earlier failure;
// close() leaves both as they are.
bool AviWriter::checkResult(quint32 code) {
    resultText_ = textOf(code);
    failed_ = code != Success;
    return !failed_;
}

bool AviWriter::fail(quint32 code) { return checkResult(code); }

bool AviWriter::isOpen() const { return codec_ != nullptr; }

int AviWriter::streamRate() const { return std::min(frameRate_, maxFrameRate); }

bool AviWriter::open(const QString& fileName, int frameRate) {
    if (codec_) return false;
    frameRate_ = frameRate;
    frames_ = 0;
#ifdef DRAVO_HAVE_FFMPEG
    if (frameRate < 1) return fail(BadParam);
    auto* c = new Codec;
    const QByteArray name = fileName.toLocal8Bit();
    if (avformat_alloc_output_context2(&c->format, nullptr, "avi", name.constData()) < 0 || !c->format) {
        delete c;
        return fail(Memory);
    }
    if (avio_open(&c->format->pb, name.constData(), AVIO_FLAG_WRITE) < 0) {
        delete c;
        return fail(FileOpen);
    }
    // Ownership passes to codec_ only once the file is open, so after a failure above isOpen()
    // stays false and Codec's destructor has done the clean-up.
    codec_ = c;
    return checkResult(Success);
#else
    Q_UNUSED(fileName);
    return fail(ClassNotRegistered);
#endif
}

bool AviWriter::prepare(const QImage& frame) {
    if (failed_) return false;
#ifdef DRAVO_HAVE_FFMPEG
    // A non-null encoder marks the set-up as done; a set-up that broke off halfway may leave one
    // too, but failed_ has already turned that call away.
    if (codec_ && codec_->encoder) return true;
#endif
    if (!codec_) return fail(BadHandle);
    if (frame.isNull()) return fail(BadParam);
#ifdef DRAVO_HAVE_FFMPEG
    const AVCodec* cinepak = avcodec_find_encoder(AV_CODEC_ID_CINEPAK);
    if (!cinepak) return fail(NoCompressor);
    Codec* c = codec_;
    c->stream = avformat_new_stream(c->format, nullptr);
    c->encoder = avcodec_alloc_context3(cinepak);
    c->frame = av_frame_alloc();
    c->packet = av_packet_alloc();
    if (!c->stream || !c->encoder || !c->frame || !c->packet) return fail(Memory);
    c->encoder->width = frame.width();
    c->encoder->height = frame.height();
    c->encoder->pix_fmt = AV_PIX_FMT_RGB24;
    // One tick is one frame: at a rate of 25, the frame with pts 50 appears at 50/25 = 2 seconds.
    c->encoder->time_base = AVRational{1, streamRate()};
    c->encoder->framerate = AVRational{streamRate(), 1};
    c->encoder->gop_size = 1; // every frame a key frame
    if (c->format->oformat->flags & AVFMT_GLOBALHEADER) c->encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c->encoder, cinepak, nullptr) < 0) {
        avcodec_free_context(&c->encoder);
        return fail(Unsupported);
    }
    c->stream->time_base = c->encoder->time_base;
    if (avcodec_parameters_from_context(c->stream->codecpar, c->encoder) < 0) return fail(Internal);
    if (avformat_write_header(c->format, nullptr) < 0) return fail(FileWrite);
    // close() writes the trailer only when this is set, since a trailer needs a header written
    // before it.
    c->header = true;
    c->frame->format = AV_PIX_FMT_RGB24;
    c->frame->width = frame.width();
    c->frame->height = frame.height();
    // The buffer is sized from format, width and height, so these must be set first.
    if (av_frame_get_buffer(c->frame, 0) < 0) return fail(Memory);
    return checkResult(Success);
#else
    return fail(NoCompressor);
#endif
}

bool AviWriter::addFrame(const QImage& frame) {
    if (failed_ || !prepare(frame)) return false;
    if (!codec_) return fail(BadHandle);
    if (frame.isNull()) return fail(BadParam);
#ifdef DRAVO_HAVE_FFMPEG
    Codec* c = codec_;
    if (frame.width() != c->encoder->width || frame.height() != c->encoder->height) return fail(BadSize);
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB888);
    // The encoder may still hold a reference to the previous frame's buffer; in that case this
    // gives the frame a buffer of its own.
    if (av_frame_make_writable(c->frame) < 0) return fail(Memory);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(c->frame->data[0] + y * c->frame->linesize[0], rgb.constScanLine(y), size_t(rgb.width()) * 3);
    c->frame->pts = frames_;
    c->frame->pict_type = AV_PICTURE_TYPE_I;
    if (avcodec_send_frame(c->encoder, c->frame) < 0) return fail(Compressor);
    if (!c->drain()) return fail(FileWrite);
    ++frames_;
    return checkResult(Success);
#else
    return fail(NoCompressor);
#endif
}

void AviWriter::close() {
    if (!codec_) return;
#ifdef DRAVO_HAVE_FFMPEG
    Codec* c = codec_;
    if (c->header) {
        // the encoder's last packets, then the index
        if (avcodec_send_frame(c->encoder, nullptr) >= 0) c->drain();
        av_write_trailer(c->format);
    }
#endif
    delete codec_;
    codec_ = nullptr;
}

} // namespace morvel3d
