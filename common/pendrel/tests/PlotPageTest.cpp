// Plot pages and their display properties: the movie index rule, the
// display keywords and their command words, the properties' block and
// settings; the page registry, the base page, the modified state, names,
// and the plot file with the files it refuses, leaving the page as it was.

#include "support/EntityProbes.h"
#include "support/ModalAnswer.h"
#include "support/QtPrinters.h"

#include "GlobalPlotPageProperties.h"
#include "Legend.h"
#include "PlotPage.h"
#include "PlotPageProperties.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "morvel/IParse.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using morvel3d::Legend;
using morvel3d::PlotPage;
using morvel3d::PlotPageProperties;
using testsupport::saved;
using testsupport::Words;

// Runs the test in a fresh current directory.
class InTemporaryDirectory {
public:
    // The members are built in declared order, so dir_ exists before this body makes it current,
    // and old_ has by then recorded where the process started.
    InTemporaryDirectory() : old_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    // Going back to old_ comes first: the body runs before dir_ is destroyed, so the folder is no
    // longer the current one when QTemporaryDir removes it.
    ~InTemporaryDirectory() { QDir::setCurrent(old_); }
    // Gives the absolute name that a relative file name such as "View1.plt" resolves to while dir_
    // is current, which is what the page tests compare getFullPathName() with.
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString old_;
};

TEST(PlotPageProperties, nextMovieIndexStaysWithinTheFourDigits) {
    struct Case {
        int value, stored;
    };
    // A negative index is stored as 0, and a larger one keeps its last four digits: 12345 becomes
    // 2345 and 10000 becomes 0. Both 1 and 9999 are stored unchanged.
    const Case cases[] = {{-5, 0}, {10000, 0}, {12345, 2345}, {9999, 9999}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        PlotPageProperties p(nullptr, false);
        // A new object already holds 1, so without this step the case {1, 1} would be no change
        // and give no signal. 42 differs from the stored result of every case.
        p.setNextMovieIndex(42);
        QSignalSpy index(&p, &PlotPageProperties::nextMovieIndexChanged), changed(&p, &PlotPageProperties::changed);
        p.setNextMovieIndex(c.value);
        EXPECT_EQ(c.stored, p.getNextMovieIndex());
        EXPECT_EQ(1, index.count());
        EXPECT_EQ(0, changed.count()); // the index never marks the page changed
        // Setting the value already held is silent, so the count stays at the one signal from the
        // first call.
        p.setNextMovieIndex(c.stored);
        EXPECT_EQ(1, index.count());
    }
}

TEST(PlotPageProperties, switchesSignalOnceForANewValue) {
    PlotPageProperties p(nullptr, false);
    QSignalSpy movie(&p, &PlotPageProperties::movieChanged), target(&p, &PlotPageProperties::targetChanged),
        changed(&p, &PlotPageProperties::changed);
    p.setMovie(true);
    p.setMovie(true);
    p.setTarget(true); // already on
    p.setTarget(false);
    EXPECT_EQ(1, movie.count());
    EXPECT_EQ(1, target.count());
    // One change comes from the movie and one from the target. The repeated setMovie(true) and the
    // setTarget(true) on a switch that was already on add nothing.
    EXPECT_EQ(2, changed.count());
    p.getJobTitle()->setText("Dam A");
    p.getLegend()->setWidth(30);
    EXPECT_EQ(4, changed.count()); // the titles and the legend re-emit
}

TEST(PlotPageProperties, startsWithBothTitlesOffInArial12) {
    PlotPageProperties p(nullptr, false);
    // A title that was never set shows its own name as its text, so the same string serves as the
    // trace label and the expected value.
    const std::pair<morvel3d::AttText*, const char*> titles[] = {{p.getJobTitle(), "Job Title"},
                                                                 {p.getViewTitle(), "View Title"}};
    for (const auto& [title, text] : titles) {
        SCOPED_TRACE(text);
        EXPECT_EQ(text, title->getText());
        EXPECT_FALSE(title->getBool());
        EXPECT_EQ(12, title->getSize());
        EXPECT_EQ("Arial", title->getFont().family());
    }
    EXPECT_TRUE(p.getTarget());
    EXPECT_FALSE(p.getMovie());
    EXPECT_EQ(1, p.getNextMovieIndex());
}

