// The microseismic event file: dates and times, events in model
// coordinates, refused lines, and the dialog over the facade's event list.

#include "imports/ImportLines.h"
#include "imports/ImportMicroseismicEventsDlg.h"
#include "imports/MicroseismicReader.h"

#include "NamedWidget.h"
#include "support/MessageBoxNotices.h"
#include "support/ShellFixture.h"

#include "cycle/LatticeInterface.h"

#include <QBuffer>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using morvellattice::ImportedMicroseismicEvent;
using morvellattice::LatticeInterface;

namespace {

// Reads the text from memory as if it were a file. The name ms.csv is there for the messages, and
// the defaults, factor 1 and reference 0, leave coordinates as written. The data has to be set
// before the buffer is opened, because QBuffer ignores setData on an open buffer.
MicroseismicRead read(const QByteArray& text, double multiplier = 1.0, const DVect3& reference = DVect3(0.0)) {
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return readMicroseismicEvents(buffer, QStringLiteral("ms.csv"), multiplier, reference);
}

// Mixes the separators the reader accepts: commas, blanks, a semicolon, and both / and - in dates.
// The later event comes first, so the earliest time cannot simply be that of the first line.
const char events[] = "X Y Z Date Time Amplitude Stage\n"
                      "10000, 20, 30 ;06/15/2021 10:20:30.5 -1.5 2\n"
                      "0 0 -10 06-14-2021 23:59:59.999 0.5 1\n";

} // namespace

TEST(MicroseismicReader, datesAndTimesAreReadMonthFirstWithMilliseconds) {
    struct Case {
        const char* date;
        const char* time;
        // An invalid value with a null message marks a date that is taken apart without complaint
        // but does not exist. The function then returns true and hands back an invalid QDateTime,
        // which its caller has to check.
        QDateTime expected; // invalid: refused
        const char* message;
    };
    // The digits after the point are a whole number of milliseconds: 30.5 is second 30 and 5 ms.
    // With .1000 the 1000 ms are out of range for a QTime, and the result is midnight of the same
    // day. A year of two digits is kept as it stands, so 99 is the year 99.
    const Case cases[] = {
        {"06/15/2021", "10:20:30.5", QDateTime(QDate(2021, 6, 15), QTime(10, 20, 30, 5)), ""},
        {"6-5-99", "1:2:3.0", QDateTime(QDate(99, 6, 5), QTime(1, 2, 3)), ""},
        {"12/31/2020", "10:00:00.1000", QDateTime(QDate(2020, 12, 31), QTime(0, 0)), ""},
        {"2021/06/15", "1:2:3.4", QDateTime(), nullptr}, // month 2021: an invalid date, no message
        {"06.15.2021", "1:2:3.4", QDateTime(),
         "Invalid date format at line 7. Expecting format MM/DD/YYYY or MM-DD-YYYY"},
        {"06/15/2021", "10:20:30", QDateTime(), "Invalid time format at line 7. Expecting format hh:mm:sec.milsec"},
        {"06/15/2021", "10:20.5", QDateTime(), "Invalid time format at line 7. Expecting format hh:mm:sec.milsec"},
    };
    for (const Case& c : cases) {
        QDateTime when;
        QString error;
        // The 7 is just the line number to be quoted in the messages.
        const bool ok = parseEventDateTime(QLatin1String(c.date), QLatin1String(c.time), 7, when, error);
        // An empty and a null message both lead to the success branch; the expected date then
        // tells the two apart.
        if (c.message && *c.message) {
            EXPECT_FALSE(ok) << c.date << " " << c.time;
            EXPECT_EQ(QString::fromLatin1(c.message), error);
        } else {
            EXPECT_TRUE(ok) << c.date << " " << c.time;
            if (c.expected.isValid())
                EXPECT_EQ(c.expected, when) << c.date << " " << c.time;
            else
                EXPECT_FALSE(when.isValid()) << c.date;
        }
    }
}

// Coordinates are scaled first and the reference is taken off afterwards: 10000 * 0.3048 - 1000 =
// 2048. In the opposite order the result would be 2743.2.
TEST(MicroseismicReader, eventsAreScaledAndMovedAndTheEarliestFound) {
    const MicroseismicRead r = read(events, 0.3048, DVect3(1000, 0, 0));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The heading, two events and the empty line after the last newline, which ends the reading,
    // make four.
    EXPECT_EQ(4, r.linesRead);
    ASSERT_EQ(2u, r.events.size());
    EXPECT_NEAR(2048.0, r.events[0].pos().x(), 1e-9);
    EXPECT_NEAR(20 * 0.3048, r.events[0].pos().y(), 1e-12);
    EXPECT_EQ(-1.5, r.events[0].amp());
    EXPECT_EQ(2, r.events[0].stage());
    // Found in the second event, 14 June, although 15 June comes first in the file.
    EXPECT_EQ(QDateTime(QDate(2021, 6, 14), QTime(23, 59, 59, 999)), r.earliest);
    EXPECT_EQ(10000.0, r.maximum[0]); // the file's own coordinates
    EXPECT_EQ(-10.0, r.minimum[2]);

    // A blank line ends the events; what follows is never read.
    const MicroseismicRead cut = read(QByteArray(events).replace("\n0 0", "\n\nbad line\n0 0"));
    EXPECT_TRUE(cut.ok);
    // Had the reader gone on past the blank line, the two words of "bad line" would have been
    // refused for their column count. Heading, first event and blank line make the three lines
    // read.
    EXPECT_EQ(1u, cut.events.size());
    EXPECT_EQ(3, cut.linesRead);
    // Only the heading: no event.
    const MicroseismicRead heading = read("X Y Z Date Time Amplitude Stage\n");
    EXPECT_TRUE(heading.ok);
    EXPECT_EQ(2, heading.linesRead);
}

