// The kernel's text-file comparison hands the files to the facade's.

#include "core/KernelTestSupport.h"

#include "core/Kernel.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>

namespace {

// The file is closed, and its text flushed, when f goes out of scope on return, so the path handed
// back names a complete file.
QString written(const kerneltest::KernelScope& s, const QString& name, const char* text) {
    QFile f(s.path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return f.fileName();
}

} // namespace

TEST(KernelCompareTextFile, forwardsToTheFacadeComparison) {
    kerneltest::KernelScope s;
    // The reference header holds {*,} where the other files hold 18:40, so a wildcard up to the
    // comma has to match.
    const QString reference = written(s, QStringLiteral("ref.csv"), "Time {*,},value\n0.5,2\n");
    const QString close = written(s, QStringLiteral("close.csv"), "Time 18:40,value\n0.5,2.001\n");
    const QString far = written(s, QStringLiteral("far.csv"), "Time 18:40,value\n0.5,2.1\n");

    // 2.001 differs from 2 by about 0.001, inside the tolerance of 0.01.
    EXPECT_NO_THROW(s.kernel->compareTextFile(close, reference, 0.01));
    try {
        s.kernel->compareTextFile(far, reference, 0.01);
        ADD_FAILURE() << "a difference above the tolerance passed";
    } catch (const Exception& e) {
        // The error is the unrounded double difference 2.1 - 2, so the text depends on
        // full-precision output.
        EXPECT_EQ("Error comparing files " + far.toStdString() + " and " + reference.toStdString() +
                      ": Values for column '2' found in line 2\n  Value 1 '2.1'  Error '0.10000000000000009'\n"
                      "  Value 2 '2'  Tol   '0.01'\n",
                  e.what());
    }
    // none.csv is never written.
    EXPECT_THROW(s.kernel->compareTextFile(s.path(QStringLiteral("none.csv")), reference, 0.01), Exception);
}
