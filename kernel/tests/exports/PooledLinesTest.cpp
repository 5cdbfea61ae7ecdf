// Table lines formatted on the worker pool: the text a serial stream writes,
// in row order, with the stream's number settings and field width, at any
// pool size; the first failing row's failure raised with no row written.

#include "exports/PooledLines.h"

#include "core/PoolScope.h"

#include <QString>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace morvellattice;

namespace {

// Row r: an index and numbers of many magnitudes.
void row(QTextStream& s, size_t r) {
    const double x = double(r);
    s << qulonglong(r) << ',' << std::sin(x) * std::pow(10.0, double(r % 40) - 20.0) << ',' << x / 3.0 << ",-0.5\n";
}

// The stream as a table sets it up: scientific with 10 digits, or a width.
void setUp(QTextStream& s, int variant) {
    if (variant == 1) {
        s.setRealNumberNotation(QTextStream::ScientificNotation);
        s.setRealNumberPrecision(10);
    } else if (variant == 2) {
        s.setFieldWidth(9);
        s.setPadChar(QLatin1Char('.'));
        s.setFieldAlignment(QTextStream::AlignLeft);
    }
}

} // namespace

TEST(PooledLines, writeWhatASerialStreamWritesInRowOrder) {
    pooltest::PoolScope scope;
    for (uint32_t threads : {0u, 1u, 7u})
        for (size_t rows : {size_t(0), size_t(1), size_t(9), size_t(1000), size_t(20000)})
            for (int variant : {0, 1, 2}) {
                pooltest::PoolScope::use(threads);
                QString serial, pooled;
                QTextStream a(&serial), b(&pooled);
                setUp(a, variant);
                setUp(b, variant);
                a << "head\n";
                b << "head\n";
                for (size_t r = 0; r < rows; ++r)
                    row(a, r);
                writePooledLines(b, rows, row);
                a << "tail";
                b << "tail";
                a.flush();
                b.flush();
                ASSERT_EQ(serial, pooled) << threads << " threads, " << rows << " rows, variant " << variant;
                EXPECT_EQ(a.fieldWidth(), b.fieldWidth());
            }
}

TEST(PooledLines, firstFailingRowRaisedAndNoRowWritten) {
    pooltest::PoolScope scope;
    for (uint32_t threads : {0u, 7u}) {
        pooltest::PoolScope::use(threads);
        QString text;
        QTextStream out(&text);
        out << "head\n";
        try {
            writePooledLines(out, 5000, [](QTextStream& s, size_t r) {
                if (r == 37 || r == 4100) throw std::runtime_error("row " + std::to_string(r));
                row(s, r);
            });
            ADD_FAILURE() << "no failure raised at " << threads << " threads";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ("row 37", e.what()) << threads << " threads";
        }
        out.flush();
        EXPECT_EQ(QStringLiteral("head\n"), text) << threads << " threads";
    }
}
