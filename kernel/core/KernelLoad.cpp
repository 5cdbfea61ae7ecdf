// Project loading: a project file parsed into a tree, its version checked,
// then the static tables and the model pages read into the description,
// the batch steps and the parametric study.

#include "core/Kernel.h"

#include "project/DataBase.h"
#include "project/DbWriter.h"
#include "project/KnownItems.h"
#include "project/XmlReader.h"

#include "model/ModelData.h"
#include "study/BatchSimulation.h"

#include <QBuffer>
#include <QFile>

#include <atomic>
#include <thread>

namespace morvellattice {

namespace {

QString tooLargeText(qint64 bytes) {
    return QStringLiteral("The project file holds %1 bytes, more than a project can (%2 MiB at most); it is not read")
        .arg(bytes)
        .arg(Kernel::maxProjectFileBytes >> 20);
}

// The built-in template is read on a thread of its own while the first
// project is parsed; the loader waits for it only where it checks the
// project's item names. A failure there is met again on the loader's call.
class TemplateAhead {
public:
    TemplateAhead() {
        if (!read_.load(std::memory_order_acquire))
            reader_ = std::thread([] {
                try {
                    KnownItems::projectTemplate();
                    read_.store(true, std::memory_order_release);
                } catch (...) {
                }
            });
    }
    ~TemplateAhead() { wait(); }
    TemplateAhead(const TemplateAhead&) = delete;
    TemplateAhead& operator=(const TemplateAhead&) = delete;
    const KnownItems& known() {
        wait();
        return KnownItems::projectTemplate();
    }

private:
    void wait() {
        if (reader_.joinable()) reader_.join();
    }
    static std::atomic<bool> read_;
    std::thread reader_;
};

std::atomic<bool> TemplateAhead::read_{false};

} // namespace

QStringList Kernel::loadXmlFile(QIODevice& source, ModelData* model, BatchSimulation* batch,
                                ParametricStudyData* study) {
    if (!model || !batch) return {QStringLiteral("No model description or batch to load the project into")};
    model->clear();
    TemplateAhead templateItems;

    // Refused by its size before anything is read; a stream of unknown
    // length is read up to the bound.
    QByteArray streamed;
    if (!source.isSequential()) {
        if (source.size() - source.pos() > maxProjectFileBytes) return {tooLargeText(source.size() - source.pos())};
    } else {
        streamed = source.read(maxProjectFileBytes + 1);
        if (streamed.size() > maxProjectFileBytes) return {tooLargeText(streamed.size())};
    }

    DataBase db;
    DbWriter writer(&db.root);
    // The loader's result carries a parse error; its callers show that.
    XmlReader reader(writer, XmlReader::Errors::Return);
    // A partial tree is never read, so a damaged file cannot pass for a
    // whole model.
    const bool parsed = source.isSequential() ? reader.parse(streamed) : reader.parse(&source);
    if (!parsed) return {reader.errorText()};

    const QString& version = reader.version();
    if (version != QLatin1String("2.0.0") && version != QLatin1String("1.0.0"))
        return {QString::fromLatin1(incorrectVersionText)};
    db.version = version;

    QStringList messages;
    messages << db.populateStaticModelData(model);
    const QStringList pages = db.populateModelData(model, *batch, study);
    if (!db.refusedValue().isEmpty()) return {messages.first().isEmpty() ? db.refusedValue() : messages.first()};
    // A name no reader takes would leave its member at the default: the
    // project is refused, naming every such item.
    const QStringList unknown = templateItems.known().unknownItems(db.root);
    if (!unknown.isEmpty()) return {unknown.join(QLatin1Char('\n'))};
    messages << pages;
    return messages;
}

QStringList Kernel::loadXmlFile(const QString& path, ModelData* model, BatchSimulation* batch,
                                ParametricStudyData* study) {
    loadedDigest_.clear();
    QFile file(path);
    QByteArray content;
    if (file.open(QIODevice::ReadOnly)) {
        // Refused by its size before it is read.
        if (file.size() > maxProjectFileBytes) {
            if (model) model->clear();
            return {tooLargeText(file.size())};
        }
        content = file.readAll();
    }
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        if (model) model->clear();
        const QString text = QStringLiteral("Unable to open the project file '%1'").arg(path);
        error(text);
        return {text};
    }
    file.close();
    // The digest of exactly the bytes read: a state saved after this run
    // belongs to this content, whatever becomes of the file meanwhile.
    loadedDigest_ = contentHash(content);
    QBuffer source(&content);
    source.open(QIODevice::ReadOnly);
    return loadXmlFile(source, model, batch, study);
}

} // namespace morvellattice
