#pragma once
// Reads fields of a packed record held in memory, in the encoding that
// PackedWriter writes (and a QDataStream set up by setupDataStream reads):
// big-endian integers of their own width, bool as one byte (any non-zero
// byte is true), doubles (and floats, narrowed from them) as big-endian
// binary64. As with QDataStream, a read past the end gives 0 and marks the
// reader (pastEnd); nothing is read beyond the bytes given. A reader costs
// no stream, device or allocation, so a record's fixed blocks are parsed
// field by field at the cost of the copies alone.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace morvellattice {

class PackedReader {
public:
    PackedReader(const char* data, size_t size) : data_(data), size_(size) {}

    bool pastEnd() const { return pastEnd_; }
    size_t position() const { return at_; }

    PackedReader& operator>>(bool& v) {
        uint8_t b = 0;
        take(&b, 1);
        v = b != 0;
        return *this;
    }
    template <typename T, typename = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    PackedReader& operator>>(T& v) {
        v = T(getBigEndian<std::make_unsigned_t<T>>());
        return *this;
    }
    PackedReader& operator>>(double& v) {
        const uint64_t u = getBigEndian<uint64_t>();
        std::memcpy(&v, &u, sizeof v);
        return *this;
    }
    PackedReader& operator>>(float& v) {
        double d = 0.0;
        *this >> d;
        v = float(d);
        return *this;
    }

private:
    void take(void* out, size_t n) {
        if (at_ + n > size_) {
            std::memset(out, 0, n);
            at_ = size_;
            pastEnd_ = true;
            return;
        }
        std::memcpy(out, data_ + at_, n);
        at_ += n;
    }
    template <typename U> U getBigEndian() {
        U b = 0;
        take(&b, sizeof(U));
        if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
            if constexpr (sizeof(U) == 2) b = __builtin_bswap16(b);
            if constexpr (sizeof(U) == 4) b = __builtin_bswap32(b);
            if constexpr (sizeof(U) == 8) b = __builtin_bswap64(b);
        }
        return b;
    }

    const char* data_;
    size_t size_;
    size_t at_ = 0;
    bool pastEnd_ = false;
};

} // namespace morvellattice