// Refusal is all or nothing: most rows put the bad line after two good events, and still no event
// may come back. A wrong number of columns has a title of its own, while the other faults share
// "Error parsing file".
TEST(MicroseismicReader, badLinesAreRefusedWholeWithTheirMessage) {
    struct Case {
        QByteArray text;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {"X Y Z Date Time Amplitude Stage extra\n1 2 3 1/1/2000 1:1:1.1 1 1\n", "Processing microseismic events file",
         "Line 1 on file ms.csv has 8 columns. Expecting 7 columns."},
        {QByteArray(events) + "1 2 3 1/1/2000 1:1:1.1 1\n", "Processing microseismic events file",
         "Line 4 on file ms.csv has 6 columns. Expecting 7 columns."},
        {QByteArray(events) + "1 2 3 1/1/2000 1:1:1 1 1\n", "Error parsing file",
         "Invalid time format at line 4. Expecting format hh:mm:sec.milsec"},
        {QByteArray(events) + "1 2 3 13/40/2020 1:1:1.1 1 1\n", "Error parsing file",
         "Impossible date 13/40/2020 at line 4 of file ms.csv."},
        {QByteArray(events) + QByteArray(int(imports::maxLineBytes), ' ') + "\n", "Error parsing file",
         "Line 4 of file ms.csv is too long."},
        {QByteArray(events) + "1 a 3 1/1/2000 1:1:1.1 1 1\n", "Error parsing file",
         "Line 4 of file ms.csv: the Y \"a\" is not a number."},
        {QByteArray(events) + "1 2 3 1/1/2000 1:1:1.1 nan 1\n", "Error parsing file",
         "Line 4 of file ms.csv: the amplitude \"nan\" is not a number."},
        {QByteArray(events) + "1 2 inf 1/1/2000 1:1:1.1 1 1\n", "Error parsing file",
         "Line 4 of file ms.csv: the Z \"inf\" is not a number."},
        {QByteArray(events) + "1 2 3 1/1/2000 1:1:1.1 1 2.5\n", "Error parsing file",
         "Line 4 of file ms.csv: the stage \"2.5\" is not an integer."},
    };
    for (const Case& c : cases) {
        const MicroseismicRead r = read(c.text);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.events.empty());
        EXPECT_EQ(QString::fromLatin1(c.title), r.title);
        EXPECT_EQ(QString::fromLatin1(c.message), r.error);
    }
}

namespace {

// Seeds the program's own event list with one event, so the three outcomes differ in size: 1 when
// nothing changed, 3 after appending two events, 2 after replacing.
struct MicroseismicDialog : ShellFixture {
    void SetUp() override {
        ShellFixture::SetUp();
        // Asked for after the base set-up has run. The list belongs to the facade and is borrowed
        // here, so it is cleared rather than replaced.
        list = LatticeInterface::me_->importedMicroseismicEvents();
        ASSERT_NE(nullptr, list);
        list->clear();
        list->push_back(ImportedMicroseismicEvent(DVect3(1, 1, 1), QDateTime::currentDateTime(), 1.0, 1));
    }
    // The file is closed when f goes out of scope, so its text is complete on disk before a dialog
    // opens the returned path.
    QString write(const char* name, const QByteArray& text) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QFile::WriteOnly));
        f.write(text);
        return path;
    }
    // The collector must exist before the click, since the notices appear during it. The texts are
    // returned; the titles stay in the fixture until the next click overwrites them.
    QStringList click(QDialog& dialog, const char* button) {
        MessageBoxNotices notices;
        namedChild<QPushButton>(dialog, button)->click();
        titles = notices.titles;
        return notices.texts;
    }
    QTemporaryDir dir;
    QString folder;
    QVector<ImportedMicroseismicEvent>* list = nullptr;
    QStringList titles;
};

} // namespace

