// The console page without a kernel: its title, the routing of the kernel's
// texts into the pane, paged listings in the console and on listing pages,
// the pause answer and the data-file stack.

#include "TerminalPage.h"
#include "PrintOutput.h"
#include "PrintOutputBody.h"
#include "PrintOutputHeader.h"
#include "PrintPage.h"
#include "Prompt.h"
#include "PromptLineEdit.h"
#include "TextOutput.h"

#include "support/ModalAnswer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

using morvel3d::TerminalPage;

void call(QObject* page, const char* slot) { QMetaObject::invokeMethod(page, slot, Qt::DirectConnection); }

template <typename T> void call(QObject* page, const char* slot, const char* type, const T& value) {
    QMetaObject::invokeMethod(page, slot, Qt::DirectConnection, QGenericArgument(type, &value));
}

QStringList lines(const TerminalPage& page) {
    QStringList out;
    for (const auto* line : page.output()->document())
        out << line->text;
    return out;
}

TEST(ConsolePage, itsTitleNamesTheStateAndTheInnermostDataFile) {
    TerminalPage page;
    EXPECT_EQ("Console -- State: None", page.getPageTitle());
    call(&page, "onSaveModelState", "QString", QString("/w/run1.model.sav"));
    EXPECT_EQ("Console -- State: run1.model", page.getPageTitle());
    const char* file = "file";
    QMetaObject::invokeMethod(&page, "onPushInputItem", Q_ARG(const char*, file), Q_ARG(QString, "/w/a.dat"),
                              Q_ARG(bool, false));
    QMetaObject::invokeMethod(&page, "onPushInputItem", Q_ARG(const char*, file), Q_ARG(QString, "/w/inner.qul"),
                              Q_ARG(bool, true));
    EXPECT_EQ("Console -- State: run1.model -- Processing: inner", page.getPageTitle());
    QMetaObject::invokeMethod(&page, "onPopInputItem", Q_ARG(const char*, file), Q_ARG(QString, "/w/inner.qul"));
    EXPECT_EQ("Console -- State: run1.model -- Processing: a", page.getPageTitle());
    // a file that is not on top: a warning, and the top goes all the same
    QString seen;
    {
        auto answer = modal::answer([&seen](QWidget* w) {
            seen = modal::text(w);
            modal::press(w, "OK");
        });
        QMetaObject::invokeMethod(&page, "onPopInputItem", Q_ARG(const char*, file), Q_ARG(QString, "/w/other"));
    }
    EXPECT_EQ("Data file stack fault!", seen);
    call(&page, "onModelReset");
    EXPECT_EQ("Console -- State: None", page.getPageTitle());
    EXPECT_EQ("Console", page.getTypeName());
    EXPECT_EQ(QKeySequence(Qt::CTRL + Qt::Key_2), page.getShortcut());
    EXPECT_FALSE(page.canDestroy());
}

TEST(ConsolePage, showsTheKernelsTextsInTheirKinds) {
    TerminalPage page;
    page.resize(900, 400); // wide enough that no line wraps
    page.show();
    QApplication::processEvents();
    QSignalSpy answered(&page, &TerminalPage::outputResponse);
    page.pagedOutput("Dravo> run\n");
    page.informationOutput("Cycle 10");
    page.warningOutput("Time step reduced");
    page.setErrorDialog(false);
    page.errorOutput("Bad keyword", 3, "in.dat", false);
    page.errorOutput("Expected", 0, QString(), true);
    EXPECT_EQ(1, answered.size());
    EXPECT_EQ(
        (QStringList{"Dravo> run", "--- Cycle 10", "+++ Time step reduced", "*** Bad keyword", "*** Expected", ""}),
        lines(page));
    // an unexpected error raises a box while errorDialog is on
    page.setErrorDialog(true);
    QString title;
    {
        auto answer = modal::answer([&title](QWidget* w) {
            title = w->windowTitle();
            modal::press(w, "OK");
        });
        page.errorOutput("Unknown command", 0, QString(), false);
    }
    EXPECT_TRUE(title.endsWith(" Command Processing Error")) << title.toStdString();
    call(&page, "onProjectReset");
    EXPECT_EQ(QStringList{""}, lines(page));
}

TEST(ConsolePage, aListingOfMoreThanTheLineLimitMovesToAListingPage) {
    for (int extra : {0, 1}) {
        TerminalPage page;
        page.resize(900, 400);
        page.show();
        QApplication::processEvents();
        call(&page, "setLineLimit", "int", 4);
        call(&page, "paginationOn", "QString", QString("Moments"));
        call(&page, "header", "bool", true);
        page.pagedOutput("Id Value\n");
        call(&page, "header", "bool", false);
        for (int i = 0; i < 4 + extra; ++i)
            page.pagedOutput(QString("row %1\n").arg(i));
        call(&page, "paginationOff");
        if (extra == 0) {
            // exactly the limit stays in the console, header first
            EXPECT_EQ(nullptr, page.listingPage());
            EXPECT_EQ((QStringList{"Id Value", "row 0", "row 1", "row 2", "row 3", ""}), lines(page));
            EXPECT_TRUE(morvel3d::PrintPage::pageList().isEmpty());
        } else {
            ASSERT_EQ(1, morvel3d::PrintPage::pageList().size());
            morvel3d::PrintPage* listing = morvel3d::PrintPage::pageList().first();
            EXPECT_EQ("List Moments", listing->getPageTitle());
            EXPECT_EQ("Id Value", listing->outputView()->header()->toPlainText());
            EXPECT_EQ("row 0\nrow 1\nrow 2\nrow 3\nrow 4\n", listing->outputView()->body()->toPlainText());
            EXPECT_EQ(QStringList{""}, lines(page));
            delete listing;
        }
        EXPECT_EQ(0, page.paginationMode());
    }
}

TEST(ConsolePage, withListingsPagedInTheConsoleAKeyAnswersThePause) {
    TerminalPage page;
    page.resize(900, 400);
    page.show();
    QApplication::processEvents();
    call(&page, "setMoveLists", "bool", false);
    call(&page, "paginationOn", "QString", QString("Moments"));
    call(&page, "header", "bool", true);
    page.pagedOutput("Header\n");
    call(&page, "header", "bool", false);
    page.pagedOutput("row 1\n");
    call(&page, "paginationPaused");
    EXPECT_EQ("  --- Press any key to continue (ESC to abort) ---", lines(page).last());
    QTest::keyClick(page.prompt()->lineEdit(), Qt::Key_Space);
    EXPECT_EQ(QString(50, ' '), lines(page).last());
    EXPECT_TRUE(page.prompt()->lineEdit()->text().isEmpty());
    call(&page, "paginationOff");
    EXPECT_EQ((QStringList{"Header", "row 1"}), lines(page).mid(0, 2));
}

TEST(ConsolePage, keepsTheErrorDialogSetting) {
    QSettings().remove("Terminal");
    {
        TerminalPage page;
        EXPECT_TRUE(page.errorDialog());
        page.setErrorDialog(false);
    }
    TerminalPage page;
    EXPECT_FALSE(page.errorDialog());
    QSettings().remove("Terminal");
}

} // namespace
