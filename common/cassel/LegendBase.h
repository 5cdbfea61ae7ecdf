#pragma once
// The lines a legend holds, as plot items, cut planes and clip boxes write
// their captions into it while it draws. The legend keeps a line position
// (pixels from its top, growing downwards) and a margin; add sets one line
// of the current text attribute at the position of its indentation level
// and moves the position below it: first by the font's ascent and leading
// (the text's baseline), then by its descent.

#include "gorsk/Vector.h"

#include <QColor>
#include <QFontMetrics>
#include <QSize>

class QPainter;

namespace morvel3d {

class AttText;

class LegendBase {
public:
    explicit LegendBase(bool isDefault = false);
    virtual ~LegendBase();

    // Size of the legend in pixels.
    virtual QSize getSize() const = 0;
    virtual int getY() const = 0;
    virtual void addY(int dy) = 0;
    virtual int getMargin() const = 0;
    // Left end (x) and line position (y) of a line at an indentation level.
    virtual Vector3<float> getPosition(int level) const = 0;
    virtual AttText* getTitleText() = 0;
    virtual AttText* getCaptionText() = 0;
    // The text attribute of the lines that follow.
    virtual void setAttText(AttText* text) { text_ = text; }
    // One line in the current attribute's font for the legend's width; in
    // its colour when useColor, else in the painter's pen. Returns the
    // metrics of the font used.
    virtual QFontMetrics add(QPainter& painter, const QString& text, int level, bool useColor);
    // A line led by a filled square of colour, one ascent wide.
    virtual QFontMetrics addColor(QPainter& painter, const QString& text, const QColor& color, int level);
    virtual void addSeparator(QPainter& painter, int spacing) = 0;
    // A line "text (x,y,z)", each component in format g with precision 3.
    virtual QFontMetrics addVector(QPainter& painter, const QString& text, const DVect3& value, int level);

    bool isDefault() const { return default_; }
    AttText* currentText() const { return text_; }
    // Gives a text attribute the default legend font: "Arial", size 40,
    // style 0, black.
    static void setDefaultFont(AttText* text);

private:
    // The font of the current attribute and the baseline of a new line.
    QFont lineFont() const;
    int startLine(const QFontMetrics& metrics);

    bool default_;
    AttText* text_ = nullptr;
};

} // namespace morvel3d
