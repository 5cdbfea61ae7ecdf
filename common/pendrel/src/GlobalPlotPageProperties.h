#pragma once
// The display properties every plot page shares: the size of printed
// images, how movie frames are written (interval in steps, image format,
// frame size, file prefix) and the DXF warning switch. The object that is
// not a working copy is global_; a second one replaces it, and the first
// one's destruction then leaves it alone.
//
// Block "GlobalPlotPageProperties", version 2, with the base's block inside
// it (versions 0 and 1 have none): print size (QSize), interval (qint32),
// extension, movie size (QSize), prefix, DXF warning (bool; not in version
// 0). User settings in the group "PlotPage", each key defaulting to the
// value held.
//
// The movie interval divides step counts: every path that sets it (slot,
// copy, block, settings, keyword) raises a value below 1 to 1. Movie frame
// sizes below 0 become 0.

#include "brandol/DisplayProperties.h"

#include <QSize>
#include <QStringList>

namespace morvel {
class IParse;
}

namespace morvel3d {

class GlobalPlotPageProperties : public GlobalDisplayProperties {
    Q_OBJECT

public:
    static GlobalPlotPageProperties* global_;
    GlobalPlotPageProperties(QObject* parent, bool isWorkingCopy);
    ~GlobalPlotPageProperties() override;

    // The base's part, then the rest from a GlobalPlotPageProperties.
    void copy(const DisplayProperties* other) override;
    void save(QDataStream& stream) const override;
    // Throws Exception on a damaged or newer block.
    void restore(QDataStream& stream) override;
    void addControls(QWidget* parent, bool full) override;
    // In the group "PlotPage" of settings' current group.
    void load(QSettings& settings) override;
    void store(QSettings& settings) const override;
    // The same in the application's settings.
    void load();
    void store() const;

    // Keywords until one is not known; true when any was taken.
    bool modify(morvel::IParse& parse);
    QStringList getCommandSwitches() const;
    QStringList getHelp() const;

    // The formats Qt's image writer supports, lower case, in its order.
    static QStringList getImageFormats();
    // The index of extension (any case) among them, -1 when absent.
    static int getImageFormatIndex(const QString& extension);
    // The format at index; an index outside the list gives the first, and
    // "png" when Qt offers none.
    static QString getImageFormat(int index);

    QSize getPrintImageSize() const { return printImage_; }
    int getMovieInterval() const { return movieInterval_; }
    QString getMovieFileExtension() const { return movieExtension_; }
    QSize getMovieImageSize() const { return movieImage_; }
    int getMovieImageSizeX() const { return movieImage_.width(); }
    int getMovieImageSizeY() const { return movieImage_.height(); }
    QString getMovieFilePrefix() const { return moviePrefix_; }
    bool getDXFWarning() const { return dxfWarning_; }

public slots:
    void setPrintImageX(int width);
    void setPrintImageY(int height);
    // Both dimensions and both signals when either differs, one changed().
    void setPrintImage(const QSize& size);
    // Intervals below 1 become 1.
    void setMovieInterval(int steps);
    void setMovieFileExtension(const QString& extension);
    void setMovieFileExtensionIndex(int index);
    // A negative size becomes 0.
    void setMovieImageSizeX(int width);
    void setMovieImageSizeY(int height);
    // The two single setters, then changed() once more.
    void setMovieImageSize(const QSize& size);
    void setMovieFilePrefix(const QString& prefix);
    void setDXFWarning(bool on);

signals:
    void printImageXChanged(int width);
    void printImageYChanged(int height);
    void movieIntervalChanged(int steps);
    void movieFileExtensionChanged(const QString& extension);
    void movieFileExtensionIndexChanged(int index);
    void movieImageSizeXChanged(int width);
    void movieImageSizeYChanged(int height);
    void movieFilePrefixChanged(const QString& prefix);
    void dxfWarningChanged(bool on);

private:
    QSize printImage_{1650, 1238};
    int movieInterval_ = 1000;
    QString movieExtension_ = QStringLiteral("png");
    QSize movieImage_{1024, 768};
    QString moviePrefix_ = QStringLiteral("movie_");
    bool dxfWarning_ = true;
};

} // namespace morvel3d
