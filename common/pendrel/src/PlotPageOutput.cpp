// The pictures of a plot page: bitmaps, movie frames, prints, PostScript
// and SVG. Each draws the scene once off screen at the output's size,
// paints that image onto the device and paints the titles and the legend
// over it as vectors.

#include "PlotPage.h"

#include "GlobalPlotPageProperties.h"
#include "MorvelMainWindow.h"
#include "PlotPageProperties.h"
#include "SaveImageDlg.h"
#include "WaitCursor.h"

#include "brandol/Application.h"

#include "cassel/PlotItem.h"

#include "gorsk/Exception.h"

#include <QDir>
#include <QFileDialog>
#include <QImageWriter>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <cmath>
#include <stdexcept>

namespace morvel3d {

namespace {

// The print size of the global display properties, or the default.
QSize printImageSize() {
    // Prints and PostScript take only the width from this and derive the height from the paper;
    // the SVG export uses both sides.
    return GlobalPlotPageProperties::global_ ? GlobalPlotPageProperties::global_->getPrintImageSize()
                                             : QSize(1650, 1238);
}

// The height of an image width pixels wide with the aspect of the paint
// rectangle pw x ph (single precision, truncated).
int heightFor(int width, qreal pw, qreal ph) { return int(float(width) * (float(ph) / float(pw))); }

// Gives the export dialogs the folder of the last file to start in, without proposing its name
// again.
QString absoluteDirectory(const QString& fileName) { return QFileInfo(fileName).absolutePath(); }

// One page of Level 2 PostScript: image placed in the paint rectangle
// (points, lower left origin) of a page of media points; landscape turns
// the page a quarter to the left on the media.
void writePostscriptPage(QIODevice& out, const QImage& image, const QSizeF& media, bool landscape, const QRectF& paint,
                         const QString& title) {
    // Three bytes a pixel in the order red, green, blue match the colour space and the 8 bits per
    // component declared in the image dictionary.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray head;
    head += "%!PS-Adobe-3.0\n";
    head += "%%Creator: " + Application::getDialogTitle().toLatin1() + "\n";
    head += "%%Title: " + title.toLatin1() + "\n";
    head += "%%Pages: 1\n";
    // The box covers the whole media, not just the paint rectangle, and is given in the media's
    // unturned coordinates.
    head += "%%BoundingBox: 0 0 " + QByteArray::number(qRound(media.width())) + " " +
            QByteArray::number(qRound(media.height())) + "\n";
    head += "%%Orientation: " + QByteArray(landscape ? "Landscape" : "Portrait") + "\n";
    head += "%%LanguageLevel: 2\n";
    head += "%%EndComments\n";
    head += "%%Page: 1 1\n";
    head += "gsave\n";
    // After the shift and the turn, a page point (x, y) lies at (media width - y, x) on the media.
    // On 612 x 792 points the page's x axis thus runs up the 792 side, and its origin is the lower
    // right corner of the media.
    if (landscape) head += QByteArray::number(media.width(), 'f', 4) + " 0 translate 90 rotate\n";
    head += QByteArray::number(paint.x(), 'f', 4) + " " + QByteArray::number(paint.y(), 'f', 4) + " translate\n";
    // PostScript draws an image into the unit square, so scaling by the paint rectangle makes it
    // fill exactly that. The translate must come first, or the offset would be scaled as well.
    head += QByteArray::number(paint.width(), 'f', 4) + " " + QByteArray::number(paint.height(), 'f', 4) + " scale\n";
    const QByteArray w = QByteArray::number(rgb.width()), h = QByteArray::number(rgb.height());
    head += "/DeviceRGB setcolorspace\n";
    head += "<< /ImageType 1 /Width " + w + " /Height " + h + " /BitsPerComponent 8 /Decode [0 1 0 1 0 1]\n";
    // The matrix flips the rows: the top of the unit square, y = 1, maps to -h + h = 0, the first
    // row sent, and the bottom, y = 0, maps to h. The loop below can therefore send rows from the
    // top.
    head += "   /ImageMatrix [" + w + " 0 0 -" + h + " 0 " + h + "]\n";
    head += "   /DataSource currentfile /ASCIIHexDecode filter >> image\n";
    out.write(head);
    // rows from the top, 3 bytes a pixel, 36 bytes a line of hex
    static const char digits[] = "0123456789abcdef";
    QByteArray line;
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* row = rgb.constScanLine(y);
        // Counts width * 3 bytes rather than the bytes per line, because QImage pads its scan
        // lines to 4 bytes and that padding must not enter the data. A line of hex may run on from
        // one row into the next.
        for (int i = 0; i < rgb.width() * 3; ++i) {
            line += digits[row[i] >> 4];
            line += digits[row[i] & 15];
            if (line.size() >= 72) {
                line += '\n';
                out.write(line);
                line.clear();
            }
        }
    }
    // The > ends the hex data for the filter. It stands alone on its line when the last full line
    // has just been written, as with a pixel count that is a multiple of 12.
    line += ">\n";
    out.write(line);
    out.write("grestore\nshowpage\n%%Trailer\n%%EOF\n");
}

} // namespace

