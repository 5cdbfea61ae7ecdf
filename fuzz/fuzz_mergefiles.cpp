// Reads arbitrary bytes as a parametric study's merge files: a
// stage-design file and a simulation-sequence file (kernel/batch/
// MergeFileReader). A refusal with its reason is a valid answer; a crash,
// an exception, a sanitizer report or a refusal without a reason is a
// finding.

#include "batch/MergeFileReader.h"
#include "study/Param0SimSequence.h"
#include "study/Param0StageDesign.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

template <typename Record, typename Read> void readAs(const QByteArray& bytes, Read&& read) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) std::abort();
    Record record;
    const QStringList messages = read(buffer, record);
    // one entry with its reason, or none
    if (messages.size() > 1 || (messages.size() == 1 && messages.front().trimmed().isEmpty())) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvellattice;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    readAs<Param0StageDesign>(
        bytes, [](QIODevice& source, Param0StageDesign& r) { return MergeFileReader::stageDesigns(source, r); });
    readAs<Param0SimSequence>(
        bytes, [](QIODevice& source, Param0SimSequence& r) { return MergeFileReader::simSequences(source, r); });
    return 0;
}
