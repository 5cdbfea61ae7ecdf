#pragma once
// The appearance of the data-file editor: the editor font, the default
// background and the background marking the faulty part of a validated
// line, the tab width, the header text of new data files, and one character
// format per token class (classNames; a class's position is its format
// index). Kept in the user settings group "editor"; every change is
// announced by its own signal and by anythingChanged.
//
// A QSyntaxHighlighter only by inheritance: it is never attached to a
// document and highlights nothing itself.

#include "CommonHighlightInfo.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace morvel3d {

class HighlightInfo : public QSyntaxHighlighter, public CommonHighlightInfo {
    Q_OBJECT

public:
    enum Format {
        CommandToken = 0,
        Separator,
        QuillSymbol,
        CommandLine,
        ContinueLine,
        Keyword,
        Comment,
        String,
        Int,
        Float,
        Function,
        Intrinsic,
        formatCount
    };

    // The defaults; fills the kernel's intrinsic names while none are known.
    explicit HighlightInfo(QObject* parent);
    ~HighlightInfo() override;
    // Copies every setting and announces the change once (anythingChanged).
    HighlightInfo& operator=(const HighlightInfo& other);

    static QStringList classNames();
    // Appends the names of the kernel program's scripting interface to
    // functionNames (a name with "(", cut there) and symbolNames (cut at
    // its first "*"); each name first loses everything up to its first
    // blank. Without a program or interface the lists stay as they were.
    static void loadQuillNames();

    // Reads group "editor", the current values as defaults.
    void load();
    void save() const;

    // Whether a class's font counts as bold (weight above QFont::Medium),
    // italic (any style but normal) and underlined.
    bool isBold(int format) const;
    bool isItalic(int format) const;
    bool isUnderlined(int format) const;

    QFont font;
    QColor defaultBackground;
    QColor errorBackground;
    int tabSize = 4;
    QList<QTextCharFormat> formats;
    QString headerText;

public slots:
    void setFontFamily(const QString& family);
    void setFontSize(int pointSize);
    // Also gives every class this background.
    void setDefaultBackground(const QColor& color);
    void setErrorBackground(const QColor& color);
    void setFormatBold(int format, bool b);
    void setFormatItalic(int format, bool b);
    void setFormatUnderlined(int format, bool b);
    void setFormatBackground(int format, const QColor& color);
    void setFormatForeground(int format, const QColor& color);
    // No signal.
    void setTabSize(int size) { tabSize = size; }

signals:
    void fontFamilyChanged(QString family);
    void fontSizeChanged(int pointSize);
    void defaultBackgroundChanged(QColor color);
    void errorBackgroundChanged(QColor color);
    void boldChanged(int format, bool b);
    void italicChanged(int format, bool b);
    void underlinedChanged(int format, bool b);
    void backgroundChanged(int format, QColor color);
    void foregroundChanged(int format, QColor color);
    void anythingChanged();

protected:
    void highlightBlock(const QString&) override {}
};

} // namespace morvel3d
