#pragma once
// The measured microseismic event file: a heading line, then one event per
// line of exactly 7 columns (X, Y, Z, date MM/DD/YYYY or MM-DD-YYYY, time
// hh:mm:ss.ms, amplitude, stage), cut at a run of white space, a comma or a
// semicolon, up to the first empty line or the end of the file. The whole
// file is read before anything reaches the facade's event list. X, Y, Z
// and the amplitude must be finite numbers and the stage an integer; a
// file of more than maxMicroseismicEvents events is refused at the line
// that passes the bound.

#include "cycle/ImportedMicroseismicEvent.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

class QIODevice;

// The date and time of an event at line; false with error set when the
// texts have not the form above. Values out of range are not refused: an
// impossible date gives an invalid date-time.
bool parseEventDateTime(const QString& date, const QString& time, int line, QDateTime& dateTime, QString& error);

// The most events one file, and the facade's list, may hold (some 100
// bytes each).
constexpr int maxMicroseismicEvents = 10000000;

struct MicroseismicRead {
    bool ok = false;
    QString title; // of the failure's message
    QString error;
    int linesRead = 0; // every line read, the heading and the closing one included
    std::vector<morvellattice::ImportedMicroseismicEvent> events;
    // The file's own coordinates (no multiplier, no translation) and the
    // earliest date-time (1 January 2200 when none). An impossible date is
    // refused with its line.
    std::array<double, 3> minimum{};
    std::array<double, 3> maximum{};
    QDateTime earliest;
};

// Events at position column × multiplier − reference.
MicroseismicRead readMicroseismicEvents(QIODevice& device, const QString& fileName, double multiplier,
                                        const DVect3& reference);
