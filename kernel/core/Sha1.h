#pragma once
// SHA-1 (FIPS 180-4) of a byte sequence fed in chunks: the digest of the
// state file's body and trailer. On x86-64 processors with the SHA
// extensions the blocks are compressed with them (about three times the
// speed of QCryptographicHash, which serves everywhere else).

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>

class QCryptographicHash;

namespace morvellattice {

class Sha1 {
public:
    // portable: QCryptographicHash even where the extensions exist.
    explicit Sha1(bool portable = false);
    ~Sha1();
    Sha1(const Sha1&) = delete;
    Sha1& operator=(const Sha1&) = delete;

    void addData(const char* data, size_t n);
    void addData(const QByteArray& bytes) { addData(bytes.constData(), size_t(bytes.size())); }
    // The 20-byte digest of everything added; ends the hash (add nothing after).
    QByteArray result();
    // Whether this processor compresses with the SHA extensions.
    static bool extensionsAvailable();

private:
    void compress(const unsigned char* blocks, size_t count);

    uint32_t state_[5];
    unsigned char pending_[64];
    size_t held_ = 0;     // bytes in pending_
    uint64_t length_ = 0; // bytes added
    bool fast_ = false;
    std::unique_ptr<QCryptographicHash> portable_; // without the extensions
};

} // namespace morvellattice
