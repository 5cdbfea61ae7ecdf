#pragma once
// A file device (QFile) whose I/O failures are thrown as Exception naming
// the file: opening ("Error opening %1."), seeking ("Error accessing (seek)
// %1."), reading ("Error reading from %1.") and writing ("Error writing to
// %1."). Line reads keep the device's own line reader. Opening with Append
// places the position at the end of the file.
//
// Writes of a buffered device reach writeData only when its buffer spills;
// a failure of the last flush (at close) is the device's error state, not an
// exception: a writer that must know calls flush() before closing.

#include "gorsk/Exception.h"

#include <QIODevice>
#include <QString>

namespace morvel {

template <typename Device> class IODeviceError : public Device {
public:
    explicit IODeviceError(const QString& name) : Device(name), name_(name) {}
    ~IODeviceError() override = default;
    IODeviceError(const IODeviceError&) = delete;
    IODeviceError& operator=(const IODeviceError&) = delete;

    using Device::open;
    bool open(QIODevice::OpenMode mode) override {
        if (!Device::open(mode)) throw Exception("Error opening %1.", name_);
        if (Device::isOpen() && (mode & QIODevice::Append)) {
            seek(0);
            seek(Device::size());
        }
        return true;
    }

    bool seek(qint64 pos) override {
        if (!Device::seek(pos)) throw Exception("Error accessing (seek) %1.", name_);
        return true;
    }

    // The name given at construction.
    const QString& name() const { return name_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = Device::readData(data, maxSize);
        if (n < 0) throw Exception("Error reading from %1.", name_);
        return n;
    }

    qint64 writeData(const char* data, qint64 size) override {
        const qint64 n = Device::writeData(data, size);
        if (n < 0) throw Exception("Error writing to %1.", name_);
        return n;
    }

private:
    QString name_;
};

} // namespace morvel
