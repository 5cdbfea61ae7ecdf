// The model-state page without a kernel record: sizes, rows and their
// states, sorting, the title, the tool box and its edit actions.

#include "ModelStatePage.h"
#include "ModelStateText.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

using morvel3d::ModelStatePage;

// The unit is chosen before rounding: 2^20 - 1 bytes is still below 1 MB, so it is divided by 1024
// and 1023.999 is written as 1024.0 KB. Below 1024 the number stands alone, without unit or
// decimals.
TEST(ModelStatePage, writesSizesInTheirUnit) {
    struct Case {
        qint64 size;
        const char* text;
    } cases[] = {{500, "500"},
                 {1536, "1.5 KB"},
                 {(qint64(1) << 20) - 1, "1024.0 KB"},
                 {qint64(1) << 30, "1.0 GB"},
                 {3 * (qint64(1) << 20), "3.0 MB"},
                 {1023, "1023"}};
    for (const Case& c : cases)
        EXPECT_EQ(QString(c.text), ModelStatePage::formatSize(c.size, 1)) << c.size;
}

TEST(ModelStatePage, rowsSortByTheirValuesAndShowTheirState) {
    QTemporaryDir dir;
    const QString kept = dir.filePath("small.dat");
    // Creates an empty file, which the temporary QFile closes at the end of the statement. big.dat
    // is never created, and the sizes passed below do not come from the disk.
    QFile(kept).open(QIODevice::WriteOnly);
    ModelStatePage page;
    const QDateTime stamp = QFileInfo(kept).lastModified();
    page.onFileAdded(kept, stamp, 1536);
    page.onFileAdded(dir.filePath("big.dat"), stamp.addSecs(-60), 900);
    QTableWidget* table = page.fileTable();
    ASSERT_EQ(2, table->rowCount());
    EXPECT_EQ("small.dat", table->item(0, 0)->text());
    EXPECT_EQ("1.5 KB", table->item(0, 2)->text());
    // no module reports the files: closed and missing
    EXPECT_EQ(4, page.computeFileState(kept));
    EXPECT_EQ(kept + " -- Closed, Missing", table->item(0, 0)->toolTip());
    // a closed file: its disk state only
    page.fileClosed(kept);
    EXPECT_EQ(kept + " -- Closed", table->item(0, 0)->toolTip());
    page.fileClosed(dir.filePath("big.dat"));
    // Nothing exists on disk under this name, so Missing stays after the close, while small.dat
    // loses it.
    EXPECT_EQ(dir.filePath("big.dat") + " -- Closed, Missing", table->item(1, 0)->toolTip());
    bool gone = false;
    // Row 0 is small.dat, added with the time read back from the disk. Its given size of 1536
    // differs from the empty file, yet it counts as unchanged, so a size difference alone does not
    // set the result.
    EXPECT_FALSE(page.fileChangedOnDisk(0, gone));
    EXPECT_FALSE(gone);
    table->horizontalHeader()->setSortIndicator(2, Qt::AscendingOrder);
    // As text, "1.5 KB" would sort before "900"; the row order follows the byte counts, 900 before
    // 1536.
    EXPECT_EQ("900", table->item(0, 2)->text());
    table->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    EXPECT_EQ("small.dat", table->item(0, 0)->text());
    // findRow() answers with the row's place after sorting, so a row number kept from before a
    // sort may point at another file.
    EXPECT_EQ(1, page.findRow(dir.filePath("big.dat")));
    EXPECT_EQ(-1, page.findRow(dir.filePath("other.dat")));
    // openFile names both a method taking row and column and a signal carrying the path; qOverload
    // picks the signal.
    QSignalSpy opened(&page, qOverload<QString>(&ModelStatePage::openFile));
    page.openFile(1, 0);
    ASSERT_EQ(1, opened.size());
    EXPECT_EQ(dir.filePath("big.dat"), opened.at(0).at(0).toString());
    // a data reset with a negative count only clears
    page.onLineAdded("run 1");
    page.onDataReset(-1);
    EXPECT_EQ(0, table->rowCount());
    EXPECT_TRUE(page.recordView()->toPlainText().isEmpty());
}

TEST(ModelStatePage, itsTitleNamesTheStateFile) {
    ModelStatePage page;
    EXPECT_EQ("Model State", page.getPageTitle());
    page.onSaveModelState("/w/run1.sav");
    // The title takes the file's base name, without directory and suffix.
    EXPECT_EQ("Model State: run1", page.getPageTitle());
    page.onModelReset();
    EXPECT_EQ("Model State", page.getPageTitle());
    EXPECT_EQ(QKeySequence(Qt::CTRL + Qt::Key_5), page.getShortcut());
}

TEST(ModelStatePage, theToolBoxShowsOnePartAndItsEditActions) {
    ModelStatePage page;
    page.resize(400, 300);
    page.show();
    QWidget bar;
    page.setActive(true);
    page.addToolBarActions(&bar);
    EXPECT_EQ(4, bar.actions().size());
    page.inputFilesButton()->click();
    EXPECT_EQ(page.fileTable(), page.stack()->currentWidget());
    EXPECT_FALSE(page.commandRecordButton()->isChecked());
    // The four actions belong to the command record: they leave the bar when the file table is
    // shown and return with the record.
    EXPECT_TRUE(bar.actions().isEmpty());
    EXPECT_FALSE(page.selectAllAction()->isEnabled());
    page.inputFilesButton()->click(); // the part shown stays on
    EXPECT_TRUE(page.inputFilesButton()->isChecked());
    // a click on a label clicks its button
    for (QLabel* label : page.findChildren<QLabel*>())
        if (label->text() == "Command Record") QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(page.recordView(), page.stack()->currentWidget());
    EXPECT_EQ(4, bar.actions().size());
    page.onLineAdded("run 1");
    page.updateCommands();
    EXPECT_TRUE(page.selectAllAction()->isEnabled());
    // Text in the record is enough for Select All; Copy also waits for a selection.
    EXPECT_FALSE(page.copyAction()->isEnabled());
    page.selectAll();
    EXPECT_TRUE(page.canCopy());
    page.setActive(false);
    // canCopy() held just before, so it is the inactive page that disables the action.
    EXPECT_FALSE(page.copyAction()->isEnabled());
}

} // namespace
