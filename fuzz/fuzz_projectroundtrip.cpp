// Loads arbitrary bytes as a project file, saves what was loaded, loads and
// saves that again: the first save must load without a failure and the two
// saves must be the same bytes (a project saves as it loads). A file that
// does not load is a valid answer; a crash, an exception, a sanitizer
// report, a saved file that does not load or one that changes on the next
// save is a finding.

#include "core/Kernel.h"
#include "model/ModelData.h"
#include "projectwriter/HfData2File.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudy.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace morvellattice;

// The project's model, batch steps and study, as a load gives them.
struct Project {
    ModelData model;
    BatchSimulation batch;
    ParametricStudyData study{&batch};
};

// True when bytes loaded without a failure.
bool load(const QByteArray& bytes, Project& p) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) std::abort();
    const QStringList messages = Kernel::loadXmlFile(buffer, &p.model, &p.batch, &p.study);
    return !messages.isEmpty() && messages.first().isEmpty();
}

QByteArray save(Project& p, const QString& path) {
    QFile file(path);
    HfData2File writer(&p.model);
    if (!writer.writeBd(&file, p.batch, &p.study)) {
        std::fprintf(stderr, "save failed: %s\n", writer.errorString().toLocal8Bit().constData());
        std::abort();
    }
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly)) std::abort();
    return written.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    if (!dir.isValid()) std::abort();
    const QString path = dir.filePath(QStringLiteral("project.xml"));

    Project first;
    if (!load(QByteArray(reinterpret_cast<const char*>(data), int(size)), first)) return 0;
    const QByteArray saved = save(first, path);
    Project second;
    if (!load(saved, second)) std::abort();
    if (save(second, path) != saved) std::abort();
    return 0;
}
