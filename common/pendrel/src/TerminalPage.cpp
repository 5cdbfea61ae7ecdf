/*
 * Shows the kernel's output and messages in a console, passes typed lines on as commands, and
 * moves long listings to print pages of their own. Signals from the text and kernel objects arrive
 * mostly through queued connections, and the prompt's signals go back the other way. A listing
 * runs from paginationOn through header and pagedOutput to paginationOff, sharing paginationMode_,
 * the header text and the line buffer. The page keeps its own state file name and a stack of open
 * input files, both used for the title.
 */
#include "TerminalPage.h"

#include "GuiInterface.h"
#include "GuiKernelCommunication.h"
#include "GuiTextIO.h"
#include "MorvelApplication.h"
#include "MorvelMainWindow.h"
#include "PrintPage.h"
#include "Prompt.h"
#include "TerminalModule.h"
#include "TextOutput.h"
#include "ui_TerminalPage.h"

#include "brandol/Application.h"
#include "brandol/MorvelDockWidget.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

namespace morvel3d {

TerminalPage* TerminalPage::instance_ = nullptr;

namespace {

QWidget* centerWidget() { return Application::global_ ? Application::global_->getCenterWidget() : nullptr; }

const QString errorDialogKey = QStringLiteral("Terminal/ErrorDialog");

} // namespace

// Works without an interface, text or kernel object; the matching connections are then left out.
TerminalPage::TerminalPage(bool isDefault) : Page(isDefault), ui_(std::make_unique<Ui::TerminalPage>()) {
    instance_ = this;
    // the pane: 20000 lines of scroll-back, wrap column 98
    ui_->setupUi(this);
    output_ = ui_->output;
    prompt_ = ui_->prompt;
    connect(prompt_, &Prompt::myReturnPressed, this, &TerminalPage::myReturnPressed);
    connect(prompt_, &Prompt::escPressed, this, &TerminalPage::escPressed);
    connect(output_, &TextOutput::visibleRows, this, &TerminalPage::visibleRows);

    GuiInterface* gui = GuiInterface::instance();
    if (GuiTextIO* text = gui ? gui->textIO() : nullptr) {
        connect(this, &TerminalPage::myReturnPressed, text, [text](const QString& line) { text->pushCommand(line); });
        connect(this, &TerminalPage::visibleRows, text, &GuiTextIO::setPageLength);
        if (QAction* stop = text->getExecuteAction()) connect(this, &TerminalPage::escPressed, stop, &QAction::trigger);
        // Output, header and pagination signals are queued alike, so those sent from one thread
        // arrive in the order sent. That order matters, because the mode set by one decides where
        // the next text goes.
        connect(text, &GuiTextIO::outputSignal, this, &TerminalPage::pagedOutput, Qt::QueuedConnection);
        // Direct, so the answer reaches the text object inside the emit and is not posted to an
        // event loop.
        connect(this, &TerminalPage::outputResponse, text, &GuiTextIO::outputResponse, Qt::DirectConnection);
        connect(text, &GuiTextIO::paginationOnSignal, this, &TerminalPage::paginationOn, Qt::QueuedConnection);
        connect(text, &GuiTextIO::paginationOffSignal, this, &TerminalPage::paginationOff, Qt::QueuedConnection);
        connect(text, &GuiTextIO::headerSignal, this, &TerminalPage::header, Qt::QueuedConnection);
        connect(text, &GuiTextIO::inputSignal, prompt_, &Prompt::setPrompt, Qt::QueuedConnection);
        connect(text, &GuiTextIO::processingSignal, prompt_, &Prompt::setBusy, Qt::QueuedConnection);
        connect(text, &GuiTextIO::moveListingSignal, this, &TerminalPage::setMoveLists);
        connect(text, &GuiTextIO::lineLimitSignal, this, &TerminalPage::setLineLimit);
        connect(text, &GuiTextIO::paginationWaitSignal, this, &TerminalPage::paginationPaused, Qt::QueuedConnection);
        // The signals above report later changes only, so the current values are fetched once
        // here.
        moveLists_ = text->moveListing();
        lineLimit_ = text->lineLimit();
    }
    if (GuiKernelCommunication* talk = gui ? gui->communication() : nullptr) {
        connect(prompt_, &Prompt::keyPressed, talk, &GuiKernelCommunication::returnKey);
        connect(talk, &GuiKernelCommunication::informationSignal, this, &TerminalPage::informationOutput,
                Qt::QueuedConnection);
        connect(talk, &GuiKernelCommunication::warningSignal, this, &TerminalPage::warningOutput, Qt::QueuedConnection);
        connect(talk, &GuiKernelCommunication::errorSignal, this, &TerminalPage::errorOutput, Qt::QueuedConnection);
        connect(talk, &GuiKernelCommunication::getKeySignal, prompt_, &Prompt::setGetKeyMode, Qt::QueuedConnection);
    }
    if (gui) {
        connect(gui, &GuiInterface::resetModelState, this, &TerminalPage::onModelReset);
        connect(gui, &GuiInterface::saveModelState, this, &TerminalPage::onSaveModelState);
        connect(gui, &GuiInterface::restoreModelState, this, &TerminalPage::onRestoreModelState);
        connect(gui, &GuiInterface::pushInputItem, this, &TerminalPage::onPushInputItem);
        connect(gui, &GuiInterface::popInputItem, this, &TerminalPage::onPopInputItem);
        connect(gui, &GuiInterface::modelChanged, this, &Page::setModified);
    }
    // On until a stored value says otherwise; the destructor writes the value back.
    errorDialog_ = QSettings().value(errorDialogKey, true).toBool();
    updateTitle();
}

TerminalPage::~TerminalPage() {
    QSettings().setValue(errorDialogKey, errorDialog_);
    if (instance_ == this) instance_ = nullptr;
}

void TerminalPage::addToolBarActions(QWidget* toolBar) {
    TerminalModule* module = TerminalModule::instance();
    if (!module) return;
    // The actions are null until the module is initialized, hence the test in the loop.
    for (QAction* action : {module->newAction(), module->callAction(), module->saveAction(), module->saveAsAction(),
                            module->restoreAction()})
        if (action) toolBar->addAction(action);
}

void TerminalPage::save() {
    if (TerminalModule* module = TerminalModule::instance()) module->executeSave();
}

void TerminalPage::saveAs() {
    if (TerminalModule* module = TerminalModule::instance()) module->executeSaveAs();
}

// Agrees with executeSave(), which does nothing without a state file.
bool TerminalPage::canSave() const {
    TerminalModule* module = TerminalModule::instance();
    return module && !module->getStateFile().isEmpty();
}

bool TerminalPage::canSaveAs() const { return TerminalModule::instance() != nullptr; }

// Hands the keyboard to the prompt, so typing starts there when the page becomes active.
void TerminalPage::setActive(bool b) {
    Page::setActive(b);
    if (b) prompt_->setFocus();
}

void TerminalPage::focusInEvent(QFocusEvent* event) {
    Page::focusInEvent(event);
    prompt_->setFocus();
}

void TerminalPage::textOutput(const QString& qs) { output_->textOutput(qs); }

void TerminalPage::informationOutput(const QString& qs) { output_->informationOutput(qs); }

void TerminalPage::warningOutput(const QString& qs) { output_->warningOutput(qs); }

void TerminalPage::onProjectReset() { output_->clear(); }

// The text goes to the console in any case; an expected error stops there. In test mode the error
// is logged and the program ends with -1 without a dialog waiting for a user, unless the log
// cannot be opened. Otherwise errorDialog_ decides whether a box appears.
void TerminalPage::errorOutput(const QString& qs, int, const QString&, bool expected) {
    output_->errorOutput(qs);
    if (expected) return;
    GuiInterface* gui = GuiInterface::instance();
    const bool testMode = gui && gui->communication() && gui->communication()->testMode();
    const QString boxTitle = Application::getDialogTitle() + QStringLiteral(" Command Processing Error");
    if (testMode) {
        QFile log(MorvelApplication::autotestLogPath());
        if (log.open(QIODevice::Append)) {
            log.write("\r\n------------------\r\n");
            log.write((Application::getDialogTitle() + QStringLiteral(" Error: \r\n")).toUtf8());
            log.write(qs.toUtf8());
            log.write("\r\n");
            log.close();
            // Asks the event loop to end; this function still returns normally.
            QApplication::exit(-1);
        } else {
            QMessageBox::critical(centerWidget(), boxTitle, qs, QMessageBox::Ok);
        }
        return;
    }
    if (errorDialog_) QMessageBox::critical(centerWidget(), boxTitle, qs, QMessageBox::Ok);
}

// Names lose their folder and last suffix. With state /work/a.b.sav and input in.dat the title is
// "Console -- State: a.b -- Processing: in".
void TerminalPage::updateTitle() {
    QString title = QStringLiteral("Console -- State: ");
    title += stateFile_.isEmpty() ? QStringLiteral("None") : QFileInfo(stateFile_).completeBaseName();
    if (!inputStack_.isEmpty())
        title += QStringLiteral(" -- Processing: ") + QFileInfo(inputStack_.last()).completeBaseName();
    setPageTitle(title);
}

void TerminalPage::onModelReset() {
    stateFile_.clear();
    updateTitle();
}

void TerminalPage::onSaveModelState(const QString& fullPathName) {
    stateFile_ = fullPathName;
    updateTitle();
}

void TerminalPage::onRestoreModelState(const QString& fullPathName) {
    stateFile_ = fullPathName;
    updateTitle();
}

// Input files can nest, and the title shows the innermost one. If main.dat calls sub.dat, the
// stack is main, sub; popping sub brings main back.
void TerminalPage::onPushInputItem(const char* type, const QString& name, bool) {
    if (!type || qstrcmp(type, "file") != 0) return;
    inputStack_.append(name);
    updateTitle();
}

// A name that is not on top, or an empty stack, gives the warning. The top entry is still removed,
// so the stack goes down by one for each pop while it has entries.
void TerminalPage::onPopInputItem(const char* type, const QString& name) {
    if (!type || qstrcmp(type, "file") != 0) return;
    if (!inputStack_.isEmpty() && inputStack_.last() == name) {
        inputStack_.removeLast();
    } else {
        QMessageBox::warning(centerWidget(), Application::getDialogTitle(), tr("Data file stack fault!"),
                             QMessageBox::Ok);
        if (!inputStack_.isEmpty()) inputStack_.removeLast();
    }
    updateTitle();
}

// Mode 0 means no listing, 1 a listing shown straight in the console, 2 a listing held back until
// its length is known, and 3 one that goes to a print page.
void TerminalPage::paginationOn(const QString& title) {
    paginationMode_ = moveLists_ ? 2 : 1;
    lineCount_ = 0;
    listingBuffer_.clear();
    listingTitle_ = title;
}

// Reuses the page of the running listing; paginationOff() forgets it, so the next long listing
// gets a new one. Without a main window the page has no dock.
void TerminalPage::openListingPage() {
    if (listingPage_) return;
    listingPage_ = new PrintPage(listingTitle_);
    if (MorvelMainWindow* window = MorvelMainWindow::instance)
        window->addDockWidget(new MorvelDockWidget(listingPage_, window), getDock());
    listingPage_->setActive(true);
}

// In mode 2 text is collected until it passes the limit. With lineLimit_ 40, a listing of 40 line
// ends stays in the buffer, and the 41st moves the whole buffer to a page and switches to mode 3.
// Header text is kept apart and not counted.
void TerminalPage::pagedOutput(const QString& qs) {
    if (headerActive_) headerText_ += qs;
    switch (paginationMode_) {
    case 2:
        if (headerActive_) break;
        listingBuffer_ += qs;
        lineCount_ += qs.count(QLatin1Char('\n'));
        if (lineCount_ > lineLimit_) {
            openListingPage();
            listingPage_->setHeader(headerText_);
            listingPage_->output(listingBuffer_);
            // Emptied once moved, or the next header would print the same lines in the console as
            // well.
            listingBuffer_.clear();
            listingPage_->synchronize();
            paginationMode_ = 3;
        }
        break;
    case 3:
        if (!headerActive_ && listingPage_) listingPage_->output(qs);
        break;
    default:
        output_->textOutput(qs);
        break;
    }
    // Sent once for each piece of text, whichever branch took it; the breaks above leave the
    // switch, not the function.
    emit outputResponse();
}

// Switching off ends the collecting but keeps the header text for the lines that follow. Switching
// on starts a new header, so lines still held under the old one go to the console first.
void TerminalPage::header(bool on) {
    if (!on) {
        headerActive_ = false;
        return;
    }
    if (!listingBuffer_.isEmpty()) {
        if (paginationMode_ == 2 && !headerText_.isEmpty()) {
            output_->textOutput(headerText_);
            headerText_.clear();
            // The limit thus applies to each headed section: with a limit of 40, two sections of
            // 30 lines each both stay in the console.
            lineCount_ = 0;
        }
        output_->textOutput(listingBuffer_);
        listingBuffer_.clear();
    }
    headerActive_ = true;
    headerText_.clear();
    if (paginationMode_ == 3) {
        openListingPage();
        listingPage_->setHeader(headerText_);
        listingPage_->synchronize();
    }
}

// A listing that never passed the limit is printed here, header first. A print page stays open;
// just the pointer to it is dropped, along with the buffers and the mode.
void TerminalPage::paginationOff() {
    if (paginationMode_ == 3) {
        if (listingPage_) listingPage_->synchronize();
    } else if (paginationMode_ == 2) {
        output_->textOutput(headerText_);
        output_->textOutput(listingBuffer_);
    }
    listingPage_ = nullptr;
    listingBuffer_.clear();
    headerText_.clear();
    paginationMode_ = 0;
    headerActive_ = false;
}

void TerminalPage::paginationPaused() {
    output_->textOutput(QStringLiteral("\r  --- Press any key to continue (ESC to abort) ---"));
    // Drops the connection of an earlier pause that got no key, so one key press cannot answer
    // twice.
    disconnect(keyConnection_);
    keyConnection_ = connect(prompt_, &Prompt::keyPressed, this, &TerminalPage::keyPressed);
    prompt_->setGetKeyMode();
}

// Disconnecting first lets one key answer one pause, and later keys pass by this slot.
void TerminalPage::keyPressed(int key) {
    disconnect(keyConnection_);
    // The pause text is 50 characters wide, so 50 blanks between two carriage returns wipe it and
    // leave the cursor at the line start. A longer text needs more blanks.
    output_->textOutput(QStringLiteral("\r") + QString(50, QLatin1Char(' ')) + QStringLiteral("\r"));
    GuiInterface* gui = GuiInterface::instance();
    // True asks to abort the listing, which is what Escape means here; any other key continues.
    if (GuiTextIO* text = gui ? gui->textIO() : nullptr) text->paginationResponse(key == Qt::Key_Escape);
}

} // namespace morvel3d
