/*
 * Builds multi-size icons by sending every picture, whether from a file, a list or a constructor,
 * through the addPixmap that takes a list. That overload hands the originals to QIcon and then
 * decides about enlarged copies from isLargeResolution() at that moment. The flag therefore has to
 * be set before icons are created; changing it later does not alter existing ones.
 */
#include "IIcon.h"

#include "DpiScaling.h"

#include <QDebug>

#include <algorithm>

namespace kelbro {

IIcon::IIcon(const QString& fileName) { addFile(fileName, QIcon::Normal, QIcon::Off); }

IIcon::IIcon(const QPixmap& pixmap) { addPixmap(pixmap, QIcon::Normal, QIcon::Off); }

const IIcon& IIcon::operator=(const IIcon& other) {
    QIcon::operator=(other);
    return *this;
}

void IIcon::addFile(const QString& fileName, QIcon::Mode mode, QIcon::State state) {
    addFile(std::vector<QString>{fileName}, mode, state);
}

void IIcon::addFile(const std::vector<QString>& fileNames, QIcon::Mode mode, QIcon::State state) {
    std::vector<QPixmap> pixmaps;
    for (const QString& name : fileNames) {
        QPixmap pixmap(name);
        if (pixmap.isNull()) {
            qDebug() << "Failed to load pixmap from file name" << name;
            continue;
        }
        pixmaps.push_back(pixmap);
    }
    if (!pixmaps.empty()) addPixmap(pixmaps, mode, state);
}

void IIcon::addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) {
    addPixmap(std::vector<QPixmap>{pixmap}, mode, state);
}

void IIcon::addPixmap(const std::vector<QPixmap>& pixmaps, QIcon::Mode mode, QIcon::State state) {
    // Points into the caller's list, which stays unchanged during the call; null means no picture
    // has been seen yet.
    const QPixmap* largest = nullptr;
    int side = 0;
    for (const QPixmap& pixmap : pixmaps) {
        QIcon::addPixmap(pixmap, mode, state);
        const int s = std::max(pixmap.width(), pixmap.height());
        if (!largest || s > side) {
            largest = &pixmap;
            side = s;
        }
    }
    if (!largest || !isLargeResolution()) return;
    // With a largest side of 40 the 32 square is passed over, while 64 and 128 each get a copy.
    for (const int square : {32, 64, 128}) {
        if (side < square)
            QIcon::addPixmap(largest->scaled(square, square, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation),
                             mode, state);
    }
}

IIcon IIcon::morvelIcon() {
    IIcon icon;
    // Each picture is a separate call, so on a large-resolution display each is judged alone: the
    // 16-pixel one brings its three copies even though bigger pictures are in the set.
    for (const char* name : {":/kelbro/Icons/morvel_66.png", ":/kelbro/Icons/morvel_16.png",
                             ":/kelbro/Icons/morvel_32.png", ":/kelbro/Icons/morvel_256.png"})
        icon.addFile(QString::fromLatin1(name), QIcon::Normal, QIcon::Off);
    return icon;
}

} // namespace kelbro
