// The bitmap dialog's size coupling, its settings and the file name it
// gives; the bitmap export's refusal of an unknown suffix; movie frame
// names.

#include "support/ModalAnswer.h"
#include "support/QtPrinters.h"

#include "GlobalPlotPageProperties.h"
#include "PlotPage.h"
#include "PlotPageProperties.h"
#include "SaveImageDlg.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QMessageBox>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

#include <memory>

namespace {

using morvel3d::PlotPage;
using morvel3d::SaveImageDlg;

// Writes the keys the dialog reads when it is built, so it must run before the constructor. The
// default custom height of 768 is the one that turns up in the expected sizes of the later tests.
void storeDialogSettings(int aspect, QSize custom = QSize(1024, 768)) {
    QSettings s;
    s.beginGroup("PlotModule/Bitmap Output");
    s.setValue("aspect type", aspect);
    s.setValue("custom size x", custom.width());
    s.setValue("custom size y", custom.height());
}

// Widgets are found by object name. An unknown name gives null, which the callers do not check, so
// the names must match those set in the dialog.
QSpinBox* box(SaveImageDlg& d, const char* name) { return d.findChild<QSpinBox*>(name); }
QRadioButton* radio(SaveImageDlg& d, const char* name) { return d.findChild<QRadioButton*>(name); }

// The stored aspect type picks the coupling: 0 keeps the window's ratio, 1 keeps 4/3 and 2 leaves
// width and height independent.
TEST(SaveImageDlg, opensAtTheSizeOfItsCoupling) {
    struct Case {
        QSize window;
        int aspect;
        QSize size;
    };
    // With 4/3 the window grows on one side and never shrinks: 1000 x 500 has ratio 2, so the
    // height becomes 1000 * 3 / 4 = 750, while 600 x 600 has ratio 1, so the width becomes 600 * 4
    // / 3 = 800.
    const Case cases[] = {
        {{1000, 500}, 1, {1000, 750}}, // wider than 4/3: the height follows
        {{800, 600}, 1, {800, 600}},   // exactly 4/3: the width is recomputed and stays
        {{600, 600}, 1, {800, 600}},   // narrower: the width follows
        {{1000, 400}, 0, {1000, 400}}, // window aspect keeps the window
        {{1000, 400}, 2, {1500, 900}}, // custom takes the stored size
        {{1000, 400}, 5, {1000, 400}}, // unknown: no coupling
        {{1000, 0}, 1, {1000, 750}},   // a window without height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        // The custom size is stored for all rows, so those with another aspect type also show that
        // it is not picked up there.
        storeDialogSettings(c.aspect, QSize(1500, 900));
        SaveImageDlg d(c.window, nullptr);
        // size() gives the size of the image as shown in the two boxes, not that of the dialog
        // window.
        EXPECT_EQ(c.size, d.size());
        EXPECT_EQ(c.size.width(), box(d, "widthBox")->value());
        EXPECT_EQ(c.size.height(), box(d, "heightBox")->value());
        // The size boxes and ratio buttons sit inside the file dialog, which is possible with Qt's
        // own dialog but not with the platform's.
        EXPECT_TRUE(d.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(QStringList({"Portable Network Graphics (*.png)", "Windows Bitmap (*.bmp)"}), d.nameFilters());
        EXPECT_EQ("Save Image As", d.windowTitle());
        // For an unknown type such as 5 no button may be checked, rather than one of them standing
        // in as a default.
        const bool known = c.aspect >= 0 && c.aspect <= 2;
        EXPECT_EQ(c.aspect == 0, radio(d, "windowAspectButton")->isChecked());
        EXPECT_EQ(c.aspect == 1, radio(d, "fourThirdsButton")->isChecked());
        EXPECT_EQ(c.aspect == 2, radio(d, "customButton")->isChecked());
        EXPECT_EQ(known, d.findChild<QButtonGroup*>()->checkedButton() != nullptr);
    }
}

TEST(SaveImageDlg, editsFollowTheCoupling) {
    struct Case {
        QSize window;
        int aspect;
        const char* edited;
        int value;
        QSize size;
    };
    // At 4/3 a width of 1024 gives 1024 * 3 / 4 = 768. The 1000 x 400 window has ratio 2.5, so a
    // width of 500 gives 200. In the second row the height is already 600, so the box reports no
    // change and the size must simply stay. With custom coupling the stored 768 is untouched by
    // the new width.
    const Case cases[] = {
        {{800, 600}, 1, "widthBox", 1024, {1024, 768}},  {{800, 600}, 1, "heightBox", 600, {800, 600}},
        {{640, 480}, 1, "heightBox", 600, {800, 600}},   {{1000, 400}, 0, "widthBox", 500, {500, 200}},
        {{1000, 400}, 0, "heightBox", 201, {503, 201}}, // 502.5 rounds up
        {{1000, 400}, 2, "widthBox", 2000, {2000, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        storeDialogSettings(c.aspect);
        SaveImageDlg d(c.window, nullptr);
        // setValue() reports the change at once, so the other box has already followed when the
        // checks run. The edited box must keep its own value and not be rounded back through the
        // other one.
        box(d, c.edited)->setValue(c.value);
        EXPECT_EQ(c.size, d.size());
        EXPECT_EQ(c.size.width(), box(d, "widthBox")->value());
        EXPECT_EQ(c.size.height(), box(d, "heightBox")->value());
    }
}

TEST(SaveImageDlg, keepsTheCustomSizeAndTheCouplingInTheSettings) {
    storeDialogSettings(2);
    {
        SaveImageDlg d(QSize(1000, 400), nullptr);
        box(d, "widthBox")->setValue(2000);
        // 2000 / 768 is about 2.6 and so wider than 4/3, which keeps the width and gives 2000 * 3
        // / 4 = 1500.
        radio(d, "fourThirdsButton")->click();
        EXPECT_EQ(QSize(2000, 1500), d.size());
        // The 1500 came from the ratio and was not typed in, so it must not have replaced the
        // custom height of 768.
        radio(d, "customButton")->click(); // the custom size comes back
        EXPECT_EQ(QSize(2000, 768), d.size());
        radio(d, "windowAspectButton")->click(); // 2000 / 768 is wider than 2.5
        EXPECT_EQ(QSize(2000, 800), d.size());
        EXPECT_EQ(800, box(d, "heightBox")->value());
        // After the last click the height shows 800, yet the settings below must still hold the
        // custom 768 next to aspect type 0, the button clicked last.
        d.reject(); // written also when cancelled
    }
    QSettings s;
    s.beginGroup("PlotModule/Bitmap Output");
    EXPECT_EQ(2000, s.value("custom size x").toInt());
    EXPECT_EQ(768, s.value("custom size y").toInt());
    EXPECT_EQ(0, s.value("aspect type").toInt());
}

TEST(SaveImageDlg, theFileNameTakesTheSuffixOfTheFilter) {
    QTemporaryDir dir;
    // The dot in the folder name matters: a search for the suffix over the whole path would take
    // "2/plot" for one and cut the folder name.
    ASSERT_TRUE(QDir(dir.path()).mkdir("run.2"));
    struct Case {
        const char* folder;
        const char* file;
        int filter;
        const char* name;
    };
    // The number is an index into the name filters, 0 for png and 1 for bmp. Just the last suffix
    // is exchanged, so "plot.v2.png" keeps its ".v2", and a name without a suffix gets one.
    const Case cases[] = {{"", "plot.bmp", 0, "plot.png"},
                          {"", "plot", 0, "plot.png"},
                          {"", "plot.png", 1, "plot.bmp"},
                          {"", "plot.v2.png", 1, "plot.v2.bmp"},
                          {"run.2", "plot", 0, "run.2/plot.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeDialogSettings(0);
        SaveImageDlg d(QSize(800, 600), nullptr);
        d.setDirectory(QDir(dir.path()).filePath(c.folder));
        d.selectNameFilter(d.nameFilters()[c.filter]);
        d.selectFile(c.file);
        EXPECT_EQ(QDir(dir.path()).filePath(c.name), SaveImageDlg::getFileName(d));
    }
}

TEST(PlotPageImages, anUnknownSuffixIsRefusedWithTheFormatsInCapitals) {
    QTemporaryDir dir;
    PlotPage page(60, dir.filePath("Suffix.plt"), false);
    QString text;
    // Installed before the export because the message box blocks writeBitmap() until it is closed.
    auto answer = modal::answer([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) text = box->text();
        w->close();
    });
    EXPECT_FALSE(page.writeBitmap(QSize(64, 48), dir.filePath("frame.xyz")));
    // The list is built from Qt at run time, since the formats depend on the image plugins
    // present. Every name is followed by a blank, the last one included.
    QString formats;
    for (const QByteArray& f : QImageWriter::supportedImageFormats())
        formats += QString::fromLatin1(f).toUpper() + ' ';
    EXPECT_EQ("Extension does not match any supported file format.\n\twhich include:\n\t" + formats, text);
    EXPECT_TRUE(formats.contains("PNG "));
    // The refusal must come before the file is created.
    EXPECT_FALSE(QFile::exists(dir.filePath("frame.xyz")));
}

TEST(PlotPageImages, movieFramesAreNamedByPrefixPageAndIndex) {
    QTemporaryDir dir;
    // The folder is put in front of the name as it stands, so it has to end with a slash.
    const QString folder = dir.path() + '/';
    PlotPage page(61, dir.filePath("View001.plt"), false);
    QString name;
    // No index or prefix has been set here, so the name shows the starting values: index 1,
    // written with four digits.
    page.makeMovieFileName(folder, name, "png");
    EXPECT_EQ(folder + "movie_View0010001.png", name);
    struct Case {
        const char* existing;
        int index;
        const char* prefix;
        const char* extension;
        const char* name;
    };
    // The rows depend on their order because the files stay in the folder: the third adds "_2"
    // while the unnumbered frame of the second still exists, so the next free name is "_3". The
    // index is padded to four digits, so 37 becomes 0037.
    const Case cases[] = {
        {nullptr, 1, "movie_", "png", "movie_View0010001.png"},
        {"movie_View0010001.png", 1, "movie_", "png", "movie_View0010001_2.png"},
        {"movie_View0010001_2.png", 1, "movie_", "png", "movie_View0010001_3.png"},
        {nullptr, 1, "movie_", "bmp", "movie_View0010001.bmp"}, // another extension is free
        {nullptr, 9999, "movie_", "png", "movie_View0019999.png"},
        {nullptr, 37, "run-", "jpg", "run-View0010037.jpg"},
    };
    std::unique_ptr<morvel3d::GlobalPlotPageProperties> own;
    if (!morvel3d::GlobalPlotPageProperties::global_) own.reset(new morvel3d::GlobalPlotPageProperties(nullptr, false));
    morvel3d::GlobalPlotPageProperties* g = morvel3d::GlobalPlotPageProperties::global_;
    const QString oldPrefix = g->getMovieFilePrefix();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty file is enough, as it is the existence of the name that counts.
        if (c.existing) {
            QFile f(folder + c.existing);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // Set anew in each round, so a row does not depend on whether the call before it moved the
        // index on.
        page.getProperties()->setNextMovieIndex(c.index);
        g->setMovieFilePrefix(c.prefix);
        page.makeMovieFileName(folder, name, c.extension);
        EXPECT_EQ(folder + c.name, name);
    }
    // The prefix belongs to the shared properties, so the old one is put back for later tests.
    g->setMovieFilePrefix(oldPrefix);
}

} // namespace
