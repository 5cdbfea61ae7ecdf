/*
 * Sets up the fonts in two steps around the creation of the application object: an environment
 * variable before it, then font loading, family substitutions and the default font after it.
 */
#include "TestFonts.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>

namespace testfonts {

void useTestFonts() { qputenv("FONTCONFIG_FILE", QByteArrayLiteral(DRAVO_TEST_FONTCONFIG)); }

QString selectTestFont() {
    const QString dir = QStringLiteral(DRAVO_TEST_FONT_DIR);
    QString family;
    // DejaVuSans.ttf comes first because the first family name found is kept and checked below;
    // the other files are loaded so that the serif and monospace substitutes exist.
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSansMono.ttf"}) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(file);
        if (!QFile::exists(path)) return QStringLiteral("%1 is missing (package fonts-dejavu-core)").arg(path);
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) return QStringLiteral("%1 does not load").arg(path);
        if (family.isEmpty()) family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    if (family != QLatin1String("DejaVu Sans")) return QStringLiteral("DejaVuSans.ttf holds '%1'").arg(family);
    // Reached only when every file has loaded, so an early error return leaves the substitutions
    // and the application font untouched.
    for (const char* name : {"Arial", "Helvetica", "Sans Serif"})
        QFont::insertSubstitution(QLatin1String(name), family);
    for (const char* name : {"Times New Roman", "Times", "Serif"})
        QFont::insertSubstitution(QLatin1String(name), QStringLiteral("DejaVu Serif"));
    for (const char* name : {"Courier", "Courier New", "Monospace"})
        QFont::insertSubstitution(QLatin1String(name), QStringLiteral("DejaVu Sans Mono"));
    QFont font(family);
    font.setPointSize(9);
    QApplication::setFont(font);
    return QString();
}

} // namespace testfonts
