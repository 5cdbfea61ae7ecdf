// Reads arbitrary bytes through the state-file primitives. The first byte
// chooses the stream (bit 0: one that cannot tell its length), the next
// eight bytes are sixteen 4-bit primitive codes read in turn, and the rest
// is the state body. A clear Exception is a valid answer to bad input;
// anything else (crash, other exception, sanitizer report, an allocation
// out of proportion to the input) is a finding.

#include "RestoreBothWays.h"

#include "core/Archive.h"
#include "gorsk/Exception.h"
#include "gorsk/SymTensor.h"
#include "worrin/Accumulator.h"

#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVector>

#include <cstdint>
#include <cstdlib>
#include <istream>
#include <sstream>
#include <string>

namespace {

void readOne(morvellattice::Archive& ar, int code, size_t inputSize) {
    switch (code) {
    case 0: {
        int32_t v = 0;
        ar.archiveInt32(v);
        break;
    }
    case 1: {
        uint64_t v = 0;
        ar.archiveUInt64(v);
        break;
    }
    case 2: {
        double v = 0.0;
        ar.archiveDouble(v);
        break;
    }
    case 3: {
        bool v = false;
        ar.archiveBool(v);
        break;
    }
    case 4: {
        DVect3 v;
        ar.archiveVector3(v);
        break;
    }
    case 5: {
        DCube c;
        ar.archiveCube(c);
        break;
    }
    case 6: {
        SymTensor t;
        ar.archiveSymTensor(t);
        break;
    }
    case 7: {
        char block[16];
        ar.archiveBytes(block, int32_t(sizeof block));
        break;
    }
    case 8: {
        std::string s = "kept";
        ar.archiveStdString(s);
        if (s.size() > inputSize + 4) std::abort();
        break;
    }
    case 9: {
        QString s;
        ar.archiveString(s);
        if (size_t(s.size()) > inputSize) std::abort();
        break;
    }
    case 10: {
        QDateTime d;
        ar.archiveDateTime(d);
        break;
    }
    case 11: {
        QTime t;
        ar.archiveTime(t);
        break;
    }
    case 12: {
        QVector<double> v(3, 1.0);
        ar.archiveDoubleVector(v);
        if (size_t(v.size()) * sizeof(double) > inputSize) std::abort();
        break;
    }
    case 13: {
        int32_t count = 0;
        ar.archiveCount(count, sizeof(double));
        if (count < 0) std::abort();
        break;
    }
    case 14: {
        morvel::Accumulator x, y, z;
        ar.archiveAccumulator3(x, y, z);
        break;
    }
    default: {
        int64_t v = 0;
        ar.archiveInt64(v);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 9) return 0;
    const bool oneWay = data[0] & 1;
    const char* body = reinterpret_cast<const char*>(data + 9);
    const size_t bodySize = size - 9;
    std::stringstream seekable(std::string(body, bodySize), std::ios::in | std::ios::out | std::ios::binary);
    fuzzsupport::OneWayBuffer buffer(body, bodySize);
    std::istream oneWayStream(&buffer);
    morvellattice::Archive ar = oneWay ? morvellattice::Archive(&oneWayStream, nullptr, false, true, false)
                                       : morvellattice::Archive(&seekable, false, true, false);
    try {
        for (int i = 0; i < 16; ++i)
            readOne(ar, (data[1 + i / 2] >> (4 * (i % 2))) & 15, bodySize);
    } catch (const Exception&) {
    }
    return 0;
}