TEST(PlotPageProperties, theDefaultIsRegisteredUntilItGoes) {
    // Both objects are made with new because the test is about the order in which they go; the
    // second is registered over the first while the first is still alive.
    auto* first = new PlotPageProperties(nullptr, true);
    EXPECT_EQ(first, PlotPageProperties::default_);
    auto* second = new PlotPageProperties(nullptr, true);
    EXPECT_EQ(second, PlotPageProperties::default_);
    delete first; // no longer the default: leaves it alone
    EXPECT_EQ(second, PlotPageProperties::default_);
    // This one is still the registered default, so its destruction must clear the static pointer,
    // or later users would reach a deleted object.
    delete second;
    EXPECT_EQ(nullptr, PlotPageProperties::default_);
}

TEST(PlotPageProperties, displayKeywordsOneAtATime) {
    struct Case {
        const char* line;
        bool matched;
        int position;
    };
    // The position is the number of words taken. "index 25000" takes 2, while "jobtitle on text
    // Dam" takes 4 because the title reads its own words within the same call. An unknown keyword
    // returns false and takes none, so another reader could still try it.
    const Case cases[] = {
        {"index 25000", true, 2},          {"movieactive on", true, 2}, {"update off", true, 2},
        {"background red", true, 2},       {"active off", true, 2},     {"legend off", true, 2},
        {"jobtitle on text Dam", true, 4}, {"bogus on", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        PlotPageProperties p(nullptr, false);
        Words words(QString::fromLatin1(c.line));
        EXPECT_EQ(c.matched, p.modify(words));
        EXPECT_EQ(c.position, words.position());
    }
    PlotPageProperties p(nullptr, false);
    Words words("index 25000 movieactive on background red jobtitle on text Dam legend off active off");
    // Each call handles one keyword with its arguments, so the loop runs until modify() returns
    // false. That happens at an unknown word as well as at the end, which is why atEnd() is
    // checked afterwards.
    while (p.modify(words)) {
    }
    EXPECT_TRUE(words.atEnd());
    // The keyword follows the same rule as the setter: 25000 keeps its last four digits, 5000.
    EXPECT_EQ(5000, p.getNextMovieIndex());
    EXPECT_TRUE(p.getMovie());
    EXPECT_EQ(QColor(Qt::red), p.getBackground());
    EXPECT_EQ("Dam", p.getJobTitle()->getText());
    EXPECT_TRUE(p.getJobTitle()->getBool());
    EXPECT_FALSE(p.getLegend()->getShow());
    EXPECT_FALSE(p.getActive());

    // A known keyword whose argument is missing is an error and not a mere mismatch: modify()
    // throws where it would return false for an unknown word.
    Words empty("outline");
    try {
        p.modify(empty);
        ADD_FAILURE() << "no error";
    } catch (const morvel::ParseError& e) {
        EXPECT_EQ(2, e.code());
    }
}

TEST(PlotPageProperties, commandWordsReadBackGiveTheSameProperties) {
    PlotPageProperties fresh(nullptr, false);
    const QStringList words = fresh.getCommandSwitches();
    // The fatal form stops the test here if the list is too short, before the fixed positions
    // below are read.
    ASSERT_GE(words.size(), 3);
    EXPECT_EQ("update on", words[0]);
    EXPECT_EQ("background white", words[1]);
    EXPECT_EQ("outline", words[2]);
    // The entry is searched for because its place depends on how many words the parts before it
    // write. indexOf() gives -1 when it is missing, and the assertion then stops the test before
    // mid() is used.
    const int movie = words.indexOf("movieactive");
    ASSERT_GE(movie, 0);
    // List entries are not single words: the switch and its state are two entries, while "index 1"
    // is one entry holding two words.
    EXPECT_EQ((QStringList{"movieactive", "off", "index 1"}), words.mid(movie, 3));
    EXPECT_EQ("active on", words.last());

    PlotPageProperties p(nullptr, false);
    // These values differ from the ones a new object starts with, so a word that is lost on the
    // way back shows up as a difference between the two lists.
    p.setMovie(true);
    p.setNextMovieIndex(77);
    p.setBackground(QColor(10, 20, 30));
    p.getViewTitle()->setBool(true);
    p.getViewTitle()->setText("North");
    p.getLegend()->setPlacement(Legend::Right);
    PlotPageProperties back(nullptr, false);
    Words parse(testsupport::commandWords(p.getCommandSwitches()));
    while (back.modify(parse)) {
    }
    EXPECT_TRUE(parse.atEnd());
    // Comparing the two command lists covers every property that the commands can express, without
    // naming each one here.
    EXPECT_EQ(p.getCommandSwitches(), back.getCommandSwitches());
    EXPECT_TRUE(fresh.getHelp().first().startsWith("[WHERE] (display)"));
    // The help holds more lines than the legend's help alone, so the page's own keywords are
    // described too.
    EXPECT_GT(fresh.getHelp().size(), fresh.getLegend()->getHelp().size());
}

TEST(PlotPageProperties, blockRoundTripAndTheTargetOfOlderBlocks) {
    PlotPageProperties p(nullptr, false);
    p.setMovie(true);
    p.setNextMovieIndex(321);
    p.setTarget(false);
    p.setAutoUpdate(false);
    p.getJobTitle()->setText("Job");
    p.getLegend()->setViewInfo(true);
    PlotPageProperties back(nullptr, false);
    {
        QDataStream in(saved(p));
        back.restore(in);
        // Reaching the end shows that restore() read exactly what save() wrote. Bytes left over
        // would be taken as the start of whatever follows in a longer stream, such as the page's
        // own block in a plot file.
        EXPECT_TRUE(in.atEnd());
    }
    EXPECT_EQ(p.getCommandSwitches(), back.getCommandSwitches());
    EXPECT_FALSE(back.getTarget());

    // version 0: everything but the target; an index out of range is taken
    // by the setter rule
    for (const quint32 version : {0u, 1u}) {
        SCOPED_TRACE(version);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // The qualified name turns off virtual dispatch, so just the base class part is
            // written. A plain save() would also add the current block, and the old layout could
            // not be built by hand after it.
            static_cast<const morvel3d::DisplayProperties&>(p).morvel3d::DisplayProperties::save(out);
            morvel3d::SaveBlock block(out, version, "PlotPageProperties");
            // The order from here on is the file format: legend, movie switch, index, job title,
            // view title and, from version 1, the target. The reader has no field names to go by,
            // so a change of order breaks existing files.
            p.getLegend()->save(out);
            // The index is written straight to the stream because the setter would have reduced it
            // first. Reading 12345 back as 2345 shows that restore() applies the four digit rule
            // itself.
            out << true << qint32(12345);
            p.getJobTitle()->save(out);
            p.getViewTitle()->save(out);
            // False is the opposite of the starting value, so version 1 must read back false and
            // version 0, which has no such field, true.
            if (version != 0) out << false;
        }
        PlotPageProperties old(nullptr, false);
        QDataStream in(bytes);
        old.restore(in);
        EXPECT_EQ(version == 0, old.getTarget());
        EXPECT_EQ(2345, old.getNextMovieIndex());
        EXPECT_TRUE(old.getMovie());
    }
}

