// Reads arbitrary bytes as the microcrack CSV file of the fluid-node import,
// with and without the connected-only filter. A refusal is a valid answer; a
// crash, an exception, a sanitizer report, or records held beyond what the
// lines read can make is a finding.

#include "core/Kernel.h"
#include "mechanics/ImportedFJoint.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvellattice;
    static int argc = 1;
    static char name[] = "fuzz_fluidcsv";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Kernel* kernel = new Kernel;
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cracks.csv"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const Cube<double> extent(Vector3<double>(-1e6), Vector3<double>(1e6));
    for (const bool connectedOnly : {false, true}) {
        std::vector<ImportedFJoint> records;
        QString message;
        kernel->readFluidNodeDataCSV(path, connectedOnly, extent, Vector3<double>(0.0), 0.3, connectedOnly, records,
                                     message);
        // A kept line holds 17 fields at least: 16 separators and its end.
        if (records.capacity() > 2 * (size / 17 + 1)) std::abort();
    }
    return 0;
}
