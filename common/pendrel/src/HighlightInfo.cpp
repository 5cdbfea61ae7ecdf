/*
 * Keeps the editor's fonts and colours and tells listeners when they change. The constructor
 * builds one character format per token class and relays the individual change signals to
 * anythingChanged, which a Highlighter takes as its cue to recolour its document from formats. The
 * setters rewrite the affected formats and emit their own signal; load runs mostly through these
 * setters, so one load sends many signals, while assignment sends a single one. The order of
 * formats, of classNames and of the Format enum must agree, since a plain index links the three.
 */
#include "HighlightInfo.h"

#include "cassel/ProgramAccess.h"

#include "morvel/IProgram.h"
#include "morvel/IQuill.h"

#include <QBrush>
#include <QSettings>
#include <QVariant>

namespace morvel3d {

namespace {

// The class groups nest inside this one, so a stored key reads like "editor/Comment/bold". With
// another name here, settings already saved would no longer be found.
const QString group = QStringLiteral("editor");

// A stored colour: a QColor as it is, anything else through its text (a
// name or "#rrggbb"; other text gives an invalid colour).
QColor toColor(const QVariant& value) {
    if (value.userType() == QMetaType::QColor) return value.value<QColor>();
    return QColor(value.toString());
}

} // namespace

HighlightInfo::HighlightInfo(QObject* parent)
    : QSyntaxHighlighter(parent), font(QStringLiteral("Courier"), 10), defaultBackground(Qt::white),
      errorBackground(Qt::yellow) {
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    // An invalid foreground and a weight of 0 both mean "leave unset". The font goes in first
    // because setFont also writes weight and italic, which the later calls then override for this
    // class.
    auto withFont = [this](const QColor& foreground, int weight, bool italic) {
        QTextCharFormat f;
        f.setFont(font);
        if (foreground.isValid()) f.setForeground(QBrush(foreground, Qt::SolidPattern));
        if (weight) f.setFontWeight(weight);
        if (italic) f.setFontItalic(true);
        return f;
    };
    // The position in this list is the class index, so a new class needs an entry at the same
    // place here, in classNames and in the Format enum.
    formats << withFont(QColor(), QFont::Bold, false)           // Command token
            << withFont(QColor(0, 0, 0), 0, false)              // Separator
            << withFont(QColor(0, 0x80, 0x80), 0, false)        // Quill Symbol
            << QTextCharFormat()                                // Command Line
            << withFont(QColor(), 0, true)                      // Continue Line
            << withFont(QColor(0, 0, 0x80), QFont::Bold, false) // Keyword
            << withFont(QColor(0, 192, 0, 255), 0, false)       // Comment
            << withFont(QColor(0xff, 0, 0), 0, false)           // String
            << withFont(QColor(0, 0, 0xff), 0, false)           // Int
            << withFont(QColor(0x80, 0x80, 0), 0, false)        // Float
            << withFont(QColor(0, 0, 0xff), 0, false)           // Function
            << withFont(QColor(0, 0, 0), QFont::Bold, false);   // Intrinsic
    // These relays let a listener connect to one signal for all appearance changes. A new setting
    // with its own signal needs a relay here too, or open documents keep their old look.
    connect(this, &HighlightInfo::fontFamilyChanged, this, &HighlightInfo::anythingChanged);
    connect(this, &HighlightInfo::fontSizeChanged, this, &HighlightInfo::anythingChanged);
    connect(this, &HighlightInfo::defaultBackgroundChanged, this, &HighlightInfo::anythingChanged);
    connect(this, &HighlightInfo::errorBackgroundChanged, this, &HighlightInfo::anythingChanged);
    connect(this, &HighlightInfo::boldChanged, this, &HighlightInfo::anythingChanged);
    connect(this, &HighlightInfo::italicChanged, this, &HighlightInfo::anythingChanged);
    connect(this, &HighlightInfo::underlinedChanged, this, &HighlightInfo::anythingChanged);
    connect(this, &HighlightInfo::backgroundChanged, this, &HighlightInfo::anythingChanged);
    connect(this, &HighlightInfo::foregroundChanged, this, &HighlightInfo::anythingChanged);
    // loadQuillNames appends to lists that all instances share, so it runs only while
    // functionNames is empty; otherwise each new instance would add the names again. If no names
    // could be had this time, the next instance constructed tries again.
    if (functionNames.isEmpty()) loadQuillNames();
}

HighlightInfo::~HighlightInfo() = default;

// Copies the members directly instead of using the setters, so the individual signals stay silent
// and a connected Highlighter recolours once. The signal connections of both objects stay as they
// are, and self-assignment sends nothing.
HighlightInfo& HighlightInfo::operator=(const HighlightInfo& other) {
    if (this == &other) return *this;
    font = other.font;
    defaultBackground = other.defaultBackground;
    errorBackground = other.errorBackground;
    tabSize = other.tabSize;
    formats = other.formats;
    headerText = other.headerText;
    emit anythingChanged();
    return *this;
}

// These names double as settings group names in save and load, so renaming one detaches the values
// stored under the old name. None may contain a comma, because the text is split there.
QStringList HighlightInfo::classNames() {
    return QStringLiteral("Command token,Separator,Quill Symbol,Command Line,Continue Line,Keyword,Comment,String,"
                          "Int,Float,Function,Intrinsic")
        .split(QLatin1Char(','));
}

void HighlightInfo::loadQuillNames() {
    ClaimProgram claim(ProgramAccess::noTimeout);
    morvel::IProgram* program = claim.program();
    const auto* quill = program ? morvel::findInterface<morvel::IQuill>(program) : nullptr;
    if (!quill) return;
    // The loop variable is a copy because it is trimmed step by step. "real dist(a,b)" becomes
    // "dist(a,b)" and adds "dist" to functionNames; "real pos*3" becomes "pos*3" and adds "pos" to
    // symbolNames.
    for (QString name : quill->getNameList()) {
        const int blank = name.indexOf(QLatin1Char(' '));
        if (blank >= 0) name = name.mid(blank + 1);
        const int paren = name.indexOf(QLatin1Char('('));
        if (paren >= 0) {
            functionNames << name.left(paren);
        } else {
            const int star = name.indexOf(QLatin1Char('*'));
            symbolNames << (star >= 0 ? name.left(star) : name);
        }
    }
}

// The index is not checked here or in the setters below; it must lie between 0 and formatCount -
// 1. Demi-bold counts as bold too, and since save stores only this yes or no, such a class comes
// back from load as QFont::Bold.
bool HighlightInfo::isBold(int format) const { return formats[format].font().weight() > QFont::Medium; }

bool HighlightInfo::isItalic(int format) const { return formats[format].font().style() != QFont::StyleNormal; }

bool HighlightInfo::isUnderlined(int format) const { return formats[format].font().underline(); }

void HighlightInfo::setFontFamily(const QString& family) {
    font.setFamily(family);
    // font() returns a copy, so each class font is fetched, changed and put back. This way weight,
    // italic and underline of the class survive a change of family.
    for (QTextCharFormat& f : formats) {
        QFont classFont = f.font();
        classFont.setFamily(family);
        f.setFont(classFont);
    }
    emit fontFamilyChanged(font.family());
}

// Works like setFontFamily: only the size is replaced in each class font, and the signal follows
// once all formats hold the new size.
void HighlightInfo::setFontSize(int pointSize) {
    font.setPointSize(pointSize);
    for (QTextCharFormat& f : formats) {
        QFont classFont = f.font();
        classFont.setPointSize(pointSize);
        f.setFont(classFont);
    }
    emit fontSizeChanged(font.pointSize());
}

void HighlightInfo::setDefaultBackground(const QColor& color) {
    defaultBackground = color;
    emit defaultBackgroundChanged(color);
    for (QTextCharFormat& f : formats)
        f.setBackground(QBrush(color, Qt::SolidPattern));
}

void HighlightInfo::setErrorBackground(const QColor& color) {
    errorBackground = color;
    emit errorBackgroundChanged(color);
}

void HighlightInfo::setFormatBold(int format, bool b) {
    QFont classFont = formats[format].font();
    classFont.setWeight(b ? QFont::Bold : QFont::Normal);
    formats[format].setFont(classFont);
    // The signal carries the value read back from the format, not the argument, so listeners see
    // what is really in effect.
    emit boldChanged(format, isBold(format));
}

void HighlightInfo::setFormatItalic(int format, bool b) {
    QFont classFont = formats[format].font();
    classFont.setStyle(b ? QFont::StyleItalic : QFont::StyleNormal);
    formats[format].setFont(classFont);
    emit italicChanged(format, isItalic(format));
}

void HighlightInfo::setFormatUnderlined(int format, bool b) {
    QFont classFont = formats[format].font();
    classFont.setUnderline(b);
    formats[format].setFont(classFont);
    emit underlinedChanged(format, isUnderlined(format));
}

void HighlightInfo::setFormatBackground(int format, const QColor& color) {
    formats[format].setBackground(QBrush(color, Qt::SolidPattern));
    emit backgroundChanged(format, formats[format].background().color());
}

// Replaces the whole brush with a solid one, so a class that had no foreground of its own has an
// explicit one from then on.
void HighlightInfo::setFormatForeground(int format, const QColor& color) {
    formats[format].setForeground(QBrush(color, Qt::SolidPattern));
    emit foregroundChanged(format, formats[format].foreground().color());
}

void HighlightInfo::save() const {
    QSettings settings;
    settings.beginGroup(group);
    settings.setValue(QStringLiteral("font family"), font.family());
    settings.setValue(QStringLiteral("font size"), font.pointSize());
    settings.setValue(QStringLiteral("default background"), defaultBackground);
    settings.setValue(QStringLiteral("error background"), errorBackground);
    settings.setValue(QStringLiteral("tab size"), tabSize);
    settings.setValue(QStringLiteral("headertext"), headerText);
    // Each class gets its own subgroup named after it. The inner endGroup must close it before the
    // next turn, or the groups would nest ever deeper.
    const QStringList names = classNames();
    for (int i = 0; i < formatCount; ++i) {
        settings.beginGroup(names[i]);
        settings.setValue(QStringLiteral("background"), formats[i].background().color());
        // A class without a foreground brush reports black, the colour of a default brush, and is
        // stored as black.
        settings.setValue(QStringLiteral("foreground"), formats[i].foreground().color());
        settings.setValue(QStringLiteral("bold"), isBold(i));
        settings.setValue(QStringLiteral("italic"), isItalic(i));
        settings.setValue(QStringLiteral("underline"), isUnderlined(i));
        settings.endGroup();
    }
    settings.endGroup();
}

// Each lookup passes the present value as its default, so keys that are absent leave that setting
// alone and a first start keeps the constructor's look.
void HighlightInfo::load() {
    QSettings settings;
    settings.beginGroup(group);
    setFontFamily(settings.value(QStringLiteral("font family"), font.family()).toString());
    setFontSize(settings.value(QStringLiteral("font size"), font.pointSize()).toInt());
    // Must come before the class loop: it overwrites the background of each class, and the loop
    // then puts the stored ones back. A class with no stored background thus ends up with the
    // default one.
    setDefaultBackground(toColor(settings.value(QStringLiteral("default background"), defaultBackground)));
    errorBackground = toColor(settings.value(QStringLiteral("error background"), errorBackground));
    emit errorBackgroundChanged(errorBackground);
    // Tab size and header text have no signal of their own; the class setters below still raise
    // anythingChanged after both are set.
    tabSize = settings.value(QStringLiteral("tab size"), tabSize).toInt();
    headerText = settings.value(QStringLiteral("headertext"), headerText).toString();
    const QStringList names = classNames();
    for (int i = 0; i < formatCount; ++i) {
        settings.beginGroup(names[i]);
        setFormatBackground(i, toColor(settings.value(QStringLiteral("background"), formats[i].background().color())));
        setFormatForeground(i, toColor(settings.value(QStringLiteral("foreground"), formats[i].foreground().color())));
        setFormatBold(i, settings.value(QStringLiteral("bold"), isBold(i)).toBool());
        setFormatItalic(i, settings.value(QStringLiteral("italic"), isItalic(i)).toBool());
        setFormatUnderlined(i, settings.value(QStringLiteral("underline"), isUnderlined(i)).toBool());
        settings.endGroup();
    }
    settings.endGroup();
}

} // namespace morvel3d