TEST(PlotPageProperties, settingsWithoutKeysGiveTheDefaultsNotTheValuesHeld) {
    // Settings outlive the process, so values left by an earlier run are removed before the
    // defaults are tested.
    QSettings().remove("PlotPage");
    PlotPageProperties p(nullptr, false);
    // The object is first moved away from its defaults. A load() that skipped missing keys would
    // leave these three values in place and fail the checks below.
    p.setMovie(true);
    p.setNextMovieIndex(50);
    p.setTarget(false);
    p.load();
    EXPECT_FALSE(p.getMovie());
    EXPECT_EQ(1, p.getNextMovieIndex());
    EXPECT_TRUE(p.getTarget());

    p.setNextMovieIndex(8);
    p.getLegend()->setPlacement(Legend::Right);
    p.getViewTitle()->setText("Section");
    p.store();
    // A second QSettings object in the same process sees what store() wrote at once, so no sync()
    // is needed before reading.
    QSettings settings;
    EXPECT_EQ(8, settings.value("PlotPage/next movie index").toInt());
    // The placement is kept as a number, and Legend::Right is stored as 1. Renumbering the
    // enumeration would change the meaning of settings already stored.
    EXPECT_EQ(1, settings.value("PlotPage/Legend/placement").toInt());
    PlotPageProperties other(nullptr, false);
    other.load();
    EXPECT_EQ(8, other.getNextMovieIndex());
    EXPECT_EQ("Section", other.getViewTitle()->getText());
    EXPECT_EQ(Legend::Right, other.getLegend()->getPlacement());
    // Leaves no stored values behind for tests that load the same group later.
    settings.remove("PlotPage");
}

