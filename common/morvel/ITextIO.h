#pragma once
// The kernel program's text channel: the kernel writes its output into
// getDevice and reads its next command from getInput (which blocks until a
// command is queued). Listings can be paged with a header repeated on every
// page.

#include <QString>

#include <string>

class QIODevice;

namespace morvel {

class ITextIO {
public:
    virtual ~ITextIO() = default;
    virtual void paginationOn(const std::string& text) = 0;
    virtual void paginationOff() = 0;
    virtual void setHeader(bool on) = 0;
    virtual void setHeaderText(const QString& text) = 0;
    virtual QString getName() = 0;
    virtual int getInputCount() const = 0;
    virtual QString getInput(const QString& prompt, const QString& start) = 0;
    virtual QIODevice* getDevice() = 0;
};

} // namespace morvel
