/*
 * Checks that an event survives a save and restore, that copies are independent, and what its
 * debug output looks like. One archive call serves both directions: the Archive's second
 * constructor argument is true when the bytes are written and false when they are read back. The
 * tests share one fixed date-time, and the captured debug text lives in a variable that each
 * message overwrites.
 */
#include "../core/ArchiveBytesSupport.h"

#include "core/Archive.h"
#include "cycle/ImportedMicroseismicEvent.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <sstream>
#include <string>

using namespace morvellattice;
using archivebytes::dbl;
using archivebytes::le32;
using archivebytes::le64;

namespace {

const QDateTime kWhen(QDate(2021, 11, 3), QTime(17, 4, 9, 87));

// Takes the event by value because archive() also fills an event on restore, so it cannot be
// called on the const event a test holds.
std::string stored(ImportedMicroseismicEvent event) {
    std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&s, true, true, false);
    event.archive(ar);
    return s.str();
}

QString lastDebugLine;
void keepDebugLine(QtMsgType, const QMessageLogContext&, const QString& text) { lastDebugLine = text; }

} // namespace

// Position, date text, amplitude and stage in that order; a restore gives
// the values back exactly (the date-time to the millisecond).
TEST(ImportedMicroseismicEvent, archivesItsFourValuesInOrderAndRestoresThemExactly) {
    const ImportedMicroseismicEvent event(DVect3(-12.5, 3.25, -1e-3), kWhen, -0.734, 4);
    const std::string bytes = stored(event);
    // The date text has 23 characters; the explicit length 24 also takes in the terminating zero,
    // which the stored length counts. The whole record is 24 + 8 + 24 + 8 + 4 = 68 bytes.
    EXPECT_EQ(bytes, dbl(-12.5) + dbl(3.25) + dbl(-1e-3) + le64(24) + std::string("11-03-2021 17:04:09.087", 24) +
                         dbl(-0.734) + le32(4));

    std::stringstream in(bytes, std::ios::in | std::ios::out | std::ios::binary);
    Archive ar(&in, false, true, false);
    ImportedMicroseismicEvent restored;
    restored.archive(ar);
    EXPECT_EQ(restored.pos().x(), -12.5);
    EXPECT_EQ(restored.pos().y(), 3.25);
    EXPECT_EQ(restored.pos().z(), -1e-3);
    EXPECT_EQ(restored.dateTime(), kWhen);
    EXPECT_EQ(restored.amp(), -0.734);
    EXPECT_EQ(restored.stage(), 4);
    // Nothing left over means the restore consumed as many bytes as the save wrote.
    EXPECT_EQ(ar.bytesRemaining(), 0);
}

TEST(ImportedMicroseismicEvent, copiesOwnTheirPosition) {
    ImportedMicroseismicEvent a(DVect3(1, 2, 3), kWhen, 0.5, 2);
    ImportedMicroseismicEvent b(a);
    ImportedMicroseismicEvent c;
    c = a;
    // Changing the source after both copies exposes sharing: b would then read 7 for x and c would
    // read 9 for z.
    a.setPos(DVect3(7, 8, 9));
    a.setStage(5);
    EXPECT_EQ(b.pos().x(), 1.0);
    EXPECT_EQ(c.pos().z(), 3.0);
    EXPECT_EQ(c.stage(), 2);
    EXPECT_EQ(c.dateTime(), kWhen);
    const ImportedMicroseismicEvent& self = c;
    // Assigns c to itself; its position must outlive the assignment.
    c = self;
    EXPECT_EQ(c.pos().y(), 2.0);
    EXPECT_EQ(c.amp(), 0.5);
}

// The debug stream separates items by one space and quotes the date text.
TEST(ImportedMicroseismicEvent, dumpWritesOneDebugLine) {
    const QtMessageHandler previous = qInstallMessageHandler(keepDebugLine);
    ImportedMicroseismicEvent().dump();
    // Copied now, since the next dump replaces the captured line.
    const QString defaultLine = lastDebugLine;
    ImportedMicroseismicEvent(DVect3(1.5, -2, 0.25), kWhen, 2.5, 3).dump();
    const QString line = lastDebugLine;
    // The handler is process-wide, so the previous one returns before the expectations run.
    qInstallMessageHandler(previous);
    EXPECT_EQ(defaultLine.toStdString(), "0 , 0 , 0   \"\"   0   0");
    EXPECT_EQ(line.toStdString(), "1.5 , -2 , 0.25   \"" + kWhen.toString(Qt::TextDate).toStdString() + "\"   2.5   3");
}