TEST(PlotPageProperties, copyTakesTheBaseFromAnyPropertiesAndTheRestFromItsOwnClass) {
    PlotPageProperties source(nullptr, false);
    source.setMovie(true);
    source.setBackground(Qt::gray);
    source.getLegend()->setWidth(35);
    source.getLegend()->setStep(9);
    PlotPageProperties copy(nullptr, false);
    copy.copy(&source);
    EXPECT_TRUE(copy.getMovie());
    EXPECT_EQ(QColor(Qt::gray), copy.getBackground());
    EXPECT_EQ(35, copy.getLegend()->getWidth());
    // The legend's width is copied but its step is not: the source holds 9 and the copy still
    // reads -1.
    EXPECT_EQ(-1, copy.getLegend()->getStep());

    morvel3d::GlobalPlotPageProperties global(nullptr, true);
    global.setBackground(Qt::darkGreen);
    PlotPageProperties fromGlobal(nullptr, false);
    // Switched on beforehand so that the copy has something to lose: the global properties have a
    // background to give but no movie switch, and the one held here must survive.
    fromGlobal.setMovie(true);
    fromGlobal.copy(&global);
    EXPECT_EQ(QColor(Qt::darkGreen), fromGlobal.getBackground());
    EXPECT_TRUE(fromGlobal.getMovie()); // not a PlotPageProperties: base part only
}

TEST(PlotPageProperties, controlsShowTheLegendOnlyWhenAsked) {
    for (const bool withLegend : {false, true}) {
        SCOPED_TRACE(withLegend);
        QWidget panel;
        PlotPageProperties p(nullptr, false);
        p.addControls(&panel, withLegend);
        QStringList titles;
        // The search is limited to direct children, so an attribute widget nested inside another
        // one does not add its title to the list.
        for (auto* w : panel.findChildren<morvel3d::AttributeWidget*>(QString(), Qt::FindDirectChildrenOnly))
            titles << w->title();
        EXPECT_TRUE(titles.contains("Job Title"));
        EXPECT_TRUE(titles.contains("Movie"));
        EXPECT_EQ(withLegend, titles.contains("Legend"));
        // the index follows the movie switch
        for (auto* w : panel.findChildren<morvel3d::AttributeWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->title() == "Movie") {
                // Tool 2 is the index field. It starts disabled because the movie is off in a new
                // object, and it must react to setMovie() on controls that already exist.
                EXPECT_FALSE(w->toolAt(2)->isEnabled());
                p.setMovie(true);
                EXPECT_TRUE(w->toolAt(2)->isEnabled());
            }
    }
}