// Remembers the window size and puts it back after drawing, also when renderImage throws; the
// exception then goes on to the caller. The port is worked out again after the size is back, so
// that it fits the window and not the output.
QImage PlotPage::renderToImage(const QSize& size) {
    const QSize window = getWindowSize();
    QImage image;
    try {
        image = renderImage(size);
    } catch (...) {
        setWindowSize(window);
        calcPortExtent();
        throw;
    }
    setWindowSize(window);
    calcPortExtent();
    return image;
}

// Answers false every time, so that callers can report and return in one statement. With a failure
// string no box opens, which keeps commands free of dialogs.
bool PlotPage::reportFailure(const QString& text, QString* failure) {
    if (failure)
        *failure = text;
    else
        QMessageBox::warning(this, Application::getDialogTitle(), text);
    return false;
}

QString PlotPage::noImageText() {
    return tr("Failed to generate bitmap image, the size might be too large for your system.");
}

// Used for bitmaps and PostScript, where the titles and the legend become pixels of the image.
// Prints and SVG take the bare scene from renderToImage and call renderOverlays on the device's
// own painter instead.
QImage PlotPage::renderPageImage(const QSize& size) {
    QImage image = renderToImage(size);
    // A null image cannot be painted on; it is handed back for the caller to report.
    if (image.isNull()) return image;
    QPainter painter(&image);
    // The painter is set up with the image's size, because renderToImage has already put the
    // window size back.
    initializePainter(&painter, image.size(), nullptr);
    renderOverlays(painter, this);
    return image;
}

// Settles the format before anything is drawn, so an unknown suffix costs no rendering. Exceptions
// from drawing end here and become a reported failure.
bool PlotPage::writeBitmap(const QSize& size, QString fileName, QString* failure) {
    WaitCursor wait;
    // Only the part after the last dot counts: "shot" becomes "shot.png", while "shot.v2" has the
    // suffix V2 and is refused if no writer has that name.
    QString suffix = QFileInfo(fileName).suffix().toUpper();
    if (suffix.isEmpty()) {
        fileName += QStringLiteral(".png");
        suffix = QStringLiteral("PNG");
    }
    QByteArray format;
    QString all;
    // The loop runs through the whole list even after a match, as it also gathers the names for
    // the message. An empty format afterwards means that none matched.
    for (const QByteArray& f : QImageWriter::supportedImageFormats()) {
        const QString upper = QString::fromLatin1(f).toUpper();
        if (upper == suffix) format = f;
        all += upper + QLatin1Char(' ');
    }
    if (format.isEmpty())
        return reportFailure(tr("Extension does not match any supported file format.\n\twhich include:\n\t") + all,
                             failure);
    try {
        const QImage image = renderPageImage(size);
        if (image.isNull()) return reportFailure(noImageText(), failure);
        QSaveFile file(fileName);
        // The order matters: commit is reached only when the image was encoded completely, so a
        // failed save never replaces an existing file. Quality -1 is the format's default.
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, format.constData(), -1) || !file.commit())
            return reportFailure(formatQStringMessage(tr("Failed to write file %1."), fileName), failure);
    } catch (const std::runtime_error& e) {
        return reportFailure(tr("Error generating image:\n") + QString::fromLocal8Bit(e.what()), failure);
    } catch (...) {
        return reportFailure(tr("Error generating image."), failure);
    }
    return true;
}

