/*
 * Keeps the tables for highlighting and tests words against keywords that may be shortened.
 * fillKeywords has to run before the number patterns are used; once the keywords are filled,
 * another call returns at once.
 */
#include "CommonHighlightInfo.h"

namespace morvel3d {

QStringList CommonHighlightInfo::keywords;
QRegExp CommonHighlightInfo::intPattern;
QRegExp CommonHighlightInfo::floatPattern;
QRegExp CommonHighlightInfo::exponentPattern;
QStringList CommonHighlightInfo::functionNames;
QStringList CommonHighlightInfo::symbolNames;

void CommonHighlightInfo::fillKeywords() {
    if (!keywords.isEmpty()) return;
    keywords = QStringLiteral("def,end,command,loop,if,then,else,exit,constitutive_model,f_prop,int,float,string,case,"
                              "case_of,while,section,caseof,end_case,endcase,end_if,endif,end_loop,endloop,"
                              "end_section,endsection,end_command,endcommand,whilestepping,while_stepping,array,"
                              "local,argument,global,foreach")
                   .split(QLatin1Char(','));
    intPattern = QRegExp(QStringLiteral("^([+-]?)([0-9]*)$"));
    // The decimal point is required here, so 1.5e3 matches this pattern, while 15e3 matches only
    // exponentPattern.
    floatPattern = QRegExp(QStringLiteral("^[+-]?[0-9]*\\.([0-9]*)?([eE][+-]?[0-9]+)?$"));
    exponentPattern = QRegExp(QStringLiteral("^[+-]?[0-9]+[eE][+-]?[0-9]+$"));
}

bool CommonHighlightInfo::matchKeyword(const QString& pattern, const QString& word) {
    const int caret = pattern.indexOf(QLatin1Char('^'));
    const QString full = caret < 0 ? pattern : QString(pattern).remove(caret, 1);
    // The caret's index is the shortest accepted length: in "def^ine" it is 3, so "de" is refused
    // and "defi" passes.
    const int shortest = caret < 0 ? full.size() : caret;
    if (word.size() < shortest || word.size() > full.size()) return false;
    return full.startsWith(word, Qt::CaseInsensitive);
}

} // namespace morvel3d
