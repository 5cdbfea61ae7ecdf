/*
 * Colours an input document line by line, telling command lines from the code lines of a
 * definition. For each line highlightBlock fills a map with one letter per character, in passes
 * where later ones overwrite or respect earlier ones: first word, quotes, comment, continuation
 * mark, separators and keywords. The map is then turned into formats from HighlightInfo, and
 * remaining runs are looked at as whole tokens. What the next line must know, including the line
 * number, travels in the block state, so lines depend on being processed in order.
 */
#include "Highlighter.h"

#include "HighlightInfo.h"

#include <QBrush>
#include <QTextDocument>

namespace morvel3d {

namespace {

enum StateBits { inDefinitionBit = 1, inSectionBit = 2, continuedBit = 4, titleBit = 8, lineShift = 4 };

bool isCommandSeparator(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',') ||
           c == QLatin1Char('=');
}

bool isCodeSeparator(QChar c) { return QStringLiteral(" #()*+,-/<=>^").contains(c); }

} // namespace

// Passing the document to the base class attaches the highlighter. Without an info object there is
// nothing to connect to, and highlightBlock returns at once.
Highlighter::Highlighter(HighlightInfo* info, QTextDocument* document) : QSyntaxHighlighter(document), info_(info) {
    if (info) connect(info, &HighlightInfo::anythingChanged, this, &QSyntaxHighlighter::rehighlight);
    fillKeywords();
}

Highlighter::~Highlighter() = default;

void Highlighter::setClassFormat(int start, int count, int format) {
    if (info_) setFormat(start, count, info_->formats[format]);
}

