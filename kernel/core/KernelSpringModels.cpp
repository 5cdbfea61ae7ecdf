// Spring-model plug-ins: loaded from the program's plug-in folder into the
// facade's table, offered by name beside the built-in model.

#include "core/DynamicLoader.h"
#include "core/ISpringModel.h"
#include "core/Kernel.h"
#include "cycle/LatticeInterface.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace morvellattice {

namespace {
const QString kind = QStringLiteral("smodel");
const QString defaultModel = QStringLiteral("Default Model");
} // namespace

// An empty list means there is nothing to report: the folder is missing, which is not an error, or
// no plug-in in it gave a message. The texts also go to output_ when one is set, joined into one.
QStringList Kernel::loadSpringModels(int version, int build) {
    QDir folder(QCoreApplication::applicationDirPath());
    if (!folder.cd(QStringLiteral("plugins/smodels"))) return QStringList();
    if (!folder.exists()) return QStringList();
    // the path as found, not resolved: a linked "plugins" or "smodels" is refused
    QStringList texts;
    // Only the parent, "plugins", is checked here. loadAllInDirectory checks the folder it is
    // given, so "smodels" and each subfolder searched are covered there. An empty reason means
    // accepted.
    const QString parent = dynamic::untrustedReason(QFileInfo(QFileInfo(folder.absolutePath()).absolutePath()), true);
    if (!parent.isEmpty())
        texts << QStringLiteral("Plug-in folder refused: ") + parent;
    else
        texts = loadAllInDirectory(folder, version, build);
    if (!texts.isEmpty() && output_) output_->information(texts.join(QLatin1Char('\n')));
    return texts;
}

// Calls itself once per subfolder, with depth one higher each time. A plug-in that fails adds a
// text and the loop goes on, so it does not keep the others from loading.
QStringList Kernel::loadAllInDirectory(const QDir& folder, int version, int build, int depth) {
    QStringList texts;
    const QString refused = dynamic::untrustedReason(QFileInfo(folder.absolutePath()), true);
    if (!refused.isEmpty()) return QStringList(QStringLiteral("Plug-in folder refused: ") + refused);
    const QString filter = dynamic::getPattern(kind, version).arg(QStringLiteral("*"));
    // QDir::AllDirs lists folders whatever the name filter says, so subfolders are reached
    // although their names do not match the plug-in pattern.
    const QFileInfoList entries = folder.entryInfoList(
        QStringList(filter), QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot | QDir::System, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        // Tested before isDir(), which follows links: a link to a folder would otherwise be
        // searched like a real one.
        if (entry.isSymLink()) {
            texts << QStringLiteral("Plug-in refused: '%1' is a symbolic link").arg(entry.absoluteFilePath());
            continue;
        }
        if (entry.isDir()) {
            if (depth + 1 > maxPluginFolderDepth)
                texts << QStringLiteral("Plug-in folder '%1' not searched: more than %2 levels deep")
                             .arg(entry.absoluteFilePath())
                             .arg(maxPluginFolderDepth);
            else
                texts << loadAllInDirectory(QDir(entry.absoluteFilePath()), version, build, depth + 1);
            continue;
        }
        const QString name = dynamic::checkPattern(entry.fileName(), kind, version);
        if (name.isEmpty()) continue;
        try {
            // by the path of the file found, never by its name alone
            const QFileInfo file(folder.absoluteFilePath(dynamic::expandPattern(name, kind, version)));
            auto* model = static_cast<ISpringModel*>(dynamic::createInstance(file, kind, version, build, QString()));
            if (!model) {
                texts << QStringLiteral("Failed to load Spring Model.");
                continue;
            }
            const char* own = model->name();
            // The model's own name, not the file's, becomes its key in the table. An empty key
            // would be of no use, as getSpringModel returns null for an empty name.
            if (!own || !*own) {
                texts << QStringLiteral("Spring model of '%1' has no name").arg(file.absoluteFilePath());
                continue;
            }
            lattice_->springModels().insert(QString::fromUtf8(own), model);
        } catch (const Exception& e) {
            texts << e.message();
        } catch (...) {
            texts << QStringLiteral("Unknown exception.");
        }
    }
    return texts;
}

QStringList Kernel::getSpringModelList() const {
    // The built-in model comes first, so the list has an entry even when no plug-in was loaded.
    QStringList names(defaultModel);
    names << lattice_->springModels().keys();
    return names;
}

ISpringModel* Kernel::getSpringModel(const QString& name) const {
    if (name.isEmpty()) return nullptr;
    return lattice_->springModel(name);
}

} // namespace morvellattice
