// The PLOT command's view forms: views found by plot id or by name (quotes
// and case ignored) or made where the command may make them, copies of
// settings and plot items, creation, activation, renaming, clearing,
// resetting and destruction, and the messages of refused commands; plot
// items added, changed and removed, and plot items and cross sections
// replacing the base page's items only once the whole command was read;
// the file writes, and their failures reported without a box.

#include "support/EntityProbes.h"
#include "support/PlotModuleFixture.h"

#include "CutPlaneRegistryGui.h"
#include "GlobalPlotPageProperties.h"
#include "PlotModule.h"
#include "PlotPage.h"
#include "PlotPageProperties.h"

#include "brandol/View.h"
#include "cassel/ClipBoxList.h"
#include "cassel/CutPlaneList.h"
#include "cassel/CutPlaneObject.h"
#include "cassel/PlotItem.h"
#include "cassel/PlotItemRegistry.h"
#include "gorsk/Exception.h"
#include "morvel/IParse.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

using morvel3d::PlotItem;
using morvel3d::PlotModule;
using morvel3d::PlotPage;
using testsupport::Words;

// Feeds PLOT command lines to the plot module and compares the pages, settings, files and messages
// that result. A line goes through plot(), which hands the words to the module, or through
// failure(), which turns the outcome into a text that a table row can hold. The rows of a table
// run in order on the same pages, so a row starts from what the rows before it left, and moving or
// inserting one changes the expected values after it. Commands without a view act on the current
// page, which creating or showing a view changes. Item is a minimal plot item whose type is just a
// text, so one class can stand for several item types.
class Item : public PlotItem {
public:
    explicit Item(QObject* parent = nullptr, QString type = QStringLiteral("Probe"))
        : PlotItem(parent), type_(std::move(type)) {}
    QString getTypeName() const override { return type_; }
    QString getTypeNameString() const override { return type_ + QStringLiteral(" Item"); }
    PlotItem* getClone(QObject* parent) const override { return new Item(parent, type_); }

private:
    QString type_;
};

class PlotCommandTest : public testsupport::PlotModuleFixture {
protected:
    // The words after PLOT, as the kernel hands them on.
    void plot(const QString& line) {
        // The command word is put in front and then skipped by setting the position to 1, so the
        // module starts reading at the first word after it.
        Words words(QStringLiteral("PLOT ") + line);
        words.setPosition(1);
        module_->plotCommand(words);
    }
    // An empty result means that the command succeeded. Parse errors are reduced to their code,
    // other exceptions give their message. In the tables code 1 comes from a line that ends too
    // early, 2 from a word that does not fit and 3 from a number out of range; a bare \"clip\"
    // also gives 2.
    QString failure(const QString& line) {
        try {
            plot(line);
        } catch (const morvel::ParseError& e) {
            return QStringLiteral("parse error %1").arg(e.code());
        } catch (const Exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }
    static void addItems(PlotPage* page, int n) {
        for (int i = 0; i < n; ++i)
            page->addItem(new Item);
    }
};

TEST_F(PlotCommandTest, createsViewsByIdAndByNameAndClearsAViewThatExists) {
    plot(QStringLiteral("create view 5"));
    PlotPage* five = module_->findPlotPageById(5);
    ASSERT_NE(five, nullptr);
    // The id does not enter the name: view 5 is the first to get a generated name and so becomes
    // View001. Its file is written at once, as the next check shows.
    EXPECT_EQ(five->getShortName(), QStringLiteral("View001"));
    EXPECT_TRUE(QFile::exists(QStringLiteral("View001.plt")));
    EXPECT_EQ(PlotPage::current_, five);

    addItems(five, 2);
    five->getView()->setMagnification(3.0);
    // The base page is made current first, so that the second create has to bring view 5 back to
    // the front.
    PlotPage::base_->setActive(true);
    plot(QStringLiteral("create view 5"));
    // The same pointer shows that the page is kept and emptied, not replaced, so pointers held
    // elsewhere stay valid. Its items and its magnification are both reset.
    EXPECT_EQ(module_->findPlotPageById(5), five);
    EXPECT_EQ(five->getPlotItemList().size(), 0);
    EXPECT_DOUBLE_EQ(five->getView()->getMagnification(), 1.0);
    EXPECT_EQ(PlotPage::current_, five);

    // a name is the plot file's base name with the plot suffix
    plot(QStringLiteral("create view mine"));
    // Searching in capitals for a view created in small letters shows that the lookup ignores
    // case.
    PlotPage* mine = module_->findPlotPageByShortName(QStringLiteral("MINE"));
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->getFullPathName(), QDir(dir_.path()).absoluteFilePath(QStringLiteral("mine.plt")));
    EXPECT_TRUE(QFile::exists(QStringLiteral("mine.plt")));
    EXPECT_EQ(PlotPage::current_, mine);

