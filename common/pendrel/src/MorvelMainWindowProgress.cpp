// Progress in the status bar, the "Please wait..." notice, questions with
// answer keys, and the execute action of the active page.

#include "MorvelMainWindow.h"

#include "GuiInterface.h"
#include "GuiKernelCommunication.h"
#include "PromptDialog.h"

#include "brandol/IPage.h"
#include "brandol/MorvelDockWidget.h"

#include "cassel/PlotItem.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

namespace morvel3d {

// The range of per picks the action. Above 1000 or below 0 starts a run, where 1040 shows the bar
// at 40 and -1 shows it at 0. From 0 to 100 updates the bar, and 101 to 1000 ends the run, so 1000
// itself hides the bar.
void MorvelMainWindow::progress(int per, const QString& message) {
    if (per > 1000 || per < 0) {
        progressBar_->show();
        progressBar_->setEnabled(true);
        progressBar_->setValue(per < 0 ? 0 : per - 1000);
        statusBar()->showMessage(message);
        progressClock_.restart();
    } else if (per <= 100) {
        // This method restarts the clock at a start and not here, so the 100 ms are a delay after
        // the start, not a gap between updates. A short task ends before its bar moves.
        if (progressClock_.isValid() && progressClock_.elapsed() >= 100) progressBar_->setValue(per);
    } else {
        progressBar_->setValue(0);
        progressBar_->setEnabled(false);
        progressBar_->reset();
        statusBar()->clearMessage();
        progressBar_->hide();
    }
}

void MorvelMainWindow::waitNotice(bool show, const QString& message) {
    if (!show) {
        waitNotice_->hide();
        waitNotice_->setEnabled(false);
        waitLabel_->hide();
        waitLabel_->setEnabled(false);
        return;
    }
    waitNotice_->setEnabled(true);
    waitLabel_->setEnabled(true);
    waitLabel_->setText(message);
    const QFontMetrics metrics(waitLabel_->font());
    const QSize text = metrics.size(Qt::TextExpandTabs, message);
    waitLabel_->resize(text);
    waitLabel_->move(metrics.maxWidth(), metrics.lineSpacing());
    // The label is moved in by one margin and the notice grows by two, which leaves equal space on
    // both sides. With a text of 200 x 15, a maxWidth of 20 and a lineSpacing of 16, the label
    // sits at (20, 16) in a notice of 240 x 47.
    waitNotice_->resize(text + QSize(2 * metrics.maxWidth(), 2 * metrics.lineSpacing()));
    waitLabel_->show();
    waitNotice_->show();
}

void MorvelMainWindow::prompt(const QString& message, const QString& options, const QString& keys, unsigned ok,
                              unsigned cancel) {
    const unsigned answer = PromptDialog::ask(message, options, keys, ok, cancel, this);
    // Without an interface or a channel the question is still asked, but its answer is dropped.
    if (GuiInterface* commands = GuiInterface::instance())
        if (GuiKernelCommunication* channel = commands->communication()) channel->returnPrompt(answer);
}

void MorvelMainWindow::onExecute() {
    MorvelDockWidget* dock = MorvelDockWidget::getActive();
    IPage* page = dock ? dock->getPage() : nullptr;
    if (page && page->canExecute()) page->execute();
}

void MorvelMainWindow::onPlotItemRegistered(const PlotItem* item) {
    GuiInterface* commands = GuiInterface::instance();
    if (!commands || !item) return;
    commands->addDocumentation(item->getTypeNameString(), item->getHelp());
}

} // namespace morvel3d
