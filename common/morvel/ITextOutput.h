#pragma once
// A kernel's text output beside its messages: paged listings with a header
// printed again on every page, and the stream the text goes through.
// paginationOn and captureHeader(true) nest and are each matched by
// paginationOff and captureHeader(false); the end of the outermost paging
// also ends the header capture.

#include <QByteArray>
#include <QtGlobal>

namespace shared {
class Stream;
}

namespace morvel {

class ITextOutput {
public:
    virtual ~ITextOutput() = default;
    virtual void paginationOn() = 0;
    // The paging depth left.
    virtual int paginationOff() = 0;
    // While on, text written is also kept as the page header; the capture
    // depth left.
    virtual int captureHeader(bool on) = 0;
    virtual void setHeaderText(const QByteArray& text) = 0;
    // Bytes written.
    virtual qint64 writeText(const QByteArray& text) = 0;
    virtual shared::Stream* stream() = 0;
};

} // namespace morvel