    // no view: a new page under a generated name
    plot(QStringLiteral("create"));
    // View001 is taken, so the next generated name is View002. View001 was created first but is
    // listed after the others, so the list is not in order of creation.
    EXPECT_EQ(shortNames(), (QStringList{"Base", "mine", "View002", "View001"}));
}

TEST_F(PlotCommandTest, findsViewsByIdOrByNameInQuotesIgnoringCase) {
    plot(QStringLiteral("create view sketch"));
    PlotPage* sketch = module_->findPlotPageByShortName(QStringLiteral("sketch"));
    ASSERT_NE(sketch, nullptr);
    // The rows that go back to view 1 make each following lookup change the page; otherwise a
    // command that did nothing could pass. The last row finds the named view by id 2, which it
    // received because the base page holds 1.
    const struct {
        const char* line;
        PlotPage* expected;
    } cases[] = {
        {"current view 1", PlotPage::base_}, {"current view SKETCH", sketch},     {"current view 1", PlotPage::base_},
        {"current view 'Sketch'", sketch},   {"current view 1", PlotPage::base_}, {"current view 2", sketch},
    };
    for (const auto& c : cases) {
        plot(QString::fromLatin1(c.line));
        EXPECT_EQ(PlotPage::current_, c.expected) << c.line;
    }
}

