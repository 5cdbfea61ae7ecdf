// The file list of a GUI module: the states its notices give each row, its
// stored block and the refusal of a damaged one, and the requests its view
// makes for the row under the mouse.

#include "support/QtPrinters.h"

#include "brandol/FileListModel.h"

#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using morvel3d::FileData;
using morvel3d::FileListModel;

// Checks the list model behind a module's file view: the state each row takes from the notices,
// the round trip through a stored block, and the requests its view sends out. Every test starts
// from this set of paths, where a and b exist as empty files and gone is never created, because
// the model looks at the disk to tell a closed file from a broken one. The temporary directory
// lives as long as the struct, so a test must keep its Files object until its last check.
struct Files {
    QTemporaryDir dir;
    QString a, b, gone;
    Files() {
        a = dir.filePath("a.plt");
        b = dir.filePath("b.plt");
        gone = dir.filePath("gone.plt");
        for (const QString& p : {a, b}) {
            QFile f(p);
            f.open(QIODevice::WriteOnly);
        }
    }
};

TEST(FileListModel, theNoticesGiveEachRowItsState) {
    Files f;
    FileListModel list("Plot Files");
    enum Op { Add, Open, Close, Saved, Modified, Renamed, Clear };
    // One action and the whole list expected after it: the paths in row order, their states, and
    // the paths that count as open.
    struct Step {
        Op op;
        QString path, other;
        QStringList files;
        QList<int> states;
        QStringList open;
    };
    const QString a = f.a, b = f.b, gone = f.gone, c = f.dir.filePath("c.plt");
    // The steps build on each other in a single list, so a new one must fit the rows left by those
    // before it. Renaming a to c keeps row 0 with its Saved state. Renaming c to b then removes
    // b's old row 2, and the surviving row keeps the state of the renamed file, not the Closed of
    // the removed one.
    const Step steps[] = {
        {Add, a, {}, {a}, {FileData::Closed}, {}},
        {Add, gone, {}, {a, gone}, {FileData::Closed, FileData::Broken}, {}},
        {Add, a, {}, {a, gone}, {FileData::Closed, FileData::Broken}, {}}, // listed once
        {Open, a, {}, {a, gone}, {FileData::Saved, FileData::Broken}, {a}},
        {Modified, a, {}, {a, gone}, {FileData::Unsaved, FileData::Broken}, {a}},
        {Open, b, {}, {a, gone, b}, {FileData::Unsaved, FileData::Broken, FileData::Saved}, {a, b}},
        {Saved, a, {}, {a, gone, b}, {FileData::Saved, FileData::Broken, FileData::Saved}, {a, b}},
        {Close, b, {}, {a, gone, b}, {FileData::Saved, FileData::Broken, FileData::Closed}, {a}},
        {Modified, c, {}, {a, gone, b}, {FileData::Saved, FileData::Broken, FileData::Closed}, {a}}, // not listed
        {Renamed, a, c, {c, gone, b}, {FileData::Saved, FileData::Broken, FileData::Closed}, {c}},
        {Renamed, c, b, {b, gone}, {FileData::Saved, FileData::Broken}, {b}}, // b's own row goes
        {Clear, {}, {}, {}, {}, {}},
    };
    for (const Step& s : steps) {
        switch (s.op) {
        case Add:
            list.addFile(s.path);
            break;
        case Open:
            list.openFile(s.path);
            break;
        case Close:
            list.closeFile(s.path);
            break;
        case Saved:
            list.fileHasBeenSaved(s.path);
            break;
        case Modified:
            list.fileHasBeenModified(s.path);
            break;
        case Renamed:
            list.fileHasBeenRenamed(s.path, s.other);
            break;
        case Clear:
            list.clear();
            break;
        }
        const QString what = QString("step %1 on %2").arg(int(s.op)).arg(s.path);
        EXPECT_EQ(s.files, list.getFiles()) << what.toStdString();
        QList<int> states;
        for (int r = 0; r < list.rowCount(); ++r)
            states << list.getState(r);
        EXPECT_EQ(s.states, states) << what.toStdString();
        EXPECT_EQ(s.open, list.getOpenFiles()) << what.toStdString();
    }
    // The list is empty after Clear, so these lookups are all out of range and must give harmless
    // results: -1, 0 and an empty path.
    EXPECT_EQ(-1, list.findRow(a));
    EXPECT_EQ(0, list.getState(0));
    EXPECT_TRUE(list.getPath(5).isEmpty());
}

