// Project loading: a project file parsed into a tree, its version checked,
// then the static tables and the model pages read into the description,
// the batch steps and the parametric study.

#include "core/Kernel.h"

#include "project/DataBase.h"
#include "project/DbWriter.h"
#include "project/XmlReader.h"

#include "model/ModelData.h"
#include "study/BatchSimulation.h"

#include <QBuffer>
#include <QFile>

namespace morvellattice {

QStringList Kernel::loadXmlFile(QIODevice& source, ModelData* model, BatchSimulation* batch,
                                ParametricStudyData* study) {
    if (!model || !batch) return {QStringLiteral("No model description or batch to load the project into")};
    model->clear();

    DataBase db;
    DbWriter writer(&db.root);
    XmlReader reader(writer);
    // The reader has already shown a parse error; a partial tree is never
    // read, so a damaged file cannot pass for a whole model.
    if (!reader.parse(&source)) return {reader.errorText()};

    const QString& version = reader.version();
    if (version != QLatin1String("2.0.0") && version != QLatin1String("1.0.0"))
        return {QStringLiteral("XML Configuration file has an incorrect version.")};
    db.version = version;

    QStringList messages;
    messages << db.populateStaticModelData(model);
    messages << db.populateModelData(model, *batch, study);
    return messages;
}

QStringList Kernel::loadXmlFile(const QString& path, ModelData* model, BatchSimulation* batch,
                                ParametricStudyData* study) {
    loadedDigest_.clear();
    QFile file(path);
    QByteArray content;
    if (file.open(QIODevice::ReadOnly)) content = file.readAll();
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
