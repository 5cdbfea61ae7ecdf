/*
 * Shows the kernel's command record and its input files as two stacked views and keeps a state
 * icon on the files. Data arrives either as queued record signals that append a line or a row, or
 * through rebuild, which empties both views and reads the record again under a program claim. File
 * states are worked out from the main window's module states and the disk, then shown by
 * setFileState; window signals and a timer trigger this. Command availability goes through
 * updateCommands, which depends on active_ and the visible view. The table's column 0 holds the
 * path under Qt::UserRole, and every lookup by path relies on it.
 */
#include "ModelStatePage.h"

#include "ClickableLabel.h"
#include "GuiInterface.h"
#include "ModelStateText.h"
#include "MorvelMainWindow.h"
#include "QTableWidgetInt64Item.h"
#include "QTableWidgetTimeItem.h"

#include "cassel/ProgramAccess.h"
#include "morvel/IProgram.h"
#include "morvel/IRecord.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace morvel3d {

namespace {

// The second pixmap is for Active mode, which Qt uses while the pointer is over an enabled action.
QIcon twoModeIcon(const QString& name) {
    QIcon icon;
    icon.addFile(QStringLiteral(":/Icons/%1_normal.png").arg(name), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(QStringLiteral(":/Icons/%1_active.png").arg(name), QSize(), QIcon::Active, QIcon::Off);
    return icon;
}

// The pixmaps differ by On and Off, so the icon follows the checked state without further code.
QToolButton* toolButton(const QString& name, bool on, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setCheckable(true);
    button->setChecked(on);
    QIcon icon;
    icon.addFile(QStringLiteral(":/Icons/%1_inactive.png").arg(name), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(QStringLiteral(":/Icons/%1_active.png").arg(name), QSize(), QIcon::Normal, QIcon::On);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    return button;
}

QString absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

// Re-entry guard for sortTable, shared by all instances of the page.
bool sorting = false;

} // namespace

// The order of the suffixes matches icons_ and the codes from computeFileState. Codes outside 0 to
// 4 are clamped, so 7 reads as " -- Closed, Missing".
QString ModelStatePage::stateSuffix(int state) {
    static const char* suffixes[5] = {" -- Opened", " -- Opened, Modified", " -- Closed", " -- Closed, Modified",
                                      " -- Closed, Missing"};
    return QLatin1String(suffixes[std::clamp(state, 0, 4)]);
}

ModelStatePage::ModelStatePage(QWidget* parent) : Page(false, parent) {
    // Indexed by state code, so the order must stay the same as in stateSuffix.
    const char* iconFiles[5] = {":/Icons/item_saved.png", ":/Icons/item_open_mod.png", ":/Icons/item_closed.png",
                                ":/Icons/item_closed_mod.png", ":/Icons/item_broken.png"};
    for (int i = 0; i < 5; ++i)
        icons_[i] = QIcon(QLatin1String(iconFiles[i]));
    setPageTitle(QStringLiteral("Model State"));
    mainLayout_ = new QVBoxLayout(this);
    mainLayout_->setContentsMargins(0, 0, 0, 0);
    mainLayout_->setSpacing(3);

    recordView_ = new ModelStateText(this);
    recordView_->setReadOnly(true);
    connect(recordView_, &ModelStateText::updateCommands, this, &ModelStatePage::updateCommands);
    // The text view listens to the actions only between these two signals. Copy and Select All may
    // be the main window's own Edit entries, which would otherwise act on this record while
    // another page is in front.
    connect(this, &ModelStatePage::pageActivated, recordView_, &ModelStateText::activateConnections);
    connect(this, &ModelStatePage::pageDeactivated, recordView_, &ModelStateText::deactivateConnections);

    fileTable_ = new QTableWidget(0, 3, this);
    fileTable_->setHorizontalHeaderLabels({tr("Name"), tr("Date modified"), tr("Size")});
    fileTable_->verticalHeader()->hide();
    QHeaderView* header = fileTable_->horizontalHeader();
    header->setSortIndicatorShown(true);
    // Setting the default size resizes the existing sections too, so the Size column is halved
    // afterwards. With a default of 100, the columns become 130, 130 and 65.
    header->setDefaultSectionSize(int(header->defaultSectionSize() * 1.3));
    header->resizeSection(2, int(header->sectionSize(2) * 0.5));
    fileTable_->setShowGrid(false);
    // qOverload picks the slot taking row and column; the signal of the same name takes a path.
    connect(fileTable_, &QTableWidget::cellDoubleClicked, this, qOverload<int, int>(&ModelStatePage::openFile));
    connect(header, &QHeaderView::sectionResized, this, &ModelStatePage::onColumnResized);
    connect(header, &QHeaderView::sortIndicatorChanged, this, &ModelStatePage::sortTable);

    auto* row = new QHBoxLayout;
    mainLayout_->addSpacing(3);
    mainLayout_->addLayout(row);
    mainLayout_->addSpacing(1);
    row->addSpacing(5);
    commandRecordButton_ = toolButton(QStringLiteral("commandrecord"), true, this);
    row->addWidget(commandRecordButton_);
    auto* recordLabel = new ClickableLabel(tr("Command Record"), this);
    recordLabel->setBuddy(commandRecordButton_);
    row->addWidget(recordLabel);
    row->addSpacing(15);
    inputFilesButton_ = toolButton(QStringLiteral("inputfiles"), false, this);
    row->addWidget(inputFilesButton_);
    auto* filesLabel = new ClickableLabel(tr("Input Files"), this);
    filesLabel->setBuddy(inputFilesButton_);
    row->addWidget(filesLabel);
    row->addStretch();
    connect(commandRecordButton_, &QToolButton::clicked, this, &ModelStatePage::toolButtonClicked);
    connect(inputFilesButton_, &QToolButton::clicked, this, &ModelStatePage::toolButtonClicked);

    stack_ = new QStackedWidget(this);
    mainLayout_->addWidget(stack_);
    // The indices are kept because toolButtonClicked selects the view by them.
    textIndex_ = stack_->addWidget(recordView_);
    tableIndex_ = stack_->addWidget(fileTable_);
    stack_->setCurrentIndex(textIndex_);
    for (QFrame* frame : {static_cast<QFrame*>(recordView_), static_cast<QFrame*>(fileTable_)})
        frame->setFrameStyle(QFrame::Box | QFrame::Raised);

    // Reuses the window's Copy and Select All entries, found by their exact label text including
    // the ampersand. If a label differs or there is no window, the pointer stays null and an
    // action owned by this page is created below.
    if (MorvelMainWindow* window = MorvelMainWindow::instance) {
        for (QAction* action : window->menuBar()->actions()) {
            if (action->text() != QLatin1String("&Edit") || !action->menu()) continue;
            connect(action->menu(), &QMenu::aboutToShow, this, &ModelStatePage::editMenuAboutToShow);
            for (QAction* entry : action->menu()->actions()) {
                if (entry->text() == QLatin1String("&Copy")) copyAction_ = entry;
                if (entry->text() == QLatin1String("Select &All")) selectAllAction_ = entry;
            }
        }
    }
    if (!copyAction_) copyAction_ = new QAction(twoModeIcon(QStringLiteral("copy")), tr("&Copy"), this);
    if (!selectAllAction_)
        selectAllAction_ = new QAction(twoModeIcon(QStringLiteral("selectall")), tr("Select &All"), this);
    selectRemainderAction_ = new QAction(twoModeIcon(QStringLiteral("selectremainder")), tr("Select &Remainder"), this);
    clearSelectionAction_ = new QAction(twoModeIcon(QStringLiteral("clear")), tr("C&lear Selection"), this);
    for (QAction* action : {copyAction_.data(), selectRemainderAction_.data(), clearSelectionAction_.data()})
        GuiInterface::connectProcessingAction(action);
    // Has to follow the creation of all four actions, since the view gets the pointers as they are
    // now.
    recordView_->setActions(copyAction_, selectAllAction_, selectRemainderAction_, clearSelectionAction_);

    if (GuiInterface* gui = GuiInterface::instance()) {
        // The claim lasts to the end of this block, so the program is held while its record is
        // looked up and connected. Without a grant or a record the page still follows the model
        // signals further down.
        ClaimProgram claim;
        auto* record = claim.granted() ? morvel::findInterface<morvel::IRecord>(claim.program()) : nullptr;
        if (QObject* source = record ? record->getQObject() : nullptr) {
            // Queued, so the slots run from this page's event loop and not inside the emitter's
            // call. Events posted to one receiver keep their order, so an error mark sent after
            // its line finds that line as the last one.
            connect(source, SIGNAL(lineAdded(QString)), this, SLOT(onLineAdded(QString)), Qt::QueuedConnection);
            connect(source, SIGNAL(lastLineCausedError()), this, SLOT(onLastLineCausedError()), Qt::QueuedConnection);
            connect(source, SIGNAL(fileAdded(QString, QDateTime, qint64)), this,
                    SLOT(onFileAdded(QString, QDateTime, qint64)), Qt::QueuedConnection);
            connect(source, SIGNAL(dataReset(qint64)), this, SLOT(onDataReset(qint64)), Qt::QueuedConnection);
            connect(source, SIGNAL(fileNamesUpdated()), this, SLOT(fileNamesUpdated()), Qt::QueuedConnection);
        }
        connect(gui, &GuiInterface::resetModelState, this, &ModelStatePage::onModelReset);
        connect(gui, &GuiInterface::saveModelState, this, &ModelStatePage::onSaveModelState);
        connect(gui, &GuiInterface::restoreModelState, this, &ModelStatePage::onRestoreModelState);
    }
    connect(stack_, &QStackedWidget::currentChanged, this, &ModelStatePage::toolBoxPageChanged);
    // QAction::setEnabled is driven through these signals, so updateCommands needs no access to
    // the actions themselves.
    connect(this, &ModelStatePage::setCanCopy, copyAction_, &QAction::setEnabled);
    connect(this, &ModelStatePage::setCanSelectAll, selectAllAction_, &QAction::setEnabled);
    connect(this, &ModelStatePage::setCanSelectRemainder, selectRemainderAction_, &QAction::setEnabled);
    connect(this, &ModelStatePage::setCanClearSelection, clearSelectionAction_, &QAction::setEnabled);
    if (MainWindow* window = MainWindow::global_) {
        // Passing this as context removes the connection when the page is destroyed.
        connect(window, &MainWindow::fileOpened, this, [this](const QString& path) { fileOpened(path); });
        connect(window, &MainWindow::fileClosed, this, [this](const QString& path) { fileClosed(path); });
        connect(window, &MainWindow::fileModified, this, [this](const QString& path) { fileModifiedChanged(path); });
    }
    // Catches changes on disk that no window signal reports. The timer keeps running while the
    // page is inactive.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &ModelStatePage::checkFileState);
    timer->start(2000);
}

// Picks the largest binary unit that fits and gives plain bytes without a unit. With one decimal,
// 1023 gives "1023", 1536 gives "1.5 KB" and 1048576 gives "1.0 MB". The unit is chosen before
// rounding, so 1048575 gives "1024.0 KB".
QString ModelStatePage::formatSize(qint64 size, int decimals) {
    const qint64 giga = qint64(1) << 30, mega = qint64(1) << 20;
    if (size >= giga) return QString::number(double(size) / giga, 'f', decimals) + QStringLiteral(" GB");
    if (size >= mega) return QString::number(double(size) / mega, 'f', decimals) + QStringLiteral(" MB");
    if (size < 1024) return QString::number(size);
    return QString::number(double(size) / 1024, 'f', decimals) + QStringLiteral(" KB");
}

void ModelStatePage::clear() {
    recordView_->clearRecord();
    fileTable_->clearContents();
    fileTable_->setRowCount(0);
}

// Replaces both views with the record's current content. The limit applies to the command lines,
// of which the first maxlines are kept; the files are listed in full. With 0 there are files but
// no lines, and a negative value just empties the page.
void ModelStatePage::rebuild(qint64 maxlines) {
    clear();
    if (maxlines < 0) return;
    ClaimProgram claim;
    auto* record = claim.granted() ? morvel::findInterface<morvel::IRecord>(claim.program()) : nullptr;
    // The views were cleared before this test, so a refused claim leaves them empty.
    if (!record) return;
    const qint64 n = record->getLineCount();
    if (n > 0) {
        const QStringList lines = record->getLines(0, n);
        // Bounded by the size of the returned list, not by n, so the index stays valid if fewer
        // lines come back.
        const qint64 shown = std::min<qint64>(maxlines, lines.size());
        for (qint64 i = 0; i < shown; ++i)
            recordView_->appendLine(lines[int(i)]);
    }
    const QList<morvel::IRecord::File> files = record->getFiles();
    fileTable_->setRowCount(files.size());
    for (int i = 0; i < files.size(); ++i)
        fillRow(i, files[i].path, files[i].time, files[i].size);
}

// The row must already exist, because setItem ignores positions outside the table. The table takes
// ownership of the three items.
void ModelStatePage::fillRow(int row, const QString& path, const QDateTime& time, qint64 size) {
    // Leaving out ItemIsEditable keeps a double click from starting a cell editor, so it can open
    // the file.
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    auto* name = new QTableWidgetItem(QFileInfo(path).fileName());
    name->setData(Qt::UserRole, path);
    name->setFlags(flags);
    fileTable_->setItem(row, 0, name);
    auto* when = new QTableWidgetTimeItem(time);
    when->setFlags(flags);
    fileTable_->setItem(row, 1, when);
    auto* bytes = new QTableWidgetInt64Item(formatSize(size, 1), size);
    bytes->setTextAlignment(Qt::AlignRight);
    bytes->setFlags(flags);
    fileTable_->setItem(row, 2, bytes);
    // Comes after the items are set: computeFileState finds the row by the path in column 0 and
    // compares the disk with the time in column 1.
    const QString p = absolute(path);
    setFileState(p, computeFileState(p), row, name);
    fileTable_->resizeRowToContents(row);
}

// Both sides are made absolute before comparing, so a relative path matches its absolute form.
// Symbolic links are not resolved. If a path occurs twice the lowest row is returned, and -1 means
// no match.
int ModelStatePage::findRow(const QString& path) const {
    const QString wanted = absolute(path);
    for (int row = 0; row < fileTable_->rowCount(); ++row) {
        const QTableWidgetItem* item = fileTable_->item(row, 0);
        if (item && absolute(item->data(Qt::UserRole).toString()) == wanted) return row;
    }
    return -1;
}

// A vanished file returns false with gone set, so callers have to look at both results. A row
// without its items reports neither.
bool ModelStatePage::fileChangedOnDisk(int row, bool& gone) const {
    gone = false;
    const auto* time = dynamic_cast<const QTableWidgetTimeItem*>(fileTable_->item(row, 1));
    const QTableWidgetItem* name = fileTable_->item(row, 0);
    if (!time || !name) return false;
    const QFileInfo file(name->data(Qt::UserRole).toString());
    if (!file.exists()) {
        gone = true;
        return false;
    }
    // Compared in whole seconds, so 10.2 s and 10.9 s count as equal. An older time on disk counts
    // as a change just as a newer one does.
    return file.lastModified().toSecsSinceEpoch() != time->time().toSecsSinceEpoch();
}

// The path is compared with the map keys as it stands, so callers pass it in the form the window
// uses. The module codes read here are not the codes returned: a module's 3 means open and
// modified, which is returned as 1.
int ModelStatePage::computeFileState(const QString& path) const {
    bool found = false, open = false, modified = false, missing = false;
    if (MorvelMainWindow* window = MorvelMainWindow::instance) {
        const FileStateMap states = window->getFileStates();
        // One path can have several entries under equal keys. Their flags are combined, so entries
        // 1 and 2 together count as open, and one 3 is enough for modified.
        for (auto it = states.constFind(path); it != states.constEnd() && it.key() == path; ++it) {
            found = true;
            const int state = it.value().state;
            open = open || state == 1 || state == 3;
            modified = modified || state == 3;
            missing = missing || state == 4;
        }
    }
    bool gone = false;
    const int row = findRow(path);
    // A differing disk time also counts as modified, so a closed file goes from 2 to 3 and an open
    // one from 0 to 1.
    if (row >= 0 && fileChangedOnDisk(row, gone)) modified = true;
    // Tested first, so 4 overrides open and modified.
    if (!found || missing || gone) return 4;
    if (open) return modified ? 1 : 0;
    return modified ? 3 : 2;
}

// Given an item, the row is not used. Without one, row -1 means search by path, and a path that is
// not in the table is ignored.
void ModelStatePage::setFileState(const QString& path, int state, int row, QTableWidgetItem* item) {
    if (!item) {
        if (row == -1) row = findRow(path);
        if (row == -1) return;
        item = fileTable_->item(row, 0);
        if (!item) return;
    }
    item->setData(Qt::DecorationRole, icons_[std::clamp(state, 0, 4)]);
    item->setToolTip(path + stateSuffix(state));
}

void ModelStatePage::fileOpened(const QString& fileName) {
    setFileState(fileName, computeFileState(fileName), -1, nullptr);
}

void ModelStatePage::fileModifiedChanged(const QString& fullPath) {
    setFileState(fullPath, computeFileState(fullPath), -1, nullptr);
}

// Derives the state from the disk alone, without asking for the module states, so the result is 2,
// 3 or 4. The next timer pass replaces it with the value from computeFileState.
void ModelStatePage::fileClosed(const QString& fullPath) {
    const int row = findRow(fullPath);
    if (row < 0) return;
    bool gone = false;
    const bool changed = fileChangedOnDisk(row, gone);
    setFileState(fullPath, gone ? 4 : changed ? 3 : 2, -1, nullptr);
}

void ModelStatePage::checkFileState() {
    for (int row = 0; row < fileTable_->rowCount(); ++row) {
        QTableWidgetItem* item = fileTable_->item(row, 0);
        if (!item) continue;
        const QString p = absolute(item->data(Qt::UserRole).toString());
        setFileState(p, computeFileState(p), row, item);
    }
}

void ModelStatePage::openFile(int row, int) {
    if (const QTableWidgetItem* item = fileTable_->item(row, 0))
        emit openFile(absolute(item->data(Qt::UserRole).toString()));
}

void ModelStatePage::sortTable(int logicalIndex, Qt::SortOrder order) {
    // sortItems also sets the header's sort indicator, which can emit the signal that leads back
    // here.
    if (sorting) return;
    sorting = true;
    if (fileTable_->horizontalHeader()->isSortIndicatorShown()) fileTable_->sortItems(logicalIndex, order);
    sorting = false;
}

// A changed column width can wrap text differently, so the row heights are computed again.
void ModelStatePage::onColumnResized() { fileTable_->resizeRowsToContents(); }

// Drops the directory and the last suffix: "/tmp/run.1.sav" gives "Model State: run.1".
void ModelStatePage::updateTitle() {
    setPageTitle(stateFileName_.isEmpty()
                     ? QStringLiteral("Model State")
                     : QStringLiteral("Model State: ") + QFileInfo(stateFileName_).completeBaseName());
}

void ModelStatePage::onModelReset() {
    stateFileName_.clear();
    updateTitle();
}

void ModelStatePage::onSaveModelState(const QString& fullPathName) {
    stateFileName_ = fullPathName;
    updateTitle();
}

void ModelStatePage::onRestoreModelState(const QString& fullPathName) {
    stateFileName_ = fullPathName;
    updateTitle();
}

// The largest qint64 means no limit on the lines.
void ModelStatePage::fileNamesUpdated() { rebuild(std::numeric_limits<qint64>::max()); }

void ModelStatePage::onLineAdded(const QString& line) { recordView_->appendLine(line); }

void ModelStatePage::onLastLineCausedError() { recordView_->markLastLineError(); }

void ModelStatePage::onFileAdded(const QString& name, const QDateTime& time, qint64 size) {
    // The old row count is the index of the new row, which must exist before fillRow places items
    // in it.
    const int row = fileTable_->rowCount();
    fileTable_->setRowCount(row + 1);
    fillRow(row, name, time, size);
}

void ModelStatePage::onDataReset(qint64 maxlines) { rebuild(maxlines); }

// Enables the commands from the record's selection and content, and turns all four off while the
// page is inactive, the kernel is processing or the file table is showing.
void ModelStatePage::updateCommands() {
    if (active_ && !GuiInterface::isProcessing() && stack_->currentWidget() == recordView_) {
        emit setCanCopy(recordView_->hasSelection());
        // An empty document already counts one character, its closing paragraph separator, so 2
        // means there is some content.
        emit setCanSelectAll(recordView_->document()->characterCount() >= 2);
        emit setCanSelectRemainder(recordView_->canSelectRemainder());
        emit setCanClearSelection(recordView_->canClearSelection());
    } else {
        emit setCanCopy(false);
        emit setCanSelectAll(false);
        emit setCanSelectRemainder(false);
        emit setCanClearSelection(false);
    }
}

void ModelStatePage::editMenuAboutToShow() {
    // Calling updateCommands in other cases would disable Copy and Select All, which may be shared
    // with the page in front.
    if (active_ && stack_->currentWidget() == recordView_) updateCommands();
}

// Makes the two buttons exclusive. Clicking the one already on would switch it off, so its check
// is set again. setChecked does not emit clicked, so this slot is not re-entered.
void ModelStatePage::toolButtonClicked(bool) {
    const bool record = sender() == commandRecordButton_;
    if (!record && sender() != inputFilesButton_) return;
    commandRecordButton_->setChecked(record);
    inputFilesButton_->setChecked(!record);
    stack_->setCurrentIndex(record ? textIndex_ : tableIndex_);
}

// Takes the actions off the tool bar first; addToolBarActions puts them back if the record is now
// showing, so the file table has none.
void ModelStatePage::toolBoxPageChanged(int) {
    if (active_ && toolBar_) {
        for (QAction* action :
             {copyAction_.data(), selectAllAction_.data(), selectRemainderAction_.data(), clearSelectionAction_.data()})
            if (action) toolBar_->removeAction(action);
        addToolBarActions(toolBar_);
    }
    updateCommands();
}

void ModelStatePage::addToolBarActions(QWidget* toolBar) {
    // Stored before the test, so that a later switch to the record can still fill this tool bar.
    toolBar_ = toolBar;
    if (!toolBar || stack_->currentWidget() != recordView_) return;
    // The actions are tracked by QPointer and become null if their owner deletes them, hence the
    // test in the loop.
    for (QAction* action :
         {copyAction_.data(), selectAllAction_.data(), selectRemainderAction_.data(), clearSelectionAction_.data()})
        if (action) toolBar->addAction(action);
}

void ModelStatePage::copy() { recordView_->onCopy(); }

void ModelStatePage::selectAll() { recordView_->onSelectAll(); }

bool ModelStatePage::canCopy() const { return recordView_->hasSelection(); }

bool ModelStatePage::canSelectAll() const { return recordView_->document()->characterCount() > 1; }

void ModelStatePage::setActive(bool on) {
    Page::setActive(on);
    if (on) {
        setFocus(Qt::OtherFocusReason);
        // Set before pageActivated, because the text view answers that signal with updateCommands,
        // which reads active_.
        active_ = true;
        emit pageActivated();
        updateCommands();
    } else {
        active_ = false;
        emit setCanCopy(false);
        emit pageDeactivated();
    }
}

} // namespace morvel3d
