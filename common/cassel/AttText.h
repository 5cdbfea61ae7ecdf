#pragma once
// A text attribute: a line of text with its font, colour and on/off
// switch. Its size scales the font with the width the text is set in:
// getFont(width) has the point size size x width / 1000, so a size of 40 in
// a legend 200 pixels wide is an 8-point font (8 pixels high in a picture
// at 72 dots per inch), and at least minimumPoints, so that the text of a
// narrow legend stays readable. The style is
// bit 0 bold, bit 1 italic (0 normal, 1 bold, 2 italic, 3 both).
//
// Keywords (after the base's): "text" string, "size" 1..1000, "style" one
// of "normal,bold,italic,bolditalic", "font" family.

#include "cassel/Attribute.h"

#include <QFont>

namespace morvel3d {

class AttText : public Attribute {
    Q_OBJECT

public:
    explicit AttText(QObject* parent = nullptr);
    ~AttText() override;

    const QString& getText() const { return text_; }
    const QFont& getFont() const { return font_; }
    static constexpr double minimumPoints = 7.0;

    // The font scaled for a reference width in pixels.
    QFont getFont(int width) const;
    int getSize() const { return size_; }
    int getStyle() const { return style_; }
    // Whether the controls offer the text and the font.
    bool getUsesText() const { return usesText_; }
    void setUsesText(bool uses) { usesText_ = uses; }
    bool getUsesFont() const { return usesFont_; }
    void setUsesFont(bool uses) { usesFont_ = uses; }

    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    void copy(const Entity* other) override;
    void load(QSettings& settings, const QString& key) override;
    void store(QSettings& settings, const QString& key) const override;
    using Attribute::addControls;
    AttributeWidget* addControls(QWidget* parent, const QString& name) override;

public slots:
    void setText(const QString& text);
    // Takes family, weight and italic from the font and its point size.
    void setFont(const QFont& font);
    // Clamped to 1..1000.
    void setSize(int size);
    // Bold and italic of the font follow the style (0..3).
    void setStyle(int style);

signals:
    void textChanged(const QString& text);
    void fontChanged(const QFont& font);
    void sizeChanged(int size);
    void styleChanged(int style);

protected:
    QString blockName() const override { return QStringLiteral("AttText"); }
    void saveFields(QDataStream& stream) const override;
    void restoreFields(QDataStream& stream, quint32 version) override;

private:
    QString text_;
    QFont font_;
    int size_ = 40;
    int style_ = 0;
    bool usesText_ = true;
    bool usesFont_ = true;
};

} // namespace morvel3d
