#pragma once
// The stream classes of the shared library (namespace shared): the stream
// interface, the connection bookkeeping every stream carries and the stream
// base that text writers derive from. writeChar and endl are plain calls
// that end in the derived stream's write, so a writer overrides write alone
// and every text it is given, whichever way, passes through it.

#include <QString>
#include <QtGlobal>

#include <vector>

namespace shared {

// Read and write of bytes; the operations in their slot order.
class IStream {
public:
    enum Mode : int { NotOpen = 0, ReadOnly = 1, WriteOnly = 2, ReadWrite = 3 };

    virtual ~IStream() = default;
    virtual int mode() const = 0;
    virtual void setMode(int mode) = 0;
    // Bytes read into data (at most length); -1 on failure.
    virtual qint64 read(char* data, qint64 length) = 0;
    // Bytes written from data; -1 on failure.
    virtual qint64 write(const char* data, qint64 length) = 0;
    virtual bool flush() = 0;
    virtual bool isReadable() const = 0;
    virtual bool isWritable() const = 0;
    virtual bool hasError() const = 0;
    // The last failure's text; empty when there was none.
    virtual QString errorText() const = 0;
};

// Links between objects that pass data or notices to each other, kept at
// both ends: a link made from either side is seen from the other, and an
// object that is destroyed leaves every link it had.
class ConnectorBase {
public:
    ConnectorBase() = default;
    ConnectorBase(const ConnectorBase&) = delete;
    ConnectorBase& operator=(const ConnectorBase&) = delete;
    virtual ~ConnectorBase();

    // Links this and peer (once; a link to itself is ignored).
    void connectTo(ConnectorBase* peer);
    void disconnectFrom(ConnectorBase* peer);
    void disconnectAll();
    bool isConnectedTo(const ConnectorBase* peer) const;
    const std::vector<ConnectorBase*>& peers() const { return peers_; }

private:
    void link(ConnectorBase* peer);
    void unlink(ConnectorBase* peer);

    std::vector<ConnectorBase*> peers_;
};

// A connector that signals its peers: notify(code) calls connectionNotice
// (this, code) on every linked connector, in the order they were linked.
class Connector : public ConnectorBase {
public:
    void notify(int code);

protected:
    virtual void connectionNotice(Connector* source, int code);
};

// The stream base: mode and error text kept here, read and write left to
// the derived stream.
class Stream : public IStream, public Connector {
public:
    explicit Stream(int mode = WriteOnly) : mode_(mode) {}

    // Writes a NUL-terminated text (nothing for a null pointer).
    void writeChar(const char* text);
    // Ends the current line: writes a line feed.
    void endl();

    int mode() const override { return mode_; }
    void setMode(int mode) override { mode_ = mode; }
    qint64 read(char* data, qint64 length) override;
    qint64 write(const char* data, qint64 length) override;
    bool flush() override { return true; }
    bool isReadable() const override { return (mode_ & ReadOnly) != 0; }
    bool isWritable() const override { return (mode_ & WriteOnly) != 0; }
    bool hasError() const override { return !errorText_.isEmpty(); }
    QString errorText() const override { return errorText_; }

protected:
    void setErrorText(const QString& text) { errorText_ = text; }

private:
    int mode_;
    QString errorText_;
};

} // namespace shared
