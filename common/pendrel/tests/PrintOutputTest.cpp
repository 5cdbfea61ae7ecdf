// The listing view: buffered output, the fixed header and its height, the
// shared format and the export.

#include "PrintOutput.h"
#include "PrintOutputBody.h"
#include "PrintOutputHeader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

using morvel3d::PrintOutput;

// The view and the expected header heights use this one font, so the line spacing agrees even if
// the system substitutes another font.
const QFont listFont(QStringLiteral("DejaVu Sans Mono"), 9);

TEST(ConsoleListing, outputWaitsUntilMoreThan2048CharactersOrASynchronize) {
    PrintOutput view(nullptr, listFont, Qt::black, Qt::yellow);
    // Exactly 2048 characters still wait; the next one makes 2049, and then the whole buffer goes
    // out, not just the part over the limit.
    view.output(QString(2048, 'a'));
    EXPECT_TRUE(view.body()->toPlainText().isEmpty());
    view.output("b");
    EXPECT_EQ(2049, view.body()->toPlainText().size());
    EXPECT_TRUE(view.pending().isEmpty());
    view.output("tail");
    view.synchronize();
    EXPECT_TRUE(view.body()->toPlainText().endsWith("btail"));
    view.synchronize();
    // 2049 characters and the 4 of "tail" make 2053. The second synchronize() found an empty
    // buffer and added nothing.
    EXPECT_EQ(2053, view.body()->toPlainText().size());
}

TEST(ConsoleListing, theHeaderDropsTrailingLineFeedsAndIsOneLineTallerThanItsText) {
    PrintOutput view(nullptr, listFont, Qt::black, Qt::yellow);
    const int spacing = QFontMetrics(listFont).lineSpacing();
    struct Case {
        const char* text;
        const char* shown;
        int lines;
    } cases[] = {
        {"Name  Value\n\n", "Name  Value", 2},
        {"one\n\ntwo\n", "one\n\ntwo", 3},
        {"\n\n\n", "", 1},
        {"", "", 1},
    };
    for (const Case& c : cases) {
        view.setHeader(QString::fromLatin1(c.text));
        EXPECT_EQ(QString::fromLatin1(c.shown), view.header()->toPlainText()) << c.text;
        // Heights are whole line spacings: "Name  Value" takes 2, "one", a blank line and "two"
        // take 3, and an empty header still takes 1.
        EXPECT_EQ(c.lines * spacing, view.header()->sizeHint().height()) << c.text;
    }
}

TEST(ConsoleListing, theBodysSliderMovesTheHeaderAndOtherScrollingDoesNot) {
    PrintOutput view(nullptr, listFont, Qt::black, Qt::yellow);
    view.resize(200, 300);
    view.setHeader(QString(300, 'h'));
    view.output(QString(300, 'b') + "\n");
    view.synchronize();
    view.show();
    // The scroll bar gets its range when the shown view is laid out, so events must run before the
    // maximum is read.
    QTest::qWait(20);
    QScrollBar* bar = view.body()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 120);
    // QAbstractSlider sends sliderMoved only while the slider is held down, so this imitates a
    // drag. The single step below changes the value without that signal, and the header stays at
    // 120.
    bar->setSliderDown(true);
    bar->setSliderPosition(120);
    bar->setSliderDown(false);
    EXPECT_EQ(120, view.header()->horizontalScrollBar()->value());
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(120, view.header()->horizontalScrollBar()->value());
}

TEST(ConsoleListing, exportsHeaderAndBodyAsLatin1WithCrLf) {
    QTemporaryDir dir;
    PrintOutput view(nullptr, listFont, Qt::black, Qt::yellow);
    view.setHeader("Id   Name\n");
    view.output(QString::fromUtf8("1    Sandstone\n2    \u4e2d\n"));
    view.synchronize();
    // Left in the buffer on purpose: the export writes what the body shows, so this text must not
    // appear in the file.
    view.output("unsent");
    const QString file = dir.filePath("list.txt");
    view.exportContents(file);
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The character outside Latin-1 becomes "?". The body ends with a line feed of its own and the
    // export adds one more, hence the two line ends at the close.
    EXPECT_EQ(QByteArray("Id   Name\r\n1    Sandstone\r\n2    ?\r\n\r\n"), in.readAll());
    // a file that cannot be opened gets nothing, and nothing is thrown
    view.exportContents(dir.filePath("missing/list.txt"));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/list.txt")));
}

TEST(ConsoleListing, aNewFormatReachesHeaderBodyAndLaterOutput) {
    PrintOutput view(nullptr, listFont, Qt::black, Qt::yellow);
    view.setHeader("head");
    view.output("first\n");
    view.synchronize();
    view.setForeground(Qt::blue);
    view.setBackground(Qt::gray);
    view.output("second");
    view.synchronize();
    QTextCursor c(view.body()->document());
    c.movePosition(QTextCursor::End);
    EXPECT_EQ(QColor(Qt::blue), c.charFormat().foreground().color());
    // charFormat() describes the character before the cursor. Position 2 lies in "first", which
    // was written before the colour changed, so existing text is recoloured too.
    c.setPosition(2);
    EXPECT_EQ(QColor(Qt::blue), c.charFormat().foreground().color());
    EXPECT_EQ(QColor(Qt::gray), view.header()->viewport()->palette().color(QPalette::Base));
    EXPECT_EQ(QColor(Qt::gray), view.body()->viewport()->palette().color(QPalette::Base));
}

} // namespace
