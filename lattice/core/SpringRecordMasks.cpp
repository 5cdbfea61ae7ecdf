/*
 * Shortens packed spring records by dropping the byte columns that do not vary among them, and
 * rebuilds full records from what is left. A record is a head block, an optional flat joint with
 * its contacts, a main-lattice block and, with a spring model, its name and state; only head and
 * main are masked, the rest is copied as it stands. When saving, setReference comes first, then
 * note for the records, join for masks gathered apart, and finish before compactTo. When
 * restoring, read must load the masks before a record is expanded.
 */
#include "core/SpringRecordMasks.h"

#include "core/Archive.h"
#include "core/PackedWriter.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <cstring>

namespace morvellattice {

namespace {

// The data block's flat-joint flag follows its three vectors and the
// joint-property index.
constexpr size_t flatJointFlagAt = 3 * 24 + 4;
// Qt writes this length for a null QString, and no characters follow it.
constexpr uint32_t nullStringLength = 0xFFFFFFFFu;
// A spring model's state read from an input that cannot tell its length.
constexpr int32_t maxUncheckedStateBytes = 1 << 26;

// Big-endian, as QDataStream writes by default: bytes 00 00 01 02 give 258. The unsigned char cast
// keeps bytes from 0x80 up from being sign-extended.
uint32_t word(const char* p) {
    const auto b = [&](int i) { return uint32_t(static_cast<unsigned char>(p[i])); };
    return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

// Reads n bytes of the archive onto the end of full.
void append(Archive& ar, std::vector<char>& full, size_t n) {
    const size_t at = full.size();
    full.resize(at + n);
    if (n) ar.archiveBytes(full.data() + at, int32_t(n));
}

} // namespace

SpringRecordMasks::SpringRecordMasks()
    : layout_(SpringRecordLayout::inForce()), head_(size_t(layout_.base + layout_.data)),
      main_(size_t(layout_.mainLattice)) {}

// Offset of the main block, which moves with the flat joint. With a head of 200 bytes, a joint
// block of 60 and 3 contacts of 40, it is 200 + 60 + 120 = 380. The whole main block is checked to
// fit; a name and state after it are not.
size_t SpringRecordMasks::mainAt(const char* record, size_t size) const {
    size_t at = head_.length();
    if (size < at + main_.length())
        throw Exception("Unable to save model state: a spring record of %1 bytes is shorter than its blocks",
                        uint64_t(size));
    if (record[size_t(layout_.base) + flatJointFlagAt] != 0) {
        at += size_t(layout_.flatJoint);
        // The contact count is the last four bytes of the joint block. A record ending before them
        // gets -1, so it fails the same test as a negative count.
        const int32_t contacts = size >= at ? int32_t(word(record + at - 4)) : -1;
        if (contacts < 0 || size < at + size_t(contacts) * size_t(layout_.contact) + main_.length())
            throw Exception("Unable to save model state: a spring record of %1 bytes is shorter than its flat joint",
                            uint64_t(size));
        at += size_t(contacts) * size_t(layout_.contact);
    }
    return at;
}

void SpringRecordMasks::setReference(const char* record, size_t size) {
    head_.setReference(record);
    main_.setReference(record + mainAt(record, size));
}

void SpringRecordMasks::note(const char* record, size_t size) {
    head_.note(record);
    main_.note(record + mainAt(record, size));
}

void SpringRecordMasks::join(const SpringRecordMasks& other) {
    head_.join(other.head_);
    main_.join(other.main_);
}

void SpringRecordMasks::finish() {
    head_.finish();
    main_.finish();
}

void SpringRecordMasks::compactTo(PackedWriter& out, const char* record, size_t size) const {
    // Throws for a short record before anything is written to out.
    const size_t at = mainAt(record, size);
    const size_t mainEnd = at + main_.length();
    // The varying columns of a block, on the stack for the blocks of today.
    char columns[1024];
    std::vector<char> large;
    char* buffer = columns;
    if (std::max(head_.length(), main_.length()) > sizeof columns) {
        large.resize(std::max(head_.length(), main_.length()));
        buffer = large.data();
    }
    out.writeRawData(buffer, size_t(head_.compact(record, buffer) - buffer));
    // The flat joint and its contacts, unmasked; zero bytes when the record has none.
    out.writeRawData(record + head_.length(), at - head_.length());
    out.writeRawData(buffer, size_t(main_.compact(record + at, buffer) - buffer));
    out.writeRawData(record + mainEnd, size - mainEnd);
}

// Length of the compact record at data when it has no spring model, 0 when size bytes do not hold
// it all, -1 when it names a model or its contact count is out of range. With 12 varying head
// bytes, 5 varying main bytes and no joint it is 17.
int64_t SpringRecordMasks::plainLength(const char* data, size_t size) const {
    size_t at = head_.varyingBytes();
    if (at > size) return 0;
    if (head_.column(data, size_t(layout_.base) + flatJointFlagAt) != 0) {
        if (at + size_t(layout_.flatJoint) > size) return 0;
        const int32_t contacts = int32_t(word(data + at + size_t(layout_.flatJoint) - 4));
        if (contacts < 0 || contacts > maxSpringContacts) return -1;
        at += size_t(layout_.flatJoint) + size_t(contacts) * size_t(layout_.contact);
    }
    if (at + main_.varyingBytes() > size) return 0;
    char name[4];
    // Each length byte may be a varying or a constant column, so the four need not lie together in
    // data, or be there at all.
    for (size_t i = 0; i < 4; ++i)
        name[i] = main_.column(data + at, main_.length() - 4 + i);
    return word(name) == nullStringLength ? int64_t(at + main_.varyingBytes()) : -1;
}

// Appends to full and checks no lengths, so data must hold a complete record such as plainLength
// measures. A model's name and state are not carried over.
void SpringRecordMasks::expandTo(std::vector<char>& full, const char* data) const {
    size_t at = full.size();
    full.resize(at + head_.length());
    head_.expand(data, full.data() + at);
    data += head_.varyingBytes();
    if (full[at + size_t(layout_.base) + flatJointFlagAt] != 0) {
        const size_t joint =
            size_t(layout_.flatJoint) + size_t(word(data + size_t(layout_.flatJoint) - 4)) * size_t(layout_.contact);
        full.insert(full.end(), data, data + joint);
        data += joint;
    }
    // Taken afresh, since the joint may have been inserted after the head.
    at = full.size();
    full.resize(at + main_.length());
    main_.expand(data, full.data() + at);
}

void SpringRecordMasks::readRecord(Archive& ar, std::vector<char>& full) const {
    std::vector<char> varying(std::max(head_.varyingBytes(), main_.varyingBytes()));
    full.resize(head_.length());
    if (head_.varyingBytes()) ar.archiveBytes(varying.data(), int32_t(head_.varyingBytes()));
    head_.expand(varying.data(), full.data());
    // Negative when the archive cannot tell its length; the contact count is then held only by
    // maxSpringContacts.
    const int64_t left = ar.bytesRemaining();
    if (full[size_t(layout_.base) + flatJointFlagAt] != 0) {
        append(ar, full, size_t(layout_.flatJoint));
        const int32_t contacts = int32_t(word(full.data() + full.size() - 4));
        const int64_t bytes = int64_t(contacts) * layout_.contact;
        if (contacts < 0 || contacts > maxSpringContacts || (left >= 0 && bytes > ar.bytesRemaining()))
            throw Exception("Unable to restore a spring: its flat joint has %1 contacts but only %2 bytes remain",
                            contacts, ar.bytesRemaining());
        append(ar, full, size_t(bytes));
    }
    if (main_.varyingBytes()) ar.archiveBytes(varying.data(), int32_t(main_.varyingBytes()));
    const size_t at = full.size();
    full.resize(at + main_.length());
    main_.expand(varying.data(), full.data() + at);
    const uint32_t nameBytes = word(full.data() + full.size() - 4);
    if (nameBytes == nullStringLength) return;
    // QString characters are stored as two bytes each, so an odd length is damage. Testing the
    // limit first keeps a damaged length from sizing the buffer.
    if (nameBytes % 2 != 0 || nameBytes > uint32_t(maxSpringModelNameBytes))
        throw Exception("Unable to restore a spring: damaged spring-model name of %1 bytes", nameBytes);
    // The four extra bytes are the state's size, which follows the name: a name of 4 bytes reads
    // 8.
    append(ar, full, nameBytes + 4);
    const int32_t stateBytes = int32_t(word(full.data() + full.size() - 4));
    const int64_t stateLeft = ar.bytesRemaining();
    if (stateBytes < 0 || (stateLeft >= 0 && stateBytes > stateLeft) ||
        (stateLeft < 0 && stateBytes > maxUncheckedStateBytes))
        throw Exception("Unable to restore a spring: spring-model state of %1 bytes with %2 bytes left", stateBytes,
                        stateLeft);
    append(ar, full, size_t(stateBytes));
}

void SpringRecordMasks::write(Archive& ar) const {
    head_.write(ar);
    main_.write(ar);
}

void SpringRecordMasks::read(Archive& ar) {
    head_.read(ar, size_t(layout_.base + layout_.data), "spring");
    main_.read(ar, size_t(layout_.mainLattice), "spring");
}

} // namespace morvellattice
