// A dataset on disk: the project file and its state file, which begins with
// the project file's SHA-1 so that a state is restored only over the project
// file it was saved with, and ends with the trailer that holds the digest of
// the state (StateFileTrailer.h). The state body is the facade's.

#include "core/Kernel.h"

#include "core/Sha1.h"
#include "core/StateFileTrailer.h"
#include "core/StateVersion.h"

#include "core/IMPIDomain.h"
#include "core/MpiReduce.h"

#include "core/PackedWriter.h"
#include "cycle/LatticeInterface.h"
#include "projectwriter/HfData2File.h"
#include "study/BatchSimulation.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <streambuf>
#include <system_error>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace morvellattice {

namespace {

constexpr qint64 hashBlock = 65536;
constexpr int digestBytes = 20; // SHA-1
// The state minor version from which every state file ends with a trailer.
constexpr int32_t trailerMinor = 38;

const char* const noHashText = "Unable to create XML hash file. Model file (.sav) will not be saved";
const char* const createFailedForm = "Model will not be saved. Failure creating file '%1'. Error: '%2'";
const char* const fileErrorForm = "Model will not be saved. Error on file '%1'. Error: '%2'";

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

// The stream buffer a state body is written through: the bytes go to the
// device in blocks and into a SHA-1, each on a thread of its own while the
// body is packed. Up to heldBytes are held between them, so that a round
// of records is handed over while the previous one is still hashed and
// written; the blocks are reused, none is cleared before it is filled.
// Packed records are taken over in the packers' own buffers, which go the
// same way and come back to the packers once written. The first failure of
// the device stops the writing and keeps its reason ("No space left on
// device"); the writes after it fail.
class StateWriteBuffer : public std::streambuf, public PackedSink {
public:
    explicit StateWriteBuffer(QIODevice& device) : device_(device), block_(newBlock()) {
        if (const auto* file = qobject_cast<const QFileDevice*>(&device)) handle_ = file->handle();
        setp(block_.bytes.get(), block_.bytes.get() + blockBytes);
        hasher_ = std::thread([this] { hashBlocks(); });
        writer_ = std::thread([this] { writeBlocks(); });
    }
    ~StateWriteBuffer() override { stop(); }
    StateWriteBuffer(const StateWriteBuffer&) = delete;
    StateWriteBuffer& operator=(const StateWriteBuffer&) = delete;

    // Writes what is held and waits for the device; false once it failed.
    bool finish() {
        const bool handed = drain();
        stop();
        return handed && !failed_.load();
    }
    // The bytes taken so far, and their digest (after finish).
    uint64_t bytes() const { return taken_ + uint64_t(pptr() - pbase()); }
    QByteArray digest() { return hash_.result(); }
    // The device's reason; read after finish or after a write failed.
    QString failure() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return failure_;
    }

    // Queues the bytes after those put so far, without a copy; a written
    // buffer of an earlier take (or none) takes their place.
    bool take(std::vector<char>& bytes, size_t size) override {
        if (!drain()) return false;
        if (size == 0) return true;
        std::vector<char> spare;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return held_ + size <= heldBytes || held_ == 0 || failed_.load(); });
            if (failed_.load()) return false;
            if (!spareTaken_.empty()) {
                spare = std::move(spareTaken_.back());
                spareTaken_.pop_back();
                spareTakenBytes_ -= spare.size();
            }
            Block block;
            block.taken = std::move(bytes);
            block.size = size;
            held_ += size;
            queue_.push_back(std::move(block));
        }
        changed_.notify_all();
        taken_ += uint64_t(size);
        bytes = std::move(spare);
        return true;
    }

