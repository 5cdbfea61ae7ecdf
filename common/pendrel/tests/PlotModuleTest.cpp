// The plot module: its base page, generated plot-file names and ids, the
// files it opens and refuses, destroying and resetting, its actions, and
// its project block (versions 1 to 3) with the pages in their own files.

#include "support/ModalAnswer.h"
#include "support/PlotModuleFixture.h"
#include "support/QtPrinters.h"
#include "support/StubPlotItem.h"

#include "ControlPanelEntryPlotPage.h"
#include "CutPlaneRegistryGui.h"
#include "GlobalPlotPageProperties.h"
#include "InteractiveTargetDistance.h"
#include "InteractiveTargetPlane.h"
#include "PlotModule.h"
#include "PlotPage.h"
#include "PlotPageProperties.h"
#include "RangeDialog.h"
#include "RangeDialogHeader.h"

#include "brandol/InteractiveTargetManipulate.h"

#include "brandol/DisplayTarget.h"
#include "brandol/GuiRangeElementRegistry.h"
#include "cassel/ClipBoxList.h"
#include "cassel/CutPlaneList.h"
#include "cassel/CutPlaneObject.h"
#include "cassel/GuiRange.h"
#include "cassel/PlotItem.h"
#include "cassel/SaveBlock.h"
#include "vessik/RangeElementRegistry.h"
#include "vessik/RangeList.h"

#include "FakeProgram.h"
#include "RangeKernel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using morvel3d::PlotModule;
using morvel3d::PlotPage;

// Adds a way to name files in the fixture's folder, where the module writes its plot files.
class PlotModuleTest : public testsupport::PlotModuleFixture {
protected:
    // Gives the absolute form, so that the result can be compared as text with the full names the
    // module reports.
    QString path(const QString& name) const { return QDir(dir_.path()).absoluteFilePath(name); }
};

// The order of the actions is checked by index: four commands, a separator at 4, the two modes at
// 5 and 6. Tools added later follow from 7.
TEST_F(PlotModuleTest, startsWithTheBasePageAndItsActions) {
    EXPECT_EQ("Plot", module_->getName());
    EXPECT_EQ(30, module_->getPriority());
    ASSERT_EQ(1, module_->getNumberOfPlotPages());
    PlotPage* base = module_->getPlotPage(0);
    EXPECT_EQ(base, PlotPage::base_);
    EXPECT_EQ(1, base->getPlotId());
    EXPECT_EQ("Base", base->getShortName());
    EXPECT_FALSE(module_->isModified());
    EXPECT_EQ("Plot Files", module_->getFileListModel().getTitle());

    struct Case {
        const char* text;
        const char* tip;
        const char* shortcut;
        bool enabled;
    };
    // "New Plot" is the one action that starts disabled; it waits for the report of a loaded
    // dataset further down.
    const Case cases[] = {{"New Plot", "Create New Plot.", "", false},
                          {"Regenerate Plot", "Regenerate current plot. (F5)", "F5", true},
                          {"Print Plot ...", "Print the current plot. (CTRL+P)", "", true},
                          {"Export Bitmap ...", "Export plot as bitmap. (CTRL+I)", "Ctrl+I", true}};
    const QList<QAction*>& actions = module_->getActions();
    ASSERT_EQ(7, actions.size());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(cases[i].text, actions[i]->text());
        EXPECT_EQ(cases[i].tip, actions[i]->toolTip());
        EXPECT_EQ(cases[i].shortcut, actions[i]->shortcut().toString());
        EXPECT_EQ(cases[i].enabled, actions[i]->isEnabled());
    }
    EXPECT_TRUE(actions[4]->isSeparator());
    // then the exclusive modes, manipulate mode checked
    struct Mode {
        QAction* action;
        const char* text;
        const char* tip;
        bool checked;
    };
    const Mode modes[] = {
        {module_->getViewModeAction(), "Update View", "View Mode - change view perspective.", false},
        {module_->getManipulateModeAction(), "Manipulate", "Manipulate Mode - manipulate current selection.", true}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(modes[i].text);
        EXPECT_EQ(modes[i].action, actions[5 + i]);
        EXPECT_EQ(modes[i].text, actions[5 + i]->iconText());
        EXPECT_EQ(modes[i].tip, actions[5 + i]->toolTip());
        EXPECT_TRUE(actions[5 + i]->isCheckable());
        EXPECT_EQ(modes[i].checked, actions[5 + i]->isChecked());
        // The group makes checking one mode uncheck the other.
        EXPECT_TRUE(actions[5 + i]->actionGroup()->isExclusive());
    }
    // Reports a loaded dataset, which releases the action for new plots.
    module_->onDatasetLoaded(true);
    EXPECT_TRUE(module_->getNewPlotAction()->isEnabled());
    QList<QAction*> bar;
    // The signal carries a pointer to a list that the module fills during the emit, so the result
    // can be read in the next line.
    emit base->requestActionList(&bar); // what a page's tool bar gets
    EXPECT_EQ(actions, bar);
}

