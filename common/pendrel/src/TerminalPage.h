#pragma once
// The command console's page: the output pane above the command line. Lines
// typed in the prompt go to the kernel's text channel as queued commands;
// the kernel's output, notices, warnings and errors come back in their
// kinds. Long listings are paged: with moveLists off the kernel pauses
// after every screen until a key answers (Escape ends the listing); with it
// on, a listing of more than lineLimit line feeds moves to a listing page.
// Unexpected command errors raise a box (errorDialog, "Terminal" /
// "ErrorDialog"), or in test mode go to the test log and end the program.
// The title names the current model-state file and the data file being
// processed.

#include "PrintPage.h"

#include "brandol/Page.h"

#include <QPointer>
#include <QStringList>

#include <memory>

namespace Ui {
class TerminalPage;
}

namespace morvel3d {

class Prompt;
class TextOutput;

class TerminalPage : public Page {
    Q_OBJECT

public:
    explicit TerminalPage(bool isDefault = false);
    ~TerminalPage() override;
    // The console page, or null before it exists.
    static TerminalPage* getInstance() { return instance_; }

    QString getTypeName() const { return QStringLiteral("Console"); }
    QString getMenuName() const override { return QStringLiteral("Model State"); }
    // The dock's object name, by which stored layouts place it, is
    // "Console_Console".
    QString getGroupName() const override { return QStringLiteral("Console"); }
    QString getTabName() const override { return QStringLiteral("Console"); }
    void addToolBarActions(QWidget* toolBar) override;
    void save() override;
    void saveAs() override;
    bool canSave() const override;
    bool canSaveAs() const override;
    bool canDestroy() const override { return false; }
    QKeySequence getShortcut() const override { return QKeySequence(Qt::CTRL + Qt::Key_2); }
    bool destroyCheck() override { return false; }

    TextOutput* output() const { return output_; }
    Prompt* prompt() const { return prompt_; }
    bool errorDialog() const { return errorDialog_; }
    bool moveLists() const { return moveLists_; }
    int lineLimit() const { return lineLimit_; }
    int paginationMode() const { return paginationMode_; }
    PrintPage* listingPage() const { return listingPage_; }

signals:
    void myReturnPressed(QString qs);
    void escPressed();
    void visibleRows(int lines);
    void outputResponse();

public slots:
    void setActive(bool b) override;
    void setActive() { setActive(true); }
    void setErrorDialog(bool b) { errorDialog_ = b; }
    void pagedOutput(const QString& qs);
    void textOutput(const QString& qs);
    void informationOutput(const QString& qs);
    void warningOutput(const QString& qs);
    void errorOutput(const QString& qs, int line, const QString& source, bool expected);
    void onProjectReset();

private slots:
    void paginationOn(const QString& title);
    void paginationOff();
    void header(bool on);
    void setMoveLists(bool b) { moveLists_ = b; }
    void setLineLimit(int i) { lineLimit_ = i; }
    void paginationPaused();
    void keyPressed(int key);
    void onModelReset();
    void onSaveModelState(const QString& fullPathName);
    void onRestoreModelState(const QString& fullPathName);
    void onPushInputItem(const char* type, const QString& name, bool start);
    void onPopInputItem(const char* type, const QString& name);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void updateTitle();
    void openListingPage();

    static TerminalPage* instance_;
    std::unique_ptr<Ui::TerminalPage> ui_;
    Prompt* prompt_;
    TextOutput* output_;
    bool moveLists_ = true;
    int lineLimit_ = 30;
    int paginationMode_ = 0;
    QPointer<PrintPage> listingPage_;
    bool headerActive_ = false;
    QString headerText_;
    QString listingBuffer_;
    int lineCount_ = 0;
    QString listingTitle_;
    bool errorDialog_ = true;
    QString stateFile_;
    QStringList inputStack_;
    QMetaObject::Connection keyConnection_;
};

} // namespace morvel3d
