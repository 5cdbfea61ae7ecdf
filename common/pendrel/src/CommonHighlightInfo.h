#pragma once
// The name tables and number patterns the data-file highlighting shares:
// the scripting language's keywords, the whole-token patterns of integers,
// decimals and exponent numbers, and the kernel's intrinsic names (functions
// listed with parentheses, other symbols without). One copy per process,
// filled on the GUI thread.

#include <QRegExp>
#include <QStringList>

namespace morvel3d {

struct CommonHighlightInfo {
    static QStringList keywords;
    static QRegExp intPattern;
    static QRegExp floatPattern;
    static QRegExp exponentPattern;
    static QStringList functionNames;
    static QStringList symbolNames;

    // Fills the keywords and the three patterns when the keywords are empty.
    static void fillKeywords();
    // A command word against a keyword pattern with a caret marking the
    // shortest form ("def^ine" takes def, defi, defin and define; "heading^"
    // only heading). Letter case is ignored.
    static bool matchKeyword(const QString& pattern, const QString& word);
};

} // namespace morvel3d
