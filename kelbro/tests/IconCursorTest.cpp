// Icons with their enlarged copies, the application icon, cursors, the
// override-cursor guard and the disclosure button, on the offscreen screen
// (about 100 dpi: factor 1). The scaled forms are in DpiScalingTest.cpp.

#include "Cursor.h"
#include "DisclosureButton.h"
#include "DpiScaling.h"
#include "IIcon.h"
#include "OverrideCursorObject.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The fill is needed because a new QPixmap starts with undefined pixels.
QPixmap solid(int width, int height, QColor colour) {
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

// Sorts by width and then height, so that tests can compare sizes without depending on the order
// in which the icon stores them. The key for 40 x 20 is 400020; it orders correctly while heights
// stay below 10000.
std::vector<QSize> sizes(const QIcon& icon) {
    const QList<QSize> list = icon.availableSizes(QIcon::Normal, QIcon::Off);
    std::vector<QSize> v(list.begin(), list.end());
    std::sort(v.begin(), v.end(),
              [](QSize a, QSize b) { return a.width() * 10000 + a.height() < b.width() * 10000 + b.height(); });
    return v;
}

std::vector<QSize> squares(std::initializer_list<int> sides) {
    std::vector<QSize> v;
    for (int s : sides)
        v.emplace_back(s, s);
    return v;
}

// The flag is shared by the whole program, so it is put back when the scope ends, even when an
// assertion leaves the test early. The old value is read in the initialiser, before the
// constructor body overwrites it.
struct LargeResolution {
    explicit LargeResolution(bool large) : before(kelbro::isLargeResolution()) { kelbro::setIsLargeResolution(large); }
    ~LargeResolution() { kelbro::setIsLargeResolution(before); }
    bool before;
};

// A Qt message handler is a plain function and can capture nothing, so the texts are gathered in
// this shared vector. A test has to clear it before use.
std::vector<QString> messages;
void collect(QtMsgType, const QMessageLogContext&, const QString& message) { messages.push_back(message); }

} // namespace

