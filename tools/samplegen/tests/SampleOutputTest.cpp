// The bundled datasets are the generator's output byte for byte: a change
// to the model description, the project writer or its template that is not
// followed by regenerating the samples fails here.

#include "../../../common/tests/RunProgram.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using programtest::ProgramResult;
using programtest::runProgram;

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(SamplegenOutput, checkedInSamplesAreWhatTheGeneratorWrites) {
    const struct {
        const char* variant;
        QString checkedIn;
    } cases[] = {
        {"", QStringLiteral(DRAVO_SAMPLES "/block-well.xml")},
        {"small", QStringLiteral(DRAVO_SAMPLES "/block-well-small.xml")},
        {"sublattice", QStringLiteral(DRAVO_SAMPLES "/block-well-small-sublattice.xml")},
        {"sequence", QStringLiteral(DRAVO_ENGINE_FIXTURES "/sequence.xml")},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        const QString out = dir.filePath(QStringLiteral("out-%1.xml").arg(QLatin1String(c.variant)));
        QStringList arguments{out};
        if (*c.variant) arguments << QLatin1String(c.variant);
        const ProgramResult r = runProgram(QStringLiteral(SAMPLEGEN_PATH), arguments);
        ASSERT_TRUE(r.started);
        ASSERT_EQ(0, r.exitCode) << c.variant << "\n" << r.err;
        const QByteArray expected = contents(c.checkedIn);
        ASSERT_FALSE(expected.isEmpty()) << c.checkedIn.toStdString();
        EXPECT_TRUE(expected == contents(out)) << c.checkedIn.toStdString() << " differs from samplegen " << c.variant
                                               << " output: regenerate it (see samples/README.md)";
    }
}