void PlotPage::saveImage(const QString& curDirectory) {
    static QString start, last;
    // The statics are shared by all pages, so curDirectory counts only in the first call; later
    // dialogs start in the folder of the last accepted one.
    if (start.isEmpty()) {
        start = curDirectory.isEmpty() ? QDir::currentPath() : curDirectory;
        last = start;
    }
    SaveImageDlg dialog(getWindowSize(), this);
    dialog.setDirectory(last);
    if (dialog.exec() != QDialog::Accepted) return;
    last = dialog.directory().absolutePath();
    const QString name = SaveImageDlg::getFileName(dialog);
    if (name.isEmpty()) return;
    writeBitmap(dialog.size(), name);
}

void PlotPage::makeMovieFileName(const QString& directory, QString& name, const QString& extension) const {
    const GlobalPlotPageProperties* g = GlobalPlotPageProperties::global_;
    const int index = properties_ ? properties_->getNextMovieIndex() : 1;
    // The short name is joined on outside arg, so a percent sign in it is not taken for a
    // placeholder. Four digits are a minimum width: 7 gives 0007, 12345 stays whole. With the
    // defaults, a page "wing" at index 7 gives "movie_wing0007".
    name = (g ? g->getMovieFilePrefix() : QStringLiteral("movie_")) + getShortName() +
           QStringLiteral("%1").arg(index, 4, 10, QLatin1Char('0'));
    // The directory is put in front as it is, so it must end in a separator or be empty for the
    // current directory. If "movie_wing0007.png" exists, "movie_wing0007_2.png" is tried next,
    // then "_3".
    QString candidate = directory + name + QLatin1Char('.') + extension;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = directory + name + QLatin1Char('_') + QString::number(n) + QLatin1Char('.') + extension;
    // What the caller gets back is the complete file name, with directory and extension.
    name = candidate;
}

// The extension of the global properties also decides the image format, because writeBitmap
// derives it from the finished name.
bool PlotPage::createMovieImage(QString* failure) {
    const GlobalPlotPageProperties* g = GlobalPlotPageProperties::global_;
    QString name;
    makeMovieFileName(QString(), name, g ? g->getMovieFileExtension() : QStringLiteral("png"));
    const DisplayItems& items = getPlotItemList();
    // All items are marked before writeBitmap draws them; gaps in the list are skipped.
    for (int i = 0; i < items.size(); ++i)
        if (PlotItem* item = items.get(i)) item->regenerateRequired(true);
    // Returning here keeps the movie index, so the next attempt uses the same number again.
    if (!writeBitmap(g ? g->getMovieImageSize() : QSize(1024, 768), name, failure)) return false;
    if (properties_) properties_->setNextMovieIndex(properties_->getNextMovieIndex() + 1);
    return true;
}

bool PlotPage::executePrint(bool interactive, QString* failure) {
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so landscape is its starting value and the user's choice there
    // still wins.
    printer.setPageOrientation(QPageLayout::Landscape);
    if (interactive) {
        QPrintDialog dialog(&printer, this);
        // A cancelled dialog is not a failure: false is returned and the failure string stays
        // untouched.
        if (dialog.exec() != QDialog::Accepted) return false;
    }
    return printToDevice(printer, properties_ ? printImageSize().width() : 1650, failure);
}

bool PlotPage::printToDevice(QPrinter& printer, int width, QString* failure) {
    WaitCursor wait;
    const QRectF paint = printer.pageLayout().paintRect();
    const qreal pw = paint.width(), ph = paint.height();
    // Written as a negated comparison so that a NaN is refused too. The check also protects the
    // division in heightFor.
    if (!(pw > 0) || !(ph > 0) || width <= 0) return reportFailure(tr("The printer's page leaves no room."), failure);
    const QImage image = renderToImage(QSize(width, heightFor(width, pw, ph)));
    if (image.isNull()) return reportFailure(noImageText(), failure);
    QPainter painter;
    if (!painter.begin(&printer)) return reportFailure(tr("Unable to start printing."), failure);
    const QRect rect(QPoint(0, 0), QPoint(int(pw) - 2, int(ph) - 2));
    painter.setClipRect(rect);
    painter.drawImage(rect, image);
    initializePainter(&painter, image.size(), nullptr);
    renderOverlays(painter, this);
    // The print counts as done only when the painter ends without error.
    return painter.end() || reportFailure(tr("Unable to finish printing."), failure);
}

