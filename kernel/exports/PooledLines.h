#pragma once
// The lines of a text table formatted on the worker pool: rows [0, n) in
// blocks, each block through a stream of its own with the number settings
// of out, the texts then written to out in row order. line(stream, r)
// writes row r from any thread (it only reads); the first failure in row
// order is raised again before anything is written.
//
//   writePooledLines(out, rows, [&](QTextStream& s, size_t r) { s << values[r] << '\n'; });

#include "core/BlockPass.h"

#include "worrin/ThreadPool.h"

#include <QLocale>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <vector>

namespace morvellattice {

template <typename Line> void writePooledLines(QTextStream& out, size_t n, const Line& line) {
    if (n == 0) return;
    const morvel::ThreadPool* pool = morvel::ThreadPool::global_;
    const size_t participants = pool ? size_t(pool->getNumberOfThreads()) + 1 : 1;
    const size_t block = std::max<size_t>(8, n / (4 * participants));
    const QTextStream::RealNumberNotation notation = out.realNumberNotation();
    const int precision = out.realNumberPrecision();
    const QTextStream::NumberFlags flags = out.numberFlags();
    const int base = out.integerBase();
    const int width = out.fieldWidth();
    const QTextStream::FieldAlignment alignment = out.fieldAlignment();
    const QChar pad = out.padChar();
    const QLocale locale = out.locale();
    std::vector<QString> texts((n + block - 1) / block);
    std::vector<std::exception_ptr> failures(texts.size());
    const size_t bad = runBlocks(n, block, [&](size_t from, size_t to) {
        QTextStream text(&texts[from / block]);
        text.setRealNumberNotation(notation);
        text.setRealNumberPrecision(precision);
        text.setNumberFlags(flags);
        text.setIntegerBase(base);
        text.setFieldWidth(width);
        text.setFieldAlignment(alignment);
        text.setPadChar(pad);
        text.setLocale(locale);
        size_t r = from;
        try {
            for (; r < to; ++r)
                line(text, r);
        } catch (...) {
            failures[from / block] = std::current_exception();
            return r;
        }
        text.flush();
        return n;
    });
    if (bad < n) std::rethrow_exception(failures[bad / block]);
    // the texts are padded already
    out.setFieldWidth(0);
    for (const QString& text : texts)
        out << text;
    out.setFieldWidth(width);
}

} // namespace morvellattice
