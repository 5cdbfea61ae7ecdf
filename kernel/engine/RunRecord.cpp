/*
 * Packs a stopped run's position into a fixed-size byte record and reads it back, and finds the
 * duration that lands a resumed cycle on its end. encode and decode must handle the fields in the
 * same order and widths.
 */
#include "RunRecord.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace morvellattice {

namespace {

constexpr char head[] = "dvrun 1\n";
// Leaves out the literal's closing zero byte.
constexpr int headBytes = 8;
constexpr int recordBytes = headBytes + 4 + 4 + 1 + 8 + 8 + 8 + 4;

// Lowest byte first on any machine: 258 in 4 bytes is 2, 1, 0, 0.
void put(QByteArray& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(char((v >> (8 * i)) & 0xffu));
}

// Moves in past the bytes read, so the order of calls selects the fields.
uint64_t get(const char*& in, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint64_t(static_cast<unsigned char>(in[i])) << (8 * i);
    in += bytes;
    return v;
}

uint64_t bitsOf(double d) {
    uint64_t v;
    std::memcpy(&v, &d, sizeof v);
    return v;
}

double doubleOf(uint64_t v) {
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

} // namespace

QByteArray RunRecord::encode() const {
    QByteArray out(head, headBytes);
    put(out, uint32_t(step), 4);
    put(out, uint32_t(steps), 4);
    put(out, begun ? 1 : 0, 1);
    put(out, bitsOf(stepEnd), 8);
    put(out, bitsOf(stoppedAt), 8);
    put(out, bitsOf(stepStart), 8);
    put(out, stepsDone, 4);
    return out;
}

bool RunRecord::decode(const QByteArray& bytes, RunRecord& out) {
    if (bytes.size() != recordBytes || !bytes.startsWith(QByteArray(head, headBytes))) return false;
    const char* in = bytes.constData() + headBytes;
    RunRecord r;
    r.step = int32_t(uint32_t(get(in, 4)));
    r.steps = int32_t(uint32_t(get(in, 4)));
    const uint64_t begun = get(in, 1);
    r.stepEnd = doubleOf(get(in, 8));
    r.stoppedAt = doubleOf(get(in, 8));
    r.stepStart = doubleOf(get(in, 8));
    r.stepsDone = uint32_t(get(in, 4));
    // A run of 3 steps allows step 0 to 2; infinite and NaN times are refused.
    if (begun > 1 || r.step < 0 || r.steps < 1 || r.step >= r.steps || !std::isfinite(r.stepEnd) ||
        !std::isfinite(r.stoppedAt) || !std::isfinite(r.stepStart))
        return false;
    r.begun = begun == 1;
    out = r;
    return true;
}

double RunRecord::remaining(double now, double end) {
    // Written so that a NaN also gives 0.
    if (!(end > now)) return 0.0;
    double d = end - now;
    // The difference is rounded; a few steps of one unit in the last place
    // bring the sum onto end (it moves by at most one unit of end per step).
    for (int i = 0; i < 64 && now + d < end; ++i)
        d = std::nextafter(d, std::numeric_limits<double>::infinity());
    // The steps up may overshoot, so this comes back down.
    for (int i = 0; i < 64 && now + d > end; ++i)
        d = std::nextafter(d, 0.0);
    // If no tried duration hits end, the plain difference is returned.
    return now + d == end ? d : end - now;
}

} // namespace morvellattice
