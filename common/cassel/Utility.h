#pragma once
// Small helpers of the plot-item library: file names and texts.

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

} // namespace utility