protected:
    int_type overflow(int_type c) override {
        if (!drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::streamsize done = 0;
        while (done < n) {
            if (pptr() == epptr() && !drain()) return done;
            const std::streamsize k = std::min<std::streamsize>(epptr() - pptr(), n - done);
            std::memcpy(pptr(), s + done, size_t(k));
            pbump(int(k));
            done += k;
        }
        return n;
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    static constexpr size_t blockBytes = size_t(1) << 20;
    static constexpr size_t heldBytes = size_t(8) << 20; // two rounds of pooled records
    static constexpr uint64_t syncBytes = uint64_t(8) << 20;

    // blockBytes of storage, or a buffer taken over; size of them filled.
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::vector<char> taken;
        size_t size = 0;
        const char* data() const { return bytes ? bytes.get() : taken.data(); }
    };
    static Block newBlock() { return Block{std::unique_ptr<char[]>(new char[blockBytes]), {}, 0}; }

    // The block filled goes to the hasher; a spare one (or a new one) takes
    // its place. Waits for room (one producer: the room stays); false once
    // the device failed.
    bool drain() {
        const size_t n = size_t(pptr() - pbase());
        if (failed_.load()) return false;
        if (n != 0) {
            Block spare;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [this] { return held_ + blockBytes <= heldBytes || failed_.load(); });
                if (failed_.load()) return false;
                if (!spare_.empty()) {
                    spare = std::move(spare_.front());
                    spare_.pop_front();
                }
                block_.size = n;
                held_ += n;
                queue_.push_back(std::move(block_));
            }
            changed_.notify_all();
            taken_ += uint64_t(n);
            block_ = spare.bytes ? std::move(spare) : newBlock();
        }
        setp(block_.bytes.get(), block_.bytes.get() + blockBytes);
        return true;
    }
    // The hasher takes the queued blocks, the writer the hashed ones, in
    // their order; the written ones are kept for reuse.
    void hashBlocks() {
        passOn(queue_, hashed_, hashEnded_, [this](const Block& b) { hash_.addData(b.data(), b.size); });
    }
    void writeBlocks() {
        passOn(hashed_, spare_, writeEnded_, [this](const Block& b) { writeBlock(b); });
    }
    template <typename Work> void passOn(std::deque<Block>& from, std::deque<Block>& to, bool& ended, Work work) {
        for (;;) {
            Block block;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [&] { return !from.empty() || ended; });
                if (from.empty()) break;
                block = std::move(from.front());
                from.pop_front();
            }
            work(block);
            std::vector<char> dropped;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (&to == &spare_) held_ -= block.size;
                if (&to == &spare_ && !block.bytes) {
                    // Taken buffers are kept for the packers up to heldBytes.
                    if (spareTakenBytes_ + block.taken.size() <= heldBytes) {
                        spareTakenBytes_ += block.taken.size();
                        spareTaken_.push_back(std::move(block.taken));
                    } else {
                        dropped = std::move(block.taken);
                    }
                } else {
                    to.push_back(std::move(block));
                }
            }
            changed_.notify_all();
        }
        // The writer ends once the hasher has.
        std::lock_guard<std::mutex> lock(mutex_);
        if (&ended == &hashEnded_) writeEnded_ = true;
        changed_.notify_all();
    }
    void writeBlock(const Block& block) {
        if (failed_.load()) return;
        const qint64 n = qint64(block.size);
        for (qint64 done = 0; done < n;) {
            const qint64 w = device_.write(block.data() + done, n - done);
            if (w <= 0) {
                std::lock_guard<std::mutex> lock(mutex_);
                failure_ = device_.errorString().isEmpty() ? QStringLiteral("the write failed") : device_.errorString();
                failed_.store(true);
                return;
            }
            done += w;
        }
#ifdef Q_OS_LINUX
        // The disk starts on what is written while the rest is packed, so
        // that the closing fsync waits for less (the device is unbuffered).
        unsynced_ += uint64_t(n);
        if (handle_ >= 0 && unsynced_ >= syncBytes) {
            unsynced_ = 0;
            ::sync_file_range(handle_, 0, 0, SYNC_FILE_RANGE_WRITE);
        }
#endif
    }
    // Lets the writer finish what is queued and end.
    void stop() {
        if (!writer_.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            hashEnded_ = true;
        }
        changed_.notify_all();
        hasher_.join();
        writer_.join();
    }

    QIODevice& device_;
    int handle_ = -1;       // the file's descriptor, -1 for another device
    uint64_t unsynced_ = 0; // the writer's bytes since its last sync_file_range
    Block block_;           // the one being filled
    Sha1 hash_;             // the hasher's until it has ended
    uint64_t taken_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // Queued, hashed (both held) and written blocks: at most
    // heldBytes / blockBytes + 1 blocks are ever made.
    std::deque<Block> queue_, hashed_, spare_;
    std::vector<std::vector<char>> spareTaken_; // written buffers of takes
    size_t spareTakenBytes_ = 0;
    size_t held_ = 0;
    bool hashEnded_ = false, writeEnded_ = false;
    std::atomic<bool> failed_{false};
    QString failure_;
    std::thread hasher_, writer_;
};

// Waits until the file's bytes are on the disk: a state replaces the
// previous one only once it is whole there.
bool syncToDisk(QFile& file) {
    if (!file.flush()) return false;
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0 || errno == EINVAL; // EINVAL: a device that keeps nothing to sync
#else
    return true;
#endif
}

