#pragma once
// Comparison of a rendered image with a reference PNG checked in beside the
// test. Two pixels are equal when no channel differs by more than the
// per-pixel tolerance; the images match when the share of unequal pixels is
// at most maxShare. On a mismatch the actual image and a difference image
// (unequal pixels red over a dimmed copy) are written to the failure folder
// of the build. With DRAVO_UPDATE_REFERENCES=1 in the environment (set only
// by scripts/update-references.sh) the reference is written instead.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

namespace imagecompare {

struct Result {
    bool sizesMatch = false;
    long long unequal = 0;
    long long pixels = 0;
    double share() const { return pixels ? double(unequal) / double(pixels) : 1.0; }
};

Result compare(const QImage& actual, const QImage& reference, int tolerance);

testing::AssertionResult matchesReference(const QImage& actual, const QString& referencePath, int tolerance,
                                          double maxShare);

} // namespace imagecompare