// Copies are made at 32, 64 and 128 where these exceed the largest picture: 16 gets all three, 100
// only 128, and 128 none. Other shapes keep their proportions and grow until the shorter side
// fills the target: 40 x 20 is already past 32, then 64 / 20 = 3.2 gives 128 x 64 and 128 / 20 =
// 6.4 gives 256 x 128.
TEST(IIcon, aLargeResolutionAddsCopiesOfTheFirstLargestPicture) {
    const struct {
        const char* name;
        bool large;
        std::vector<QSize> added, expected;
    } cases[] = {
        {"16 pixels", true, squares({16}), squares({16, 32, 64, 128})},
        {"16 pixels, flag clear", false, squares({16}), squares({16})},
        {"48 pixels", true, squares({48}), squares({48, 64, 128})},
        {"100 pixels", true, squares({100}), squares({100, 128})},
        {"128 pixels", true, squares({128}), squares({128})},
        {"40 x 20 expands", true, {QSize(40, 20)}, {QSize(40, 20), QSize(128, 64), QSize(256, 128)}},
        {"no pictures", true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LargeResolution flag(c.large);
        std::vector<QPixmap> pixmaps;
        for (const QSize& s : c.added)
            pixmaps.push_back(solid(s.width(), s.height(), Qt::green));
        kelbro::IIcon icon;
        icon.addPixmap(pixmaps, QIcon::Normal, QIcon::Off);
        EXPECT_EQ(c.expected, sizes(icon));
        // The pictures and their copies belong to the requested mode and state alone.
        EXPECT_TRUE(icon.availableSizes(QIcon::Active, QIcon::On).isEmpty());
    }

    // Of 24, 32 (red) and 32 (blue) the red one reached 32 first.
    LargeResolution flag(true);
    kelbro::IIcon icon;
    icon.addPixmap({solid(24, 24, Qt::green), solid(32, 32, Qt::red), solid(32, 32, Qt::blue)}, QIcon::Normal,
                   QIcon::Off);
    EXPECT_EQ(squares({24, 32, 64, 128}), sizes(icon));
    // The 64 pixel picture exists only as a copy, so the colour at its centre tells which of the
    // two 32 pixel pictures it was made from.
    EXPECT_EQ(QColor(Qt::red).rgb(), icon.pixmap(64, 64).toImage().pixel(32, 32));
}

TEST(IIcon, filesThatCannotBeReadAreSkippedWithOneMessageEach) {
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(solid(16, 16, Qt::green).save(picture));
    const QString missing1 = folder.filePath(QStringLiteral("a.png"));
    const QString missing2 = folder.filePath(QStringLiteral("b.png"));
    const struct {
        const char* name;
        std::vector<QString> files;
        std::vector<QSize> expected;
        int messages;
    } cases[] = {
        {"empty list", {}, {}, 0},
        {"missing only", {missing1, missing2}, {}, 2},
        {"one missing", {missing1, picture}, squares({16}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // The collecting handler is in place only around the icon calls and is taken out before
        // the checks, so no other message is counted.
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        kelbro::IIcon icon;
        icon.addFile(c.files, QIcon::Normal, QIcon::Off);
        qInstallMessageHandler(previous);
        EXPECT_EQ(c.expected, sizes(icon));
        // This has to be an ASSERT, as messages[0] is read next and must exist. In both cases that
        // expect messages missing1 is listed first, so its message comes first.
        ASSERT_EQ(size_t(c.messages), messages.size());
        if (c.messages) {
            EXPECT_EQ("Failed to load pixmap from file name \"" + missing1 + "\"", messages[0]);
        }
    }
}

// The two calls differ only in the flag, so an icon kept from the first call would fail the second
// check. By the rule for one set of pictures, 256 as the largest would add no copies; that 64 and
// 128 appear shows the four pictures being enlarged separately.
TEST(IIcon, theApplicationIconHoldsItsFourPicturesAndOnALargeDisplayTheirCopies) {
    {
        LargeResolution flag(false);
        const QList<QSize> added = kelbro::IIcon::morvelIcon().availableSizes();
        // This list is compared unsorted, so the order, with 67 first, counts too. The extra
        // brackets keep the macro from splitting the braces at their commas.
        EXPECT_EQ((QList<QSize>{QSize(67, 67), QSize(16, 16), QSize(32, 32), QSize(256, 256)}), added);
    }
    LargeResolution flag(true);
    // Copies of one size replace each other in a QIcon: 32, 64 and 128 once each.
    EXPECT_EQ(squares({16, 32, 64, 67, 128, 256}), sizes(kelbro::IIcon::morvelIcon()));
}

TEST(Cursor, aPictureAtFactorOneKeepsItsSizeAndHotSpot) {
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("c.png"));
    ASSERT_TRUE(solid(32, 32, Qt::black).save(picture));
    const QCursor cursor = kelbro::makeCursor(picture, 5, 7);
    EXPECT_EQ(QSize(32, 32), cursor.pixmap().size());
    EXPECT_EQ(QPoint(5, 7), cursor.hotSpot());
    // createCursor returns a pointer that the caller has to delete, unlike makeCursor, which
    // returns a value.
    const std::unique_ptr<QCursor> owned(kelbro::createCursor(picture, 5, 7));
    EXPECT_EQ(QSize(32, 32), owned->pixmap().size());
    EXPECT_EQ(QPoint(5, 7), owned->hotSpot());
    // A missing picture is no error here: the result is a cursor without a pixmap.
    EXPECT_TRUE(kelbro::makeCursor(folder.filePath(QStringLiteral("missing.png")), 5, 7).pixmap().isNull());
}

TEST(OverrideCursorObject, pushesAtMostOneCursorAndPopsItOnce) {
    // The sentinel lies beneath whatever the guards push, so one pop too many uncovers something
    // other than the cross.
    const QCursor sentinel(Qt::CrossCursor);
    const QCursor mine(Qt::PointingHandCursor);
    // An empty cursor stack is reported as BlankCursor, a shape not otherwise used here, so it
    // cannot pass for one of the expected cursors.
    const auto top = [] {
        return QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::BlankCursor;
    };
    QGuiApplication::setOverrideCursor(sentinel);
    {
        kelbro::OverrideCursorObject idle(mine, false);
        EXPECT_EQ(Qt::CrossCursor, top());
    }
    EXPECT_EQ(Qt::CrossCursor, top()) << "an inactive guard touches no cursor";
    {
        kelbro::OverrideCursorObject guard;
        guard.activate(mine);
        guard.activate(QCursor(Qt::WaitCursor));
        EXPECT_EQ(Qt::PointingHandCursor, top()) << "a second activate is ignored";
        guard.restore();
        EXPECT_EQ(Qt::CrossCursor, top());
        guard.restore();
        EXPECT_EQ(Qt::CrossCursor, top()) << "a second restore pops nothing";
    }
    // The guard was already restored by hand, so its destructor must not pop again and take the
    // sentinel.
    EXPECT_EQ(Qt::CrossCursor, top());
    {
        kelbro::OverrideCursorObject guard(mine, true);
        EXPECT_EQ(Qt::PointingHandCursor, top());
    }
    EXPECT_EQ(Qt::CrossCursor, top()) << "destruction pops the active guard's cursor";
    // Removes the sentinel; the null check after it shows that no guard left a cursor on the
    // stack.
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
}

namespace {

// The extent of the pixels of one colour in the button's drawing.
QRect extent(const QImage& drawn, QRgb colour) {
    // Starts as a null rectangle, and uniting that with a pixel gives just the pixel. A colour
    // that is not found therefore leaves the result null, which callers test for.
    QRect r;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) == colour) r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

TEST(DisclosureButton, drawsTheTriangleOfItsStateOverTheBlankedIndicator) {
    for (const bool checked : {true, false}) {
        SCOPED_TRACE(checked ? "checked" : "unchecked");
        kelbro::DisclosureButton button(QStringLiteral("Details"));
        button.resize(120, 30);
        button.setChecked(checked);
        // grab() renders the button without showing it.
        const QImage drawn = button.grab().toImage();
        // Red marks the checked picture and blue the unchecked one. The found colour must span the
        // full 16 x 16 from the corner, and the other state's colour must be nowhere.
        EXPECT_EQ(QRect(0, 0, 16, 16), extent(drawn, qRgb(checked ? 255 : 0, 0, checked ? 0 : 255)));
        EXPECT_TRUE(extent(drawn, qRgb(checked ? 0 : 255, 0, checked ? 255 : 0)).isNull());
        // Below the picture, the rest of the 30 x 30 square is the window colour.
        const QRgb window = button.palette().color(QPalette::Window).rgb();
        for (int y = 16; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(window, drawn.pixel(x, y)) << x << "," << y;
    }
}

TEST(DisclosureButton, withoutTheLibrarysPicturesTheIndicatorIsBlankedOnly) {
    // The pictures are unregistered only while the button is constructed and are back before it
    // draws. The test thus relies on the button loading them in its constructor; if it loaded them
    // while painting, the triangle would appear.
    Q_CLEANUP_RESOURCE(brandolpictures);
    kelbro::DisclosureButton button(QStringLiteral("Details"));
    Q_INIT_RESOURCE(brandolpictures);
    button.resize(120, 30);
    button.setChecked(true);
    const QImage drawn = button.grab().toImage();
    const QRgb window = button.palette().color(QPalette::Window).rgb();
    // ASSERT stops at the first wrong pixel, where EXPECT could report up to 900.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(window, drawn.pixel(x, y)) << x << "," << y;
}