// How a save reports a failure: its form (the state's name and the reason
// fill it) and its reason. An Exception (an interruption included: its state
// text is its message) failed the file's creation, anything else the file.
struct SaveFailure {
    const char* form;
    QString reason;
};
SaveFailure saveFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& e) {
        return {createFailedForm, e.message()};
    } catch (const char* text) {
        return {fileErrorForm, QString::fromUtf8(text ? text : "")};
    } catch (const std::exception& e) {
        return {fileErrorForm, QString::fromUtf8(e.what())};
    } catch (...) {
        return {fileErrorForm, QStringLiteral("unknown failure")};
    }
}

// The state's digest, body and trailer written through a buffer whose
// hasher and writer may still run (body archives the lattice state into
// the stream). Throws Exception with the reason.
std::unique_ptr<StateWriteBuffer> writeStateBody(QIODevice& device, const QByteArray& projectDigest,
                                                 const QByteArray& runRecord,
                                                 const std::function<void(std::fstream&)>& body) {
    if (device.write(projectDigest) != projectDigest.size())
        throw Exception(QStringLiteral("Unable to write the header of the state file: %1").arg(device.errorString()));
    auto buffer = std::make_unique<StateWriteBuffer>(device);
    std::fstream stream;
    stream.std::ios::rdbuf(buffer.get());
    try {
        body(stream);
    } catch (const Exception& e) {
        // A failed write names the device's reason ("No space left on device").
        if (!buffer->failure().isEmpty()) throw Exception(e.message() + QStringLiteral(": ") + buffer->failure());
        throw;
    }
    const QByteArray trailer = StateFileTrailer::hashedPart(runRecord, buffer->bytes());
    buffer->sputn(trailer.constData(), trailer.size());
    return buffer;
}

// Waits until the buffer's bytes are hashed and written, then writes the
// closing digest. Throws Exception with the reason.
void writeStateEnd(QIODevice& device, StateWriteBuffer& buffer) {
    if (!buffer.finish())
        throw Exception(QStringLiteral("Unable to save model state: the state file could not be written: %1")
                            .arg(buffer.failure()));
    const QByteArray closing = StateFileTrailer::closingPart(buffer.digest());
    if (device.write(closing) != closing.size())
        throw Exception(QStringLiteral("Unable to save model state: the state file could not be written: %1")
                            .arg(device.errorString()));
}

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

QByteArray Kernel::contentHash(const QByteArray& content) {
    // Text mode drops every carriage return.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    int from = 0;
    for (int cr = content.indexOf('\r'); cr >= 0; from = cr + 1, cr = content.indexOf('\r', from))
        hash.addData(content.constData() + from, cr - from);
    hash.addData(content.constData() + from, content.size() - from);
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
    return storeState(stateName, stateName, true, digest, model, resultsFile, QByteArray());
}

bool Kernel::saveState(const QString& path, const QString& stateName, const QByteArray& projectDigest, ModelData* model,
                       const QByteArray& runRecord) {
    return storeState(path, stateName, false, projectDigest, model, false, runRecord);
}

struct Kernel::StateSync {
    ~StateSync() {
        if (thread.joinable()) thread.join();
    }
    QFile file;
    std::unique_ptr<StateWriteBuffer> buffer; // the body still hashed and written
    std::thread thread;                       // the end of the file and its fsync, then its close
    bool written = false;
    bool created = false; // the file did not exist before the save
    QString stateName;
    QString failure;               // the report held
    const char* endForm = nullptr; // the thread's failure: its form and reason
    QString endFailure;
};

void Kernel::StateSyncEnd::operator()(StateSync* sync) const { delete sync; }

void Kernel::beginSaveState(const QString& path, const QString& stateName, const QByteArray& projectDigest,
                            ModelData* model, const QByteArray& runRecord) {
    stateSync_.reset(new StateSync);
    stateSync_->written = storeState(path, stateName, false, projectDigest, model, false, runRecord,
                                     splitRun() ? nullptr : stateSync_.get());
}

bool Kernel::finishSaveState() {
    if (!stateSync_) return false;
    const std::unique_ptr<StateSync, StateSyncEnd> sync = std::move(stateSync_);
    if (sync->thread.joinable()) sync->thread.join();
    if (sync->written && sync->endForm) {
        // Cut short or not on the disk: no state, as saveState leaves it.
        sync->written = false;
        sync->failure = QString::fromLatin1(sync->endForm).arg(sync->stateName, sync->endFailure);
        if (sync->created) QFile::remove(sync->file.fileName());
    }
    if (!sync->failure.isEmpty()) error(sync->failure);
    return sync->written;
}

