/*
 * Holds the print and movie settings and carries them between another properties object, a binary
 * block, user settings, command keywords and the edit controls. Incoming values end in the
 * setters, which limit them where needed, store them and emit the value's own signal followed by
 * changed(). Apart from setMovieImageSize, a setter given the value already held returns without a
 * signal, and this ends the loop between a control and its property, which are connected both
 * ways. The movie format is held as text; its index is worked out from Qt's format list when a
 * control or keyword needs one.
 */
#include "GlobalPlotPageProperties.h"

#include "brandol/GuiSettings.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"

#include "morvel/IParse.h"

#include <QDataStream>
#include <QImageWriter>
#include <QSettings>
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

// The list depends on the image plugins Qt finds, so a position in it has meaning only in the
// running program. save() and store() therefore write the extension text, not its index.
QStringList GlobalPlotPageProperties::getImageFormats() {
    QStringList formats;
    for (const QByteArray& f : QImageWriter::supportedImageFormats())
        formats << QString::fromLatin1(f).toLower();
    return formats;
}

int GlobalPlotPageProperties::getImageFormatIndex(const QString& extension) {
    return getImageFormats().indexOf(extension.toLower());
}

// Turns a list position back into text and accepts the -1 that getImageFormatIndex gives for an
// unknown extension: with bmp, png as the list, 1 gives png, while -1 and 2 both give bmp.
QString GlobalPlotPageProperties::getImageFormat(int index) {
    const QStringList formats = getImageFormats();
    if (formats.isEmpty()) return QStringLiteral("png");
    return index >= 0 && index < formats.size() ? formats[index] : formats.front();
}

void GlobalPlotPageProperties::copy(const DisplayProperties* other) {
    DisplayProperties::copy(other);
    const auto* o = qobject_cast<const GlobalPlotPageProperties*>(other);
    // The cast gives null for a null pointer or another kind of properties object; the base's part
    // has been copied by then, and the rest stays as it is. Going through the setters instead of
    // assigning the members keeps the limits and tells connected controls.
    if (!o || o == this) return;
    setPrintImage(o->printImage_);
    setMovieInterval(o->movieInterval_);
    setMovieFileExtension(o->movieExtension_);
    setMovieImageSize(o->movieImage_);
    setMovieFilePrefix(o->moviePrefix_);
    setDXFWarning(o->dxfWarning_);
}

void GlobalPlotPageProperties::save(QDataStream& stream) const {
    // The order and types written here are the format that restore() reads. A new field needs a
    // higher version in both methods and a version test in restore(), as the DXF warning has.
    SaveBlock block(stream, 2, QStringLiteral("GlobalPlotPageProperties"));
    DisplayProperties::save(stream);
    // The cast fixes the interval at 32 bits in the stream, matching the qint32 that restore()
    // reads.
    stream << printImage_ << qint32(movieInterval_) << movieExtension_ << movieImage_ << moviePrefix_ << dxfWarning_;
}

void GlobalPlotPageProperties::restore(QDataStream& stream) {
    RestoreBlock block(stream, 2, QStringLiteral("GlobalPlotPageProperties"));
    // Older blocks go straight on to the print size; calling the base for them would consume this
    // class's own fields.
    if (block.version() >= 2) DisplayProperties::restore(stream);
    QSize print, movie;
    qint32 interval = 0;
    QString extension, prefix;
    stream >> print >> interval >> extension >> movie >> prefix;
    // Starts from the value held, so a version 0 block, which lacks the field, leaves the switch
    // unchanged.
    bool warning = dxfWarning_;
    if (block.version() != 0) stream >> warning;
    // Everything is read into locals and the block is ended before the first setter runs, so an
    // exception up to here leaves this class's own members untouched and sends none of their
    // signals.
    block.end();
    setPrintImageX(print.width());
    setPrintImageY(print.height());
    setMovieInterval(interval);
    setMovieFileExtension(extension);
    setMovieImageSize(movie);
    setMovieFilePrefix(prefix);
    setDXFWarning(warning);
}