// Name and id are found separately: the base page has id 1, so View001 gets 2 and View002 gets 3.
TEST_F(PlotModuleTest, newPagesTakeTheNextFreeNameAndId) {
    QSignalSpy opened(module_.get(), &PlotModule::plotOpened);
    module_->create();
    module_->create();
    EXPECT_EQ(QStringList({"Base", "View001", "View002"}), shortNames());
    EXPECT_EQ(2, module_->getPlotPage(1)->getPlotId());
    EXPECT_EQ(3, module_->getPlotPage(2)->getPlotId());
    EXPECT_TRUE(QFile::exists(path("View001.plt"))); // written at once
    EXPECT_TRUE(QFile::exists(path("View002.plt")));
    EXPECT_EQ(2, opened.count());
    EXPECT_EQ(QStringList({path("View001.plt"), path("View002.plt")}), module_->getFileListModel().getOpenFiles());
    EXPECT_TRUE(module_->isModified());

    // a file on disk and an open page (any case) are both taken
    module_->resetProject();
    // Resetting closes the pages but leaves their files, so the next name has to step over both
    // and becomes View003.
    EXPECT_EQ(path("View003.plt"), module_->makeNewPlotFileName()); // View001 and View002 are on disk
    QFile::remove(path("View001.plt"));
    QFile::remove(path("View002.plt"));
    // A page whose name differs from the generated one in case, to test the comparison with open
    // pages.
    PlotPage* page = module_->createPlotPage(0, path("view001.plt"), false);
    ASSERT_NE(nullptr, page);
    // The earlier pages are gone after the reset, so their ids are free again and counting resumes
    // after the base page's 1.
    EXPECT_EQ(2, page->getPlotId());
    // With the file gone, only the open page can still occupy the name. The result View002
    // therefore comes from the comparison with open pages.
    QFile::remove(path("view001.plt"));
    EXPECT_EQ(path("View002.plt"), module_->makeNewPlotFileName());
}

