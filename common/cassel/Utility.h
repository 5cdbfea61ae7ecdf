#pragma once
// Small helpers of the plot-item library: file names, texts and turning
// vectors.

#include "gorsk/Vector.h"

#include <QString>
#include <QStringList>

namespace utility {

// fileName completed with the first extension of the file-dialog filter
// ("Dravo Project Files (*.prj)" gives ".prj") when the name ends in none
// of the filter's extensions; a filter without extensions ("Any File (*)")
// leaves the name as it is.
QString addExtension(const QString& fileName, const QString& filter);

// The lines of a text file or resource (":/doc/cmd_legend.txt"); empty
// when it cannot be read.
QStringList getFileContents(const QString& path);

// v turned about the direction of axis by angle (radians) in the
// right-handed sense, counter-clockwise seen from the tip of axis
// (Rodrigues' formula with the unit axis k:
// v cos θ + (k × v) sin θ + k (k · v)(1 − cos θ)). The axis need not be of
// unit length; a zero or non-finite axis leaves v as it is.
DVect3 rotateAbout(const DVect3& axis, const DVect3& v, double angle);

} // namespace utility
