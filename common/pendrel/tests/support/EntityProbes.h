#pragma once
// What the tests of entities share: command words from a line, a legend
// that writes down its lines, and the save block of an entity (or of
// anything else with save(QDataStream&)).

#include "cassel/AttText.h"
#include "cassel/Entity.h"
#include "cassel/LegendBase.h"

#include "morvel/IParse.h"

#include <QByteArray>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace testsupport {

// The words of a command line, split at blanks.
class Words : public morvel::IParse {
public:
    explicit Words(const QString& line) : words_(line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {}
    explicit Words(QStringList words) : words_(std::move(words)) {}
    QStringList words() const override { return words_; }

private:
    QStringList words_;
};

// Command words as the kernel's parser gives them: entries split at
// blanks outside double quotes, the quotes removed ("" is an empty word).
inline QStringList commandWords(const QStringList& entries) {
    QStringList words;
    for (const QString& entry : entries) {
        QString word;
        bool quoted = false, any = false;
        for (const QChar c : entry) {
            if (c == QLatin1Char('"')) {
                quoted = !quoted;
                any = true;
            } else if (c == QLatin1Char(' ') && !quoted) {
                if (any || !word.isEmpty()) words << word;
                word.clear();
                any = false;
            } else {
                word += c;
            }
        }
        if (any || !word.isEmpty()) words << word;
    }
    return words;
}

// A 300 x 300 legend that writes down its lines.
class Lines : public morvel3d::LegendBase {
public:
    QSize getSize() const override { return {300, 300}; }
    int getY() const override { return y_; }
    void addY(int dy) override { y_ += dy; }
    int getMargin() const override { return 0; }
    Vector3<float> getPosition(int) const override { return {0, float(y_), 0}; }
    morvel3d::AttText* getTitleText() override { return &text_; }
    morvel3d::AttText* getCaptionText() override { return &text_; }
    void addSeparator(QPainter&, int) override {}
    QFontMetrics add(QPainter& painter, const QString& text, int level, bool useColor) override {
        lines << text;
        return LegendBase::add(painter, text, level, useColor);
    }
    QFontMetrics addColor(QPainter& painter, const QString& text, const QColor& color, int level) override {
        lines << text;
        colors << color;
        return LegendBase::addColor(painter, text, color, level);
    }
    QList<QColor> colors; // of the lines led by a colour square
    QStringList lines;

private:
    int y_ = 0;
    morvel3d::AttText text_;
};

// The legend lines of what e (an entity or a cut) draws as its caption.
template <class Captioned> QStringList captionOf(Captioned& e) {
    QImage image(300, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    Lines legend;
    e.renderCaption(painter, &legend);
    return legend.lines;
}

// The block that object's save(QDataStream&) writes.
template <class T> QByteArray saved(const T& object) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    object.save(out);
    return bytes;
}

} // namespace testsupport