void GlobalPlotPageProperties::addControls(QWidget* parent, bool full) {
    GlobalDisplayProperties::addControls(parent, full);
    // Ties one spin box to one property in both directions. The text form of connect selects the
    // int signal by its signature, but a misspelt or renamed slot shows up only at run time. Each
    // box already has its starting value when it is tied, so building the controls changes no
    // property.
    auto tieSpin = [this](QSpinBox* box, const char* slot, const char* signal) {
        connect(box, SIGNAL(valueChanged(int)), this, slot);
        connect(this, signal, box, SLOT(setValue(int)));
    };

    auto* print = new AttributeWidget(tr("Print Size"), parent);
    print->setWhatsThis(tr("Sets the default print size (in pixels) for printed output.  This value may be overriden "
                           "in the \"Print\" dialog as needed."));
    tieSpin(print->addIntTool(printImage_.width(), 20, 2147483647), SLOT(setPrintImageX(int)),
            SIGNAL(printImageXChanged(int)));
    tieSpin(print->addIntTool(printImage_.height(), 20, 2147483647), SLOT(setPrintImageY(int)),
            SIGNAL(printImageYChanged(int)));
    print->addStretchTool(1);

    auto* dxf = new AttributeWidget(tr("DXF Warning"), parent);
    dxf->setWhatsThis(tr("Sets on or off display of the warning dialog when exporting plots to DXF files; the warning "
                         "enumerates the areas of potential information loss in the export process."));
    dxf->addBoolTool(dxfWarning_);
    // The leading 1 and 2 are the codes that Qt's SLOT and SIGNAL macros put before a signature;
    // without them the string is not accepted as a slot or signal.
    dxf->boolConnect(this, "1setDXFWarning(bool)", "2dxfWarningChanged(bool)");
    dxf->addStretchTool(1);

    auto* movie = new AttributeWidget(tr("Movie"), parent);
    movie->setWhatsThis(tr("This contains a group of sub-attributes that can be used to specify bitmap series (movie) "
                           "output, including: capture interval, bitmap format type, bitmap size, and a text string "
                           "to prefix to the file names of bitmaps output to the series."));
    // This and the next three attributes are made without a parent and handed to
    // movie->addContentWidget, which groups them under the one "Movie" entry.
    auto* interval = new AttributeWidget(tr("Interval"));
    interval->setWhatsThis(tr("Indicates/specifies the number of steps between the generation of bitmap images that "
                              "comprise a series (movie)"));
    interval->addIntTool(movieInterval_, 1, 999999);
    interval->intConnect(this, "1setMovieInterval(int)", "2movieIntervalChanged(int)");
    interval->addStretchTool(1);
    movie->addContentWidget(interval);

    auto* type = new AttributeWidget(tr("Type"));
    type->setWhatsThis(tr("Indicates/specifies the bitmap type to generate for the bitmaps that comprise a series "
                          "(move); the options are bmp, png, ppm, xbm, and xpm"));
    // The list offers the formats Qt can write, and its position reaches the property through
    // setMovieFileExtensionIndex, which turns it into the extension text.
    type->addListTool(getImageFormats(), getImageFormatIndex(movieExtension_));
    type->addStretchTool(1);
    type->listConnect(this, "1setMovieFileExtensionIndex(int)", "2movieFileExtensionIndexChanged(int)");
    movie->addContentWidget(type);

    auto* size = new AttributeWidget(tr("Size"));
    size->setWhatsThis(
        tr("Indicates/specifies the size of the bitmaps, in pixels, that are output to a series (movie)"));
    tieSpin(size->addIntTool(movieImage_.width(), 0, 2147483647), SLOT(setMovieImageSizeX(int)),
            SIGNAL(movieImageSizeXChanged(int)));
    tieSpin(size->addIntTool(movieImage_.height(), 0, 2147483647), SLOT(setMovieImageSizeY(int)),
            SIGNAL(movieImageSizeYChanged(int)));
    size->addStretchTool(1);
    movie->addContentWidget(size);

    auto* prefix = new AttributeWidget(tr("Prefix"));
    prefix->setWhatsThis(
        tr("Specifies\\indicates the text to be prefixed to the file names of bitmaps output to a series (movie)"));
    prefix->addTextTool(moviePrefix_);
    prefix->textConnect(this, "1setMovieFilePrefix(const QString &)", "2movieFilePrefixChanged(const QString &)");
    movie->addContentWidget(prefix);
}

void GlobalPlotPageProperties::load(QSettings& settings) {
    settings.beginGroup(QStringLiteral("PlotPage"));
    // Runs inside the group, so the base's keys are kept under "PlotPage" as well; store() has to
    // nest its call in the same way to find them again.
    DisplayProperties::load(settings);
    // A missing key yields the value held, which the setter then ignores.
    setPrintImage(settings.value(QStringLiteral("print size"), printImage_).toSize());
    setMovieInterval(settings.value(QStringLiteral("movie interval"), movieInterval_).toInt());
    setMovieFileExtension(settings.value(QStringLiteral("movie file extension"), movieExtension_).toString());
    setMovieImageSize(settings.value(QStringLiteral("movie image size"), movieImage_).toSize());
    setMovieFilePrefix(settings.value(QStringLiteral("movie file prefix"), moviePrefix_).toString());
    setDXFWarning(settings.value(QStringLiteral("dxf warning"), dxfWarning_).toBool());
    settings.endGroup();
}

void GlobalPlotPageProperties::store(QSettings& settings) const {
    settings.beginGroup(QStringLiteral("PlotPage"));
    DisplayProperties::store(settings);
    settings.setValue(QStringLiteral("print size"), printImage_);
    settings.setValue(QStringLiteral("movie interval"), movieInterval_);
    settings.setValue(QStringLiteral("movie file extension"), movieExtension_);
    settings.setValue(QStringLiteral("movie image size"), movieImage_);
    settings.setValue(QStringLiteral("movie file prefix"), moviePrefix_);
    settings.setValue(QStringLiteral("dxf warning"), dxfWarning_);
    settings.endGroup();
}

