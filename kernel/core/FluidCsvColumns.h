#pragma once
// The field-count check of the microcrack CSV layout read back by the
// fluid-node import: 17, 18 or 20 comma-separated fields per line.

#include <QString>
#include <QStringList>

namespace morvellattice {

// True for 17, 18 or 20 fields; otherwise false with message "File '<file>'
// may be corrupted, expecting 20 columns and read <n>. Line <line>\n<the
// fields joined with ','>".
bool checkFluidCsvColumns(const QString& fileName, const QStringList& fields, int line, QString& message);

} // namespace morvellattice
