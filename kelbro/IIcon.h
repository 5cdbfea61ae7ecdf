#pragma once
// An icon that loads picture files and, on a large-resolution display
// (isLargeResolution), adds enlarged copies of its largest picture: with L
// the largest side of the pictures added in one call, a copy for 32 x 32
// when L <= 31, for 64 x 64 when L <= 63 and for 128 x 128 when L <= 127,
// each the smallest size of the picture's proportions that covers the
// square (so 40 x 20 gives 128 x 64 and 256 x 128), smooth. A 16-pixel
// picture brings 32, 64 and 128; one of 128 pixels or more brings none.

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <vector>

namespace kelbro {

class IIcon : public QIcon {
public:
    IIcon() = default;
    IIcon(const IIcon& other) = default;
    IIcon(const QIcon& other) : QIcon(other) {}
    explicit IIcon(const QString& fileName);
    explicit IIcon(const QPixmap& pixmap);
    ~IIcon() = default;
    const IIcon& operator=(const IIcon& other);

    // Files that cannot be read are skipped with the debug message
    // "Failed to load pixmap from file name" and the quoted name; the
    // others are added as one list.
    void addFile(const QString& fileName, QIcon::Mode mode = QIcon::Normal, QIcon::State state = QIcon::Off);
    void addFile(const std::vector<QString>& fileNames, QIcon::Mode mode = QIcon::Normal,
                 QIcon::State state = QIcon::Off);
    // Each picture unchanged, then the enlarged copies of the first picture
    // of the largest side.
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode = QIcon::Normal, QIcon::State state = QIcon::Off);
    void addPixmap(const std::vector<QPixmap>& pixmaps, QIcon::Mode mode = QIcon::Normal,
                   QIcon::State state = QIcon::Off);

    // The maker's application icon from the library's resources: the
    // pictures of 67, 16, 32 and 256 pixels, in this order, each through
    // addFile.
    static IIcon morvelIcon();
};

} // namespace kelbro
