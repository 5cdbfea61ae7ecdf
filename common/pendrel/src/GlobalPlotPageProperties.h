#pragma once
// The display properties every plot page shares: the size of printed
// images, and how movie frames are written (interval in steps, image
// format, frame size, file prefix), the DXF warning switch. The object that
// is not a working copy is global_.

#include "brandol/DisplayProperties.h"

#include <QSize>
#include <QStringList>

namespace morvel3d {

class GlobalPlotPageProperties : public GlobalDisplayProperties {
    Q_OBJECT

public:
    static GlobalPlotPageProperties* global_;
    GlobalPlotPageProperties(QObject* parent, bool isWorkingCopy);
    ~GlobalPlotPageProperties() override;

    void copy(const DisplayProperties* other) override;
    void addControls(QWidget* parent, bool full) override;

    // The formats Qt's image writer supports, lower case, in its order.
    static QStringList getImageFormats();
    // The index of extension (any case) among them, -1 when absent.
    static int getImageFormatIndex(const QString& extension);
    // The format at index; an index outside the list gives the first.
    static QString getImageFormat(int index);

    QSize getPrintImageSize() const { return printImage_; }
    int getMovieInterval() const { return movieInterval_; }
    QString getMovieFileExtension() const { return movieExtension_; }
    int getMovieImageSizeX() const { return movieImage_.width(); }
    int getMovieImageSizeY() const { return movieImage_.height(); }
    QString getMovieFilePrefix() const { return moviePrefix_; }
    bool getDXFWarning() const { return dxfWarning_; }

public slots:
    // Intervals below 1 become 1.
    void setMovieInterval(int steps);
    void setMovieFileExtension(const QString& extension);
    // A negative size becomes 0.
    void setMovieImageSizeX(int width);
    void setMovieImageSizeY(int height);
    void setMovieFilePrefix(const QString& prefix);
    void setDXFWarning(bool on);

signals:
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