TEST(PlotPage, registryBasePageAndPlotIds) {
    InTemporaryDirectory dir;
    PlotPage base(1, QString(), true);
    EXPECT_EQ(&base, PlotPage::base_);
    EXPECT_EQ("Base", base.getShortName());
    EXPECT_EQ("Plot 1 - Base", base.getPageTitle());
    EXPECT_EQ(QKeySequence(Qt::CTRL + Qt::Key_3), base.getShortcut());
    EXPECT_FALSE(base.canClose() || base.canSave() || base.canRename() || base.canDestroy() || base.destroyCheck());
    EXPECT_TRUE(base.canSaveAs() && base.canPrint());
    // The base page ignores this call, so it never counts as having changes to save.
    base.setModified(true);
    EXPECT_FALSE(base.getModified());
    base.save();
    base.close();
    // Gives anything that close() may have posted a chance to run, so that the last check of this
    // part sees the page after the event and not just before it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(dir.path("Base")));
    EXPECT_EQ(&base, PlotPage::pages_.value(1));

    {
        PlotPage view(2, "View1.plt", false);
        EXPECT_TRUE(view.getShortcut().isEmpty());
        EXPECT_EQ(dir.path("View1.plt"), view.getFullPathName());
        EXPECT_EQ("View1.plt", view.getLongName());
        EXPECT_EQ("Plot", view.getGroupName());
        // Taking an id at construction replaces the registry entry without a check: view is still
        // alive, but id 2 now leads to the newer page.
        PlotPage replacing(2, "View2.plt", false);
        EXPECT_EQ(&replacing, PlotPage::pages_.value(2));
        QSignalSpy titles(&replacing, &PlotPage::titleChanged);
        // Unlike construction, setPlotId() refuses an id that is taken. The base page holds 1, so
        // the page stays at 2 and sends no titleChanged.
        replacing.setPlotId(1); // in use
        EXPECT_EQ(2, replacing.getPlotId());
        replacing.setPlotId(5);
        EXPECT_EQ(&replacing, PlotPage::pages_.value(5));
        EXPECT_FALSE(PlotPage::pages_.contains(2));
        // The one signal is from the move to 5. The refused move to 1 sent none.
        ASSERT_EQ(1, titles.count());
        EXPECT_EQ("Plot 5 - View2", titles[0][0].toString());
        replacing.setActive(true);
        EXPECT_EQ(&replacing, PlotPage::current_);
    }
    // The page left its scope while it was the current one, so its destructor has to reset
    // current_ as well as remove id 5 from the registry.
    EXPECT_EQ(nullptr, PlotPage::current_);
    EXPECT_FALSE(PlotPage::pages_.contains(5));
}

TEST(PlotPage, namesFollowTheFileAndOnlyAWrittenFileMoves) {
    InTemporaryDirectory dir;
    PlotPage page(3, "Fault", false); // no suffix
    QSignalSpy names(&page, &PlotPage::nameChanged);
    page.changeShortName("Dyke");
    // The new path is the short name, a dot and the old suffix. With an empty suffix the dot
    // remains: "Fault" renamed to "Dyke" gives "Dyke.".
    EXPECT_EQ(dir.path("Dyke."), page.getFullPathName());
    EXPECT_FALSE(QFile::exists(dir.path("Dyke.")));
    ASSERT_EQ(1, names.count());
    // The first argument of the signal is the full path before the change and the third is the
    // page's type.
    EXPECT_EQ(dir.path("Fault"), names[0][0].toString());
    EXPECT_EQ("Plot", names[0][2].toString());

    page.rename(dir.path("Sill.plt"));
    // Until now the renames changed just the name held by the page. Writing the file makes the
    // later rename act on the disk as well.
    ASSERT_TRUE(page.saveToFile(page.getFullPathName()));
    // The temporary QFile closes at the end of the statement and leaves an empty file, which is
    // enough to make the name taken.
    QFile(dir.path("Taken.plt")).open(QIODevice::WriteOnly);
    page.rename(dir.path("Taken.plt")); // exists: nothing
    EXPECT_EQ("Sill", page.getShortName());
    page.changeShortName("Vein");
    EXPECT_TRUE(QFile::exists(dir.path("Vein.plt")));
    EXPECT_FALSE(QFile::exists(dir.path("Sill.plt")));
}

