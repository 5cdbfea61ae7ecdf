/*
 * Keeps a line's width and dash style and turns them into a QPen for painted pictures or into
 * render target state for OpenGL. Commands, control tools, copying and block restoring all end in
 * setWidth and setStyle, which bound the value and signal only a real change.
 */
#include "cassel/AttLine.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/RenderTarget.h"

#include "morvel/IParse.h"

#include <QDataStream>
#include <QSettings>

#include <cmath>

namespace morvel3d {

namespace {
// The position of a word is its Style value, for commands and for the list tool, so the order must
// match the enum and the pen table in getPen.
const QString styleWords = QStringLiteral("solid,dash,dot,dashdot");
}

AttLine::AttLine(QObject* parent) : Attribute(parent) {}

AttLine::~AttLine() = default;

QPen AttLine::getPen(const QSize& window) const {
    // The shorter side decides the scale, which never drops below 1: at 3000 by 2000 a width of 2
    // gives a pen of 4, at 800 by 600 it stays 2.
    const double scale = std::max(1.0, std::min(window.width(), window.height()) / 1000.0);
    QPen pen(getColor(), width_ * scale);
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine};
    pen.setStyle(styles[style_]);
    return pen;
}

quint16 AttLine::stipplePattern(int style) {
    // OpenGL reads a pattern from its low bit: 0x0FFF is 12 pixels on and 4 off, 0x18FF is 8 on, 3
    // off, 2 on, 3 off.
    switch (style) {
    case Dash:
        return 0x0FFF;
    case Dot:
        return 0x3333;
    case DashDot:
        return 0x18FF;
    default:
        return 0xFFFF;
    }
}

void AttLine::renderState(RenderTarget* target, quint8 alpha, unsigned objectNumber) const {
    if (!target) return;
    if (objectNumber && target->getPickingMode())
        target->setColor(objectNumber);
    else
        target->setColor(getColor(), alpha);
    target->setLineWidth(width_);
    target->setLineStipple(1, stipplePattern(style_));
}

void AttLine::setWidth(const double& width) {
    // A value that is not finite falls back to the present width, so the next line returns without
    // a signal; 0.2 becomes 0.5.
    const double w = std::isfinite(width) ? qBound(0.5, width, 20.0) : width_;
    if (w == width_) return;
    width_ = w;
    emit widthChanged(w);
    announce();
}

void AttLine::setStyle(int style) {
    style = qBound(0, style, 3);
    if (style == style_) return;
    style_ = style;
    emit styleChanged(style);
    announce();
}

bool AttLine::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        if (Attribute::modify(parse)) {
            any = true;
            continue;
        }
        switch (parse.matchKeyword(QStringLiteral("width,style"))) {
        case 1:
            setWidth(parse.requireDouble(0.5, 20.0));
            break;
        case 2:
            // Keyword matches count from 1 and styles from 0: "dot" is match 3 and style 2.
            setStyle(parse.requireKeyword(styleWords) - 1);
            break;
        default:
            return any;
        }
        any = true;
    }
}

QStringList AttLine::getCommandSwitches() const {
    return Attribute::getCommandSwitches() << QStringLiteral("width") << QString::number(width_)
                                           << QStringLiteral("style") << styleWords.split(QLatin1Char(',')).at(style_);
}

void AttLine::copy(const Entity* other) {
    Attribute::copy(other);
    if (const auto* l = qobject_cast<const AttLine*>(other)) {
        setWidth(l->width_);
        setStyle(l->style_);
    }
}

void AttLine::saveFields(QDataStream& stream) const { stream << width_ << qint32(style_); }

void AttLine::restoreFields(QDataStream& stream, quint32) {
    double width = width_;
    qint32 style = style_;
    stream >> width >> style;
    // Both values are read before either is set, so a short block leaves width and style as they
    // were.
    if (stream.status() != QDataStream::Ok) return;
    setWidth(width);
    setStyle(style);
}

void AttLine::load(QSettings& settings, const QString& key) {
    Attribute::load(settings, key);
    settings.beginGroup(key);
    const double w = settings.value(QStringLiteral("width"), width_).toDouble();
    // The fields are written directly here, without widthChanged or styleChanged. A missing key
    // keeps the present value, and a stored width of 50 becomes 20.
    if (std::isfinite(w)) width_ = qBound(0.5, w, 20.0);
    style_ = qBound(0, settings.value(QStringLiteral("style"), style_).toInt(), 3);
    settings.endGroup();
}

void AttLine::store(QSettings& settings, const QString& key) const {
    Attribute::store(settings, key);
    settings.beginGroup(key);
    settings.setValue(QStringLiteral("width"), width_);
    settings.setValue(QStringLiteral("style"), style_);
    settings.endGroup();
}

AttributeWidget* AttLine::addControls(QWidget* parent, const QString& name) {
    AttributeWidget* w = Attribute::addControls(parent, name);
    w->addDoubleTool(width_, 0.5, 20.0);
    w->doubleConnect(this, SLOT(setWidth(double)), SIGNAL(widthChanged(double)));
    w->addListTool(styleWords.split(QLatin1Char(',')), style_);
    w->listConnect(this, SLOT(setStyle(int)), SIGNAL(styleChanged(int)));
    return w;
}

} // namespace morvel3d