TEST_F(PlotModuleTest, opensAFileOnceAndRefusesAFileAlreadyOpen) {
    module_->create();
    PlotPage* first = module_->getPlotPage(1);
    const QString file = first->getFullPathName();
    {
        // Attached after the first page was made, so a count of 0 means that neither activating a
        // page nor naming a missing file opened one.
        QSignalSpy opened(module_.get(), &PlotModule::plotOpened);
        module_->open(file); // only activates the page
        EXPECT_EQ(first, PlotPage::current_);
        EXPECT_EQ(2, module_->getNumberOfPlotPages());
        // A file that does not exist gives no page and no row in the file list.
        module_->open(path("Missing.plt"));
        EXPECT_EQ(2, module_->getNumberOfPlotPages());
        EXPECT_EQ(0, opened.count());
        EXPECT_EQ(-1, module_->getFileListModel().findRow(path("Missing.plt")));
    }
    QString text;
    {
        // The message box blocks the call that opens it, so the answer has to be set up
        // beforehand. It keeps the text for the check after the scope and closes the box.
        auto answer = modal::answer([&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) text = box->text();
            w->close();
        });
        // The name in capitals differs as text but still counts as the open page's file, so no
        // page is made.
        EXPECT_EQ(nullptr, module_->createPlotPage(0, file.toUpper(), false)); // compared in capitals
    }
    EXPECT_EQ("The plot file " + file.toUpper() + " is currently open.", text);

    // a file that cannot be read costs its new page
    QFile broken(path("Broken.plt"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The file exists, so opening gets as far as reading it and fails there, after the page has
    // been made.
    broken.write("not a plot file");
    broken.close();
    {
        auto answer = modal::answer([](QWidget* w) { w->close(); });
        module_->open(path("Broken.plt"));
    }
    // Carries out deferred deletions now, since no event loop is running in the test. The count is
    // then back to the base page and the first one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(2, module_->getNumberOfPlotPages());
}

TEST_F(PlotModuleTest, destroysOnlyPagesOtherThanTheBase) {
    // destroy() without a name works on the active page. With the base active it must do nothing,
    // not even mark the module as modified.
    PlotPage::base_->setActive(true);
    module_->destroy();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(1, module_->getNumberOfPlotPages());
    EXPECT_FALSE(module_->isModified());
    module_->create();
    module_->create();
    {
        QBuffer project;
        project.open(QIODevice::WriteOnly);
        QDataStream out(&project);
        // Without this, the flag set by the two create() calls would hide whether destroy() sets
        // it.
        module_->save(out, false); // clears the module's own flag
    }
    EXPECT_FALSE(module_->isModified());
    // The name is copied before destroying, as the page can no longer be asked for it afterwards.
    const QString second = module_->getPlotPage(2)->getFullPathName();
    module_->destroy(second);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QStringList({"Base", "View001"}), shortNames());
    EXPECT_TRUE(module_->isModified());
    // The file keeps its row in the list and just changes state, so it can still be found there
    // after its page is gone.
    EXPECT_EQ(morvel3d::FileData::Closed,
              module_->getFileListModel().getState(module_->getFileListModel().findRow(second)));
}

// The project block: the base page inside it, the other pages in their own
// files, and the open files opened again on reading.
TEST_F(PlotModuleTest, theProjectBlockReopensThePagesFiles) {
    module_->create();
    module_->create();
    // The number lives in the page's own plot file. Finding 17 again later shows that saving the
    // project also writes the files of changed pages.
    module_->getPlotPage(1)->getProperties()->setNextMovieIndex(17);
    PlotPage::base_->getProperties()->getJobTitle()->setText("Base job");
    // Holds the block in memory, so that it outlives the module's pages through the reset.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        module_->save(out, false);
    }
    EXPECT_FALSE(module_->getInternalModified());
    // Removes the pages, so that those found after reading can come only from the block and the
    // files it names.
    module_->resetProject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QStringList({"Base"}), shortNames());
    // Overwrites the title, so that "Base job" further down must come from the block and not from
    // memory.
    PlotPage::base_->getProperties()->getJobTitle()->setText("changed");

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    module_->restore(in);
    EXPECT_EQ(QDataStream::Ok, in.status());
    // The block was read to its last byte; bytes left over would mean that writing and reading
    // disagree on the layout.
    EXPECT_TRUE(buffer.atEnd());
    // The flag marks a restore in progress and has to be down again at the end, or the module
    // would go on as if still reading.
    EXPECT_FALSE(PlotModule::restoring_);
    EXPECT_EQ(QStringList({"Base", "View001", "View002"}), shortNames());
    EXPECT_EQ(17, module_->getPlotPage(1)->getProperties()->getNextMovieIndex()); // from its file
    EXPECT_EQ("Base job", PlotPage::base_->getProperties()->getJobTitle()->getText());
    // The base page is held in the block and has no entry here, so two files are open beside it.
    EXPECT_EQ(2, module_->getFileListModel().getOpenFiles().size());
    // Opening the pages while reading must not count as a change by the user.
    EXPECT_FALSE(module_->isModified());
}

