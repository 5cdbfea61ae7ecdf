// Reads arbitrary bytes as a FracMan fracture file. A refusal is a valid
// answer; a crash, an exception, a sanitizer report, or a file read with a
// fracture of fewer than three vertices or values that do not match the
// property names is a finding.

#include "trabe/DFNFileFracman.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    dfn::DFNFileFracman reader(&buffer);
    const QString error = reader.readFile(DVect3(1.0, 2.0, 3.0), 1e14);
    if (!error.isEmpty()) {
        if (reader.fractureCount() != 0) std::abort();
        return 0;
    }
    for (int i = 0; i < reader.fractureCount(); ++i) {
        if (reader.vertices(i).size() < 3) std::abort();
        if (reader.properties(i).size() != reader.propertyNames().size()) std::abort();
    }
    return 0;
}
