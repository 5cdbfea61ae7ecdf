// icongen LIST OUTDIR: draws each picture of LIST (lines "picture drawing
// look", '#' starting a comment; the drawings beside LIST) as a 16 x 16
// RGBA PNG in OUTDIR. The look "highlight" puts the drawing on a pale
// rounded square (the active and checked states of a tool button).

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int side = 16;

// Reports its own failure on stderr and returns false, so the caller only has to remember that one
// occurred.
bool draw(const QString& svg, bool highlight, const QString& png) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "icongen: %s is no readable SVG drawing\n", qPrintable(svg));
        return false;
    }
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; without the fill they would show wherever the
    // drawing is transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (highlight) {
        painter.setPen(QColor(0x7d, 0xa7, 0xd9));
        painter.setBrush(QColor(0xd6, 0xe6, 0xf8));
        // The one pixel wide outline is centred on the rectangle's edge. From 0.5 to 15.5 it
        // covers exactly the outermost pixels, where whole coordinates would smear it over two
        // rows.
        painter.drawRoundedRect(QRectF(0.5, 0.5, side - 1, side - 1), 3, 3);
    }
    renderer.render(&painter, QRectF(0, 0, side, side));
    // The painter still exists when the image is saved below, so painting has to be ended
    // explicitly first.
    painter.end();
    if (!image.convertToFormat(QImage::Format_ARGB32).save(png, "PNG")) {
        std::fprintf(stderr, "icongen: cannot write %s\n", qPrintable(png));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: icongen LIST OUTDIR\n");
        return 2;
    }
    const QString listPath = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QFile list(listPath);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "icongen: cannot read %s\n", qPrintable(listPath));
        return 1;
    }
    const QString drawings = QFileInfo(listPath).absolutePath();
    QTextStream in(&list);
    // Counts blank and comment lines too, so that the number in a message is the line's place in
    // LIST.
    int line = 0;
    bool ok = true;
    while (!in.atEnd()) {
        ++line;
        // Keeps what precedes the first '#', or the whole line without one; a file name therefore
        // cannot contain '#'.
        const QString text = in.readLine().section(QLatin1Char('#'), 0, 0).trimmed();
        if (text.isEmpty()) continue;
        // Only spaces separate words: with a tab between two of them the line has too few and is
        // refused below.
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() != 3 || (words[2] != QLatin1String("plain") && words[2] != QLatin1String("highlight"))) {
            std::fprintf(stderr, "icongen: %s line %d: expected 'picture drawing plain|highlight'\n",
                         qPrintable(listPath), line);
            ok = false;
            continue;
        }
        // The call stands before "&& ok" so that it is made even after an earlier failure; the
        // other way round, one bad line would stop all later pictures from being drawn.
        ok = draw(drawings + QLatin1Char('/') + words[1], words[2] == QLatin1String("highlight"),
                  out + QLatin1Char('/') + words[0]) &&
             ok;
    }
    return ok ? 0 : 1;
}