// A version 1 block holds the pages themselves: true, false, true gives
// two pages, each then written to its own plot file.
TEST_F(PlotModuleTest, aVersionOneBlockHoldsItsPages) {
    // A real page is needed as the source, since the old layout stores whole pages in the project
    // block.
    module_->create();
    PlotPage* source = module_->getPlotPage(1);
    source->getProperties()->setNextMovieIndex(44);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        // Writes the block by hand with version 1 in its header. The contents follow in the order
        // the reader expects: default properties, global properties, base page, number of entries,
        // entries.
        morvel3d::SaveBlock block(out, 1, "PlotModule");
        morvel3d::PlotPageProperties::default_->save(out);
        morvel3d::GlobalPlotPageProperties::global_->save(out);
        PlotPage::base_->save(out);
        // The count covers entries and not pages: 3 entries, each led by a bool that tells whether
        // a page follows. The qint32 fixes the width of the number in the stream.
        out << qint32(3) << true;
        source->save(out);
        // The second entry is empty and has just its bool; the third holds the same page again.
        // Two pages with the movie index 44 result.
        out << false << true;
        source->save(out);
    }
    module_->resetProject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The source page left its file behind. If it stayed, the first page read would have to step
    // over the name and the pages would become View002 and View003.
    QFile::remove(path("View001.plt"));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    module_->restore(in);
    EXPECT_EQ(QStringList({"Base", "View001", "View002"}), shortNames());
    for (int i = 1; i <= 2; ++i) {
        // Both pages come from one source, so both show its index, although their names and files
        // differ.
        EXPECT_EQ(44, module_->getPlotPage(i)->getProperties()->getNextMovieIndex());
        // Pages from the old layout had no file of their own; reading has to write one for each.
        EXPECT_TRUE(QFile::exists(module_->getPlotPage(i)->getFullPathName()));
    }
    EXPECT_FALSE(PlotModule::restoring_);
    EXPECT_FALSE(module_->isModified());
}

} // namespace

