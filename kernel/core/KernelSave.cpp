// A dataset on disk: the project file and its state file, which begins with
// the project file's SHA-1 so that a state is restored only over the project
// file it was saved with. The state body is the facade's.

#include "core/Kernel.h"

#include "cycle/LatticeInterface.h"
#include "projectwriter/HfData2File.h"
#include "study/BatchSimulation.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <memory>
#include <system_error>

namespace morvellattice {

namespace {

constexpr qint64 hashBlock = 65536;
constexpr int digestBytes = 20; // SHA-1

const char* const noHashText = "Unable to create XML hash file. Model file (.sav) will not be saved";
const char* const createFailedForm = "Model will not be saved. Failure creating file '%1'. Error: '%2";
const char* const fileErrorForm = "Model will not be saved. Error on file '%1'. Error: '%2";

std::filesystem::path fsPath(const QString& name) {
#ifdef _WIN32
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

// The temporary file a state is written to before it replaces the state
// file; removed unless committed. Declared before the stream over it, so
// that the stream is closed first.
class TemporaryBeside {
public:
    explicit TemporaryBeside(const QString& target)
        : target_(target), name_(QStringLiteral("%1.%2.part").arg(target).arg(QCoreApplication::applicationPid())) {}
    ~TemporaryBeside() {
        if (!committed_) QFile::remove(name_);
    }
    const QString& name() const { return name_; }

    // Renames the temporary over the target (replacing it in one step).
    void commit() {
        QFileInfo target(target_);
        if (target.exists()) {
            if (!target.isWritable()) throw Exception(QStringLiteral("The existing file is not writable"));
            QFile::setPermissions(name_, QFile::permissions(target_));
        }
        std::error_code failure;
        std::filesystem::rename(fsPath(name_), fsPath(target_), failure);
        if (failure)
            throw Exception(QStringLiteral("Unable to replace the file by '%1': %2")
                                .arg(name_, QString::fromLocal8Bit(failure.message().c_str())));
        committed_ = true;
    }

private:
    QString target_;
    QString name_;
    bool committed_ = false;
};

} // namespace

QByteArray Kernel::getFileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (;;) {
        const QByteArray block = file.read(hashBlock);
        if (block.isEmpty()) {
            // A read error is no digest; the end of the file is.
            if (file.error() != QFileDevice::NoError) return QByteArray();
            break;
        }
        hash.addData(block);
    }
    return hash.result();
}

QString Kernel::companionFileName(const QString& projectFile, const QString& suffix) {
    static const QString projectSuffix = QStringLiteral(".xml");
    if (!QFileInfo(projectFile).fileName().endsWith(projectSuffix, Qt::CaseInsensitive)) return QString();
    const QString name = projectFile.left(projectFile.size() - projectSuffix.size()) + suffix;
    if (name.compare(projectFile, Qt::CaseInsensitive) == 0) return QString();
    return name;
}

bool Kernel::saveModel(const QString& projectFile, ModelData* model, bool resultsFile) {
    const bool writer = writesFiles();
    QByteArray digest;
    if (writer) {
        digest = getFileHash(projectFile);
        if (digest.isEmpty()) {
            error(QString::fromLatin1(noHashText));
            return false;
        }
    }
    // A process that does not write names the project file in its messages.
    const QString stateName = writer ? companionFileName(projectFile, QStringLiteral(".sav")) : projectFile;
    if (stateName.isEmpty()) {
        error(QString::fromLatin1(createFailedForm)
                  .arg(projectFile, QStringLiteral("the state file is named after a project file ending in \".xml\"")));
        return false;
    }
    auto failed = [&](const char* form, const QString& reason) {
        error(QString::fromLatin1(form).arg(stateName, reason));
        return false;
    };

    try {
        std::unique_ptr<TemporaryBeside> temporary;
        std::fstream stream;
        if (writer) {
            temporary = std::make_unique<TemporaryBeside>(stateName);
            stream.open(fsPath(temporary->name()), std::ios::out | std::ios::trunc | std::ios::binary);
            if (!stream.is_open())
                throw Exception(QStringLiteral("Unable to open '%1' for writing").arg(temporary->name()));
            stream.write(digest.constData(), digest.size());
        }
        // Every process takes part: the state of a split run is gathered to rank 0.
        archive(model, stream, true, resultsFile);
        if (writer) {
            stream.flush();
            const bool written = bool(stream);
            stream.close();
            if (!written || stream.fail())
                throw Exception(QStringLiteral("Writing '%1' failed").arg(temporary->name()));
            temporary->commit();
        }
    } catch (const Exception& e) { // an interruption included: its state text is its message
        return failed(createFailedForm, e.message());
    } catch (const char* text) {
        return failed(fileErrorForm, QString::fromUtf8(text ? text : ""));
    } catch (const std::exception& e) {
        return failed(fileErrorForm, QString::fromUtf8(e.what()));
    } catch (...) {
        return failed(fileErrorForm, QStringLiteral("unknown failure"));
    }
    return true;
}

unsigned Kernel::archive(ModelData* model, std::fstream& stream, bool store, bool resultsFile) {
    const QString text = store ? QStringLiteral("Saving file...") : QStringLiteral("Loading file...");
    log(text);
    if (output_) output_->progress(0, text);
    QCoreApplication::processEvents();
    // Ranks other than 0 of a split run take part in a save without writing.
    const bool write = !store || writesFiles();
    setCanceled(false);
    try {
        return lattice_->archive(write, model, stream, store, resultsFile);
    } catch (const InterruptException&) {
        // An interruption carries no word on the model it left: it may be
        // half saved or half restored.
        safeState_ = false;
        throw;
    }
}

QString Kernel::restoreState(const QString& projectFile, ModelData* model) {
    resetModel();
    const QByteArray digest = getFileHash(projectFile);
    if (digest.isEmpty()) return QStringLiteral("Unable to create XML file hash. The model will not be recreated");
    const QString stateName = companionFileName(projectFile, QStringLiteral(".sav"));
    if (stateName.isEmpty())
        return QStringLiteral("Unable to name the state file of '%1': the project file name does not end in \".xml\"")
            .arg(projectFile);
    const QFileInfo stateInfo(stateName);
    if (!stateInfo.exists()) return QString(); // a dataset saved without its state
    if (!stateInfo.isFile()) return QStringLiteral("The state file '%1' is not a file").arg(stateName);

    std::fstream stream(fsPath(stateName), std::ios::in | std::ios::binary);
    if (!stream.is_open()) return QStringLiteral("Unable to open the state file '%1'").arg(stateName);
    QByteArray header(digestBytes, '\0');
    stream.read(header.data(), digestBytes);
    if (stream.gcount() != digestBytes)
        return QStringLiteral("The state file '%1' is truncated: it ends inside its header").arg(stateName);
    if (header != digest) return QStringLiteral("XML file was altered. Unable to set the model");

    bool restored = false;
    QString failure;
    try {
        archive(model, stream, false, false);
        restored = true;
    } catch (const Exception& e) {
        failure = e.message();
    } catch (const char* text) {
        failure = QString::fromUtf8(text ? text : "");
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown failure");
    }
    // A failed restore leaves no model (the facade deletes what it began).
    if (!restored) return QStringLiteral("Unable to restore the model from '%1': %2").arg(stateName, failure);
    modelData_ = model;
    return QString();
}

bool Kernel::saveXmlFile(QFile& file, ModelData* model, BatchSimulation* batch, ParametricStudyData* study,
                         QString& errorText) {
    if (!writesFiles()) return true;
    errorText = QString();
    if (!model) {
        errorText = QStringLiteral("No model description to write: '%1' was not written").arg(file.fileName());
        return false;
    }
    BatchSimulation noSteps;
    HfData2File writer(model);
    const bool written = writer.writeBd(&file, batch ? *batch : noSteps, study);
    if (!written) errorText = writer.errorString();
    return written;
}

} // namespace morvellattice
