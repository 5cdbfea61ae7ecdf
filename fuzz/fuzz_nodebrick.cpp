// Decodes arbitrary bytes as a periodic node brick file. A clear Exception
// is a valid answer to bad input; anything else (crash, other exception,
// sanitizer report) is a finding. An accepted brick must place its records
// the way the generators will.

#include "generation/NodeBrick.h"
#include "gorsk/Exception.h"

#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    try {
        const morvellattice::NodeBrick brick = morvellattice::NodeBrick::decode(bytes, "fuzz input");
        const double spacing = std::cbrt(brick.volumePerNode());
        if (!(spacing >= 0.1 && spacing <= 0.4)) std::abort();
        if (brick.nodes().size() != size_t(brick.header().numb)) std::abort();
        const int64_t n[3] = {2, 2, 2};
        for (const morvellattice::PbrickNode& node : brick.nodes())
            node.placedInReplica(0, 1, 1, n);
    } catch (const Exception&) {
    }
    return 0;
}
