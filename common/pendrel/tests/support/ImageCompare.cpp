/*
 * Compares two images pixel by pixel and turns the outcome into a test result. matchesReference
 * either writes the reference or loads it, lets compare count the unequal pixels, and on a
 * mismatch saves the actual image, with differenceImage adding a picture of where the pixels
 * differ when the sizes agree.
 */
#include "ImageCompare.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace imagecompare {

Result compare(const QImage& actual, const QImage& reference, int tolerance) {
    Result r;
    // Returns with no pixels counted, so share() is 1.0 and sizesMatch tells the caller why.
    if (actual.size() != reference.size()) return r;
    r.sizesMatch = true;
    // A common 32-bit format lets each row be read as QRgb values; alpha takes no part in the
    // comparison.
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage b = reference.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // The largest channel difference decides, not the sum: with tolerance 8, differences
            // of 3, 9 and 0 make the pixel unequal, while 8, 8 and 8 do not.
            const int d = std::max({std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                                    std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
            if (d > tolerance) ++r.unequal;
        }
    }
    // Widened before multiplying so that the product cannot overflow an int.
    r.pixels = qint64(a.width()) * a.height();
    return r;
}

namespace {

QImage differenceImage(const QImage& actual, const QImage& reference, int tolerance) {
    QImage out = actual.convertToFormat(QImage::Format_RGB32);
    const QImage b = reference.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* po = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb a = po[x];
            const int d = std::max({std::abs(qRed(a) - qRed(pb[x])), std::abs(qGreen(a) - qGreen(pb[x])),
                                    std::abs(qBlue(a) - qBlue(pb[x]))});
            // Dimmed grey reaches at most 255 / 3 = 85, so the full red of an unequal pixel stands
            // out.
            po[x] = d > tolerance ? qRgb(255, 0, 0) : qRgb(qGray(a) / 3, qGray(a) / 3, qGray(a) / 3);
        }
    }
    return out;
}

} // namespace

testing::AssertionResult matchesReference(const QImage& actual, const QString& referencePath, int tolerance,
                                          double maxShare) {
    // Comes before the update branch, so a failed rendering cannot replace a reference.
    if (actual.isNull()) return testing::AssertionFailure() << "no image was rendered";
    if (qEnvironmentVariableIntValue("DRAVO_UPDATE_REFERENCES") == 1) {
        QDir().mkpath(QFileInfo(referencePath).absolutePath());
        if (!actual.save(referencePath, "PNG"))
            return testing::AssertionFailure() << "cannot write " << referencePath.toStdString();
        return testing::AssertionSuccess() << "reference written";
    }
    const QImage reference(referencePath);
    if (reference.isNull())
        return testing::AssertionFailure()
               << "no reference image " << referencePath.toStdString() << " (scripts/update-references.sh writes it)";
    const Result r = compare(actual, reference, tolerance);
    if (r.sizesMatch && r.share() <= maxShare) return testing::AssertionSuccess();
    const QString folder = QStringLiteral(DRAVO_FAILED_DIR);
    QDir().mkpath(folder);
    const QString base = folder + QLatin1Char('/') + QFileInfo(referencePath).completeBaseName();
    actual.save(base + QStringLiteral("-actual.png"), "PNG");
    // differenceImage walks both images by the size of the first, so it may run only when the
    // sizes agree.
    if (r.sizesMatch) differenceImage(actual, reference, tolerance).save(base + QStringLiteral("-diff.png"), "PNG");
    auto failure = testing::AssertionFailure();
    if (!r.sizesMatch)
        failure << "size " << actual.width() << "x" << actual.height() << " differs from the reference's "
                << reference.width() << "x" << reference.height();
    else
        failure << r.unequal << " of " << r.pixels << " pixels differ by more than " << tolerance << " (share "
                << r.share() << ", allowed " << maxShare << ")";
    return failure << "; actual and difference images in " << folder.toStdString();
}

} // namespace imagecompare
