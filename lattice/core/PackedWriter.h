#pragma once
// Packed records written straight into one growing byte buffer, in the
// encoding that setupDataStream gives a QDataStream (DataStreamSetup.h):
// integers big-endian two's complement of their own width, bool as one byte
// (0 or 1), doubles (and floats, widened) as big-endian binary64, a QString
// as its quint32 byte count and UTF-16 big-endian code units (0xFFFFFFFF
// for a null string). Writing many small records this way costs no stream
// object, device call or allocation per record; the bytes are those the
// stream would write.

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace morvellattice {

// A stream buffer that takes packed bytes over whole instead of copying
// them: take queues the first size bytes of bytes in the stream's order and
// leaves a spare buffer (possibly empty) in its place; false once the
// stream failed.
class PackedSink {
public:
    virtual ~PackedSink() = default;
    virtual bool take(std::vector<char>& bytes, size_t size) = 0;
};

class PackedWriter {
public:
    const char* data() const { return bytes_.data(); }
    size_t size() const { return used_; }
    void clear() { used_ = 0; }
    // Room for n bytes in all; an empty writer drops its storage first
    // rather than copying it.
    void reserve(size_t n) {
        if (n <= bytes_.size()) return;
        if (used_ == 0) bytes_.clear();
        bytes_.resize(n);
    }

    PackedWriter& operator<<(bool v) {
        *room(1) = char(v ? 1 : 0);
        return *this;
    }
    template <typename T, typename = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    PackedWriter& operator<<(T v) {
        putBigEndian(std::make_unsigned_t<T>(v));
        return *this;
    }
    PackedWriter& operator<<(double v) {
        uint64_t u;
        std::memcpy(&u, &v, sizeof u);
        putBigEndian(u);
        return *this;
    }
    PackedWriter& operator<<(float v) { return *this << double(v); }
    PackedWriter& operator<<(const QString& s) {
        if (s.isNull()) return *this << uint32_t(0xFFFFFFFFu);
        *this << uint32_t(uint32_t(s.size()) * 2u);
        for (const QChar c : s)
            putBigEndian(uint16_t(c.unicode()));
        return *this;
    }
    void writeRawData(const char* p, size_t n) {
        if (n) std::memcpy(room(n), p, n);
    }
    // Hands the bytes to sink; the writer is then empty, with the storage
    // the sink gave back.
    bool handTo(PackedSink& sink) {
        const size_t n = used_;
        used_ = 0;
        return sink.take(bytes_, n);
    }

private:
    // n bytes at the end, the buffer grown (doubling) when they do not fit.
    char* room(size_t n) {
        if (used_ + n > bytes_.size()) bytes_.resize(std::max(2 * bytes_.size(), used_ + n + 256));
        char* p = bytes_.data() + used_;
        used_ += n;
        return p;
    }
    template <typename U> void putBigEndian(U v) {
        static_assert(std::is_unsigned_v<U>);
        U b = v;
        if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
            if constexpr (sizeof(U) == 2) b = __builtin_bswap16(v);
            if constexpr (sizeof(U) == 4) b = __builtin_bswap32(v);
            if constexpr (sizeof(U) == 8) b = __builtin_bswap64(v);
        }
        std::memcpy(room(sizeof(U)), &b, sizeof(U));
    }

    std::vector<char> bytes_;
    size_t used_ = 0;
};

} // namespace morvellattice
