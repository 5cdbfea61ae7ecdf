#pragma once
// What the split-run helper programs write: a state saved into a stream,
// a whole file replaced at once, and the ranks' answers to a save, one line
// a rank.

#include "cycle/LatticeInterface.h"
#include "model/ModelData.h"

#include <QSaveFile>
#include <QString>

#include <mpi.h>

#include <exception>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>

namespace splitcycle {

// The facade's state (a results save with results) saved into target's
// buffer, written by rank 0 when writer; the refusal's text, empty when it
// saved.
inline std::string saveInto(morvellattice::LatticeInterface& facade, morvellattice::ModelData& model, bool writer,
                            std::ostream& target, bool results = false) {
    try {
        std::fstream stream;
        stream.std::ios::rdbuf(target.rdbuf());
        facade.archive(writer, &model, stream, true, results);
    } catch (const std::exception& e) {
        return e.what()[0] ? e.what() : "(empty message)";
    }
    return std::string();
}

// Replaces path by data, or throws std::runtime_error.
inline void writeWhole(const QString& path, const std::string& data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data.data(), qint64(data.size())) != qint64(data.size()) ||
        !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Collective: appends "rank R: TEXT" ("saved" for an empty refusal) to
// path, rank by rank.
inline void appendRankAnswers(const std::string& path, int rank, const std::string& refusal) {
    int size = 1;
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    for (int r = 0; r < size; ++r) {
        if (r == rank) {
            std::ofstream lines(path, std::ios::app);
            lines << "rank " << rank << ": " << (refusal.empty() ? "saved" : refusal) << '\n';
        }
        MPI_Barrier(MPI_COMM_WORLD);
    }
}

} // namespace splitcycle