TEST(PlotPage, savingAnnouncesTheNamesThenTheStateThenTheFile) {
    InTemporaryDirectory dir;
    for (const bool modified : {true, false}) {
        SCOPED_TRACE(modified);
        PlotPage page(4, "Shear.plt", false);
        page.initialize();
        if (modified) page.getProperties()->setMovie(true); // marks the page changed
        EXPECT_EQ(modified, page.getModified());
        // The connections are made after setMovie(), so the list records what the save sends and
        // not the earlier change to modified.
        QStringList order;
        QObject::connect(&page, &PlotPage::shortNameChanged, [&] { order << "short"; });
        QObject::connect(&page, &PlotPage::longNameChanged, [&] { order << "long"; });
        QObject::connect(&page, &PlotPage::modifiedChanged,
                         [&](bool b) { order << QStringLiteral("modified %1").arg(b); });
        QObject::connect(&page, &PlotPage::titleChanged, [&] { order << "title"; });
        QObject::connect(&page, &PlotPage::saved, [&](const QString& path, const QString& type) {
            order << "saved";
            EXPECT_EQ(dir.path("Shear.plt"), path);
            EXPECT_EQ("Plot", type);
        });
        EXPECT_TRUE(page.saveToFile("Shear.plt"));
        // The two names are announced on every save, even when neither has changed. The modified
        // state and the title follow only if the page was modified, and saved comes last, when
        // listeners can already read the new state.
        QStringList expected{"short", "long"};
        if (modified)
            expected << "modified 0"
                     << "title";
        expected << "saved";
        EXPECT_EQ(expected, order);
    }
}

TEST(PlotPage, aPlotFileRestoresTheDisplaySettings) {
    InTemporaryDirectory dir;
    {
        // This page is destroyed before the file is read, so the values found below can come from
        // nowhere but the file.
        PlotPage page(6, "Kept.plt", false);
        page.getProperties()->setNextMovieIndex(123);
        page.getProperties()->getLegend()->setPlacement(Legend::Floating);
        page.getProperties()->getViewTitle()->setText("Cut A");
        page.getView()->setDistance(42.0);
        ASSERT_TRUE(page.saveToFile(dir.path("Kept.plt")));
    }
    PlotPage page(7, "Other.plt", false);
    page.initialize();
    // Set beforehand so that the check after the restore shows the state being cleared, and not
    // merely never set.
    page.setModified(true);
    QSignalSpy titles(&page, &PlotPage::titleChanged);
    ASSERT_TRUE(page.restoreFromFile(dir.path("Kept.plt")));
    // The page takes the name of the file it has read and drops its own, "Other".
    EXPECT_EQ("Kept", page.getShortName());
    EXPECT_FALSE(page.getModified());
    EXPECT_EQ(123, page.getProperties()->getNextMovieIndex());
    EXPECT_EQ(Legend::Floating, page.getProperties()->getLegend()->getPlacement());
    EXPECT_EQ("Cut A", page.getProperties()->getViewTitle()->getText());
    EXPECT_DOUBLE_EQ(42.0, page.getView()->getDistance());
    EXPECT_GE(titles.count(), 1);
}

