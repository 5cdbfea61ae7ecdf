#pragma once
// The golden files of the export tests, in golden/ beside them, compared
// through the shared golden-file helper (DRAVO_WRITE_GOLDEN=1 rewrites them).

#include "../../../common/tests/GoldenFile.h"

#include <QByteArray>
#include <QString>

namespace exporttest {

inline ::testing::AssertionResult matchesGolden(const QString& name, const QByteArray& text) {
    return golden::matchesText(QStringLiteral(DRAVO_EXPORT_GOLDEN "/").toStdString() + name.toStdString(),
                               text.toStdString());
}
inline ::testing::AssertionResult matchesGolden(const QString& name, const QString& text) {
    return matchesGolden(name, text.toUtf8());
}

} // namespace exporttest
