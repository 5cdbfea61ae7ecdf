// Reads arbitrary bytes as a whole state file and looks for its trailer
// (core/StateFileTrailer.h). Every answer (plain, checked, damaged) is valid;
// a crash, an exception, a sanitizer report, a checked trailer with a run
// record longer than the format allows, or a damaged one without a reason
// is a finding.

#include "core/StateFileTrailer.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using morvellattice::StateFileTrailer;
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer file(&bytes);
    if (!file.open(QIODevice::ReadOnly)) std::abort();
    const StateFileTrailer::Inspection found = StateFileTrailer::inspect(file);
    switch (found.kind) {
    case StateFileTrailer::Kind::Checked:
        if (found.runRecord.size() > StateFileTrailer::maxRunRecord) std::abort();
        break;
    case StateFileTrailer::Kind::Damaged:
        if (found.reason.isEmpty()) std::abort();
        break;
    case StateFileTrailer::Kind::Plain:
        break;
    }
    return 0;
}