namespace {

using morvel3d::InteractiveTarget;
using morvel3d::InteractiveTargetPlotPage;

// What a page's own interactive target is: none, its manipulate tool or a
// tool's copy belonging to that page.
QString targetKind(PlotPage* page) {
    // No target at all is how a page shows view mode, so null is a valid answer here and not an
    // error.
    InteractiveTarget* target = page->getInteractiveTarget();
    if (!target) return QStringLiteral("view");
    if (target == page->getManipulate()) return QStringLiteral("manipulate");
    // A tool works for one page, so its page is checked as well: a tool shared between pages shows
    // up as "foreign tool". The section after the last colon cuts the namespace from the class
    // name, leaving for instance "InteractiveTargetDistance".
    if (auto* tool = dynamic_cast<InteractiveTargetPlotPage*>(target))
        return tool->getPage() == page ? QString::fromLatin1(tool->metaObject()->className()).section(':', -1)
                                       : QStringLiteral("foreign tool");
    return QStringLiteral("other");
}

TEST_F(PlotModuleTest, everyPageFollowsTheCheckedModeAndNewPagesTakeIt) {
    ASSERT_NE(nullptr, PlotPage::base_->getManipulate());
    EXPECT_EQ("manipulate", targetKind(PlotPage::base_));
    // Made before the tools are registered, to show later that they reach existing pages too.
    PlotPage* early = module_->createPlotPage(0, QString(), false);
    EXPECT_EQ("manipulate", targetKind(early));

    // tools registered after pages exist reach those pages and later ones
    module_->addInteractiveTarget(new morvel3d::InteractiveTargetDistance(nullptr, nullptr));
    module_->addInteractiveTarget(new morvel3d::InteractiveTargetPlane(nullptr, nullptr));
    // The seven actions from the start plus one for each tool, in the order of registering.
    ASSERT_EQ(9, module_->getActions().size());
    QAction* distance = module_->getActions()[7];
    QAction* plane = module_->getActions()[8];
    // Sharing the group with the built-in modes is what makes the tools exclude them and each
    // other.
    EXPECT_EQ(module_->getViewModeAction()->actionGroup(), distance->actionGroup());
    EXPECT_EQ("manipulate", targetKind(early)); // registering switches nothing

    struct Case {
        QAction* action;
        const char* kind;
    };
    // Goes through tool, view, tool and manipulate, so that each step really changes the mode and
    // both ways out of a tool occur.
    const Case cases[] = {{distance, "InteractiveTargetDistance"},
                          {module_->getViewModeAction(), "view"},
                          {plane, "InteractiveTargetPlane"},
                          {module_->getManipulateModeAction(), "manipulate"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        c.action->trigger();
        EXPECT_TRUE(c.action->isChecked());
        int checked = 0;
        // Counts over the whole list, so a mode that stayed checked beside the new one would be
        // found. Actions that cannot be checked add 0.
        for (QAction* a : module_->getActions())
            checked += a->isChecked() ? 1 : 0;
        EXPECT_EQ(1, checked);
        // Made after the switch, this page has to start in the current mode. It stays open, so the
        // next rows switch one page more.
        PlotPage* later = module_->createPlotPage(0, QString(), false);
        for (int i = 0; i < module_->getNumberOfPlotPages(); ++i) {
            SCOPED_TRACE(module_->getPlotPage(i)->getShortName().toStdString());
            EXPECT_EQ(c.kind, targetKind(module_->getPlotPage(i)));
        }
        EXPECT_EQ(c.kind, targetKind(later));
    }
}

TEST_F(PlotModuleTest, cutsAndClipBoxesGoToTheCurrentPage) {
    morvel3d::CutPlaneRegistry* registry = morvel3d::CutPlaneRegistry::global_;
    // The module owns no second registry beside the global one; the test can use either.
    ASSERT_EQ(module_->getCutPlaneRegistry(), registry);
    ASSERT_EQ(3, registry->size());
    const char* kinds[] = {"Plane", "Wedge", "Octant"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(kinds[i], registry->get(i)->getTypeName());

    // Despite the variable's name this is not PlotPage::base_ but a further page, whose lists
    // start empty.
    PlotPage* base = module_->createPlotPage(0, QString(), false); // a page of its own file
    PlotPage::current_ = nullptr;                                  // nothing happens without a current page
    module_->addCutPlane(registry->get(0));
    module_->addClipBox();
    EXPECT_EQ(0, base->getCutPlaneList()->size());
    EXPECT_EQ(0, base->getClipBoxList()->size());
    // Neither an item nor a current page is given; the call has to return without using either.
    module_->editPlotItemRange(nullptr);

    PlotPage::current_ = base;
    // Clears the flag, so that the check after the loop shows that adding the cuts has set it.
    base->setModified(false);
    for (int i = 0; i < 3; ++i)
        module_->addCutPlane(registry->get(i));
    ASSERT_EQ(3, base->getCutPlaneList()->size());
    const morvel3d::IView* view = base->getView();
    ASSERT_NE(nullptr, view);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kinds[i]);
        morvel3d::CutPlaneObject* cut = base->getCutPlaneList()->getPlane(i);
        // The registry's object is a prototype. The page gets its own copy, so moving the cut on
        // one page changes neither the registry nor other pages.
        EXPECT_NE(registry->get(i), cut);
        EXPECT_EQ(kinds[i], cut->getTypeName());
        // As its parent, the page's list deletes the cut along with itself.
        EXPECT_EQ(base->getCutPlaneList(), cut->parent());
        // New cuts start at the view's centre, where they are visible whatever part of the model
        // is shown.
        EXPECT_NEAR(0.0, (cut->getOrigin() - view->getCenter()).mag(), 1e-12);
    }
    // the plane lies across the line of sight
    EXPECT_NEAR(1.0, std::abs(base->getCutPlaneList()->getPlane(0)->getNormal(0).dot(view->getNormal())), 1e-12);
    EXPECT_TRUE(base->getModified());

    // Cleared again, so that the clip box has to set the flag on its own.
    base->setModified(false);
    module_->addClipBox();
    ASSERT_EQ(1, base->getClipBoxList()->size());
    const morvel3d::ClipBox* box = base->getClipBoxList()->getClipBox(0);
    // The box is a cube around the view's centre with the radius as half its edge: centre (0, 0,
    // 0) and radius 2 would give the corners (-2, -2, -2) and (2, 2, 2).
    const DVect3 half(view->getRadius(), view->getRadius(), view->getRadius());
    EXPECT_NEAR(0.0, (box->getLower() - (view->getCenter() - half)).mag(), 1e-9);
    EXPECT_NEAR(0.0, (box->getUpper() - (view->getCenter() + half)).mag(), 1e-9);
    EXPECT_TRUE(base->getModified());
}

TEST_F(PlotModuleTest, theControlPanelEntryFollowsTheCurrentPageAndRelaysToThePage) {
    morvel3d::ControlPanelEntryPlotPage* entry = module_->getControlPanelEntry();
    ASSERT_NE(nullptr, entry);
    PlotPage* page = module_->createPlotPage(0, QString(), false);
    // Activating the page makes it the current one, and the entry takes its tab name as its own.
    page->setActive(true);
    EXPECT_EQ(page, PlotPage::current_);
    EXPECT_EQ(page->getTabName(), entry->getName());
    // Emits the entry's signals directly, as its controls would, to test the connection to the
    // module without any widgets.
    emit entry->addClipBox();
    emit entry->addCutPlane(morvel3d::CutPlaneRegistry::global_->get(1));
    EXPECT_EQ(1, page->getClipBoxList()->size());
    EXPECT_EQ(1, page->getCutPlaneList()->size());
    // What was added went to the current page alone and not to the base page as well.
    EXPECT_EQ(0, PlotPage::base_->getClipBoxList()->size());
    // no program: no range dialog is placed
    EXPECT_EQ(nullptr, entry->topWidgetFor(page));
}

} // namespace

