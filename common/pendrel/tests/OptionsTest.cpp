// The options dialog and its pages: the pages in the order the modules add
// them, apply and cancel under one claim, the start-up, display and movie
// pages, the command-setting pages (commands queued only for what differs,
// the e-mail password kept nowhere else), the console and listings pages.

#include "CommandOptionTabs.h"
#include "ConsoleOptionTabs.h"
#include "DisplayOptionsTab.h"
#include "GlobalPlotPageProperties.h"
#include "GuiProgram.h"
#include "MorvelMainWindow.h"
#include "MorvelStartupOptionsTab.h"
#include "MovieData.h"
#include "MovieOptionsTab.h"
#include "OptionsDialog.h"
#include "OptionsDialogHook.h"
#include "PlotModule.h"
#include "PlotPage.h"
#include "PlotPageProperties.h"
#include "TerminalModule.h"
#include "TerminalPage.h"
#include "TestApplication.h"
#include "TextOutput.h"

#include "support/FakeProgram.h"
#include "support/ModalAnswer.h"

#include "cassel/ColorButton.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolBox>

#include <memory>

namespace {

using namespace morvel3d;

// Drives the options dialog and its pages against fake kernel interfaces, and checks the widgets,
// the stored settings and the commands that come out. The dialog asks each page to apply or cancel
// with the program currently in access, while the pages can also be built alone and applied with a
// null program. Pages take their starting values when they are constructed, so each test first
// prepares the module, page or application state and then builds the tab. Much of that state is
// shared through static pointers or QSettings, so several tests set values back before they end.
// Command pages are asked for their command texts instead of being watched while they send them.
std::unique_ptr<MorvelMainWindow> window() {
    return std::make_unique<MorvelMainWindow>(QString(), QString(), QStringList());
}

// The current directory is path while it lives.
class InDirectory {
public:
    // The old path is taken in the initializer list, before the body changes directory; read
    // afterwards it would already be the new path. The current directory belongs to the whole
    // process, so nested objects must end in reverse order.
    explicit InDirectory(const QString& path) : previous_(QDir::currentPath()) { QDir::setCurrent(path); }
    ~InDirectory() { QDir::setCurrent(previous_); }
    // A copy would hold the same previous path and restore it a second time, at whatever moment
    // the copy ended.
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    QString previous_;
};

// A page that logs what the dialog asked and with which program.
class LoggingTab : public OptionsTab {
public:
    // The log is only pointed to and must outlive the page. The flag is copied, so changing the
    // test's variable affects only pages built afterwards.
    LoggingTab(QStringList* log, bool throws) : log_(log), throws_(throws) {}
    void apply(morvel::IProgram* p) override {
        *log_ << QStringLiteral("apply %1").arg(p ? "program" : "none");
        // The entry is logged before the throw, so a failing apply still shows that the page was
        // reached.
        if (throws_) throw Exception("the page failed");
    }
    void cancel(morvel::IProgram* p) override { *log_ << QStringLiteral("cancel %1").arg(p ? "program" : "none"); }
    QString getTitle() const override { return "&Log"; }
    QString getDescription() const override { return "logs"; }

private:
    QStringList* log_;
    bool throws_;
};

TEST(OptionsDialog, pagesInModuleOrderAndEveryButtonActsOnAll) {
    auto w = window();
    // The plot module has to exist before a dialog is built, because pages are added in answer to
    // a signal sent while the dialog is constructed.
    PlotModule plots;
    QStringList log;
    bool throws = false;
    QObject logger;
    // Qt calls slots in the order they were connected, so connecting after the window and the plot
    // module puts this page last, at index 3. The lambda reads the flag each time a dialog is
    // built. The logger is the context object, and its destruction ends the connection before the
    // log and the flag go away.
    QObject::connect(OptionsDialogHook::global_, &OptionsDialogHook::optionsDialog, &logger,
                     [&](OptionsDialog* d) { d->addTab(new LoggingTab(&log, throws)); });
    FakeProgram program;
    ProgramInAccess held(&program);
    {
        OptionsDialog dialog(w.get());
        QToolBox* pages = dialog.toolBox();
        // An assertion and not an expectation, since the loop below reads four pages by index.
        ASSERT_EQ(4, pages->count());
        const char* titles[4] = {"&Startup", "&Display", "&Movie", "&Log"};
        const char* tips[4] = {"GUI startup options", "Display (plotting) options and default values",
                               "Movie file generation options", "logs"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(titles[i], pages->itemText(i));
            EXPECT_EQ(tips[i], pages->itemToolTip(i));
        }
        EXPECT_EQ(QString("Dravo 0.09 Options"), dialog.windowTitle());
        const QFontMetrics m(dialog.font());
        // The minimum follows the font and not fixed pixels: with an average character width of 7
        // and a height of 15 it would be 455 by 525.
        EXPECT_EQ(QSize(65 * m.averageCharWidth(), 35 * m.height()), dialog.minimumSize());
        dialog.show();
        // Apply stays open, Escape cancels every page
        emit dialog.findChild<QPushButton*>("apply")->pressed();
        EXPECT_TRUE(dialog.isVisible());
        modal::escape(&dialog);
        EXPECT_FALSE(dialog.isVisible());
        // One entry for each action shows that apply does not cancel as well, and that Escape does
        // not apply again.
        EXPECT_EQ((QStringList{"apply program", "cancel program"}), log);
    }
    // a page that fails stops the pass; the claim is released and the
    // dialog stays open
    throws = true;
    log.clear();
    // A second dialog is needed here: its page copies the flag when it is built, and the pages of
    // the first dialog were built with it off.
    OptionsDialog dialog(w.get());
    dialog.show();
    // The signal calls its slot directly, so the exception travels back through the emit to this
    // line. Through a queued connection it would not arrive here.
    EXPECT_THROW(emit dialog.findChild<QPushButton*>("ok")->pressed(), Exception);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(0, GuiProgram::global_->claimCount());
    // without a program the pages get none
    throws = false;
    log.clear();
    program.step = 0;
    {
        // The inner object hides the outer program until the end of this block, so the page
        // receives null although a FakeProgram is still held further out.
        ProgramInAccess none(nullptr);
        emit dialog.findChild<QPushButton*>("cancel")->pressed();
    }
    EXPECT_EQ(QStringList{"cancel none"}, log);
}

TEST(StartupOptionsTab, showsAndAppliesTheStartupChoice) {
    auto w = window();
    TestApplication* app = TestApplication::get();
    struct Case {
        int choice;
        const char* checked; // null: no button
    };
    // Choice 2 is a stored value for which the page has no button. It is in the table to show that
    // such a value gives no checked button and yet survives apply.
    const Case cases[] = {
        {0, "Show startup dialog"}, {1, "Open most recent"}, {2, nullptr}, {3, "Start new"}, {4, "Do nothing"}};
    for (const Case& c : cases) {
        // The choice is set before the tab is built, because the tab picks its checked button
        // during construction; hence a new tab for each case.
        app->setStartupProjectChoice(c.choice);
        MorvelStartupOptionsTab tab(w.get());
        EXPECT_EQ("Project", tab.findChild<QGroupBox*>()->title());
        EXPECT_EQ("Splash Screen", tab.findChild<QCheckBox*>()->text());
        QString checked;
        for (QRadioButton* r : tab.findChildren<QRadioButton*>())
            if (r->isChecked()) checked = r->text();
        // With no button checked the text stays a null QString, which is what a null entry in the
        // table is turned into.
        EXPECT_EQ(c.checked ? QString(c.checked) : QString(), checked) << c.choice;
        tab.apply(nullptr);
        EXPECT_EQ(c.choice, app->startupProjectChoice()); // unchanged without a click
    }
    MorvelStartupOptionsTab tab(w.get());
    // click() acts as the user would and sends the clicked signal, which setChecked() does not.
    for (QRadioButton* r : tab.findChildren<QRadioButton*>())
        if (r->text() == "Start new") r->click();
    tab.findChild<QCheckBox*>()->setChecked(false);
    tab.apply(nullptr);
    EXPECT_EQ(3, app->startupProjectChoice());
    EXPECT_FALSE(app->isSplashEnabled());
    // The application object is shared with the other tests, so the splash screen is switched on
    // again and the choice set to 4, \"Do nothing\".
    app->setSplashEnabled(true);
    app->setStartupProjectChoice(4);
}

TEST(DisplayAndMovieOptions, workOnCopiesAndApplyOnlyChanges) {
    {
        // without the plot module the movie page stays empty
        MovieOptionsTab empty;
        EXPECT_EQ(nullptr, empty.findChild<QSpinBox*>());
    }
    // Building the module is what fills the two static pointers asserted next, so the check of the
    // empty page has to come before it.
    PlotModule plots;
    ASSERT_NE(nullptr, PlotPageProperties::default_);
    ASSERT_NE(nullptr, GlobalPlotPageProperties::global_);
    GlobalPlotPageProperties* global = GlobalPlotPageProperties::global_;
    EXPECT_EQ(1000, global->getMovieInterval());
    EXPECT_EQ("png", global->getMovieFileExtension());
    EXPECT_EQ("movie_", global->getMovieFilePrefix());
    EXPECT_EQ(QSize(1650, 1238), global->getPrintImageSize());

    DisplayOptionsTab display;
    display.globalCopy()->setMovieInterval(25);
    display.pageCopy()->setMovie(true);
    EXPECT_EQ(1000, global->getMovieInterval()); // a copy until apply
    display.apply(nullptr);
    EXPECT_EQ(25, global->getMovieInterval());
    EXPECT_TRUE(PlotPageProperties::default_->getMovie());
    // The default properties are shared, so the movie flag goes off again before the pages below
    // are made. The interval stays at 25.
    PlotPageProperties::default_->setMovie(false);
    QStringList headings;
    // Only direct children are searched: labels nested in the property editors would otherwise be
    // mixed in with the tab's two headings.
    for (QLabel* l : display.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        headings << l->text();
    EXPECT_EQ((QStringList{"Display Settings", "Global Settings"}), headings);

    // Both pages exist before the movie tab is built, as the tab makes its rows, one for each
    // page, in its constructor.
    PlotPage base(1, QString(), true);
    PlotPage view(2, "View1.plt", false);
    view.getProperties()->setNextMovieIndex(7);
    MovieOptionsTab movie;
    ASSERT_EQ(2, movie.rows().size());
    QList<QLineEdit*> names;
    // The prefix field is a direct child too and is left out by its object name, which leaves the
    // name fields in page order.
    for (QLineEdit* e : movie.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        if (e->objectName() != "prefix") names << e;
    ASSERT_EQ(2, names.size());
    EXPECT_EQ("Base", names[0]->text());
    EXPECT_TRUE(names[0]->isReadOnly());
    EXPECT_FALSE(names[1]->isReadOnly());
    // Lifting the read-only state lets a changed name reach apply, so the test proves that apply
    // itself refuses to rename the base page and does not merely rely on the field being locked.
    names[0]->setReadOnly(false);
    names[0]->setText("Renamed");
    names[1]->setText("View2");
    movie.rows()[1]->setIndex(9999);
    // The spies start after the tab is built and before apply. Neither interval nor prefix was
    // edited, so a signal here would mean that apply writes values without comparing them.
    QSignalSpy interval(global, &GlobalPlotPageProperties::movieIntervalChanged);
    QSignalSpy prefix(global, &GlobalPlotPageProperties::movieFilePrefixChanged);
    movie.apply(nullptr);
    movie.apply(nullptr); // a second apply changes nothing
    EXPECT_EQ(0, interval.count());
    EXPECT_EQ(0, prefix.count());
    EXPECT_EQ("Base", base.getShortName()); // the base page keeps its name
    EXPECT_EQ("View2", view.getShortName());
    EXPECT_EQ(9999, view.getProperties()->getNextMovieIndex());

    // a movie extension the image writer does not know: no selection, and
    // apply takes the first format
    global->setMovieFileExtension("nothing");
    MovieOptionsTab unknown;
    // An index of -1 is how QComboBox says that it has no current item, so apply cannot take a
    // format from the box and needs the fallback checked below.
    EXPECT_EQ(-1, unknown.findChild<QComboBox*>("bitmapType")->currentIndex());
    unknown.apply(nullptr);
    EXPECT_EQ(GlobalPlotPageProperties::getImageFormats().front(), global->getMovieFileExtension());
}

TEST(PlotPageProperties, theNextMovieIndexStaysWithinFourDigits) {
    PlotPageProperties p(nullptr, false);
    struct Case {
        int given, kept;
    };
    // Negative input becomes 0, and larger numbers keep their last four digits: 12345 gives 2345,
    // and 10000 gives 0, not 9999.
    const Case cases[] = {{-5, 0}, {9999, 9999}, {10000, 0}, {12345, 2345}, {1, 1}};
    for (const Case& c : cases) {
        p.setNextMovieIndex(c.given);
        EXPECT_EQ(c.kept, p.getNextMovieIndex()) << c.given;
    }
    QSignalSpy changed(&p, &PlotPageProperties::nextMovieIndexChanged);
    // The last case left the index at 1, and 10001 wraps to 1 as well. The comparison must
    // therefore use the wrapped value; comparing the given number would announce a change that is
    // none.
    p.setNextMovieIndex(10001);
    EXPECT_EQ(0, changed.count()); // 1 already
}

TEST(CommandOptionTabs, queueOneCommandPerChangedValueQuotedSafely) {
    FakeProgram program;
    FakeSettings settings;
    FakeSteps steps;
    program.offer<morvel::ISettings>(&settings);
    program.offer<IHistoryList>(&steps);
    // the log file is sent relative to the current directory
    const InDirectory temporary(QDir::tempPath());
    // The history list is passed in and the trace list is null, which decides which step rows the
    // page builds.
    GeneralTab general(nullptr, &steps, nullptr);
    // no difference: nothing to send
    general.setEcho(true);
    EXPECT_TRUE(general.commandsFor(&program).isEmpty());
    // The title holds both characters that need care: each quote and each backslash is doubled in
    // the command. The four backslashes in the expected literal are two characters in the text.
    general.setJobTitle("Well 'A' \\ stage 2");
    general.setLogFile(true);
    general.changeHistoryNStep(25);
    EXPECT_EQ((QStringList{"title 'Well ''A'' \\\\ stage 2'", "set log on", "set hist_rep 25"}),
              general.commandsFor(&program));
    // no trace list: no step-interval row for it
    EXPECT_EQ(1, general.findChildren<QSpinBox*>().size());

    FakeQuill quill;
    program.offer<morvel::IQuill>(&quill);
    QuillTab quillTab(nullptr, &quill);
    quillTab.setCaseSensitivity(true);
    quillTab.setAutoCreate(true);
    // Auto-create was set too but yields no command, because it already agrees with what the fake
    // reports.
    EXPECT_EQ(QStringList{"set quill case_sensitivity on"}, quillTab.commandsFor(&program));
    // Without the interface the page builds no boxes, so commandsFor must return early and not
    // read widgets that do not exist.
    QuillTab blank(nullptr, nullptr);
    EXPECT_TRUE(blank.commandsFor(&program).isEmpty());
    EXPECT_TRUE(blank.findChildren<QCheckBox*>().isEmpty());

    EXPECT_EQ("a''b\\\\c", quotedForCommand("a'b\\c"));
}

TEST(CommandOptionTabs, theMailPageWritesItsTextsOnlyIntoTheKernel) {
    // A distinctive text, so that a match in the file scan below points to this page.
    const QString password = "s3cr3t-pa55";
    FakeProgram program;
    FakeMail mail;
    program.offer<morvel::IMail>(&mail);
    {
        // The tab is destroyed at the end of this block, before the files are read, so anything
        // stored on destruction would be found too.
        MailTab tab(nullptr, &program);
        QList<QLineEdit*> edits = tab.findChildren<QLineEdit*>();
        // The fields are addressed by position, the server first and the password last, so their
        // number is asserted before they are indexed.
        ASSERT_EQ(4, edits.size());
        EXPECT_EQ(QLineEdit::Password, edits[3]->echoMode());
        edits[0]->setText("192.0.2.7");
        edits[3]->setText(password);
        tab.apply(&program);
    }
    EXPECT_EQ("192.0.2.7", mail.server);
    EXPECT_EQ(password, mail.password);
    // the settings and any log hold no trace of it
    QSettings().sync();
    // QSettings can keep changes in memory, hence the sync before the scan. The whole
    // configuration folder is searched, not just one settings file.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDirIterator it(config, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        f.open(QIODevice::ReadOnly);
        EXPECT_FALSE(f.readAll().contains(password.toUtf8())) << it.filePath().toStdString();
    }
    // without a mail interface the fields cannot be edited
    FakeProgram none;
    // Unlike the quill page, which leaves its boxes out, this page still builds its fields and
    // disables them.
    MailTab blank(nullptr, &none);
    for (QLineEdit* e : blank.findChildren<QLineEdit*>())
        EXPECT_FALSE(e->isEnabled());
}

TEST(ConsoleOptionTabs, theConsolePageSetsTheOutputAndSendsOnlyDifferences) {
    // The tab is never handed this page, yet apply changes its output, so the page is made first
    // and outlives the tab.
    TerminalPage console;
    TerminalTab tab;
    QComboBox* wrap = tab.findChildren<QComboBox*>()[0];
    wrap->setCurrentIndex(2);
    EXPECT_TRUE(tab.columnBox()->isEnabled());
    // The row is not the mode: row 2 of the box gives mode 3. It is also the row that enables the
    // column box, while row 0 disables it.
    EXPECT_EQ(3, tab.wrapMode());
    wrap->setCurrentIndex(0);
    EXPECT_FALSE(tab.columnBox()->isEnabled());
    wrap->setCurrentIndex(2);
    tab.setLineWrapCol(120);
    // The second box chooses which kind of text is edited. Row 3 relabels the font row and loads
    // that kind's current colour, so the setColor below changes text colour 3.
    tab.findChildren<QComboBox*>()[1]->setCurrentIndex(3);
    EXPECT_EQ("Error &Font: ", tab.fontLabel()->text());
    EXPECT_EQ(console.output()->getTextColor(3), tab.textColorButton()->color());
    tab.setColor(Qt::magenta);
    tab.setBackground(QColor(20, 20, 30));
    // the sample shows the background before apply
    EXPECT_EQ(QColor(20, 20, 30), tab.sample()->palette().color(QPalette::Window));
    EXPECT_NE(QColor(20, 20, 30), console.output()->getBackground());
    tab.apply(nullptr);
    EXPECT_EQ(3, console.output()->getLineWrapMode());
    EXPECT_EQ(120, console.output()->getLineWrapColumn());
    EXPECT_EQ(QColor(Qt::magenta), console.output()->getTextColor(3));
    EXPECT_EQ(QColor(20, 20, 30), console.output()->getBackground());
}

TEST(ConsoleOptionTabs, theListingsPageEnablesByPaginationAndStoresWithoutAKernel) {
    ListTab tab;
    // The boxes are found in the order they were created: pagination first, then the one that
    // depends on it. The click turns pagination off, so it has to start checked, which the enabled
    // minimum box confirms.
    QCheckBox* pagination = tab.findChildren<QCheckBox*>()[0];
    QCheckBox* move = tab.findChildren<QCheckBox*>()[1];
    EXPECT_TRUE(tab.lineMinimumBox()->isEnabled());
    pagination->click();
    EXPECT_FALSE(move->isEnabled());
    EXPECT_FALSE(tab.lineMinimumBox()->isEnabled());
    EXPECT_FALSE(tab.lineMinimumLabel()->isEnabled());
    tab.setColor(Qt::darkGreen);
    tab.apply(nullptr);
    // The colour has to arrive in two places without any program: in the module's current value
    // and in the stored settings.
    EXPECT_EQ(QColor(Qt::darkGreen), TerminalModule::getListColor());
    EXPECT_EQ(QColor(Qt::darkGreen), QSettings().value("Terminal/list color").value<QColor>());
}

} // namespace