void GlobalPlotPageProperties::load() {
    // A default QSettings takes its location from the organization and application names set on
    // QCoreApplication, so those must be set before this is called.
    QSettings settings;
    load(settings);
}

void GlobalPlotPageProperties::store() const {
    QSettings settings;
    store(settings);
}

bool GlobalPlotPageProperties::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        // The result is the keyword's position in this list counted from 1, with 0 for no match,
        // and the cases below depend on that order. A new keyword goes at the end and needs its
        // own case, as default now stands for the fifth, movieprefix.
        const int keyword =
            parse.matchKeyword(QStringLiteral("printsize,movieinterval,movieextension,moviesize,movieprefix"));
        if (keyword == 0) return any;
        any = true;
        switch (keyword) {
        case 1: {
            // Two separate statements fix the reading order as width, then height; as arguments of
            // one call they could be evaluated in either order. Nothing is stored until both have
            // been read.
            const int width = parse.requireInt(1, 2147483647);
            const int height = parse.requireInt(1, 2147483647);
            setPrintImageX(width);
            setPrintImageY(height);
            break;
        }
        case 2:
            setMovieInterval(parse.requireInt(1, 2147483647));
            break;
        case 3:
            // Keyword positions start at 1 and list indexes at 0, hence the subtraction: with
            // bmp,png offered, png matches as 2 and becomes index 1.
            setMovieFileExtension(getImageFormat(parse.requireKeyword(getImageFormats().join(QLatin1Char(','))) - 1));
            break;
        case 4: {
            const int width = parse.requireInt(1, 2147483647);
            const int height = parse.requireInt(1, 2147483647);
            setMovieImageSizeX(width);
            setMovieImageSizeY(height);
            break;
        }
        default:
            setMovieFilePrefix(parse.requireString());
            break;
        }
    }
}

// Writes the current values in the syntax modify() reads; with the defaults the first entry is
// printsize (1650,1238) and the second movieinterval 1000.
QStringList GlobalPlotPageProperties::getCommandSwitches() const {
    QStringList words;
    words << QStringLiteral("printsize (%1,%2)").arg(printImage_.width()).arg(printImage_.height());
    words << QStringLiteral("movieinterval %1").arg(movieInterval_);
    words << QStringLiteral("movieextension %1").arg(movieExtension_);
    words << QStringLiteral("moviesize (%1,%2)").arg(movieImage_.width()).arg(movieImage_.height());
    words << QStringLiteral("movieprefix \"%1\"").arg(moviePrefix_);
    // The update interval belongs to the GuiSettings object, not to this one, and is left out
    // while no such object exists.
    if (GuiSettings::global_) words << QStringLiteral("interval %1").arg(GuiSettings::global_->getUpdateInterval());
    return words;
}

QStringList GlobalPlotPageProperties::getHelp() const {
    return utility::getFileContents(QStringLiteral(":/doc/cmd_displaypropertiesglobal.txt"));
}

void GlobalPlotPageProperties::setPrintImageX(int width) {
    if (width == printImage_.width()) return;
    printImage_.setWidth(width);
    emit printImageXChanged(width);
    emit changed();
}

void GlobalPlotPageProperties::setPrintImageY(int height) {
    if (height == printImage_.height()) return;
    printImage_.setHeight(height);
    emit printImageYChanged(height);
    emit changed();
}

void GlobalPlotPageProperties::setPrintImage(const QSize& size) {
    if (size == printImage_) return;
    // Both dimensions are stored before either signal, so a spin box that answers the width signal
    // finds its value already held and the setter returns.
    printImage_ = size;
    emit printImageXChanged(size.width());
    emit printImageYChanged(size.height());
    emit changed();
}

void GlobalPlotPageProperties::setMovieInterval(int steps) {
    // Limited before the comparison, so 0 given while 1 is held counts as no change and emits
    // nothing.
    steps = qMax(1, steps);
    if (steps == movieInterval_) return;
    movieInterval_ = steps;
    emit movieIntervalChanged(steps);
    emit changed();
}

void GlobalPlotPageProperties::setMovieFileExtension(const QString& extension) {
    // The comparison respects case but the index lookup does not: PNG after png is a change, yet
    // the index sent is the same. An extension Qt does not offer is still stored, and its index
    // goes out as -1.
    if (extension == movieExtension_) return;
    movieExtension_ = extension;
    emit movieFileExtensionChanged(extension);
    emit movieFileExtensionIndexChanged(getImageFormatIndex(extension));
    emit changed();
}

void GlobalPlotPageProperties::setMovieFileExtensionIndex(int index) { setMovieFileExtension(getImageFormat(index)); }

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

void GlobalPlotPageProperties::setMovieImageSize(const QSize& size) {
    // The single setters apply the lower limit, so an invalid QSize of -1 by -1, which toSize()
    // gives for a setting it cannot convert, ends as 0 by 0. Going from 1024 by 768 to 800 by 600
    // emits changed() three times; setting the same size again emits it once.
    setMovieImageSizeX(size.width());
    setMovieImageSizeY(size.height());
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