namespace {

using namespace morvel3d;

TEST_F(PlotModuleTest, theRangeDialogOpensOnlyUnderAClaimOfTheProgramForAnItemWithARange) {
    // Makes the pointer type known to Qt, so that it can be carried as a signal argument in a
    // QVariant or a queued call.
    qRegisterMetaType<DisplayTarget*>();
    testsupport::RangeKernel kernel;
    GuiRangeElementRegistry editors{nullptr};

    struct Case {
        const char* name;
        bool held;
        bool ranged;
        bool current;
        bool opens;
    };
    // The first three rows each lack one of the three conditions and must not open the dialog; the
    // last has all of them.
    const Case cases[] = {{"no program", false, true, true, false},
                          {"no range", true, false, true, false},
                          {"no current page", true, true, false, false},
                          {"opens", true, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh page for each row, so that a dialog or display target left from another row
        // cannot be mistaken for this one's.
        PlotPage* page = module_->createPlotPage(0, QString(), false);
        auto* item = new StubPlotItem(QStringLiteral("Contour"), {}, true, QStringLiteral("Contour Plot"));
        // The range gets the item as its parent and is deleted with it.
        if (c.ranged) item->setRange(new GuiRange(item));
        page->addItem(item);
        PlotPage::current_ = c.current ? page : nullptr;
        // The claim lasts as long as this object, up to the end of the row, so it also covers the
        // use of the dialog below. Without it the pointer is null and the program counts as
        // absent.
        std::unique_ptr<ProgramInAccess> held(c.held ? new ProgramInAccess(&kernel.program) : nullptr);
        module_->editPlotItemRange(item);
        // The cast gives null both for no widget and for a widget of another class, so the check
        // means that a range dialog is there.
        auto* dialog = qobject_cast<RangeDialog*>(module_->getControlPanelEntry()->topWidgetFor(page));
        EXPECT_EQ(c.opens, dialog != nullptr);
        if (!dialog) {
            // A refused call must leave no half-made state: the page has no display target either.
            EXPECT_EQ(nullptr, page->getDisplayTarget());
            continue;
        }
        EXPECT_EQ(" Range: PlotItem Contour Plot", dialog->header()->text());
        ASSERT_NE(nullptr, dialog->getDisplayTarget());
        // Page and dialog share one target, so that what is edited in the dialog is what the page
        // shows.
        EXPECT_EQ(dialog->getDisplayTarget(), page->getDisplayTarget());
        // Clears the request first; the check after the emit then shows that the dialog's signal
        // reaches the item.
        item->regenerateRequired(false);
        emit dialog->regenerateRequired();
        EXPECT_TRUE(item->getRegenerate());
        // The page has to let go of the target when the dialog gives it up, or it would go on
        // drawing through a pointer to a deleted object.
        emit dialog->deleteDisplayTarget(dialog->getDisplayTarget());
        EXPECT_EQ(nullptr, page->getDisplayTarget());
        // Deleted while the claim is still held, before the next row makes its own page.
        delete dialog;
    }
}

} // namespace

// Off screen no frame can be drawn: the first interval switches the movie of
// every page that failed off and warns once, naming the pages and the
// reason; later intervals of the run open no box and write nothing.
TEST_F(PlotModuleTest, aMovieFrameThatFailsSwitchesItsMovieOffWithOneWarning) {
    const auto* global = morvel3d::GlobalPlotPageProperties::global_;
    ASSERT_NE(nullptr, global);
    module_->create();
    module_->create();
    // The base page and View002 by index. View001 in between has its movie off and must not be
    // named in the warning.
    const QList<int> on = {0, 2};
    for (int i : on)
        module_->getPlotPage(i)->getProperties()->setMovie(true);
    // Guards against a setting of 0, with which all three steps would be 0. An interval of 10
    // gives the steps 10, 20 and 30.
    const quint64 interval = quint64(std::max(1, global->getMovieInterval()));
    QStringList boxes;
    for (quint64 n = 1; n <= 3; ++n) {
        // Set up anew for each interval, also for those where no box is expected. An unexpected
        // box is then recorded and pressed away instead of blocking the test.
        auto answer = modal::answer([&](QWidget* w) {
            boxes << modal::text(w);
            modal::press(w, "OK");
        });
        module_->onCycleCompleted(n * interval);
    }
    // The first failure switches the movies off, so the second and third interval have nothing
    // left to draw and nothing to report. The boxes' texts are printed if the count is wrong.
    ASSERT_EQ(1, boxes.size()) << boxes.join(" | ").toStdString();
    // The step is that of the first interval, where the failure happened.
    EXPECT_TRUE(boxes[0].contains("at step " + QString::number(interval) + ";")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains("Failed to generate bitmap image")) << boxes[0].toStdString();
    for (int i = 0; i < 3; ++i) {
        const PlotPage* page = module_->getPlotPage(i);
        SCOPED_TRACE(page->getShortName().toStdString());
        EXPECT_FALSE(page->getProperties()->getMovie());
        // The index starts at 1 and moves on with a frame written, so a failed frame must leave it
        // there.
        EXPECT_EQ(1, page->getProperties()->getNextMovieIndex()); // no frame counted
        // The warning gives a page as its short name, a colon and the reason. It has to name the
        // pages with a movie and leave out the other.
        EXPECT_EQ(on.contains(i), boxes[0].contains(page->getShortName() + ": "));
    }
    // A failed frame must not leave an empty or partial picture file behind; files are found by
    // the movie prefix.
    EXPECT_TRUE(QDir(dir_.path()).entryList({global->getMovieFilePrefix() + "*"}, QDir::Files).isEmpty());
}
