#pragma once
// How a kernel program on the kernel thread reports to the user (notices)
// and asks the user or the GUI for something (requests, which block until
// the GUI thread answered).

#include <QString>

namespace morvel {

class IParse;

class IKernelCommunication {
public:
    virtual ~IKernelCommunication() = default;
    virtual void information(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual void error(const QString& text, int line, const QString& file, bool expected) = 0;
    virtual void progress(int percent, const QString& message) = 0;
    virtual void waitNotice(bool show, const QString& message) = 0;
    virtual int getKey() = 0;
    virtual bool checkInterrupt() = 0;
    virtual unsigned prompt(const QString& message, const QString& options, const QString& keys, unsigned ok,
                            unsigned cancel) = 0;
    virtual void guiCommand(const IParse& command) = 0;
    virtual void plotCommand(const IParse& command) = 0;
    virtual int getProductMajorVersion() const = 0;
    virtual int getProductMinorVersion() const = 0;
    virtual QString getApplicationName() const = 0;
    virtual bool getStateFlag() const = 0;
};

} // namespace morvel
