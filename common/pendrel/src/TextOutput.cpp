/*
 * Text arrives through output(), which writes it to document_ under its kind; the timer then finds
 * a pending scroll or repaint and acts on it. Painting and mouse selection both start from
 * bottomLine() and walk upwards, so they agree on which line lies where. Vertical scroll values
 * count lines and horizontal ones count characters, while wrap widths are in pixels. Whatever
 * changes the wrapping drops the selection, reflows the document and then updates the scroll bars,
 * in that order.
 */
#include "TextOutput.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>

#include <algorithm>

namespace morvel3d {

namespace {

struct KindDefaults {
    const char* group;
    bool italic;
    int weight;
    QColor colour;
};

// Indexed by output kind, so the rows must stay in the order of the kind numbers. The names are
// also the settings subgroups, so renaming one loses its stored font and colour.
const KindDefaults kinds[4] = {{"normal", false, QFont::Normal, QColor(Qt::black)},
                               {"notice", true, QFont::Normal, QColor(0, 128, 0)},
                               {"warning", false, QFont::Bold, QColor(255, 85, 0)},
                               {"error", false, QFont::Bold, QColor(255, 0, 0)}};

const QColor defaultBackground(187, 187, 139);

// Takes a stored QColor or its text form; a missing value or text that is no colour gives the
// fallback.
QColor readColour(const QVariant& value, const QColor& fallback) {
    if (!value.isValid()) return fallback;
    if (value.userType() == QMetaType::QColor) return value.value<QColor>();
    const QColor colour(value.toString());
    return colour.isValid() ? colour : fallback;
}

// Takes a stored QFont or the text of QFont::toString(); a missing value or text that does not
// parse gives the fallback.
QFont readFont(const QVariant& value, const QFont& fallback) {
    if (!value.isValid()) return fallback;
    if (value.userType() == QMetaType::QFont) return value.value<QFont>();
    QFont font;
    return font.fromString(value.toString()) ? font : fallback;
}

} // namespace

TextOutput::TextOutput(QWidget* parent, int rows, int columns) : QAbstractScrollArea(parent) {
    viewport()->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    const int average = averageWidth();
    // Counted in characters: 630 pixels at 7 per character make 90. It must be set before
    // setLineWrap below, which takes half of it off the horizontal range.
    horizontalScrollBar()->setPageStep(average > 0 ? viewport()->width() / average : 0);
    horizontalScrollBar()->setSingleStep(1);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setTracking(true);
    document_.setScrollBackLimit(rows);
    timerId_ = startTimer(100, Qt::CoarseTimer);
    document_.resetSelection(false);

    QSettings settings;
    settings.beginGroup(QStringLiteral("Terminal"));
    setBackground(readColour(settings.value(QStringLiteral("background")), defaultBackground));
    setLineWrap(settings.value(QStringLiteral("linewrap"), 1).toInt(),
                settings.value(QStringLiteral("linewrapcolumns"), columns).toInt());
    for (int k = 0; k < 4; ++k) {
        settings.beginGroup(QLatin1String(kinds[k].group));
        const QFont fallback(QStringLiteral("Courier New"), 8, kinds[k].weight, kinds[k].italic);
        setTextFont(readFont(settings.value(QStringLiteral("font")), fallback), k);
        setTextColor(readColour(settings.value(QStringLiteral("color")), kinds[k].colour), k);
        settings.endGroup();
    }
    settings.endGroup();
    if (document_.wrapMode() == 1) setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Colours are written as "#AARRGGBB" and fonts by toString(), forms that readColour and readFont
// can parse.
TextOutput::~TextOutput() {
    QSettings settings;
    settings.beginGroup(QStringLiteral("Terminal"));
    settings.setValue(QStringLiteral("background"), getBackground().name(QColor::HexArgb));
    settings.setValue(QStringLiteral("linewrap"), getLineWrapMode());
    settings.setValue(QStringLiteral("linewrapcolumns"), getLineWrapColumn());
    for (int k = 0; k < 4; ++k) {
        settings.beginGroup(QLatin1String(kinds[k].group));
        settings.setValue(QStringLiteral("font"), getTextFont(k).toString());
        settings.setValue(QStringLiteral("color"), getTextColor(k).name(QColor::HexArgb));
        settings.endGroup();
    }
    settings.endGroup();
}

// Measures the viewport's own font, which is the column unit for wrapWidth and the page step; the
// font of a kind may be wider or narrower.
int TextOutput::averageWidth() const { return viewport()->fontMetrics().averageCharWidth(); }

int TextOutput::averageWidth(int kind) const { return QFontMetrics(document_.format(kind).font()).averageCharWidth(); }

// The line is dereferenced without a check, so callers must pass an index from 0 to size() - 1.
int TextOutput::spacing(int line) const {
    return QFontMetrics(document_.format(document_.at(std::size_t(line))->kind).font()).lineSpacing();
}

// The width goes along in characters of this kind's font, not the viewport's; an average width of
// 0 gives 0 instead of a division by zero.
void TextOutput::output(const QString& text, int kind) {
    const int average = averageWidth(kind);
    document_.write(text, kind, average > 0 ? viewport()->width() / average : 0);
}

// Unlike the other kinds, this text gets no prefix and no line feed, so the caller supplies its
// own line ends.
void TextOutput::textOutput(const QString& text) { output(text, 0); }

void TextOutput::informationOutput(const QString& text) {
    output(QStringLiteral("--- ") + text + QLatin1Char('\n'), 1);
}

void TextOutput::warningOutput(const QString& text) { output(QStringLiteral("+++ ") + text + QLatin1Char('\n'), 2); }

void TextOutput::errorOutput(const QString& text) { output(QStringLiteral("*** ") + text + QLatin1Char('\n'), 3); }

QColor TextOutput::getBackground() const { return viewport()->palette().color(QPalette::Base); }

// The colour is kept in the document and in the palette. getBackground, and through it the
// destructor, reads the palette, so both have to change together.
void TextOutput::setBackground(const QColor& color) {
    document_.setBackground(color);
    QPalette p = viewport()->palette();
    p.setBrush(QPalette::All, QPalette::Base, color);
    viewport()->setPalette(p);
    viewport()->update();
}

void TextOutput::setTextColor(const QColor& colour, int kind) {
    document_.format(kind).setForeground(QBrush(colour));
    viewport()->update();
}

void TextOutput::setTextFont(const QFont& font, int kind) {
    if (font == document_.format(kind).font()) return;
    // Selections go by line index, and a reflow can change how many lines a text takes, so the
    // selection is dropped first.
    document_.resetSelection(false);
    document_.format(kind).setFont(font);
    document_.reflow(wrapWidth());
    updateScrollBars();
}

// Column counts become pixels through the average character width: wrapping at 98 columns of 7
// pixels gives 686. Without wrapping, the width is that of the longest text, or of 80 columns
// while there is none.
int TextOutput::wrapWidth() const {
    const int average = averageWidth();
    switch (document_.wrapMode()) {
    case 3:
        return document_.wrapColumn() * average;
    case 1:
        return viewport()->width();
    case 0:
        return average == 0 ? 0 : average * (document_.longestText() == 0 ? 80 : document_.longestText());
    default:
        return 0;
    }
}

// The range only grows here. Its unit is characters: a longest text of 120 with a page step of 90
// asks for 120 - 45 = 75.
void TextOutput::growHorizontalRange(int limit) {
    QScrollBar* bar = horizontalScrollBar();
    if (limit > 0 && limit > bar->maximum()) bar->setRange(0, limit);
}

void TextOutput::setLineWrap(int mode, int column) {
    QScrollBar* bar = horizontalScrollBar();
    if (mode == 0) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        const int longest = document_.longestText() == 0 ? 80 : document_.longestText();
        growHorizontalRange(longest - bar->pageStep() / 2);
        document_.setWrapMode(0);
        document_.setWrapColumn(column);
    } else if (mode == 3) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        growHorizontalRange(column - bar->pageStep() / 2);
        document_.setWrapMode(3);
        document_.setWrapColumn(column);
    } else if (mode == 1) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        document_.setWrapMode(1);
        document_.setWrapColumn(column);
        // The bar is hidden in this mode, so the user could not scroll back from an old offset.
        bar->setValue(0);
    }
    document_.resetSelection(false);
    document_.reflow(wrapWidth());
    updateScrollBars();
}