bool Kernel::storeState(const QString& path, const QString& stateName, bool viaTemporary,
                        const QByteArray& projectDigest, ModelData* model, bool resultsFile,
                        const QByteArray& runRecord, StateSync* deferred) {
    auto failed = [&](const char* form, const QString& reason) {
        const QString text = QString::fromLatin1(form).arg(stateName, reason);
        if (deferred)
            deferred->failure = text;
        else
            error(text);
        return false;
    };
    const bool writer = writesFiles();
    if (runRecord.size() > StateFileTrailer::maxRunRecord)
        return failed(createFailedForm, QStringLiteral("a run record of %1 bytes is longer than %2")
                                            .arg(runRecord.size())
                                            .arg(StateFileTrailer::maxRunRecord));
    bool keep = false;
    // A single process's deferred save leaves its file to deferred's thread.
    const bool later = deferred && !splitRun() && writesFiles();
    QFile ownFile;
    QFile& file = later ? deferred->file : ownFile;
    // Only a file this save created is removed after a failure.
    const bool created = !viaTemporary && !QFileInfo::exists(path);
    // A split run's processes agree twice: whether rank 0 opened its file
    // (else none enters the gathers of the body), and whether every process
    // saved (else rank 0 keeps the previous state and every process fails).
    const bool split = splitRun();
    auto agreed = [split](const std::exception_ptr& failure, const char* elsewhere) {
        if (split)
            mpiAgree(failure, elsewhere);
        else if (failure)
            std::rethrow_exception(failure);
    };
    try {
        // Every process takes part: the state of a split run is gathered to rank 0.
        std::exception_ptr failure;
        std::unique_ptr<TemporaryBeside> temporary;
        if (writer) {
            try {
                if (projectDigest.size() != StateFileTrailer::digestBytes)
                    throw Exception("no digest of the project file to pair the state with");
                if (viaTemporary) temporary = std::make_unique<TemporaryBeside>(path);
                file.setFileName(temporary ? temporary->name() : path);
                if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
                    throw Exception(
                        QStringLiteral("Unable to open '%1' for writing: %2").arg(file.fileName(), file.errorString()));
            } catch (...) {
                failure = std::current_exception();
            }
        }
        // Only rank 0 opens: it fails with its own reason, the others with this.
        agreed(failure, "Unable to save model state: rank 0 could not open the state file");
        try {
            if (later) {
                deferred->buffer = writeStateBody(file, projectDigest, runRecord, [&](std::fstream& stream) {
                    archive(model, stream, true, resultsFile);
                });
            } else {
                writeState(writer ? &file : nullptr, projectDigest, model, resultsFile, runRecord);
                // On the disk before it replaces the previous state.
                if (writer && !syncToDisk(file))
                    throw Exception(QStringLiteral("Writing '%1' failed: %2").arg(file.fileName(), file.errorString()));
            }
        } catch (...) {
            failure = std::current_exception();
        }
        agreed(failure, writer ? "Unable to save model state: saving failed on another process"
                               : "Unable to save model state: the state file was not written");
        if (!writer) return true;
        if (later) {
            deferred->created = created;
            deferred->stateName = stateName;
            deferred->thread = std::thread([deferred] {
                try {
                    writeStateEnd(deferred->file, *deferred->buffer);
                    if (!syncToDisk(deferred->file))
                        throw Exception(QStringLiteral("Writing '%1' failed: %2")
                                            .arg(deferred->file.fileName(), deferred->file.errorString()));
                } catch (...) {
                    const SaveFailure f = saveFailure(std::current_exception());
                    deferred->endForm = f.form;
                    deferred->endFailure = f.reason;
                }
                deferred->buffer.reset();
                deferred->file.close();
            });
            return true;
        }
        file.close();
        if (temporary) temporary->commit();
        keep = true;
    } catch (...) {
        const SaveFailure f = saveFailure(std::current_exception());
        failed(f.form, f.reason);
    }
    // A state written in place and cut short is no state.
    if (!keep && created && file.isOpen()) {
        file.close();
        file.remove();
    }
    return keep;
}

void Kernel::writeState(QIODevice* device, const QByteArray& projectDigest, ModelData* model, bool resultsFile,
                        const QByteArray& runRecord) {
    if (!device) {
        std::fstream none;
        archive(model, none, true, resultsFile);
        return;
    }
    const std::unique_ptr<StateWriteBuffer> buffer = writeStateBody(
        *device, projectDigest, runRecord, [&](std::fstream& stream) { archive(model, stream, true, resultsFile); });
    writeStateEnd(*device, *buffer);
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
    return restoreState(projectFile, model, getFileHash(projectFile), nullptr);
}