// Lays the page out in inches and converts to points only for the file. The height of imageSize is
// not used: it follows from the width and the room between the margins.
bool PlotPage::writePostscript(const QSize& imageSize, const QString& fileName, bool landscape, const QSizeF& paper,
                               double x1, double x2, double y1, double y2, QString* failure) {
    constexpr double points = 72.0; // a PostScript unit is 1/72 inch
    const double margins[4] = {x1, x2, y1, y2};
    // Infinite or NaN sizes and negative margins are refused here, before they could reach the
    // numbers written into the file.
    bool finite = std::isfinite(paper.width()) && std::isfinite(paper.height());
    for (double m : margins)
        finite = finite && std::isfinite(m) && m >= 0.0;
    // the page as laid out: landscape swaps the paper's sides
    const double across = landscape ? paper.height() : paper.width();
    const double up = landscape ? paper.width() : paper.height();
    const double pw = across - x1 - x2, ph = up - y1 - y2;
    if (!finite || !(pw > 0) || !(ph > 0) || imageSize.width() <= 0)
        return reportFailure(tr("The paper size and margins leave no room for the page."), failure);
    WaitCursor wait;
    const int width = imageSize.width();
    const QImage image = renderPageImage(QSize(width, heightFor(width, pw, ph)));
    if (image.isNull()) return reportFailure(noImageText(), failure);
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly)) {
        // The media is passed unswapped, as writePostscriptPage does the turning itself, while the
        // paint rectangle is in the coordinates of the turned page.
        writePostscriptPage(file, image, paper * points, landscape,
                            QRectF(x1 * points, y1 * points, pw * points, ph * points), getLongName());
        // The single writes are not checked one by one, because QSaveFile remembers a write error
        // and then lets commit fail.
        if (file.commit()) return true;
    }
    return reportFailure(formatQStringMessage(tr("Failed to write file %1."), fileName), failure);
}

void PlotPage::exportToPostscript() {
    static QString last;
    if (last.isEmpty()) last = QDir::currentPath();
    const QString name =
        QFileDialog::getSaveFileName(MainWindow::global_, Application::getDialogTitle(), last,
                                     tr("Postscript Files (*.eps *.ps)"), nullptr, QFileDialog::DontUseNativeDialog);
    if (name.isEmpty()) return;
    last = absoluteDirectory(name);
    // The zero height is fine, since writePostscript reads only the width.
    writePostscript(QSize(properties_ ? printImageSize().width() : 1650, 0), name, true, QSizeF(8.5, 11.0), 0.25, 0.25,
                    0.25, 0.25);
}

// Embeds the scene as an image and draws the titles and the legend over it as vector elements. An
// open, painter or commit failure ends in the same message, and an uncommitted file is discarded.
bool PlotPage::writeSVG(const QSize& size, const QString& fileName, QString* failure) {
    if (size.isEmpty()) return reportFailure(tr("The image size is empty."), failure);
    WaitCursor wait;
    const QImage image = renderToImage(size);
    if (image.isNull()) return reportFailure(noImageText(), failure);
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly)) {
        // The corner points of a QRect are inclusive, so subtracting 1 makes the box exactly as
        // large as size, one unit per image pixel.
        const QRect box(QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1));
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setSize(size);
        generator.setViewBox(box);
        generator.setTitle(getLongName());
        generator.setDescription(tr("An SVG drawing created by ") + Application::getDialogTitle());
        QPainter painter;
        if (painter.begin(&generator)) {
            painter.drawImage(box, image);
            initializePainter(&painter, image.size(), nullptr);
            renderOverlays(painter, this);
            // The generator writes its document when the painter ends, so this must happen before
            // commit closes the file.
            painter.end();
            if (file.commit()) return true;
        }
    }
    return reportFailure(formatQStringMessage(tr("Failed to write file %1."), fileName), failure);
}

void PlotPage::exportToSVG() {
    static QString last;
    if (last.isEmpty()) last = QDir::currentPath();
    const QString name = QFileDialog::getSaveFileName(MainWindow::global_, Application::getDialogTitle(), last,
                                                      tr("Scalable Vector Graphics Files (*.svg)"), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (name.isEmpty()) return;
    last = absoluteDirectory(name);
    writeSVG(properties_ ? printImageSize() : QSize(1650, 1238), name);
}

} // namespace morvel3d
