#include "GlobalPlotPageProperties.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImageWriter>
#include <QLineEdit>
#include <QSpinBox>

namespace morvel3d {

GlobalPlotPageProperties* GlobalPlotPageProperties::global_ = nullptr;

GlobalPlotPageProperties::GlobalPlotPageProperties(QObject* parent, bool isWorkingCopy)
    : GlobalDisplayProperties(parent, isWorkingCopy) {
    if (!isWorkingCopy) global_ = this;
}

GlobalPlotPageProperties::~GlobalPlotPageProperties() {
    if (global_ == this) global_ = nullptr;
}

QStringList GlobalPlotPageProperties::getImageFormats() {
    QStringList formats;
    for (const QByteArray& f : QImageWriter::supportedImageFormats())
        formats << QString::fromLatin1(f).toLower();
    return formats;
}

int GlobalPlotPageProperties::getImageFormatIndex(const QString& extension) {
    return getImageFormats().indexOf(extension.toLower());
}

QString GlobalPlotPageProperties::getImageFormat(int index) {
    const QStringList formats = getImageFormats();
    if (formats.isEmpty()) return QString();
    return index >= 0 && index < formats.size() ? formats[index] : formats.front();
}

void GlobalPlotPageProperties::copy(const DisplayProperties* other) {
    const auto* o = qobject_cast<const GlobalPlotPageProperties*>(other);
    if (!o || o == this) return;
    printImage_ = o->printImage_;
    setMovieInterval(o->movieInterval_);
    setMovieFileExtension(o->movieExtension_);
    setMovieImageSizeX(o->movieImage_.width());
    setMovieImageSizeY(o->movieImage_.height());
    setMovieFilePrefix(o->moviePrefix_);
    setDXFWarning(o->dxfWarning_);
}

void GlobalPlotPageProperties::addControls(QWidget* parent, bool) {
    auto* interval = new AttributeWidget(tr("Movie Interval"), parent);
    QSpinBox* steps = interval->addIntTool(movieInterval_, 1, 2147483647);
    connect(steps, QOverload<int>::of(&QSpinBox::valueChanged), this, &GlobalPlotPageProperties::setMovieInterval);
    auto* format = new AttributeWidget(tr("Movie Format"), parent);
    QComboBox* formats = format->addListTool(getImageFormats(), getImageFormatIndex(movieExtension_));
    connect(formats, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int i) { setMovieFileExtension(getImageFormat(i)); });
    auto* prefix = new AttributeWidget(tr("Movie Prefix"), parent);
    QLineEdit* text = prefix->addTextTool(moviePrefix_);
    connect(text, &QLineEdit::textChanged, this, &GlobalPlotPageProperties::setMovieFilePrefix);
    auto* dxf = new AttributeWidget(tr("DXF Warning"), parent);
    QCheckBox* warn = dxf->addBoolTool(dxfWarning_);
    connect(warn, &QCheckBox::toggled, this, &GlobalPlotPageProperties::setDXFWarning);
}

void GlobalPlotPageProperties::setMovieInterval(int steps) {
    steps = qMax(1, steps);
    if (steps == movieInterval_) return;
    movieInterval_ = steps;
    emit movieIntervalChanged(steps);
    emit changed();
}

void GlobalPlotPageProperties::setMovieFileExtension(const QString& extension) {
    if (extension == movieExtension_) return;
    movieExtension_ = extension;
    emit movieFileExtensionChanged(extension);
    emit movieFileExtensionIndexChanged(getImageFormatIndex(extension));
    emit changed();
}

void GlobalPlotPageProperties::setMovieImageSizeX(int width) {
    width = qMax(0, width);
    if (width == movieImage_.width()) return;
    movieImage_.setWidth(width);
    emit movieImageSizeXChanged(width);
    emit changed();
}

void GlobalPlotPageProperties::setMovieImageSizeY(int height) {
    height = qMax(0, height);
    if (height == movieImage_.height()) return;
    movieImage_.setHeight(height);
    emit movieImageSizeYChanged(height);
    emit changed();
}

void GlobalPlotPageProperties::setMovieFilePrefix(const QString& prefix) {
    if (prefix == moviePrefix_) return;
    moviePrefix_ = prefix;
    emit movieFilePrefixChanged(prefix);
    emit changed();
}

void GlobalPlotPageProperties::setDXFWarning(bool on) {
    if (on == dxfWarning_) return;
    dxfWarning_ = on;
    emit dxfWarningChanged(on);
    emit changed();
}

} // namespace morvel3d