TEST_F(MicroseismicDialog, opensOnTheGivenReferenceAndShowsTheFilesExtent) {
    ImportMicroseismicEventsDlg dialog(nullptr, &folder, nullptr, false, DVect3(1000, 2000, -500));
    EXPECT_EQ(QStringLiteral("Import Microseismic Events Dialog"), dialog.windowTitle());
    EXPECT_EQ(1000.0, namedChild<QDoubleSpinBox>(dialog, "refEastDsb")->value());
    EXPECT_EQ(2000.0, namedChild<QDoubleSpinBox>(dialog, "refNorthDsb")->value());
    EXPECT_EQ(-500.0, namedChild<QDoubleSpinBox>(dialog, "refUpDsb")->value());
    EXPECT_TRUE(namedChild<QRadioButton>(dialog, "newDataSetRb")->isChecked());
    EXPECT_EQ(QStringList{QStringLiteral("Field 'File Name' must be populated")}, click(dialog, "infoBt"));
    namedChild<QLineEdit>(dialog, "filenameEdt")->setText(write("ms.csv", events));
    EXPECT_TRUE(click(dialog, "infoBt").isEmpty());
    // The extent is in the file's own coordinates, untouched by the reference point: x runs from 0
    // to 10000, y from 0 to 20 and z from -10 to 30, which gives the centre 5000, 10, 10.
    EXPECT_EQ(QStringLiteral("Geometric center = 5000.000, 10.000, 10.000"),
              namedChild<QLineEdit>(dialog, "centroidLbl")->text());
    EXPECT_EQ(QStringLiteral("10000.000"), namedChild<QLabel>(dialog, "xLengthLbl")->text());
    // Reading the file's information also moves the date field to the earliest event.
    EXPECT_EQ(QDateTime(QDate(2021, 6, 14), QTime(23, 59, 59, 999)),
              namedChild<QDateTimeEdit>(dialog, "dateTimeEdit")->dateTime());

    // Only a heading: zeros, and the date as it was.
    namedChild<QLineEdit>(dialog, "filenameEdt")->setText(write("heading.csv", "X Y Z Date Time Amplitude Stage\n"));
    EXPECT_TRUE(click(dialog, "infoBt").isEmpty());
    // Without events there is no extent to show, and the values of the file read before must not
    // remain.
    EXPECT_EQ(QStringLiteral("Geometric center = 0.000, 0.000, 0.000"),
              namedChild<QLineEdit>(dialog, "centroidLbl")->text());
    EXPECT_EQ(QStringLiteral("0.000"), namedChild<QLabel>(dialog, "xFromLbl")->text());
    EXPECT_EQ(QStringLiteral("0.000"), namedChild<QLabel>(dialog, "xLengthLbl")->text());
    EXPECT_EQ(QDateTime(QDate(2021, 6, 14), QTime(23, 59, 59, 999)),
              namedChild<QDateTimeEdit>(dialog, "dateTimeEdit")->dateTime());
}

// One dialog goes through a bad file, an empty file and a good one. A failed import leaves it
// usable, so the name can be changed and OK pressed again.
TEST_F(MicroseismicDialog, importReplacesOrAppendsAndABadFileChangesNothing) {
    ImportMicroseismicEventsDlg dialog(nullptr, &folder, nullptr, false, DVect3(0.0));
    auto* name = namedChild<QLineEdit>(dialog, "filenameEdt");
    name->setText(write("bad.csv", QByteArray(events) + "1 2 3 1/1/2000 1:1:1 1 1\n"));
    // The two good events ahead of the bad line are not imported either.
    EXPECT_EQ(QStringList{QStringLiteral("Invalid time format at line 4. Expecting format hh:mm:sec.milsec")},
              click(dialog, "okBt"));
    EXPECT_EQ(1, list->size()); // the earlier event kept
    EXPECT_NE(QDialog::Accepted, dialog.result());

    name->setText(write("empty.csv", ""));
    EXPECT_EQ(QStringList{QStringLiteral("File is empty")}, click(dialog, "okBt"));

    name->setText(write("ms.csv", events));
    namedChild<QRadioButton>(dialog, "appendExintingDatasetRb")->setChecked(true);
    const QDateTime reference(QDate(2021, 1, 1), QTime(0, 0));
    // The reference time stored with the events is the one in the dialog's field, here 1 January
    // 2021, not the earliest event of the file.
    namedChild<QDateTimeEdit>(dialog, "dateTimeEdit")->setDateTime(reference);
    // One seeded event and two from the file make three. The four lines include the heading and
    // the empty end line.
    EXPECT_EQ(QStringList{QStringLiteral("Read 4 lines and 2 MS events.\nThere are  now 3 MS events.")},
              click(dialog, "okBt"));
    EXPECT_EQ(QStringList{QStringLiteral("Task completed")}, titles);
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ(3, list->size());
    EXPECT_EQ(reference, LatticeInterface::me_->importedMicroseismicEventReferenceTime());

    // A new dialog starts with the choice of a new data set, so the same file now replaces the
    // three events by its two.
    ImportMicroseismicEventsDlg fresh(nullptr, &folder, nullptr, false, DVect3(0.0));
    namedChild<QLineEdit>(fresh, "filenameEdt")->setText(name->text());
    EXPECT_EQ(QStringList{QStringLiteral("Read 4 lines and 2 MS events.\nThere are  now 2 MS events.")},
              click(fresh, "okBt"));
    EXPECT_EQ(2, list->size());
}
