/*
 * Scans the file in one forward pass of four stages: the count line, the property section, the
 * opening of the fracture section, then the fracture blocks. Each stage pulls non-blank lines from
 * one shared reader and fails with a message if the device ends too soon, so the sections must
 * come in this order. The results gather in a single record, which an early return hands back as
 * far as it got.
 */
#include "FracmanScan.h"

#include "ImportLines.h"

#include <QIODevice>
#include <QStringList>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace {

bool hasToken(const QStringList& tokens, const char* token) {
    return tokens.contains(QLatin1String(token), Qt::CaseInsensitive);
}

bool hasBoth(const QStringList& tokens, const char* a, const char* b) {
    return hasToken(tokens, a) && hasToken(tokens, b);
}

// One row of the property table: the text to look for, the property it stands for, and the
// competing properties whose selection it clears.
struct Keyword {
    const char* text;
    int property;
    std::array<int, 2> unchecked; // -1: none
};

} // namespace

namespace {

FracmanScan scan(QIODevice& device, const QString& fileName, const FracmanScanProgress& progress) {
    using P = FracmanScan::Property;
    FracmanScan s;
    // peek() leaves the read position alone, so the first line is still whole for next().
    if (device.peek(4).size() < 4) {
        s.error = QStringLiteral("Unable to read from file %1.").arg(fileName);
        return s;
    }
    int line = 0;
    // The next line that is not blank (an empty list at the end); a line held
    // back after a fracture without its normal line comes first.
    QStringList held;
    auto next = [&] {
        // The exchange empties held while returning it, so a held line is delivered just once.
        if (!held.isEmpty()) return std::exchange(held, QStringList());
        QStringList fields = imports::readFields(device, imports::blankCommaSemicolon(), &line);
        while (fields.isEmpty() && !device.atEnd())
            fields = imports::readFields(device, imports::blankCommaSemicolon(), &line);
        return fields;
    };

    QStringList tokens = next();
    // The marker is tested before atEnd(), so it still counts when it stands on the last line.
    while (!hasToken(tokens, "no_fractures")) {
        if (device.atEnd()) {
            s.error = QStringLiteral("There is no %1 specifier in the header file").arg(QStringLiteral("no_fractures"));
            return s;
        }
        tokens = next();
    }
    const int equals = tokens.indexOf(QStringLiteral("="));
    // "No_Fractures = 25" gives three tokens with the sign at index 1, so token 2 is converted and
    // the count is 25. A sign with nothing after it gives 0.
    const int countToken = equals < 0 ? 0 : equals + 1;
    s.fractureCount = countToken < tokens.size() ? imports::toInt(tokens[countToken]) : 0;
    s.countRead = true;

    tokens = next();
    while (!hasBoth(tokens, "begin", "properties")) {
        if (device.atEnd()) {
            s.error = QStringLiteral("There is no BEGIN PROPERTIES specifier in the file %1.").arg(fileName);
            return s;
        }
        tokens = next();
    }
    static const Keyword keywords[] = {
        {"aperture", P::Aperture, {{P::Permeability, P::Thickness}}},
        {"permeability", P::Permeability, {{P::Aperture, P::Thickness}}},
        {"thickness", P::Thickness, {{P::Permeability, P::Aperture}}},
        {"compressibility", P::Compressibility, {{P::NormalStiffness, -1}}},
        {"normal stiffiness", P::NormalStiffness, {{P::Compressibility, -1}}},
        {"shear stiffiness", P::ShearStiffness, {{-1, -1}}},
    };
    int column = 0;
    // Lines that match no keyword advance column too, since it is a position within the section.
    for (tokens = next(); !hasBoth(tokens, "end", "properties"); tokens = next(), ++column) {
        // The tokens are joined again because a keyword may contain a blank, at which the line was
        // cut.
        const QString text = tokens.join(QLatin1Char(' ')).remove(QLatin1Char('"'));
        for (const Keyword& k : keywords) {
            if (!text.contains(QLatin1String(k.text), Qt::CaseInsensitive)) continue;
            s.columns[k.property] = column;
            s.found[k.property] = true;
            s.checked[k.property] = true;
            for (int other : k.unchecked)
                if (other >= 0) s.checked[other] = false;
        }
        if (device.atEnd()) {
            s.error = QStringLiteral("There is no END PROPERTIES specifier in the file %1.").arg(fileName);
            return s;
        }
    }

    tokens = next();
    while (!hasBoth(tokens, "begin", "fracture")) {
        if (device.atEnd()) {
            s.error = QStringLiteral("There is no BEGIN FRACTURE specifier in the file %1.").arg(fileName);
            return s;
        }
        tokens = next();
    }

    s.fracturesReached = true;
    // With these start values the first vertex sets both bounds; if no vertex is read, the minimum
    // stays above the maximum.
    s.minimum.fill(std::numeric_limits<double>::max());
    s.maximum.fill(-std::numeric_limits<double>::max());
    const uint32_t count = static_cast<uint32_t>(s.fractureCount);
    for (uint32_t i = 0; i < count; ++i) {
        if (i % 1000 == 0 && progress) progress(i);
        const QStringList header = next();
        // The empty list that next() gives at the end of the device is caught here too.
        if (header.size() < 3) {
            s.error = QStringLiteral(
                          "Reached the end of the fracture specification prior to the target number of fractures in "
                          "file %1.")
                          .arg(fileName);
            return s;
        }
        const int vertices = imports::toInt(header[1]);
        for (int v = 0; v < vertices; ++v) {
            const QStringList vertex = next();
            // A vertex line is one leading token and three coordinates, hence the a + 1 below.
            if (vertex.size() != 4) {
                s.error = QStringLiteral("Error in line %1 of file %2: the vertex position does not have %3 values.")
                              .arg(line)
                              .arg(fileName)
                              .arg(QStringLiteral("3"));
                return s;
            }
            for (int a = 0; a < 3; ++a) {
                const double x = imports::toDouble(vertex[a + 1]);
                s.minimum[a] = std::min(s.minimum[a], x);
                s.maximum[a] = std::max(s.maximum[a], x);
            }
        }
        // The normal line "0 nx ny nz" is optional: anything else opens the next fracture.
        QStringList after = next();
        // A line such as "2 4 1" is held and becomes the next header, while one whose first token
        // is exactly "0" is dropped.
        if (after.isEmpty() || after.first() != QLatin1String("0")) held = std::move(after);
    }
    s.ok = true;
    return s;
}

} // namespace

FracmanScan scanFracmanFile(QIODevice& device, const QString& fileName, const FracmanScanProgress& progress) {
    try {
        return scan(device, fileName, progress);
    } catch (const imports::LineTooLong& tooLong) {
        // The partly filled record was local to scan() and is gone after the throw, so this result
        // carries just the message.
        FracmanScan s;
        s.error = imports::tooLongMessage(tooLong, fileName);
        return s;
    }
}