void TextOutput::setRows(int rows) {
    document_.setScrollBackLimit(rows);
    verticalScrollBar()->setMaximum(rows);
}

void TextOutput::clear() {
    document_.clear();
    // a selection would name lines that are gone
    document_.resetSelection(false);
    updateScrollBars();
}

void TextOutput::copy() {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    QString text;
    // Must come before resetSelection, which drops the selection being read.
    document_.selectedText(text);
    clipboard->setText(text);
    document_.resetSelection(false);
    viewport()->update();
}

void TextOutput::selectAll() {
    document_.resetSelection(true);
    document_.selectAll();
    viewport()->update();
}

// Lines can differ in height by kind, so while the vertical bar shows, the real spacings are added
// up; with no lines or no bar, the viewport font gives an estimate, such as 400 / 16 = 25.
int TextOutput::visibleRowCount() const {
    const int height = viewport()->height();
    const int n = int(document_.size());
    const QScrollBar* bar = verticalScrollBar();
    if (n == 0 || !bar->isVisible()) {
        const int lineSpacing = viewport()->fontMetrics().lineSpacing();
        return lineSpacing > 0 ? height / lineSpacing : 0;
    }
    if (bar->value() == 0) {
        int used = 0;
        for (int i = 0; i < n; ++i) {
            used += spacing(i);
            if (used > height) return i;
        }
        return n;
    }
    // Elsewhere the count runs up from the lowest line: a height of 40 with spacings of 16 leaves
    // 24, then 8, then -8, so the result is 2.
    const int s = std::min(bar->value() + bar->pageStep(), n - 1);
    int left = height;
    int count = 0;
    for (int i = s; i >= 1; --i) {
        left -= spacing(i);
        if (left <= 0) return count;
        ++count;
    }
    return s;
}