QString Kernel::restoreState(const QString& projectFile, ModelData* model, const QByteArray& projectDigest,
                             QByteArray* runRecord) {
    resetModel();
    if (runRecord) runRecord->clear();
    if (projectDigest.isEmpty())
        return QStringLiteral("Unable to create XML file hash. The model will not be recreated");
    const QString stateName = companionFileName(projectFile, QStringLiteral(".sav"));
    if (stateName.isEmpty())
        return QStringLiteral("Unable to name the state file of '%1': the project file name does not end in \".xml\"")
            .arg(projectFile);
    const QFileInfo stateInfo(stateName);
    if (!stateInfo.exists()) return QString(); // a dataset saved without its state
    if (!stateInfo.isFile()) return QStringLiteral("The state file '%1' is not a file").arg(stateName);

    QFile check(stateName);
    if (!check.open(QIODevice::ReadOnly))
        return QStringLiteral("Unable to open the state file '%1': %2").arg(stateName, check.errorString());
    const QByteArray header = check.read(digestBytes);
    if (header.size() != digestBytes)
        return QStringLiteral("The state file '%1' is truncated: it ends inside its header").arg(stateName);
    if (header != projectDigest) return QString::fromLatin1(alteredProjectText);
    const qint64 size = check.size();
    // The trailer and the digest are checked on a thread of their own while
    // the body is read here; a damaged trailer refuses the file whatever
    // the body's read gave.
    StateFileTrailer::Inspection trailer;
    std::thread inspection([&check, &trailer] { trailer = StateFileTrailer::inspect(check); });
    struct Joined {
        std::thread& thread;
        ~Joined() {
            if (thread.joinable()) thread.join();
        }
    } joined{inspection};
    const auto damaged = [&]() -> QString {
        inspection.join();
        if (trailer.kind != StateFileTrailer::Kind::Damaged) return QString();
        resetModel();
        return QStringLiteral("The state file '%1' is damaged: %2. It was not restored").arg(stateName, trailer.reason);
    };

    std::fstream stream(fsPath(stateName), std::ios::in | std::ios::binary);
    if (!stream.is_open()) {
        const QString refused = damaged();
        return refused.isEmpty() ? QStringLiteral("Unable to open the state file '%1'").arg(stateName) : refused;
    }
    stream.seekg(digestBytes);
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
    const QString refused = damaged();
    if (!refused.isEmpty()) return refused;
    // A failed restore leaves no model (the facade deletes what it began).
    if (!restored) return QStringLiteral("Unable to restore the model from '%1': %2").arg(stateName, failure);
    // The state ends with the file (its trailer read as the last section):
    // anything after it was not written with it.
    stream.clear();
    const std::streamoff end = std::streamoff(stream.tellg());
    if (end != std::streamoff(size)) {
        resetModel();
        return QStringLiteral("The state file '%1' has bytes after the end of its state (%2). It was not restored")
            .arg(stateName)
            .arg(end < 0 ? size : size - qint64(end));
    }
    // States of this format version are always written with their trailer:
    // one without it was cut or has lost its end mark.
    if (trailer.kind == StateFileTrailer::Kind::Plain && StateVersion::restoredMinor() >= trailerMinor) {
        resetModel();
        return QStringLiteral("The state file '%1' is damaged: it has no trailer, which every state of its version "
                              "(%2) ends with. It was not restored")
            .arg(stateName)
            .arg(StateVersion::restoredMinor());
    }
    modelData_ = model;
    if (runRecord) *runRecord = trailer.runRecord;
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

bool Kernel::writeStageDesignMergeFile(ModelData* model, const QString& path, const Param0StageDesign& set,
                                       QString& error) {
    HfData2File writer(model);
    if (writer.createCompletionDesignMergeFile(path, set)) return true;
    error = writer.errorString();
    return false;
}

bool Kernel::writeSimSequenceMergeFile(ModelData* model, const QString& path, const Param0SimSequence& set,
                                       QString& error) {
    HfData2File writer(model);
    if (writer.createSimSequenceMergeFile(path, set)) return true;
    error = writer.errorString();
    return false;
}

QString Kernel::mergeFilePath(const QString& folder, const QString& prefix, const QString& fileId,
                              QString* error) const {
    return HfData2File::mergeFilePath(folder, prefix, fileId, error);
}

} // namespace morvellattice
