#pragma once
// Text assembled in a fixed buffer and written with write(2): no allocation,
// locale or stdio, so a signal handler may use it. Appends are cut at the
// buffer's end, which always keeps a terminating NUL.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace kelbro::native {

// Writes all bytes, again after an interruption; false when the descriptor
// refuses them.
inline bool writeAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= size_t(n);
    }
    return true;
}

template <size_t N> class SignalSafeText {
public:
    SignalSafeText& text(const char* s) {
        while (s && *s && used_ + 1 < N)
            data_[used_++] = *s++;
        data_[used_] = '\0';
        return *this;
    }
    SignalSafeText& decimal(std::uint64_t value) {
        char digits[20];
        int n = 0;
        do {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value);
        while (n > 0 && used_ + 1 < N)
            data_[used_++] = digits[--n];
        data_[used_] = '\0';
        return *this;
    }
    SignalSafeText& integer(std::int64_t value) {
        if (value < 0) text("-");
        return decimal(value < 0 ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value));
    }
    // "0x" and sixteen hexadecimal digits.
    SignalSafeText& hex(std::uint64_t value) {
        static const char kDigits[] = "0123456789abcdef";
        text("0x");
        for (int shift = 60; shift >= 0 && used_ + 1 < N; shift -= 4)
            data_[used_++] = kDigits[(value >> shift) & 0xf];
        data_[used_] = '\0';
        return *this;
    }
    void clear() {
        used_ = 0;
        data_[0] = '\0';
    }
    const char* c_str() const { return data_; }
    size_t size() const { return used_; }
    bool writeTo(int fd) const { return writeAll(fd, data_, used_); }

private:
    char data_[N] = {};
    size_t used_ = 0;
};

} // namespace kelbro::native
