#include "TerminalPage.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QSettings>
#include <QTextBlock>
#include <QVBoxLayout>

namespace morvel3d {

TerminalPage* TerminalPage::instance_ = nullptr;

TextOutput::TextOutput(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QColor colours[4] = {Qt::black, Qt::darkBlue, QColor(160, 96, 0), Qt::darkRed};
    for (int k = 0; k < 4; ++k) {
        fonts_[k] = fixed;
        colours_[k] = colours[k];
    }
    document()->setMaximumBlockCount(rows_);
    setLineWrapMode(QTextEdit::WidgetWidth);
}

QColor TextOutput::getTextColor(int kind) const { return kind >= 0 && kind < 4 ? colours_[kind] : QColor(); }

QFont TextOutput::getTextFont(int kind) const { return kind >= 0 && kind < 4 ? fonts_[kind] : QFont(); }

void TextOutput::setTextFont(const QFont& font, int kind) {
    if (kind < 0 || kind > 3 || font == fonts_[kind]) return;
    fonts_[kind] = font;
    document()->markContentsDirty(0, document()->characterCount());
}

void TextOutput::setTextColor(const QColor& colour, int kind) {
    if (kind < 0 || kind > 3) return;
    colours_[kind] = colour;
    viewport()->update();
}

void TextOutput::setRows(int rows) {
    rows_ = rows;
    document()->setMaximumBlockCount(rows);
    verticalScrollBar()->setMaximum(rows);
}

void TextOutput::setBackground(const QColor& colour) {
    background_ = colour;
    QTextFrameFormat frame = document()->rootFrame()->frameFormat();
    frame.setBackground(colour);
    document()->rootFrame()->setFrameFormat(frame);
    QPalette p = viewport()->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::Base, colour);
    viewport()->setPalette(p);
}

void TextOutput::setLineWrap(int mode, int column) {
    if (mode == 0) {
        setLineWrapMode(QTextEdit::NoWrap);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else if (mode == 1) {
        setLineWrapMode(QTextEdit::WidgetWidth);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else if (mode == 3) {
        setLineWrapMode(QTextEdit::FixedColumnWidth);
        setLineWrapColumnOrWidth(column);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        return;
    }
    wrapMode_ = mode;
    wrapColumn_ = column;
    document()->markContentsDirty(0, document()->characterCount());
}

void TextOutput::addLine(const QString& text, int kind) {
    const int k = kind >= 0 && kind < 4 ? kind : 0;
    QTextCharFormat format;
    format.setFont(fonts_[k]);
    format.setForeground(colours_[k]);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (!document()->isEmpty()) cursor.insertBlock();
    cursor.insertText(text, format);
}

TerminalPage::TerminalPage(QWidget* parent) : QWidget(parent), output_(new TextOutput(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(output_);
    instance_ = this;
}

TerminalPage::~TerminalPage() {
    if (instance_ == this) instance_ = nullptr;
}

namespace {

struct Listing {
    bool loaded = false;
    QFont font;
    QColor colour;
    QColor background;
};

Listing& listing() {
    static Listing l;
    if (!l.loaded) {
        QSettings settings;
        settings.beginGroup(QStringLiteral("Terminal"));
        l.font = settings.value(QStringLiteral("list font"), QFontDatabase::systemFont(QFontDatabase::FixedFont))
                     .value<QFont>();
        l.colour = settings.value(QStringLiteral("list color"), QColor(Qt::black)).value<QColor>();
        l.background = settings.value(QStringLiteral("list background"), QColor(Qt::white)).value<QColor>();
        settings.endGroup();
        l.loaded = true;
    }
    return l;
}

void saveListing() {
    const Listing& l = listing();
    QSettings settings;
    settings.beginGroup(QStringLiteral("Terminal"));
    settings.setValue(QStringLiteral("list font"), l.font);
    settings.setValue(QStringLiteral("list color"), l.colour);
    settings.setValue(QStringLiteral("list background"), l.background);
    settings.endGroup();
}

} // namespace

QFont TerminalModule::getListFont() { return listing().font; }

QColor TerminalModule::getListColor() { return listing().colour; }

QColor TerminalModule::getListBackground() { return listing().background; }

void TerminalModule::setListFont(const QFont& font) {
    listing().font = font;
    saveListing();
}

void TerminalModule::setListColor(const QColor& colour) {
    listing().colour = colour;
    saveListing();
}

void TerminalModule::setListBackground(const QColor& colour) {
    listing().background = colour;
    saveListing();
}

} // namespace morvel3d