// Index of the line drawn lowest. With 100 lines and a page step of 20, the end position 80 gives
// 100, which is cut to 99. An empty document gives -1, so the loops that start here do not run.
int TextOutput::bottomLine() const {
    const QScrollBar* bar = verticalScrollBar();
    int line;
    if (bar->isVisible())
        line = bar->value() == 0 ? bar->pageStep() - 2 : bar->pageStep() + bar->value();
    else
        line = visibleRowCount();
    return std::min(line, int(document_.size()) - 1);
}

void TextOutput::updateScrollBars() {
    // Taken before the update at the end, because paintEvent draws nothing while a scroll is
    // pending.
    document_.takeScrollPending();
    const int n = int(document_.size());
    if (n > 0) {
        const int r = std::max(1, visibleRowCount());
        // 100 lines with 20 visible give a range of 0 to 80 and the value 80, so the pane jumps to
        // the newest line, after a resize or reflow as well as after output.
        if (n > r) {
            QScrollBar* bar = verticalScrollBar();
            bar->setRange(0, n - r);
            bar->setValue(n - r);
            bar->setPageStep(r);
        }
        const QScrollBar* h = horizontalScrollBar();
        if (document_.wrapMode() == 0) {
            const int longest = document_.longestText() == 0 ? 80 : document_.longestText();
            growHorizontalRange(longest - h->pageStep() / 2);
        } else if (document_.wrapMode() == 3) {
            growHorizontalRange(document_.wrapColumn() - h->pageStep() / 2);
        }
    }
    viewport()->update();
}

void TextOutput::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timerId_) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    // updateScrollBars ends by updating the viewport, so a pending scroll needs no separate
    // repaint.
    if (document_.scrollPending())
        updateScrollBars();
    else if (document_.repaintPending())
        viewport()->update();
}

void TextOutput::paintEvent(QPaintEvent*) {
    if (document_.scrollPending()) return;
    document_.takeRepaintPending();
    QPainter painter(viewport());
    const int height = viewport()->height();
    const int width = viewport()->width();
    const int rows = visibleRowCount();
    const bool horizontal = horizontalScrollBar()->isVisible();
    const int from = horizontalScrollBar()->value();
    // y is the text baseline and moves up from the bottom edge: a height of 400 with a spacing of
    // 16 gives 384, then 368. Drawing stops at the first line whose baseline would fall above the
    // pane.
    int y = height;
    bool lowest = true;
    for (int i = bottomLine(); i >= 0; --i) {
        const DocumentLine* line = document_.at(std::size_t(i));
        const QTextCharFormat& format = document_.format(line->kind);
        painter.setFont(format.font());
        painter.setPen(format.foreground().color());
        const int lineSpacing = painter.fontMetrics().lineSpacing();
        y -= lineSpacing;
        if (y < 0) break;
        if (document_.isSelected(i)) {
            if (i == 0 && int(document_.size()) > rows + 1)
                painter.fillRect(QRect(QPoint(0, 0), QPoint(width, y + 1)), document_.highlight());
            else if (lowest)
                painter.fillRect(QRect(QPoint(0, y + 2 - lineSpacing), QPoint(width, height)), document_.highlight());
            else
                painter.fillRect(QRect(QPoint(0, y - lineSpacing + 2), QPoint(width, y + 3)), document_.highlight());
        }
        lowest = false;
        if (!line->text.isEmpty()) {
            // The offset counts characters: at 10, a line of 25 shows its last 15 and a line of 8
            // shows nothing. It is ignored while the bar is hidden.
            if (!horizontal)
                painter.drawText(0, y, line->text);
            else if (from < line->text.size())
                painter.drawText(0, y, line->text.mid(from));
        }
    }
}

