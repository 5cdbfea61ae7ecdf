// Progress in the status bar, the wait notice, and the file that shows its
// own progress while it is read.

#include "MorvelMainWindow.h"
#include "ProgressFile.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace {

using morvel3d::MorvelMainWindow;

// The window with its protected progress slots opened for the test.
class Window : public MorvelMainWindow {
public:
    Window() : MorvelMainWindow(QString(), QString(), QStringList()) {}
    using MorvelMainWindow::progress;
    using MorvelMainWindow::waitNotice;
};

TEST(Progress, startsUpdatesAfter100MsAndFinishes) {
    Window w;
    QProgressBar* bar = w.progressBar();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_EQ(0, bar->minimum());
    EXPECT_EQ(100, bar->maximum());
    // The width is compared with 25 text heights of the status bar's own font, so the check holds
    // for whatever font the platform gives.
    const int h = w.statusBar()->fontMetrics().height();
    EXPECT_EQ(25 * h, bar->width());

    // The value -1 starts a run: it shows the bar at 0 and takes the message. The text passed with
    // later values of that run is not shown.
    w.progress(-1, "Reading grid");
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(0, bar->value());
    EXPECT_EQ("Reading grid", w.statusBar()->currentMessage());
    w.progress(50, "ignored");
    EXPECT_EQ(0, bar->value()); // within 100 ms of the start
    // 150 ms lies beyond the 100 ms during which updates are dropped, so the same call that had no
    // effect above now moves the bar to 50.
    QThread::msleep(150);
    w.progress(50, "ignored");
    EXPECT_EQ(50, bar->value());
    EXPECT_EQ("Reading grid", w.statusBar()->currentMessage());
    // 101, one past the bar's maximum, ends the run: the bar is hidden and disabled and the
    // message cleared.
    w.progress(101, QString());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_TRUE(w.statusBar()->currentMessage().isEmpty());

    struct Case {
        int per;
        bool running;
        int value;
    };
    // 1000 finishes, 1001 starts at 1, 1100 at 100
    const Case cases[] = {{1000, false, -1}, {1001, true, 1}, {1100, true, 100}, {500, false, -1}};
    for (const Case& c : cases) {
        w.progress(c.per, "again");
        EXPECT_EQ(c.running, !bar->isHidden()) << c.per;
        if (c.running) {
            EXPECT_EQ(c.value, bar->value()) << c.per;
        }
    }
}

TEST(Progress, theWaitNoticeIsMeasuredWithTabsExpanded) {
    Window w;
    // The tab is there on purpose: measured without expanding it, the text could get another width
    // and the label would not fit.
    const QString text = "Please wait:\tbuilding the lattice";
    w.waitNotice(true, text);
    QLabel* label = w.waitLabel();
    const QFontMetrics m(label->font());
    const QSize measured = m.size(Qt::TextExpandTabs, text);
    EXPECT_EQ(measured, label->size());
    // The dialog adds two widths of the font's widest character and two line spacings to the size
    // of the text.
    EXPECT_EQ(measured + QSize(2 * m.maxWidth(), 2 * m.lineSpacing()), w.waitNoticeDialog()->size());
    EXPECT_EQ("Please wait...", w.waitNoticeDialog()->windowTitle());
    EXPECT_TRUE(w.waitNoticeDialog()->isVisible());
    // The dialog is hidden and disabled but not deleted, so it can still be asked for its state.
    w.waitNotice(false, QString());
    EXPECT_FALSE(w.waitNoticeDialog()->isVisible());
    EXPECT_FALSE(w.waitNoticeDialog()->isEnabled());
}

TEST(ProgressFile, readingFollowsTheBytesInPerMille) {
    QTemporaryDir dir;
    const QString path = dir.filePath("model.prj");
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // With 2000 bytes read in pieces of 512 the totals are 512, 1024, 1536 and 2000, which is
        // 256, 512, 768 and 1000 per mille. The last piece has 464 bytes; the read after it
        // returns 0 and ends the loop.
        f.write(QByteArray(2000, 'x'));
    }
    morvel3d::ProgressFile file(path);
    // Unbuffered matters: a buffered device may fetch more than was asked for, and this small file
    // could then stand at 1000 after the first piece.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    QWidget parent;
    file.showProgress("project", &parent);
    ASSERT_NE(nullptr, file.dialog());
    EXPECT_EQ(QString("Reading project file %1...").arg(path), file.dialog()->labelText());
    EXPECT_EQ(0, file.shownValue());
    QList<int> shown;
    char chunk[512];
    while (file.read(chunk, sizeof chunk) > 0)
        shown << file.shownValue();
    EXPECT_EQ((QList<int>{256, 512, 768, 1000}), shown);

    // an empty file divides by nothing
    const QString empty = dir.filePath("empty.prj");
    // Opening for writing creates the file, and the temporary object closes it again at the end of
    // the statement.
    QFile(empty).open(QIODevice::WriteOnly);
    morvel3d::ProgressFile none(empty);
    ASSERT_TRUE(none.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    none.showProgress("project", &parent);
    none.read(chunk, sizeof chunk);
    EXPECT_EQ(0, none.shownValue());
}

} // namespace