TEST_F(PlotCommandTest, copiesSettingsOrItemsOrBothIntoANewOrANamedView) {
    // Three items and a movie flag that is on make the two halves of a copy tell apart: the item
    // count shows the items, the flag shows the settings.
    addItems(PlotPage::base_, 3);
    PlotPage::base_->getProperties()->setMovie(true);

    // one view only: a new page under a generated name takes both
    plot(QStringLiteral("copy view 1"));
    PlotPage* copy = module_->findPlotPageByShortName(QStringLiteral("View001"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getPlotItemList().size(), 3);
    EXPECT_TRUE(copy->getProperties()->getMovie());

    // The first row creates view 7 with the items only, so its flag stays off. The second empties
    // it and copies just the settings, giving 0 items and the flag on. The last two copy both, and
    // the count stays at 3, not 6, because the target's items are replaced.
    const struct {
        const char* before;
        const char* line;
        int items;
        bool movie;
    } cases[] = {
        {"", "copy view 1 view 7 items", 3, false},
        {"clear view 7", "copy view 1 view 7 settings", 0, true},
        {"", "copy view 1 view 7", 3, true},
        {"", "copy view 1 view 7 both", 3, true}, // replaced, not doubled
    };
    for (const auto& c : cases) {
        // The preparing command goes through plot(), not failure(), so an error in it ends the
        // test instead of being mistaken for the row's result.
        if (*c.before) plot(QString::fromLatin1(c.before));
        plot(QString::fromLatin1(c.line));
        PlotPage* seven = module_->findPlotPageById(7);
        ASSERT_NE(seven, nullptr) << c.line;
        EXPECT_EQ(seven->getPlotItemList().size(), c.items) << c.line;
        EXPECT_EQ(seven->getProperties()->getMovie(), c.movie) << c.line;
    }
    // a view copied onto itself stays as it was
    plot(QStringLiteral("copy view 1 view 1"));
    // A copy replaces the items of its target, so copying a page onto itself could empty the
    // source before it is read. The count of 3 shows that this case is left alone.
    EXPECT_EQ(PlotPage::base_->getPlotItemList().size(), 3);
}

TEST_F(PlotCommandTest, renamesByIdOrNameAndRefusesTheBaseAndTakenIds) {
    plot(QStringLiteral("create view 2"));
    PlotPage* two = module_->findPlotPageById(2);
    ASSERT_NE(two, nullptr);
    // A number as the last word changes the id, any other word changes the name. Giving a view its
    // own id is accepted, not reported as taken. From the fourth row on the view is called sketch,
    // and the fifth finds it by that name.
    const struct {
        const char* line;
        const char* failure;
        int id;
        const char* name;
    } cases[] = {
        {"rename view 2 2", "", 2, "View001"},
        {"rename view 2 1", "Plot IDs must be unique.", 2, "View001"},
        {"rename view 2 -4", "Plot IDs must be positive.", 2, "View001"},
        {"rename view 2 sketch", "", 2, "sketch"},
        {"rename view sketch 9", "", 9, "sketch"},
        {"rename view 1 other", "Cannot rename Base view.", 9, "sketch"},
        {"rename view 9", "parse error 1", 9, "sketch"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure(QString::fromLatin1(c.line)), QString::fromLatin1(c.failure)) << c.line;
        // Id and name are compared after refused rows too, so a rename that fails must not have
        // changed either of them.
        EXPECT_EQ(two->getPlotId(), c.id) << c.line;
        EXPECT_EQ(two->getShortName(), QString::fromLatin1(c.name)) << c.line;
    }
}

TEST_F(PlotCommandTest, clearsResetsAndDestroysTheViewOrTheCurrentPage) {
    plot(QStringLiteral("create view 3"));
    PlotPage* three = module_->findPlotPageById(3);
    ASSERT_NE(three, nullptr);
    addItems(three, 2);
    addItems(PlotPage::base_, 1);
    three->getView()->setMagnification(2.0);

    plot(QStringLiteral("clear view 1"));
    EXPECT_EQ(PlotPage::base_->getPlotItemList().size(), 0);
    // Naming view 1 limits the command to that page, although view 3 is the current one.
    EXPECT_EQ(three->getPlotItemList().size(), 2);
    plot(QStringLiteral("show"));
    plot(QStringLiteral("reset"));
    // No view is given, so the command falls back to the current page, view 3, whose magnification
    // was set to 2 above.
    EXPECT_DOUBLE_EQ(three->getView()->getMagnification(), 1.0);
    plot(QStringLiteral("clear"));
    EXPECT_EQ(three->getPlotItemList().size(), 0);

    plot(QStringLiteral("destroy view 1"));
    // Pages are deleted later, through the event queue, and no event loop runs in the test.
    // Delivering the deferred deletions by hand makes a page that was wrongly scheduled disappear
    // before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Destroying the base page is neither an error nor does it remove the page: the command passes
    // and the page stays.
    EXPECT_NE(PlotPage::base_, nullptr);
    plot(QStringLiteral("destroy"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The pointer to view 3 dangles once the deletion was delivered, so the page is looked up by
    // id.
    EXPECT_EQ(module_->findPlotPageById(3), nullptr);
    EXPECT_EQ(shortNames(), QStringList{"Base"});
}

TEST_F(PlotCommandTest, refusedCommandsSayWhyAndLeaveTheCallersLineAlone) {
    // A bare \"copy\" runs out of words and is a parse error, while \"copy settings\" has read its
    // option and then misses the view, which has a message of its own.
    const struct {
        const char* line;
        const char* failure;
    } cases[] = {
        {"current view 9", "Failed to find view 9."},
        {"current view nope", "Failed to find view nope."},
        {"current view", "parse error 1"},
        {"copy", "parse error 1"},
        {"copy settings", "View specification (View xxx) required."},
        {"copy view 4 view 1", "Failed to find view 4."},
        {"create view -2", "Plot IDs must be positive."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(QString::fromLatin1(c.line)), QString::fromLatin1(c.failure)) << c.line;
    // Only the base page is left, so the refused create with a negative id made no page before it
    // failed.
    EXPECT_EQ(shortNames(), QStringList{"Base"});

    Words words(QStringLiteral("PLOT create view 4"));
    words.setPosition(1);
    module_->plotCommand(words);
    // The module reads the words to their end but must leave the caller's position where it was,
    // at 1.
    EXPECT_EQ(words.position(), 1);
}

TEST_F(PlotCommandTest, setsGlobalAndViewPropertiesAndCutsAndClipsTheView) {
    plot(QStringLiteral("create view 2"));
    PlotPage* two = module_->findPlotPageById(2);
    ASSERT_NE(two, nullptr);
    auto* global = morvel3d::GlobalPlotPageProperties::global_;
    ASSERT_NE(global, nullptr);
    // The print size is global and would carry over into other tests, so it is remembered here and
    // put back at the end.
    const QSize print = global->getPrintImageSize();
    // The keyword is asked from the registry, so the test does not depend on how the first cut
    // plane is called.
    const QString plane = module_->getCutPlaneRegistry()->get(0)->getKeyword();
    // One line may mix global and view settings: the first row sets the shared print size and the
    // flag of view 1. Without a view, the second row changes view 2, the current one. The third
    // row fails on its last word and still leaves the flag off, as settings take effect while they
    // are read. A print size without its height changes nothing.
    const struct {
        QString line;
        const char* failure;
        QSize print;
        bool baseMovie, twoMovie;
        int basePlanes, twoPlanes, twoBoxes;
    } cases[] = {
        {"set printsize 800 600 view 1 movieactive on", "", {800, 600}, true, false, 0, 0, 0},
        {"set movieactive on", "", {800, 600}, true, true, 0, 0, 0},
        {"set view 2 movieactive off bogus", "parse error 2", {800, 600}, true, false, 0, 0, 0},
        {"set printsize 900", "parse error 1", {800, 600}, true, false, 0, 0, 0},
        {"cut " + plane, "", {800, 600}, true, false, 0, 1, 0},
        {"cut view 1 " + plane + " " + plane, "", {800, 600}, true, false, 2, 1, 0},
        {"cut view 1 clear", "", {800, 600}, true, false, 0, 1, 0},
        {"cut bogus", "parse error 2", {800, 600}, true, false, 0, 1, 0},
        {"clip box box", "", {800, 600}, true, false, 0, 1, 2},
        {"clip view 2 clear", "", {800, 600}, true, false, 0, 1, 0},
        {"clip", "parse error 2", {800, 600}, true, false, 0, 1, 0},
    };
    // The columns cover both pages, so a row also shows what it must not touch. Cut planes add up,
    // one for each keyword: two for view 1 while view 2 keeps its single one. \"clear\" removes
    // only those of the page it names, and \"clip box box\" adds two boxes to the current page.
    for (const auto& c : cases) {
        EXPECT_EQ(failure(c.line), QString::fromLatin1(c.failure)) << c.line.toStdString();
        EXPECT_EQ(global->getPrintImageSize(), c.print) << c.line.toStdString();
        EXPECT_EQ(PlotPage::base_->getProperties()->getMovie(), c.baseMovie) << c.line.toStdString();
        EXPECT_EQ(two->getProperties()->getMovie(), c.twoMovie) << c.line.toStdString();
        EXPECT_EQ(PlotPage::base_->getCutPlaneList()->size(), c.basePlanes) << c.line.toStdString();
        EXPECT_EQ(two->getCutPlaneList()->size(), c.twoPlanes) << c.line.toStdString();
        EXPECT_EQ(two->getClipBoxList()->size(), c.twoBoxes) << c.line.toStdString();
    }
    global->setPrintImage(print); // the settings outlive the module
}

// The writes that need no drawn frame; the image writes' parameters are
// read before anything is drawn.
TEST_F(PlotCommandTest, writesTheViewToDrawingsAndCommandFiles) {
    // The writes below name no view and so use the current page, here the base page.
    PlotPage::base_->setActive(true);
    // A width of 15 is refused as out of range, while 64 by 48 is read and only the word after it
    // fails. The DXF name gets its suffix added, so \"drawing\" becomes drawing.dxf. An export
    // without a name goes to commands.dat, and a missing folder is an error and is not created.
    const struct {
        const char* line;
        QString failure;
        const char* file;
    } cases[] = {
        {"bitmap size 15 48", "parse error 3", ""},
        {"bitmap filename", "parse error 1", ""},
        {"bitmap size 64 48 bogus", "parse error 2", ""},
        {"svg size 64", "parse error 1", ""},
        {"postscript paper 8.5", "parse error 1", ""},
        {"dxf filename drawing", "", "drawing.dxf"},
        {"dxf filename missing/drawing", "Error generating DXF file.", ""},
        {"export commands", "", "commands.dat"},
        {"export missing/commands.dat", "Unable to open file missing/commands.dat.", ""},
        {"-whatsthis", "", "whatsthis.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure(QString::fromLatin1(c.line)), c.failure) << c.line;
        if (*c.file) {
            EXPECT_TRUE(QFile::exists(QString::fromLatin1(c.file))) << c.line;
        }
    }
    // Listing the whole folder, sorted by name, also proves that none of the refused rows left a
    // file behind.
    EXPECT_EQ(QDir().entryList(QDir::Files, QDir::Name), QStringList({"commands.dat", "drawing.dxf", "whatsthis.txt"}));
    QFile commands(QStringLiteral("commands.dat"));
    ASSERT_TRUE(commands.open(QIODevice::ReadOnly | QIODevice::Text));
    EXPECT_TRUE(commands.readAll().startsWith("plot create"));
    QFile whatsThis(QStringLiteral("whatsthis.txt"));
    ASSERT_TRUE(whatsThis.open(QIODevice::ReadOnly | QIODevice::Text));
    // Only the beginning is compared, since the text after it changes with the day.
    EXPECT_TRUE(whatsThis.readAll().startsWith("Today is: "));
}

// Where no frame can be drawn (no OpenGL off screen), an image write is the
// command's failure: no box (nobody is there to answer it), no file, and a
// movie frame keeps the page's index. display_render_tests writes them.
TEST_F(PlotCommandTest, anImageThatCannotBeDrawnFailsTheCommandWithoutABox) {
    PlotPage* page = PlotPage::base_;
    page->setActive(true);
    // A null image means that no frame could be drawn. Where drawing works the failures below
    // cannot occur, so the test is skipped there.
    if (!page->renderToImage(QSize(64, 48)).isNull()) GTEST_SKIP() << "this platform draws off screen";
    const QString noImage =
        QStringLiteral("Failed to generate bitmap image, the size might be too large for your system.");
    // The vector formats fail with the bitmap message as well, so they depend on the same drawn
    // frame.
    for (const char* line : {"bitmap", "bitmap size 64 48 filename shot", "svg filename pic size 64 48",
                             "postscript filename page size 64 48", "postscript manual", "hardcopy"})
        EXPECT_EQ(failure(QString::fromLatin1(line)), noImage) << line;
    // Drawing is impossible here too, yet the message is about the extension: the file name is
    // checked before a frame is asked for.
    EXPECT_TRUE(failure(QStringLiteral("bitmap filename shot.xyz"))
                    .startsWith(QStringLiteral("Extension does not match any supported file format.")));

    // A start value other than 0 makes both a reset and an advance of the index visible. It has to
    // stay at 4, so that the next successful frame leaves no gap in the numbering.
    page->getProperties()->setNextMovieIndex(4);
    QString text;
    EXPECT_FALSE(page->createMovieImage(&text));
    EXPECT_EQ(text, noImage);
    EXPECT_EQ(page->getProperties()->getNextMovieIndex(), 4);
    EXPECT_EQ(QDir().entryList(QDir::Files), QStringList());
}

// The page's items as type names, "-" after an inactive one.
QString itemsOf(const PlotPage* page) {
    QStringList names;
    const auto& items = page->getPlotItemList();
    // Items are listed in page order, which is also the order in which the commands number them,
    // starting at 1.
    for (int i = 0; i < items.size(); ++i)
        names << items.get(i)->getTypeName() + (items.get(i)->isActive() ? QString() : QStringLiteral("-"));
    return names.join(QLatin1Char(' '));
}

// Items of the types Probe and Marker, by their keywords.
class PlotItemCommandTest : public PlotCommandTest {
protected:
    // Both prototypes are of the same class and differ only in their type text. The commands write
    // these types in small letters.
    PlotItemCommandTest() {
        registry_.registerPrototype(new Item(nullptr, QStringLiteral("Probe")));
        registry_.registerPrototype(new Item(nullptr, QStringLiteral("Marker")));
    }
    // The module is not given this registry, yet its commands find the types in it, so it has to
    // live as long as lines are run.
    morvel3d::PlotItemRegistry registry_;
};

TEST_F(PlotItemCommandTest, addsModifiesAndSubtractsItemsOfTheView) {
    plot(QStringLiteral("create view 2"));
    PlotPage* two = module_->findPlotPageById(2);
    ASSERT_NE(two, nullptr);
    // Positions count from 1: \"subtract 2\" turns Probe Marker Probe into Probe Probe, after
    // which 3 is out of range. \"add view 1 probe bogus\" adds nothing, although its first item is
    // valid, so the line is read whole before the page changes. Modify needs the position and the
    // type, and a type that is not the one found at that position is refused.
    const struct {
        const char* line;
        const char* failure;
        const char* base;
        const char* two;
    } cases[] = {
        {"add probe", "", "", "Probe"},
        {"add view 1 probe marker off", "", "Probe Marker-", "Probe"},
        {"add", "parse error 1", "Probe Marker-", "Probe"},
        {"add bogus", "parse error 2", "Probe Marker-", "Probe"},
        {"add view 1 probe bogus", "parse error 2", "Probe Marker-", "Probe"},
        {"add marker probe", "", "Probe Marker-", "Probe Marker Probe"},
        {"subtract 2", "", "Probe Marker-", "Probe Probe"},
        {"subtract 3", "parse error 3", "Probe Marker-", "Probe Probe"},
        {"modify view 1 2 marker on", "", "Probe Marker", "Probe Probe"},
        {"modify 1 probe off", "", "Probe Marker", "Probe- Probe"},
        {"modify view 1 1 marker off", "Mismatched PlotItem type.", "Probe Marker", "Probe- Probe"},
        {"modify 1", "parse error 1", "Probe Marker", "Probe- Probe"},
        {"modify 1 bogus", "parse error 2", "Probe Marker", "Probe- Probe"},
        {"modify 3 probe", "parse error 3", "Probe Marker", "Probe- Probe"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure(QString::fromLatin1(c.line)), QString::fromLatin1(c.failure)) << c.line;
        // Both pages are compared after each row, so an item that landed on the wrong page is
        // noticed.
        EXPECT_EQ(itemsOf(PlotPage::base_), QString::fromLatin1(c.base)) << c.line;
        EXPECT_EQ(itemsOf(two), QString::fromLatin1(c.two)) << c.line;
    }
}

TEST_F(PlotItemCommandTest, itemsAndCrossSectionsAloneReplaceTheBasePagesItemsOnlyWhenReadWhole) {
    // Items replace what the page had, while cross sections add up: the count goes from 0 to 1
    // with \"xsection probe\" and to 2 with \"marker xsection\". The row ending in \"junk\"
    // already holds a valid section and a valid item, but neither reaches the page because the
    // line fails before its end.
    const struct {
        const char* line;
        const char* failure;
        const char* base;
        int planes;
    } cases[] = {
        {"probe", "", "Probe", 0},
        {"marker off probe", "", "Marker- Probe", 0},
        {"probe bogus", "parse error 2", "Marker- Probe", 0},
        {"xsection probe", "", "Probe", 1},
        {"xsection marker xsection junk", "parse error 2", "Probe", 1},
        {"bogus", "parse error 2", "Probe", 1},
        {"marker xsection", "", "Marker", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure(QString::fromLatin1(c.line)), QString::fromLatin1(c.failure)) << c.line;
        EXPECT_EQ(itemsOf(PlotPage::base_), QString::fromLatin1(c.base)) << c.line;
        EXPECT_EQ(PlotPage::base_->getCutPlaneList()->size(), c.planes) << c.line;
    }
}

// Libraries are named inside the program's folder; a library that cannot
// be loaded, and an automatic load's warnings, are the command's failure
// (no box: nobody is there to answer it).
TEST_F(PlotItemCommandTest, loadsLibrariesOnlyFromTheProgramsFolderAndReportsWhatFailed) {
    // The refusals differ by reason: a plain name is looked up and reported as not found, an
    // absolute path is not accepted as a name at all, and a path leading upwards is reported as
    // lying outside the folder.
    const struct {
        const char* line;
        const char* failure;
    } cases[] = {
        {"load", "parse error 1"},
        {"load nowhere.so", "nowhere.so was not found in the program's folder."},
        {"load /tmp/any.so 2", "\"/tmp/any.so\" is not a name in the program's folder."},
        {"load automatic ../outside", "\"../outside\" lies outside the program's folder."},
        {"load automatic no\\such\\folder", ""}, // no library there, nothing to say
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(QString::fromLatin1(c.line)), QString::fromLatin1(c.failure)) << c.line;
    // The two prototypes are those registered in the constructor, so none of the lines added a
    // type.
    EXPECT_EQ(registry_.prototypes().size(), 2);
}

} // namespace