void Highlighter::highlightBlock(const QString& text) {
    if (!info_) return;
    const int length = text.size();
    const int previous = previousBlockState();
    bool inDefinition = false, inSection = false, continued = false;
    int line = 1;
    if (previous >= 0) {
        inDefinition = previous & inDefinitionBit;
        inSection = previous & inSectionBit;
        continued = previous & continuedBit;
        line = (previous >> lineShift) + 1;
    }
    // State for lines that are not analysed: the new line number with the three lower flags passed
    // through. Masking with 7 drops the title flag, so it covers exactly one line. An empty line
    // therefore does not break a continuation.
    const int carried = (line << lineShift) | (previous >= 0 ? previous & 7 : 0);
    if (previous >= 0 && (previous & titleBit)) {
        setClassFormat(0, length, HighlightInfo::ContinueLine);
        setCurrentBlockState(carried);
        return;
    }
    if (length == 0) {
        setCurrentBlockState(carried);
        return;
    }

    // the first word ends at the first blank (a tab does not end it)
    const QString trimmed = text.trimmed();
    const int blank = trimmed.indexOf(QLatin1Char(' '));
    QString word = blank >= 0 ? trimmed.left(blank) : trimmed;
    const QString rest = blank >= 0 ? trimmed.mid(blank + 1).trimmed() : QString();
    // Searched in the original text to account for leading blanks, and before lowercasing, which
    // could make the search fail. For "  Run 100" the word starts at 2 and ends before 5.
    const int wordEnd = text.indexOf(word) + word.size();
    word = word.toLower();

    bool lineInDefinition = false, sectionOpen = false, sectionClosed = false, definitionEnds = false;
    bool titleFollows = false;
    // Map letters: '.' plain command text, 'd' definition code, 'k' command word or keyword, 'q'
    // quoted, 'c' comment, 's' separator, '&' continuation mark.
    QString map(length, QLatin1Char('.'));
    // On a continued line the first word is an argument of the earlier command, so it is not
    // marked.
    auto commandLine = [&] {
        if (continued) return;
        for (int i = 0; i < wordEnd && i < length; ++i)
            map[i] = QLatin1Char('k');
    };
    const QString allKey(length, QLatin1Char('k'));
    if (inDefinition && inSection) {
        if (word == QLatin1String("endcommand") || word == QLatin1String("end_command")) {
            map = allKey;
            sectionClosed = true;
        } else {
            commandLine();
        }
        // Also set on the closing line, so that this line is still styled as a command line;
        // sectionClosed keeps the flag out of the state for the next one.
        sectionOpen = true;
        lineInDefinition = true;
    } else if (inDefinition) {
        if (word == QLatin1String("end")) {
            map = allKey;
            definitionEnds = true;
        } else if (word == QLatin1String("command")) {
            map = allKey;
            sectionOpen = true;
        } else {
            map.fill(QLatin1Char('d'));
        }
        lineInDefinition = true;
    } else {
        // Only a word standing alone announces a title on the next line; with "title my run" the
        // text is already here.
        titleFollows =
            (matchKeyword(QStringLiteral("tit^le"), word) || matchKeyword(QStringLiteral("heading^"), word)) &&
            rest.isEmpty();
        if (matchKeyword(QStringLiteral("def^ine"), word)) {
            map = allKey;
            lineInDefinition = true;
        } else {
            commandLine();
        }
    }

    // quotes: each kind is literal inside the other; an open string runs to
    // the end of the line
    bool inSingle = false, inDouble = false;
    for (int i = 0; i < length; ++i) {
        // Marking before the toggle catches the closing quote, and marking again after it catches
        // the opening one, so both belong to the string.
        if (inSingle || inDouble) map[i] = QLatin1Char('q');
        if (!inDouble && text[i] == QLatin1Char('\'')) {
            inSingle = !inSingle;
            if (inSingle) map[i] = QLatin1Char('q');
        }
        if (!inSingle && text[i] == QLatin1Char('"')) {
            inDouble = !inDouble;
            if (inDouble) map[i] = QLatin1Char('q');
        }
    }

    // Runs after the quote pass so that a semicolon inside a string starts no comment. In the
    // other direction, quotes found behind the semicolon are overwritten with 'c'.
    int commentStart = -1;
    for (int i = 0; i < length; ++i)
        if (text[i] == QLatin1Char(';') && map[i] != QLatin1Char('q')) {
            commentStart = i;
            break;
        }
    if (commentStart >= 0)
        for (int i = commentStart; i < length; ++i)
            map[i] = QLatin1Char('c');
    const int codeEnd = commentStart >= 0 ? commentStart : length;

    // The mark is looked for in front of the comment: "run 100 & ; note" still continues, with the
    // mark at column index 8.
    const QString code = text.left(codeEnd);
    const QString t = code.trimmed();
    bool endsContinued = false;
    if (!t.isEmpty() && t.endsWith(QLatin1Char('&'))) {
        map[code.lastIndexOf(QLatin1Char('&'))] = QLatin1Char('&');
        endsContinued = true;
    } else if (t.endsWith(QLatin1String("..."))) {
        const int at = code.lastIndexOf(QLatin1String("..."));
        for (int i = at; i < at + 3; ++i)
            map[i] = QLatin1Char('&');
        endsContinued = true;
    }

    const bool commandStyle = !lineInDefinition || sectionOpen;
    if (commandStyle) {
        for (int i = 0; i < codeEnd; ++i)
            if (map[i] == QLatin1Char('.') && isCommandSeparator(text[i])) map[i] = QLatin1Char('s');
    } else {
        // Keywords count at the line start or after a blank, and only where the map still holds
        // 'd', which excludes strings and comments. Going backwards, the later of two entries that
        // match at the same place wins, as the earlier one then finds 'k' there.
        for (int k = keywords.size() - 1; k >= 0; --k) {
            const QString& keyword = keywords[k];
            const int at = text.indexOf(keyword);
            if (at < 0 || (at > 0 && text[at - 1] != QLatin1Char(' ')) || map[at] != QLatin1Char('d')) continue;
            for (int i = at; i < at + keyword.size() && i < length; ++i)
                map[i] = QLatin1Char('k');
        }
        for (int i = 0; i < codeEnd; ++i)
            if (map[i] == QLatin1Char('d') && isCodeSeparator(text[i])) map[i] = QLatin1Char('s');
    }

    // Base colouring by character. The token passes below repaint whole runs, so they have to
    // follow it.
    for (int i = 0; i < length; ++i) {
        int format = HighlightInfo::CommandLine;
        switch (map[i].toLatin1()) {
        case 'c':
            format = HighlightInfo::Comment;
            break;
        case 'q':
            format = HighlightInfo::String;
            break;
        case 's':
            format = HighlightInfo::Separator;
            break;
        case 'd':
            format = HighlightInfo::QuillSymbol;
            break;
        case 'k':
            format = HighlightInfo::CommandToken;
            break;
        case '&':
            format = HighlightInfo::ContinueLine;
            break;
        default:
            break;
        }
        setClassFormat(i, 1, format);
    }

    if (commandStyle) {
        for (int i = 0; i < length;) {
            if (map[i] != QLatin1Char('.')) {
                ++i;
                continue;
            }
            int end = i;
            while (end < length && map[end] == QLatin1Char('.'))
                ++end;
            // Separators are already marked, so a run is one complete argument: "run 100 @file"
            // yields "100" and "@file". The integer test comes first and wins if a token fits
            // several patterns.
            const QString token = text.mid(i, end - i);
            if (intPattern.exactMatch(token))
                setClassFormat(i, end - i, HighlightInfo::Int);
            else if (floatPattern.exactMatch(token) || exponentPattern.exactMatch(token))
                setClassFormat(i, end - i, HighlightInfo::Float);
            else if (token.startsWith(QLatin1Char('@')))
                setClassFormat(i, end - i, HighlightInfo::QuillSymbol);
            i = end;
        }
    } else {
        for (int i = 0; i < codeEnd;) {
            if (map[i] != QLatin1Char('d')) {
                ++i;
                continue;
            }
            int end = i;
            while (end < length && map[end] == QLatin1Char('d'))
                ++end;
            // a run cut by the comment, or a single code letter at the end
            // of the line, is not a token
            const bool toLineEnd = end == length;
            if ((toLineEnd && end - i < 2) || (!toLineEnd && end == commentStart)) {
                i = end;
                continue;
            }
            const QString token = text.mid(i, end - i);
            // At the line end there is no following character, so the last one of the run stands
            // in. It cannot be "(", since separators are no longer 'd', and the run is then
            // checked only as a symbol.
            const QChar next = toLineEnd ? text[end - 1] : text[end];
            if (next == QLatin1Char('(')) {
                setClassFormat(i, end - i,
                               functionNames.contains(token) ? HighlightInfo::Intrinsic : HighlightInfo::Function);
            } else if (symbolNames.contains(token)) {
                setClassFormat(i, end - i, HighlightInfo::Intrinsic);
            }
            i = end;
        }
    }

    // errorColumns is indexed by line number minus one and holds 1-based columns, with 0 for no
    // error. Column 5 on a line of 12 characters marks 8 of them from index 4. This has to come
    // last or the token colours would replace it; the marked part takes the format of the first
    // character.
    if (commandStyle && errorColumns.size() >= line && errorColumns[line - 1] > 0) {
        QTextCharFormat marked = format(0);
        marked.setBackground(QBrush(info_->errorBackground, Qt::SolidPattern));
        const int from = errorColumns[line - 1] - 1;
        setFormat(from, length - from, marked);
    }

    // Qt goes on to the next block when a state changes. With the line number inside, inserting a
    // line changes the states of those after it, so they are redone and errorColumns is read with
    // current numbers.
    int state = line << lineShift;
    if (lineInDefinition && !definitionEnds) state |= inDefinitionBit;
    if (sectionOpen && !sectionClosed) state |= inSectionBit;
    if (endsContinued) state |= continuedBit;
    if (titleFollows) state |= titleBit;
    setCurrentBlockState(state);
}

} // namespace morvel3d