// Has to step through the lines exactly as paintEvent does, or a mouse position would find a
// different line from the one painted there. The map is stale after scrolling and must then be
// rebuilt.
void TextOutput::mapVisibleLines() {
    document_.clearLineMap();
    int y = viewport()->height();
    for (int i = bottomLine(); i >= 0; --i) {
        y -= spacing(i);
        if (y < 0) break;
        document_.mapLine(y, i);
    }
}

void TextOutput::showContextMenu(const QPoint& globalPos) {
    QMenu menu(viewport());
    QAction* copyAction = menu.addAction(tr("Copy"));
    copyAction->setEnabled(document_.hasSelection());
    connect(copyAction, &QAction::triggered, this, &TextOutput::copy);
    menu.addSeparator();
    QAction* all = menu.addAction(tr("Select All"));
    connect(all, &QAction::triggered, this, &TextOutput::selectAll);
    menu.exec(globalPos);
}

void TextOutput::mousePressEvent(QMouseEvent* event) {
    // Handled before anything resets the selection, so that Copy in the menu still has it.
    if (event->button() == Qt::RightButton) {
        showContextMenu(event->globalPos());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Asked before resetSelection, which would drop the selection in question.
    pressInsideSelection_ = document_.isInSelection(event->pos().y());
    document_.resetSelection(true);
    savedCursor_ = cursor();
    setCursor(Qt::IBeamCursor);
    mapVisibleLines();
    document_.beginSelection(event->pos());
    // Kept in screen coordinates for mouseMoveEvent: a top of 200 and a height of 400 give the
    // limits 200 and 599.
    dragTop_ = viewport()->mapToGlobal(QPoint(0, 0)).y();
    dragBottom_ = dragTop_ + height() - 1;
    viewport()->update();
}

void TextOutput::mouseMoveEvent(QMouseEvent* event) {
    if (!document_.selecting()) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    pressInsideSelection_ = false;
    QScrollBar* bar = verticalScrollBar();
    const int screenY = event->globalPos().y();
    // Each move event beyond an edge scrolls by one step, so a pointer held still there does not
    // scroll. The map is then rebuilt because the same y now belongs to another line.
    if (screenY < dragTop_ && bar->value() > bar->minimum()) {
        bar->setValue(bar->value() - bar->singleStep());
        mapVisibleLines();
    } else if (screenY > dragBottom_) {
        bar->setValue(std::min(bar->maximum(), bar->value() + bar->singleStep()));
        mapVisibleLines();
    }
    if (document_.extendSelection(event->pos().y())) viewport()->update();
}

void TextOutput::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !document_.selecting()) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // Still set only if the press hit the selection and no drag followed, so a plain click on
    // selected text clears it.
    if (pressInsideSelection_) {
        document_.resetSelection(false);
        viewport()->update();
    }
    setCursor(savedCursor_);
}

void TextOutput::keyPressEvent(QKeyEvent* event) {
    // Only Ctrl alone matches; with Shift added, for example, the key goes to the base class.
    if (document_.selecting() && event->modifiers() == Qt::ControlModifier) {
        if (event->key() == Qt::Key_C) {
            copy();
            return;
        }
        if (event->key() == Qt::Key_A) {
            selectAll();
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TextOutput::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    document_.resetSelection(false);
    // A pane without area keeps its old line breaks, as there is no usable width to wrap at.
    if (viewport()->width() > 0 && viewport()->height() > 0) {
        document_.reflow(wrapWidth());
        updateScrollBars();
    }
    const int average = averageWidth();
    horizontalScrollBar()->setPageStep(average > 0 ? viewport()->width() / average : 0);
    // Comes after the scroll bar update, because visibleRowCount reads the vertical bar's value
    // and page step.
    emit visibleRows(visibleRowCount());
}

} // namespace morvel3d
