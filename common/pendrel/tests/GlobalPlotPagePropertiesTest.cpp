// The display properties all plot pages share: defaults, the setter rules
// and their signals, the image formats, the global keywords and their
// command words, the block of each stored version and the user settings.

#include "support/EntityProbes.h"
#include "support/QtPrinters.h"

#include "GlobalPlotPageProperties.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "morvel/IParse.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>

#include <functional>
#include <utility>

namespace {

using morvel3d::GlobalPlotPageProperties;
using testsupport::Words;

// Signal names in the order the object emitted them.
class Recorder {
public:
    // Connects without a context object, so the connections last as long as the properties object
    // and not the recorder. A recorder must therefore outlive the last setter call; the tests
    // declare it after the object and call no setter once it is gone. The extension index and the
    // movie width are noted with their argument, which shows the value that was really set.
    explicit Recorder(GlobalPlotPageProperties& g) {
        QObject::connect(&g, &GlobalPlotPageProperties::printImageXChanged, [this] { names << "printX"; });
        QObject::connect(&g, &GlobalPlotPageProperties::printImageYChanged, [this] { names << "printY"; });
        QObject::connect(&g, &GlobalPlotPageProperties::movieIntervalChanged, [this] { names << "interval"; });
        QObject::connect(&g, &GlobalPlotPageProperties::movieFileExtensionChanged, [this] { names << "extension"; });
        QObject::connect(&g, &GlobalPlotPageProperties::movieFileExtensionIndexChanged,
                         [this](int i) { names << QStringLiteral("index %1").arg(i); });
        QObject::connect(&g, &GlobalPlotPageProperties::movieImageSizeXChanged,
                         [this](int x) { names << QStringLiteral("movieX %1").arg(x); });
        QObject::connect(&g, &GlobalPlotPageProperties::movieImageSizeYChanged, [this] { names << "movieY"; });
        QObject::connect(&g, &GlobalPlotPageProperties::movieFilePrefixChanged, [this] { names << "prefix"; });
        QObject::connect(&g, &GlobalPlotPageProperties::dxfWarningChanged, [this] { names << "dxf"; });
        QObject::connect(&g, &GlobalPlotPageProperties::changed, [this] { names << "changed"; });
    }
    // Returns the names and empties the list in one step, so a second call sees just what was
    // emitted since.
    QStringList take() { return std::exchange(names, {}); }
    QStringList names;
};

// The second constructor argument keeps the instance from becoming global_, so the tests can make
// as many as they like side by side. The first five command switches are compared in order because
// together they restate the defaults checked above.
TEST(GlobalPlotPageProperties, freshInstanceHoldsTheDefaults) {
    GlobalPlotPageProperties g(nullptr, true);
    EXPECT_EQ(nullptr, GlobalPlotPageProperties::global_); // a working copy
    EXPECT_EQ(QSize(1650, 1238), g.getPrintImageSize());
    EXPECT_EQ(1000, g.getMovieInterval());
    EXPECT_EQ("png", g.getMovieFileExtension());
    EXPECT_EQ(QSize(1024, 768), g.getMovieImageSize());
    EXPECT_EQ("movie_", g.getMovieFilePrefix());
    EXPECT_TRUE(g.getDXFWarning());
    const QStringList words = g.getCommandSwitches();
    ASSERT_GE(words.size(), 5);
    EXPECT_EQ((QStringList{"printsize (1650,1238)", "movieinterval 1000", "movieextension png", "moviesize (1024,768)",
                           "movieprefix \"movie_\""}),
              words.mid(0, 5));
    EXPECT_TRUE(g.getHelp().first().startsWith("[WHERE] (displayglobal)"));
}

// Runs one setter per row on a fresh instance and compares the signals in the order emitted. The
// two sizes follow different rules. The movie size goes through its width and height setters, each
// with its own changed(), and adds one more, so even the current size gives one changed(). The
// print size emits nothing when unchanged, and otherwise both dimension signals and a single
// changed(), even if just the height differs.
TEST(GlobalPlotPageProperties, settersAndTheirSignals) {
    struct Case {
        const char* what;
        std::function<void(GlobalPlotPageProperties&)> set;
        QStringList emitted;
    };
    // The list of formats depends on the image support present at run time, so the indices are
    // looked up instead of being written into the table.
    const int pngAt = GlobalPlotPageProperties::getImageFormatIndex("png");
    const int bmpAt = GlobalPlotPageProperties::getImageFormatIndex("bmp");
    const Case cases[] = {
        {"negative movie width", [](auto& g) { g.setMovieImageSizeX(-10); }, {"movieX 0", "changed"}},
        {"current movie size",
         [](auto& g) {
             g.setMovieImageSize({1024, 768});
         },
         {"changed"}},
        {"new movie size",
         [](auto& g) {
             g.setMovieImageSize({10, 20});
         },
         {"movieX 10", "changed", "movieY", "changed", "changed"}},
        {"print height only",
         [](auto& g) {
             g.setPrintImage({1650, 100});
         },
         {"printX", "printY", "changed"}},
        {"current print size",
         [](auto& g) {
             g.setPrintImage({1650, 1238});
         },
         {}},
        {"print width", [](auto& g) { g.setPrintImageX(5); }, {"printX", "changed"}},
        {"interval below 1", [](auto& g) { g.setMovieInterval(0); }, {"interval", "changed"}},
        {"unknown extension", [](auto& g) { g.setMovieFileExtension("xyz"); }, {"extension", "index -1", "changed"}},
        {"extension by index",
         [bmpAt](auto& g) { g.setMovieFileExtensionIndex(bmpAt); },
         {"extension", QStringLiteral("index %1").arg(bmpAt), "changed"}},
        {"current extension", [pngAt](auto& g) { g.setMovieFileExtensionIndex(pngAt); }, {}},
        {"prefix", [](auto& g) { g.setMovieFilePrefix("run_"); }, {"prefix", "changed"}},
        {"dxf warning", [](auto& g) { g.setDXFWarning(false); }, {"dxf", "changed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from the defaults each time is what makes the "current" rows valid: they set
        // 1024 by 768, 1650 by 1238 and png again.
        GlobalPlotPageProperties g(nullptr, true);
        Recorder record(g);
        c.set(g);
        EXPECT_EQ(c.emitted, record.take());
    }
    GlobalPlotPageProperties g(nullptr, true);
    g.setMovieInterval(-4);
    EXPECT_EQ(1, g.getMovieInterval()); // the plot module divides by it
}

TEST(GlobalPlotPageProperties, imageFormatsAreLowerCaseAndOutOfRangeGivesTheFirst) {
    const QStringList formats = GlobalPlotPageProperties::getImageFormats();
    ASSERT_FALSE(formats.isEmpty());
    for (const QString& f : formats)
        EXPECT_EQ(f.toLower(), f);
    // An index on either side of the list, -1 or the size itself, falls back to the first format.
    // The opposite lookup ignores case and does not fall back: an unknown name gives -1.
    EXPECT_EQ(formats.first(), GlobalPlotPageProperties::getImageFormat(-1));
    EXPECT_EQ(formats.first(), GlobalPlotPageProperties::getImageFormat(formats.size()));
    EXPECT_EQ(formats.indexOf("png"), GlobalPlotPageProperties::getImageFormatIndex("PNG"));
    EXPECT_GE(GlobalPlotPageProperties::getImageFormatIndex("png"), 0);
    EXPECT_EQ(-1, GlobalPlotPageProperties::getImageFormatIndex("nope"));
}

// modify() takes keywords for as long as it knows them and leaves the first unknown one to the
// caller. In the second row it takes 3 + 3 + 2 = 8 words and stops before "active". If the very
// first word is unknown it returns false and has moved nothing.
TEST(GlobalPlotPageProperties, keywordsRunUntilOneIsNotKnown) {
    struct Case {
        const char* line;
        bool taken;
        int position;
    };
    const Case cases[] = {
        {"movieinterval 5 movieprefix frame_", true, 4},
        {"printsize 800 600 moviesize 640 480 movieextension bmp active on", true, 8},
        {"active on", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        GlobalPlotPageProperties g(nullptr, true);
        Words words(QString::fromLatin1(c.line));
        EXPECT_EQ(c.taken, g.modify(words));
        EXPECT_EQ(c.position, words.position());
    }
    GlobalPlotPageProperties g(nullptr, true);
    Words words("movieinterval 5 movieprefix frame_ printsize 800 600 moviesize 640 480 movieextension bmp");
    Recorder record(g);
    EXPECT_TRUE(g.modify(words));
    EXPECT_EQ(5, g.getMovieInterval());
    EXPECT_EQ("frame_", g.getMovieFilePrefix());
    EXPECT_EQ(QSize(800, 600), g.getPrintImageSize());
    EXPECT_EQ(QSize(640, 480), g.getMovieImageSize());
    EXPECT_EQ("bmp", g.getMovieFileExtension());
    // The interval, the prefix and the extension give one changed() each, the print size and the
    // movie size two each, one per dimension: 1 + 1 + 1 + 2 + 2 = 7.
    EXPECT_EQ(7, record.names.count("changed")); // moviesize: no extra changed()
    // Keywords are stricter than the setters. An interval of 0 is raised to 1 by the setter and an
    // unknown extension is accepted there, but as typed words both are errors, like a size of 0 or
    // one with its height missing.
    for (const char* bad : {"movieinterval 0", "moviesize 0 5", "movieextension doc", "printsize 10"}) {
        SCOPED_TRACE(bad);
        Words w{QString::fromLatin1(bad)};
        EXPECT_THROW(g.modify(w), morvel::ParseError);
    }
}

// Writes the block of a given stored version. Versions 0 and 1 are put together by hand, since
// save() writes the current layout, used here for version 2. The order of the fields and the
// 32-bit interval are part of the format; changing them here would stop the test from standing for
// old data.
QByteArray block(quint32 version, const GlobalPlotPageProperties& g) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    if (version == 2) {
        g.save(out);
        return bytes;
    }
    morvel3d::SaveBlock b(out, version, "GlobalPlotPageProperties");
    out << g.getPrintImageSize() << qint32(g.getMovieInterval()) << g.getMovieFileExtension() << g.getMovieImageSize()
        << g.getMovieFilePrefix();
    // Version 0 ends after the prefix; the warning flag came with version 1.
    if (version != 0) out << g.getDXFWarning();
    return bytes;
}

// The values set here differ from the defaults, so a field that restore() missed would show up as
// its default. What a version does not store must keep the default instead: the warning stays true
// from version 0, and the background stays white before version 2.
TEST(GlobalPlotPageProperties, eachStoredVersionRestoresItsFields) {
    GlobalPlotPageProperties g(nullptr, true);
    g.setPrintImage({300, 200});
    g.setMovieInterval(50);
    g.setMovieFileExtension("bmp");
    g.setMovieImageSize({64, 48});
    g.setMovieFilePrefix("x_");
    g.setDXFWarning(false);
    g.setBackground(Qt::black);
    for (const quint32 version : {0u, 1u, 2u}) {
        SCOPED_TRACE(version);
        GlobalPlotPageProperties back(nullptr, true);
        QDataStream in(block(version, g));
        back.restore(in);
        // The stream must stand exactly at the end of the block, since whatever a caller stored
        // after it is read from there.
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(QSize(300, 200), back.getPrintImageSize());
        EXPECT_EQ(50, back.getMovieInterval());
        EXPECT_EQ("bmp", back.getMovieFileExtension());
        EXPECT_EQ(QSize(64, 48), back.getMovieImageSize());
        EXPECT_EQ("x_", back.getMovieFilePrefix());
        EXPECT_EQ(version == 0, back.getDXFWarning());
        EXPECT_EQ(version == 2 ? QColor(Qt::black) : QColor(Qt::white), back.getBackground());
    }
    // a block of a zero interval from an old writer is taken as 1
    GlobalPlotPageProperties zero(nullptr, true);
    QByteArray bytes;
    {
        // The inner scope ends the block and the stream before the bytes are read back.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        morvel3d::SaveBlock b(out, 1, "GlobalPlotPageProperties");
        out << QSize(1, 1) << qint32(0) << QString("png") << QSize(-5, 5) << QString() << true;
    }
    QDataStream in(bytes);
    zero.restore(in);
    // Restored values pass through the same bounds as the setters: the interval 0 becomes 1 and
    // the width -5 becomes 0.
    EXPECT_EQ(1, zero.getMovieInterval());
    EXPECT_EQ(QSize(0, 5), zero.getMovieImageSize());
}

// User settings outlive the process, so the group is cleared before the test and again at its end;
// leftovers would otherwise decide the outcome here or elsewhere.
TEST(GlobalPlotPageProperties, settingsKeysLieInThePlotPageGroup) {
    QSettings().remove("PlotPage");
    {
        GlobalPlotPageProperties g(nullptr, true);
        g.setMovieInterval(30);
        g.setMovieImageSize({320, 240});
        g.setDXFWarning(false);
        g.store();
    }
    QSettings settings;
    EXPECT_EQ(30, settings.value("PlotPage/movie interval").toInt());
    EXPECT_EQ(QSize(320, 240), settings.value("PlotPage/movie image size").toSize());
    // Puts a value in the settings that store() would not write, to show that load() bounds what
    // it reads: -3 becomes 1.
    settings.setValue("PlotPage/movie interval", -3);
    GlobalPlotPageProperties g(nullptr, true);
    g.setMovieFilePrefix("kept_"); // no key: the value held stays
    // store() wrote this key along with the others, so it has to be removed for load() to find
    // nothing. A missing key must leave the value held, not reset it to the default.
    settings.remove("PlotPage/movie file prefix");
    g.load();
    EXPECT_EQ(1, g.getMovieInterval());
    EXPECT_EQ(QSize(320, 240), g.getMovieImageSize());
    EXPECT_FALSE(g.getDXFWarning());
    EXPECT_EQ("kept_", g.getMovieFilePrefix());
    settings.remove("PlotPage");
}

// Finds the movie panel by its title and follows the width in both directions: from the spin box
// to the property and back.
TEST(GlobalPlotPageProperties, controlsEditTheGlobalValues) {
    QWidget panel;
    GlobalPlotPageProperties g(nullptr, true);
    g.addControls(&panel, true);
    QStringList titles;
    morvel3d::AttributeWidget* movie = nullptr;
    // Direct children only, because panels are nested: "Size" inside "Movie" is an AttributeWidget
    // too and would otherwise turn up among the titles.
    for (auto* w : panel.findChildren<morvel3d::AttributeWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        titles << w->title();
        if (w->title() == "Movie") movie = w;
    }
    EXPECT_TRUE(titles.contains("Print Size"));
    EXPECT_TRUE(titles.contains("DXF Warning"));
    ASSERT_NE(nullptr, movie);
    ASSERT_EQ(4, movie->contentCount());
    // The size is the third of the four entries in the movie panel, and its first tool is the
    // width. The null checks stop the test if that order changes.
    auto* size = qobject_cast<morvel3d::AttributeWidget*>(movie->contentAt(2));
    ASSERT_NE(nullptr, size);
    EXPECT_EQ("Size", size->title());
    auto* width = qobject_cast<QSpinBox*>(size->toolAt(0));
    ASSERT_NE(nullptr, width);
    width->setValue(333);
    EXPECT_EQ(333, g.getMovieImageSizeX());
    // The opposite direction: a value set in code must appear in the spin box without the panel
    // being built again.
    g.setMovieImageSizeX(44);
    EXPECT_EQ(44, width->value());
}

} // namespace