// A plot file of the given header fields around the page's part.
QByteArray plotFile(qint64 magic, const QString& program, quint32 version, const QString& versionText,
                    const QByteArray& page) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The header comes before any block: the magic number, the QDataStream version used for
    // writing, and the program name.
    out << magic << qint32(out.version()) << program;
    morvel3d::SaveBlock block(out, version, "PlotPage");
    if (version != 0) out << versionText;
    // Raw bytes are written because the << operator would put a length in front of the array,
    // which the reader would take for the first field of the page.
    out.writeRawData(page.constData(), page.size());
    // Closed by hand so that the block is finished in bytes before the array is returned.
    block.close();
    return bytes;
}

// Writes what a page puts inside the file's block: the display part, the properties, then the
// page's own block. Below version 2 that block also carries the page's name; version 2 leaves it
// to the file.
QByteArray pagePart(const PlotPage& page, int innerVersion, const QString& oldName = QString()) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    page.morvel3d::Display::save(out);
    page.getProperties()->save(out);
    morvel3d::SaveBlock block(out, innerVersion, "PlotPage");
    if (innerVersion < 2) out << oldName;
    return bytes;
}

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // The fatal assertion returns from this helper and not from the test that called it, and it
    // needs a function returning void.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(PlotPage, refusedPlotFilesLeaveThePageAsItWas) {
    InTemporaryDirectory dir;
    PlotPage source(8, "Source.plt", false);
    // The sample holds 555 and each page under test 7, so any value that slips through from a
    // refused file can be recognised.
    source.getProperties()->setNextMovieIndex(555);
    const QByteArray part = pagePart(source, 2);
    const qint64 magic = 0x7514858028EFEFEF;
    QByteArray newerPart = part;
    {
        // the page's own block from a newer writer
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        source.morvel3d::Display::save(out);
        source.getProperties()->save(out);
        // Version 3 is one above the newest that pagePart() is asked for here, and the parts
        // before this block are complete and readable.
        morvel3d::SaveBlock block(out, 3, "PlotPage");
        block.close();
        newerPart = bytes;
    }
    const QByteArray good = plotFile(magic, "DRAVO", 1, "0.09", part);
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;
    };
    // Apart from the empty file, each case changes one thing in the good file. A wrong program
    // name and a wrong version text have their own messages; a file that cannot be read through is
    // called not compatible. The program name is compared with its case.
    const Case cases[] = {
        {"lower-case program", plotFile(magic, "dravo", 1, "0.09", part), "File bad.plt is not a Dravo plot file."},
        {"another program", plotFile(magic, "OTHER", 1, "0.09", part), "File bad.plt is not a Dravo plot file."},
        {"another magic", plotFile(magic + 1, "DRAVO", 1, "0.09", part), "File bad.plt is not a compatible plot file."},
        {"another version", plotFile(magic, "DRAVO", 1, "0.10", part),
         "File 'bad.plt' has an incorrect application version. Correct program version is 0.09."},
        {"truncated", good.left(good.size() - 20), "File bad.plt is not a compatible plot file."},
        {"newer page block", plotFile(magic, "DRAVO", 1, "0.09", newerPart),
         "File bad.plt is not a compatible plot file."},
        {"empty", QByteArray(), "File bad.plt is not a compatible plot file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(dir.path("bad.plt"), c.bytes);
        PlotPage page(9, "Page.plt", false);
        page.getProperties()->setNextMovieIndex(7);
        QString text;
        // The message box blocks inside restoreFromFile(), so the reply has to be set up before
        // the call. The text is taken first, while the box still exists.
        const auto answer = modal::answer([&](QWidget* w) {
            text = modal::text(w);
            modal::press(w, "OK");
        });
        EXPECT_FALSE(page.restoreFromFile(dir.path("bad.plt")));
        EXPECT_EQ(QString::fromLatin1(c.message), text);
        EXPECT_EQ("Page", page.getShortName());
        // In the "newer page block" case the index 555 lies in the stream before the block that is
        // refused. Reading straight into the page would leave 555 here, so 7 shows that a failed
        // restore has no partial effect.
        EXPECT_EQ(7, page.getProperties()->getNextMovieIndex());
    }
    {
        PlotPage page(9, "Page.plt", false);
        QString text;
        const auto answer = modal::answer([&](QWidget* w) {
            text = modal::text(w);
            modal::press(w, "OK");
        });
        EXPECT_FALSE(page.restoreFromFile(dir.path("missing.plt")));
        // A file that cannot be opened is named by its full path, whereas the refusals above give
        // just the file name.
        EXPECT_EQ("Failed to open file " + dir.path("missing.plt") + ".", text);
    }
    {
        // the last good file is read
        write(dir.path("good.plt"), good);
        PlotPage page(9, "Page.plt", false);
        // The same bytes that the cases were derived from do load, so the refusals above come from
        // the altered part and not from the way plotFile() builds a file.
        EXPECT_TRUE(page.restoreFromFile(dir.path("good.plt")));
        EXPECT_EQ(555, page.getProperties()->getNextMovieIndex());
    }
}