TEST(FileListModel, aStoredListComesBackClosedAndADamagedOneChangesNothing) {
    Files f;
    FileListModel list("Saved States");
    list.openFile(f.a);
    list.addFile(f.b);
    list.openFile(f.gone); // open, then deleted before the project is read again
    QByteArray data;
    {
        QDataStream out(&data, QIODevice::WriteOnly);
        list.save(out);
    }
    FileListModel back("Saved States");
    QDataStream in(data);
    back.restore(in);
    EXPECT_EQ(QDataStream::Ok, in.status());
    EXPECT_EQ(list.getFiles(), back.getFiles());
    // States are worked out afresh on reading: a was open and comes back Closed, and gone was open
    // too but comes back Broken as it has no file.
    EXPECT_EQ((QList<int>{FileData::Closed, FileData::Closed, FileData::Broken}),
              (QList<int>{back.getState(0), back.getState(1), back.getState(2)}));
    EXPECT_TRUE(back.getOpenFiles().isEmpty());

    struct Damage {
        const char* what;
        qint32 count, state;
    };
    // The block holds a single entry, so a count of 1000000 runs past its end. For state 7 the
    // count of 1 is right, and only the state can cause the refusal.
    const Damage damages[] = {{"negative count", -1, 1}, {"count beyond the block", 1000000, 1}, {"state 7", 1, 7}};
    for (const Damage& d : damages) {
        QByteArray bad;
        {
            QDataStream out(&bad, QIODevice::WriteOnly);
            // Declared after the stream, the block is destroyed before it, and both are finished
            // when badIn reads the bytes.
            morvel3d::SaveBlock block(out, 1, "FileListModel");
            out << d.count << f.a << d.state;
        }
        QDataStream badIn(bad);
        EXPECT_THROW(back.restore(badIn), Exception) << d.what;
        // The same model is used for all cases and still holds the good list, so restore() has to
        // check the whole block before it replaces any row.
        EXPECT_EQ(list.getFiles(), back.getFiles()) << d.what;
    }
}

TEST(FileListModel, theViewAsksForTheRowUnderTheMouse) {
    Files f;
    FileListModel list("Data Files");
    list.openFile(f.a);
    list.addFile(f.b);
    // The test owns the view. Declared after the model, it is destroyed first and never outlives
    // the model it shows.
    std::unique_ptr<QWidget> widget(list.getView());
    auto* view = qobject_cast<QListView*>(widget.get());
    ASSERT_NE(nullptr, view);
    EXPECT_EQ("Data Files", view->objectName());
    view->resize(300, 200);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    view->setCurrentIndex(list.index(0)); // the current row is a, the mouse is over b
    QSignalSpy opens(&list, &FileListModel::openRequested), closes(&list, &FileListModel::closeRequested);
    // Row positions are known only once the view is laid out, hence the wait for its window above.
    const QPoint overB = view->visualRect(list.index(1)).center();

    // the menu's entries by the row's state; the chosen one is requested
    QStringList enabled;
    QTimer poll;
    int tries = 0;
    // The menu runs its own event loop inside the request, so the key press must come from a timer
    // started beforehand. It looks every 10 ms and gives up after 300 tries, about three seconds,
    // if no menu appears.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (++tries > 300) poll.stop();
            return;
        }
        poll.stop();
        for (QAction* a : menu->actions())
            if (a->isEnabled()) enabled << a->text();
        QTest::keyClick(menu, Qt::Key_O); // "&Open"
    });
    poll.start(10);
    emit view->customContextMenuRequested(overB);
    EXPECT_EQ(QStringList{"&Open"}, enabled);
    // takeFirst() also empties the spy, so the double clicks below are counted from zero.
    EXPECT_EQ(QList<QVariant>{f.b}, opens.takeFirst());
    EXPECT_TRUE(closes.isEmpty());

    // a double click opens a closed row, not an open one
    emit view->doubleClicked(list.index(1));
    emit view->doubleClicked(list.index(0));
    ASSERT_EQ(1, opens.count());
    EXPECT_EQ(f.b, opens[0][0].toString());
    // the mouse away from every row: no menu
    emit view->customContextMenuRequested(QPoint(290, 190));
    EXPECT_TRUE(closes.isEmpty());
}

} // namespace
