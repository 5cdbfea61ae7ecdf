#include "TerminalPage.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QSettings>
#include <QTextBlock>
#include <QVBoxLayout>

namespace morvel3d {

TerminalPage* TerminalPage::instance_ = nullptr;

TerminalPage::TerminalPage(QWidget* parent) : QWidget(parent), output_(new TextOutput(this, 20000, 98)) {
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
