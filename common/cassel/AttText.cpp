/*
 * Holds a text with its font and derives from it the font for a given width. Bold and italic are
 * kept twice, in the font and in the style number, and setFont, setStyle and load each update both
 * so that they agree. Keywords, copies and restored blocks use the setters and so emit signals;
 * load writes the fields directly and emits none.
 */
#include "cassel/AttText.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"

#include "morvel/IParse.h"

#include <QDataStream>
#include <QFontComboBox>
#include <QSettings>
#include <QSpinBox>

#include <cmath>

namespace morvel3d {

namespace {
// The position of a word is its style number, bit 0 bold and bit 1 italic, so the order must not
// change.
const QString styleWords = QStringLiteral("normal,bold,italic,bolditalic");

QString quoted(const QString& text) {
    QString q = text;
    // A quote inside the text is doubled so that it does not end the string: say "hi" becomes "say
    // ""hi""".
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}
} // namespace

AttText::AttText(QObject* parent) : Attribute(parent) { font_.setPointSizeF(8); }

AttText::~AttText() = default;

QFont AttText::getFont(int width) const {
    QFont f = font_;
    // Replaces the point size of the stored font in the copy alone. Size 40 at width 500 gives 20
    // points; at width 100 it would give 4 and is raised to 7, as are widths of 0 or less.
    f.setPointSizeF(std::max(minimumPoints, size_ * double(width) / 1000.0));
    return f;
}

void AttText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    emit textChanged(text);
    announce();
}

void AttText::setFont(const QFont& font) {
    // Starts from the current font, so properties other than those taken here, such as underline,
    // are not taken over. A font whose size is set in pixels reports a point size of -1, and the
    // current size then stays.
    QFont f = font_;
    f.setFamily(font.family());
    f.setWeight(font.weight());
    f.setItalic(font.italic());
    if (font.pointSizeF() > 0) f.setPointSizeF(font.pointSizeF());
    if (f == font_) return;
    font_ = f;
    // Qt calls a font bold when its weight is above medium, so a demibold font also gets bit 0.
    // The style is stored before either signal goes out, so that a listener sees font and style
    // agree.
    const int style = (font_.bold() ? 1 : 0) | (font_.italic() ? 2 : 0);
    const bool styleMoved = style != style_;
    style_ = style;
    emit fontChanged(font_);
    if (styleMoved) emit styleChanged(style_);
    announce();
}

void AttText::setSize(int size) {
    size = qBound(1, size, 1000);
    if (size == size_) return;
    size_ = size;
    emit sizeChanged(size);
    announce();
}

void AttText::setStyle(int style) {
    style = qBound(0, style, 3);
    // An equal style returns before setBold, which would turn a demibold weight into plain bold.
    if (style == style_) return;
    style_ = style;
    font_.setBold(style & 1);
    font_.setItalic(style & 2);
    emit styleChanged(style);
    emit fontChanged(font_);
    announce();
}

bool AttText::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        if (Attribute::modify(parse)) {
            any = true;
            continue;
        }
        switch (parse.matchKeyword(QStringLiteral("text,size,style,font"))) {
        case 1:
            setText(parse.requireString());
            break;
        case 2:
            setSize(parse.requireInt(1, 1000));
            break;
        case 3:
            // Keyword matches count from 1 and styles from 0: "italic" is match 3 and becomes
            // style 2.
            setStyle(parse.requireKeyword(styleWords) - 1);
            break;
        case 4: {
            // Only the family changes; weight, slant and size come along from the current font.
            QFont f = font_;
            f.setFamily(parse.requireString());
            setFont(f);
            break;
        }
        default:
            return any;
        }
        any = true;
    }
}

QStringList AttText::getCommandSwitches() const {
    QStringList words = Attribute::getCommandSwitches();
    // The index is valid because each way of setting the style keeps it in 0..3.
    words << QStringLiteral("text") << quoted(text_) << QStringLiteral("size") << QString::number(size_)
          << QStringLiteral("style") << styleWords.split(QLatin1Char(',')).at(style_) << QStringLiteral("font")
          << quoted(font_.family());
    return words;
}

void AttText::copy(const Entity* other) {
    Attribute::copy(other);
    const auto* t = qobject_cast<const AttText*>(other);
    if (!t) return;
    // Copied without a signal, so controls already built keep their tools.
    usesText_ = t->usesText_;
    usesFont_ = t->usesFont_;
    setText(t->text_);
    setFont(t->font_);
    setSize(t->size_);
    setStyle(t->style_);
}

void AttText::saveFields(QDataStream& stream) const {
    stream << text_ << font_.family() << font_.pointSizeF() << qint32(size_) << qint32(style_);
}

void AttText::restoreFields(QDataStream& stream, quint32) {
    QString text, family;
    double points = 0;
    qint32 size = size_, style = style_;
    stream >> text >> family >> points >> size >> style;
    if (stream.status() != QDataStream::Ok) return;
    setText(text);
    QFont f = font_;
    f.setFamily(family);
    // Sizes out of range, or not a number, leave the current point size in place.
    if (points > 0 && points < 1000) f.setPointSizeF(points);
    // Must come before setStyle: f still carries the old weight and slant, and setting it last
    // would undo the restored style. The block holds no weight beyond the bold bit of the style.
    setFont(f);
    setSize(size);
    setStyle(style);
}

void AttText::load(QSettings& settings, const QString& key) {
    Attribute::load(settings, key);
    settings.beginGroup(key);
    text_ = settings.value(QStringLiteral("text"), text_).toString();
    font_.setFamily(settings.value(QStringLiteral("font"), font_.family()).toString());
    // A stored value that is not a number reads as 0, which becomes size 1 here and style 0 below.
    size_ = qBound(1, settings.value(QStringLiteral("size"), size_).toInt(), 1000);
    style_ = qBound(0, settings.value(QStringLiteral("style"), style_).toInt(), 3);
    font_.setBold(style_ & 1);
    font_.setItalic(style_ & 2);
    settings.endGroup();
}

void AttText::store(QSettings& settings, const QString& key) const {
    Attribute::store(settings, key);
    settings.beginGroup(key);
    settings.setValue(QStringLiteral("text"), text_);
    settings.setValue(QStringLiteral("font"), font_.family());
    settings.setValue(QStringLiteral("size"), size_);
    settings.setValue(QStringLiteral("style"), style_);
    settings.endGroup();
}

AttributeWidget* AttText::addControls(QWidget* parent, const QString& name) {
    AttributeWidget* w = Attribute::addControls(parent, name);
    // The two flags affect the controls alone; the keywords and the save block handle text and
    // font regardless.
    if (usesText_) {
        w->addTextTool(text_);
        w->textConnect(this, SLOT(setText(QString)), SIGNAL(textChanged(QString)));
    }
    if (usesFont_) {
        auto* size = new AttributeWidget(tr("Size"), w);
        size->addIntTool(size_, 1, 1000);
        size->intConnect(this, SLOT(setSize(int)), SIGNAL(sizeChanged(int)));
        w->addContentWidget(size);
        auto* style = new AttributeWidget(tr("Style"), w);
        // The list index is the style number itself, with no offset as in modify.
        style->addListTool(styleWords.split(QLatin1Char(',')), style_);
        style->listConnect(this, SLOT(setStyle(int)), SIGNAL(styleChanged(int)));
        w->addContentWidget(style);
    }
    return w;
}

} // namespace morvel3d
