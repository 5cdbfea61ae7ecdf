// Reads arbitrary bytes as a DXF drawing. A clear Exception is a valid
// answer to bad input; anything else (crash, other exception, sanitizer
// report) is a finding.

#include "dxf/DXFData.h"
#include "dxf/DXFReader.h"
#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

// Formats every message as the program's output would, and drops it.
class DiscardOutput : public morvel::IKernelOutput {
public:
    void information(const QString& text) override { sink(text); }
    void warning(const QString& text) override { sink(text); }
    void error(const QString& text) override { sink(text); }
    void progress(int percent, const QString& text) override {
        if (percent < 0 || percent > 100) std::abort();
        sink(text);
    }
    void waitNotice(const QString& text) override { sink(text); }

private:
    void sink(const QString& text) { length_ += text.toUtf8().size(); }
    qint64 length_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader takes a path; one file, rewritten for every input.
    static QTemporaryDir dir;
    static const QString path = dir.filePath("input.dxf");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        if (f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) std::abort();
    }
    morvellattice::DXFData drawing;
    drawing.setFileName(path);
    morvellattice::DXFReader reader;
    DiscardOutput output;
    try {
        drawing.read(&output, reader);
    } catch (const Exception&) {
    }
    return 0;
}
