#pragma once
// One listing: a fixed header above a growing, read-only body, both in one
// character format (font, text and background colour). Output is buffered
// and goes into the body once more than 2048 characters wait, or at
// synchronize. The listing exports to a text file (Latin-1, CR LF).

#include <QTextCharFormat>
#include <QTextCursor>
#include <QWidget>

namespace morvel3d {

class PrintOutputBody;
class PrintOutputHeader;

class PrintOutput : public QWidget {
    Q_OBJECT

public:
    PrintOutput(QWidget* parent, const QFont& font, const QColor& textColor, const QColor& backgroundColor);

    // Trailing line feeds are dropped.
    void setHeader(const QString& text);
    void output(const QString& text);
    void synchronize();
    // Header lines, then body lines, each ended by CR LF; text not yet
    // synchronized is left out. A file that cannot be opened gets nothing.
    void exportContents(const QString& fileName);

    PrintOutputHeader* header() const { return header_; }
    PrintOutputBody* body() const { return body_; }
    const QTextCharFormat& format() const { return format_; }
    const QString& pending() const { return pending_; }

public slots:
    void selectFont();
    void selectColor();
    void selectBackground();
    void setFont(const QFont& font);
    void setForeground(const QColor& color);
    void setBackground(const QColor& color);

private:
    void insertPending();
    void applyFormat();

    QString pending_;
    PrintOutputHeader* header_;
    PrintOutputBody* body_;
    QTextCursor insertCursor_;
    QTextCharFormat format_;
};

} // namespace morvel3d
