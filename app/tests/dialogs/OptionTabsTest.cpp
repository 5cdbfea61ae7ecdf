// The program's start-up and movie pages of the options dialog: what they
// show, that they edit copies, and what apply writes.

#include "TestApplication.h"

#include "dialogs/HfMovieOptionsTab.h"
#include "dialogs/HfStartupOptionsTab.h"

#include "GlobalPlotPageProperties.h"
#include "MovieData.h"
#include "PlotModule.h"
#include "PlotPage.h"
#include "PlotPageProperties.h"

#include "cycle/LatticeInterface.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>

#include <memory>

using morvel3d::GlobalPlotPageProperties;

namespace {

// The tab hides the splash box and the project group, so both application values are read here and
// compared again after apply, which must leave them as they were.
TEST(HfStartupOptionsTab, showsOnlyTheRunSettingsAndAppliesTheCopy) {
    TestApplication* app = TestApplication::get();
    const bool splash = app->isSplashEnabled();
    const int project = app->startupProjectChoice();
    std::unique_ptr<morvellattice::LatticeInterface> facade;
    // apply and the later checks go through me_, so a local instance is made when the test runs
    // without one. It is declared before the tab and so outlives it.
    if (!morvellattice::LatticeInterface::me_) facade = std::make_unique<morvellattice::LatticeInterface>();
    StartupRunSettings settings;
    settings.loadPlotItems = false;
    settings.refreshInterval = 2000;
    settings.threads = 12;
    HfStartupOptionsTab tab(nullptr, &settings);
    EXPECT_EQ("&Startup", tab.getTitle());
    EXPECT_EQ("GUI startup options", tab.getDescription());
    EXPECT_EQ(":/Icons/startup.png", tab.getIconName());
    auto* projectBox = tab.findChild<QGroupBox*>();
    ASSERT_NE(nullptr, projectBox);
    // The tab itself is not shown, so isVisible would be false for its children in either case.
    // isHidden reports an explicit hide, which is what is tested here.
    EXPECT_TRUE(projectBox->isHidden());
    EXPECT_FALSE(projectBox->isEnabled());
    auto* splashBox = tab.findChild<QCheckBox*>("splash");
    ASSERT_NE(nullptr, splashBox);
    EXPECT_TRUE(splashBox->isHidden());

    auto* interval = tab.findChild<QSpinBox*>("intervalSb");
    auto* type = tab.findChild<QComboBox*>("intervalTypeCb");
    auto* threads = tab.findChild<QSpinBox*>("threadsSb");
    ASSERT_TRUE(interval && type && threads);
    EXPECT_EQ(2000, interval->value());
    EXPECT_EQ((QStringList{"Time(ms)", "Step count"}), (QStringList{type->itemText(0), type->itemText(1)}));
    EXPECT_EQ(2147483647, interval->maximum());
    EXPECT_EQ(1, interval->minimum());
    // A spin box clamps what it is given, so 133 comes back as 132 and 0 as 1, which pins the
    // allowed range at both ends.
    threads->setValue(133);
    EXPECT_EQ(132, threads->value());
    threads->setValue(0);
    EXPECT_EQ(1, threads->value());
    threads->setValue(5);
    interval->setValue(50);
    type->setCurrentIndex(1);
    tab.findChild<QCheckBox*>("autosaveChk")->setChecked(true);
    // a copy until apply
    EXPECT_EQ(2000, settings.refreshInterval);
    EXPECT_FALSE(settings.autosave);
    tab.apply(nullptr);
    EXPECT_EQ(50, settings.refreshInterval);
    EXPECT_EQ(1, settings.refreshType);
    EXPECT_TRUE(settings.autosave);
    EXPECT_EQ(5, settings.threads);
    EXPECT_FALSE(settings.loadPlotItems); // carried through unchanged
    EXPECT_EQ(5, morvellattice::LatticeInterface::me_->noThreads());
    EXPECT_EQ(splash, app->isSplashEnabled());
    EXPECT_EQ(project, app->startupProjectChoice());
    // The facade may be one that existed before this test, so the 5 that apply put there is
    // replaced by 12.
    morvellattice::LatticeInterface::me_->setNoThreads(12);
}

// Without settings the tab builds no run rows and leaves the project group showing, the reverse of
// the test above. apply must also work with nothing to write to.
TEST(HfStartupOptionsTab, withoutTheMainWindowsSettingsShowsNoRows) {
    HfStartupOptionsTab tab(nullptr, nullptr);
    EXPECT_EQ(nullptr, tab.findChild<QSpinBox*>("threadsSb"));
    EXPECT_FALSE(tab.findChild<QGroupBox*>()->isHidden());
    tab.apply(nullptr);
}

class HfMovieOptionsTabTest : public testing::Test {
protected:
    // The properties and movieSamplingInterval are globals that the tests change, so fixed values
    // are written before each test of this fixture.
    void SetUp() override {
        global = GlobalPlotPageProperties::global_;
        ASSERT_NE(nullptr, global);
        global->setMovieImageSizeX(1024);
        global->setMovieImageSizeY(768);
        global->setMovieFileExtension("png");
        global->setMovieFilePrefix("movie_");
        movieSamplingInterval = 0.001;
    }
    void TearDown() override {
        // Writes the same values back, so that a 3840 width or a "frame_" prefix does not reach
        // later tests. The plots member still exists at this point, so global_ can still be read.
        SetUp();
        movieSamplingInterval = 0.001;
    }
    // Constructed with the fixture, before SetUp runs and expects global_ to be set.
    morvel3d::PlotModule plots;
    GlobalPlotPageProperties* global = nullptr;
};

TEST_F(HfMovieOptionsTabTest, theSizeBoxesAndThePresetsFollowEachOther) {
    HfMovieOptionsTab tab;
    EXPECT_EQ("&Movie", tab.getTitle());
    EXPECT_EQ(":/Icons/options_generic_active.png", tab.getIconName());
    auto* width = tab.findChild<QSpinBox*>("widthSb");
    auto* height = tab.findChild<QSpinBox*>("heightSb");
    auto* combo = tab.findChild<QComboBox*>("sizeCb");
    ASSERT_TRUE(width && height && combo);
    ASSERT_EQ(8, combo->count());
    EXPECT_EQ("Standard (4:3) HD (1024 X 768)", combo->currentText());
    struct Case {
        const char* action; // "w h" typed, or a preset chosen
        int w, h;
        const char* preset;
    };
    // The rows run in order on one tab and build on each other: choosing Custom expects 400 x 300
    // because the row before left those numbers in the boxes.
    const Case cases[] = {
        {"type", 1920, 1080, "Widescreen (16:9) HD (1920 X 1080)"},
        {"type", 1000, 1000, "Custom"},
        {"choose", 400, 300, "Standard (4:3) LD (400 X 300)"},
        {"choose", 400, 300, "Custom"}, // keeps the boxes
        {"type", 3840, 2160, "Widescreen (16:9) UHD/4K (3840 X 2160)"},
    };
    for (const Case& c : cases) {
        if (QString(c.action) == "type") {
            width->setValue(c.w);
            height->setValue(c.h);
        } else {
            combo->setCurrentText(c.preset);
        }
        EXPECT_EQ(c.preset, combo->currentText()) << c.w << " " << c.h;
        EXPECT_EQ(c.w, width->value());
        EXPECT_EQ(c.h, height->value());
        EXPECT_EQ(c.w, tab.width());
        EXPECT_EQ(c.h, tab.height());
    }
    // a copy until apply
    EXPECT_EQ(1024, global->getMovieImageSizeX());
    tab.findChild<QLineEdit*>("prefixEdt")->setText("frame_");
    tab.apply(nullptr);
    EXPECT_EQ(3840, global->getMovieImageSizeX());
    EXPECT_EQ(2160, global->getMovieImageSizeY());
    EXPECT_EQ("frame_", global->getMovieFilePrefix());
}

TEST_F(HfMovieOptionsTabTest, theSamplingIntervalChangesAtOnceAndSurvivesCancel) {
    HfMovieOptionsTab tab;
    auto* sampling = tab.findChild<QDoubleSpinBox*>("samplingDsb");
    ASSERT_NE(nullptr, sampling);
    EXPECT_DOUBLE_EQ(0.001, sampling->value());
    EXPECT_EQ(8, sampling->decimals());
    // the bottom of 9e-12 rounds to the 8 decimals shown
    EXPECT_DOUBLE_EQ(0.0, sampling->minimum());
    EXPECT_DOUBLE_EQ(10000.0, sampling->maximum());
    // Goes straight to the global variable: cancel leaves 0.5 there, while the movie sizes wait
    // for apply.
    sampling->setValue(0.5);
    tab.cancel(nullptr);
    EXPECT_DOUBLE_EQ(0.5, movieSamplingInterval);
    EXPECT_EQ(1024, global->getMovieImageSizeX());
}

TEST_F(HfMovieOptionsTabTest, anUnknownExtensionBecomesTheFirstFormatAndPagesGetRows) {
    global->setMovieFileExtension("nothing");
    morvel3d::PlotPage base(1, QString(), true);
    // Held by pointer so that the page can be destroyed while the tab still has its rows.
    auto view = std::make_unique<morvel3d::PlotPage>(2, "View1.plt", false);
    HfMovieOptionsTab tab;
    ASSERT_EQ(2, tab.rows().size());
    tab.rows()[1]->setIndex(17);
    view.reset(); // closed while the dialog is open
    tab.apply(nullptr);
    EXPECT_EQ(GlobalPlotPageProperties::getImageFormats().front(), global->getMovieFileExtension());
}

// A plain TEST, so the fixture's PlotModule is not built. GoogleTest does not allow TEST and
// TEST_F in one suite, hence a suite name that differs from the fixture's.
TEST(HfMovieOptionsTab, staysEmptyWithoutThePlotModule) {
    HfMovieOptionsTab tab;
    EXPECT_EQ(nullptr, tab.findChild<QSpinBox*>());
    tab.apply(nullptr);
}

} // namespace