TEST(PlotPage, olderBlocksNameThePageAndMayLackTheVersionText) {
    InTemporaryDirectory dir;
    PlotPage source(8, "Source.plt", false);
    source.getProperties()->setNextMovieIndex(31);
    for (const int inner : {0, 1}) {
        SCOPED_TRACE(inner);
        PlotPage page(9, "Page.plt", false);
        // The stream is read directly and not through a file, so the name inside the block is the
        // one the page takes.
        QDataStream in(pagePart(source, inner, "Named"));
        page.restore(in);
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ("Named", page.getShortName());
        // The old block holds a bare name; the folder and the suffix ".plt" are added to it.
        EXPECT_EQ(dir.path("Named.plt"), page.getFullPathName());
        EXPECT_EQ(31, page.getProperties()->getNextMovieIndex());
    }
    // a file block of version 0 has no version text; the file names the page
    write(dir.path("old.plt"), plotFile(0x7514858028EFEFEF, "DRAVO", 0, QString(), pagePart(source, 2)));
    PlotPage page(9, "Page.plt", false);
    QString text;
    const auto answer = modal::answer([&](QWidget* w) {
        text = modal::text(w);
        modal::press(w, "OK");
    });
    EXPECT_TRUE(page.restoreFromFile(dir.path("old.plt")));
    // No box appeared. The prepared reply is there so that an unexpected message would fail this
    // check and not leave the test waiting.
    EXPECT_EQ("", text);
    EXPECT_EQ("old", page.getShortName());
    EXPECT_EQ(31, page.getProperties()->getNextMovieIndex());
}

TEST(PlotPage, aFileThatCannotBeWrittenIsReportedAndNothingIsSaved) {
    InTemporaryDirectory dir;
    PlotPage page(10, "Page.plt", false);
    page.initialize();
    page.getProperties()->setMovie(true);
    ASSERT_TRUE(page.getModified());
    QSignalSpy saved(&page, &PlotPage::saved);
    QString text;
    const auto answer = modal::answer([&](QWidget* w) {
        text = modal::text(w);
        modal::press(w, "OK");
    });
    // QFile does not create missing folders, so opening this path for writing fails on any
    // platform.
    const QString path = dir.path("no/such/folder/Page.plt");
    EXPECT_FALSE(page.saveToFile(path));
    EXPECT_EQ("Failed to open file " + path + ".", text);
    EXPECT_EQ(0, saved.count());
    // The page stays modified after the failure, so the unsaved change is still known, and it
    // keeps its old path because the new one was never written.
    EXPECT_TRUE(page.getModified());
    EXPECT_EQ(dir.path("Page.plt"), page.getFullPathName());
}

TEST(PlotPage, dialogTextsNameTheProgram) {
    // The argument is the verb that ends the prompt; the second text is the file filter.
    const auto texts = PlotPage::getPlotFileDialogTexts("open");
    EXPECT_EQ("Choose a Dravo plot file to open", texts.first);
    EXPECT_EQ("Dravo Plot Files (*.plt)", texts.second);
}

} // namespace
