#pragma once
// The console's scrolling output pane: paints its Document line by line, in
// one font and colour per output kind (0 normal, 1 notice, 2 warning, 3
// error), wraps lines itself, keeps a scroll-back limit, selects whole lines
// with the mouse and copies them. Output only marks the document; a 100 ms
// timer scrolls or repaints, so a burst of output costs one repaint per tick.
//
// Appearance is kept in QSettings group "Terminal" ("background",
// "linewrap", "linewrapcolumns", and "font"/"color" of the subgroups
// "normal", "notice", "warning", "error"): read by the constructor, written
// back by the destructor.

#include "Document.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QCursor>
#include <QFont>

namespace morvel3d {

class TextOutput : public QAbstractScrollArea {
    Q_OBJECT

public:
    // rows: the scroll-back limit; columns: the default wrap column.
    explicit TextOutput(QWidget* parent = nullptr, int rows = 20000, int columns = 98);
    ~TextOutput() override;

    void output(const QString& text, int kind);
    void setTextColor(const QColor& colour, int kind);
    void setTextFont(const QFont& font, int kind);
    // mode 0 no wrapping, 1 at the window width, 3 at column; any other mode
    // stores nothing.
    void setLineWrap(int mode, int column);

    QColor getBackground() const;
    int getLineWrapMode() const { return document_.wrapMode(); }
    int getLineWrapColumn() const { return document_.wrapColumn(); }
    QFont getTextFont(int kind) const { return document_.format(kind).font(); }
    QColor getTextColor(int kind) const { return document_.format(kind).foreground().color(); }
    int getRows() const { return document_.scrollBackLimit(); }

    const Document& document() const { return document_; }
    // Whole lines the viewport shows.
    int visibleRowCount() const;
    // Pixels a line may take before it wraps.
    int wrapWidth() const;

public slots:
    void copy();
    void selectAll();
    void textOutput(const QString& text);
    void informationOutput(const QString& text);
    void warningOutput(const QString& text);
    void errorOutput(const QString& text);
    void setBackground(const QColor& color);
    void setNormalColor(const QColor& color) { setTextColor(color, 0); }
    void setNoticeColor(const QColor& color) { setTextColor(color, 1); }
    void setWarningColor(const QColor& color) { setTextColor(color, 2); }
    void setErrorColor(const QColor& color) { setTextColor(color, 3); }
    void setNormalFont(const QFont& font) { setTextFont(font, 0); }
    void setNoticeFont(const QFont& font) { setTextFont(font, 1); }
    void setWarningFont(const QFont& font) { setTextFont(font, 2); }
    void setErrorFont(const QFont& font) { setTextFont(font, 3); }
    void setRows(int rows);
    void clear();

signals:
    void visibleRows(int rows);

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int averageWidth() const;
    int averageWidth(int kind) const;
    int spacing(int line) const;
    int bottomLine() const;
    void updateScrollBars();
    void growHorizontalRange(int limit);
    void mapVisibleLines();
    void showContextMenu(const QPoint& globalPos);

    Document document_;
    int timerId_ = 0;
    QCursor savedCursor_;
    bool pressInsideSelection_ = false;
    int dragTop_ = 0;
    int dragBottom_ = 0;
};

} // namespace morvel3d
