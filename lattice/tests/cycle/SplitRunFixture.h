#pragma once
// What the split-cycle and split-save tests share: a folder with the saved
// cube's state (statePath) and an Open MPI session folder, and one run of a
// helper program under mpirun on nx x ny x nz processes with the arguments
// STATE NX NY NZ STEPS OUT and the extra ones.

#include "../../../common/tests/RunProgram.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace splitcycle {

class SplitRunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        statePath = dir.filePath("cube.sav");
        session = dir.filePath("mpi-session");
        QDir().mkpath(session);
    }

    programtest::ProgramResult runSplit(const QString& mpirun, const QString& program, int nx, int ny, int nz,
                                        int steps, const QString& out, const QStringList& extra) const {
        QStringList arguments{QStringLiteral("--oversubscribe"),
                              QStringLiteral("-np"),
                              QString::number(nx * ny * nz),
                              program,
                              statePath,
                              QString::number(nx),
                              QString::number(ny),
                              QString::number(nz),
                              QString::number(steps),
                              out};
        arguments << extra;
        return programtest::runProgram(mpirun, arguments, programtest::mpirunEnvironment(session));
    }

    QTemporaryDir dir;
    QString statePath;
    QString session;
};

} // namespace splitcycle
