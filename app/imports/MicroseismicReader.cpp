/*
 * Parses a seven-column event file into events in model coordinates, together with the raw extent
 * and the earliest time. readMicroseismicEvents wraps readEvents to turn an overlong line into a
 * failure result; readEvents takes the heading, then handles one line per round until a line has
 * no fields. ok is set only at the very end, and a failure inside the loop empties the events, so
 * a partial list is never returned.
 */
#include "MicroseismicReader.h"

#include "ImportLines.h"

#include <QIODevice>
#include <QStringList>

#include <cmath>
#include <limits>

// Splits at dashes first, then at slashes, and expects month, day, year: 03/15/2021 becomes
// QDate(2021, 3, 15). It returns true even for a date that does not exist, so the caller has to
// test dateTime for validity.
bool parseEventDateTime(const QString& date, const QString& time, int line, QDateTime& dateTime, QString& error) {
    QStringList d = date.split(QLatin1Char('-'));
    if (d.size() != 3) d = date.split(QLatin1Char('/'));
    if (d.size() != 3) {
        error = QStringLiteral("Invalid date format at line %1. Expecting format MM/DD/YYYY or MM-DD-YYYY").arg(line);
        return false;
    }
    const QString timeMessage =
        QStringLiteral("Invalid time format at line %1. Expecting format hh:mm:sec.milsec").arg(line);
    const QStringList t = time.split(QLatin1Char('.'));
    // The fraction is required: 10:20:30 is refused, 10:20:30.250 gives 250 milliseconds.
    if (t.size() < 2) {
        error = timeMessage;
        return false;
    }
    const QStringList hms = t[0].split(QLatin1Char(':'));
    if (hms.size() != 3) {
        error = timeMessage;
        return false;
    }
    const QDate day(imports::toInt(d[2]), imports::toInt(d[0]), imports::toInt(d[1]));
    QTime clock(imports::toInt(hms[0]), imports::toInt(hms[1]), imports::toInt(hms[2]), imports::toInt(t[1]));
    // An impossible time such as 25:00:00.0 does not fail; the event is placed at midnight of its
    // day.
    if (!clock.isValid()) clock = QTime(0, 0);
    dateTime = QDateTime(day, clock, Qt::LocalTime);
    return true;
}

namespace {

const char* const columnNames[7] = {"X", "Y", "Z", "date", "time", "amplitude", "stage"};

// The finite number of column c, or false with error set.
bool number(const QStringList& columns, int c, int line, const QString& fileName, double& value, QString& error) {
    bool ok = false;
    value = columns[c].toDouble(&ok);
    if (ok && std::isfinite(value)) return true;
    error = QStringLiteral("Line %1 of file %2: the %3 \"%4\" is not a number.")
                .arg(line)
                .arg(fileName, QLatin1String(columnNames[c]), columns[c]);
    return false;
}

MicroseismicRead readEvents(QIODevice& device, const QString& fileName, double multiplier, const DVect3& reference) {
    MicroseismicRead r;
    r.title = QStringLiteral("Processing microseismic events file");
    // Starting values that any real coordinate replaces. The maximum starts at minus max(),
    // because min() is the smallest positive double. With no events they remain, so test for an
    // empty list before using them.
    r.minimum.fill(std::numeric_limits<double>::max());
    r.maximum.fill(-std::numeric_limits<double>::max());
    r.earliest = QDateTime(QDate(2200, 1, 1), QTime(0, 0), Qt::LocalTime);
    auto readLine = [&](QStringList& columns) {
        columns = imports::readFields(device, imports::blankCommaSemicolon(), &r.linesRead);
        // No fields count as success here, since that is how the loop below learns of the end.
        if (columns.isEmpty() || columns.size() == 7) return true;
        r.error = QStringLiteral("Line %1 on file %2 has %3 columns. Expecting 7 columns.")
                      .arg(r.linesRead)
                      .arg(fileName)
                      .arg(columns.size());
        return false;
    };
    QStringList columns;
    // The first call takes the heading, which is held to seven columns like the rest, and the
    // second loads the first event.
    if (!readLine(columns) || !readLine(columns)) return r;
    while (!columns.isEmpty()) {
        // Kept because the next readLine moves linesRead on.
        const int line = r.linesRead;
        QDateTime when;
        QString error;
        // A day such as 02-30-2021 parses without an error text but gives an invalid QDateTime;
        // the message is then made here.
        if (!parseEventDateTime(columns[3], columns[4], line, when, error) || !when.isValid()) {
            if (error.isEmpty())
                error =
                    QStringLiteral("Impossible date %1 at line %2 of file %3.").arg(columns[3]).arg(line).arg(fileName);
            r.title = QStringLiteral("Error parsing file");
            r.error = error;
            r.events.clear();
            return r;
        }
        double values[3] = {0.0, 0.0, 0.0}, amplitude = 0.0;
        bool stageOk = false;
        // Only whole decimal numbers pass: "2" is a stage, "2.0" is not.
        const int stage = columns[6].toInt(&stageOk, 10);
        if (!stageOk)
            error = QStringLiteral("Line %1 of file %2: the stage \"%3\" is not an integer.")
                        .arg(line)
                        .arg(fileName, columns[6]);
        // Evaluation stops at the first bad column, so error describes that one alone.
        if (!stageOk || !number(columns, 0, line, fileName, values[0], error) ||
            !number(columns, 1, line, fileName, values[1], error) ||
            !number(columns, 2, line, fileName, values[2], error) ||
            !number(columns, 5, line, fileName, amplitude, error)) {
            r.title = QStringLiteral("Error parsing file");
            r.error = error;
            r.events.clear();
            return r;
        }
        // Tested before adding, so a file with exactly the maximum passes and one more event
        // refuses it.
        if (r.events.size() >= size_t(maxMicroseismicEvents)) {
            r.title = QStringLiteral("Error parsing file");
            r.error = QStringLiteral("File %1 holds more than %2 events (line %3).")
                          .arg(fileName)
                          .arg(maxMicroseismicEvents)
                          .arg(line);
            r.events.clear();
            return r;
        }
        // The extent is kept in file coordinates, while the event is stored converted: 100 with
        // multiplier 0.3048 and reference 10 gives 20.48.
        const DVect3 raw(values[0], values[1], values[2]);
        for (int a = 0; a < 3; ++a) {
            r.minimum[a] = std::min(r.minimum[a], raw[a]);
            r.maximum[a] = std::max(r.maximum[a], raw[a]);
        }
        if (when < r.earliest) r.earliest = when;
        r.events.emplace_back(raw * multiplier - reference, when, amplitude, stage);
        // Loads the next line for the loop test; a wrong column count discards the events gathered
        // so far.
        if (!readLine(columns)) {
            r.events.clear();
            return r;
        }
    }
    r.ok = true;
    return r;
}

} // namespace

MicroseismicRead readMicroseismicEvents(QIODevice& device, const QString& fileName, double multiplier,
                                        const DVect3& reference) {
    try {
        return readEvents(device, fileName, multiplier, reference);
    } catch (const imports::LineTooLong& tooLong) {
        // The partial result was lost with the exception, so a fresh one carries only the message.
        MicroseismicRead r;
        r.title = QStringLiteral("Error parsing file");
        r.error = imports::tooLongMessage(tooLong, fileName);
        return r;
    }
}
