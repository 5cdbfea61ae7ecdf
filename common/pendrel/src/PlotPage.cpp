/*
 * Implements a plot page, a display with its own file, title strip and legend, and keeps the
 * static table from plot number to page together with the base and current pages. A page enters
 * the table when constructed and leaves it when destroyed; initialize() connects its change
 * signals to setModified(). Files wrap save(stream) in a header and a version block, and loading
 * runs check(stream) over the bytes before restore(stream) touches the page. For drawing,
 * calcPortExtent() divides the window into legend, title strip and port, and the overlay functions
 * draw into those rectangles after the scene.
 */
#include "PlotPage.h"

#include "GlobalPlotPageProperties.h"
#include "GuiInterface.h"
#include "MorvelApplication.h"
#include "MorvelMainWindow.h"
#include "PlotModule.h"
#include "PlotPageProperties.h"

#include "brandol/Application.h"
#include "brandol/ControlPanelEntry.h"
#include "brandol/DisplayTarget.h"
#include "brandol/GuiSettings.h"
#include "brandol/InteractiveTargetManipulate.h"

#include "cassel/AttributeWidget.h"
#include "cassel/ClipBoxList.h"
#include "cassel/CutPlaneList.h"
#include "cassel/CutPlaneObject.h"
#include "cassel/GlConstants.h"
#include "cassel/PlotItem.h"
#include "cassel/RenderTarget.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"

#include "Legend.h"

#include "gorsk/Exception.h"
#include "gorsk/Format.h"

#include "morvel/IParse.h"

#include <QContextMenuEvent>
#include <QDataStream>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QSaveFile>
#include <QToolBar>

namespace morvel3d {

namespace {

// The first value written to a plot file by saveToFile() and the first tested by readHeader(), so
// another value here makes existing plot files unreadable.
constexpr qint64 plotFileMagic = 0x7514858028EFEFEF;

// The name is stored in upper case in the plot file header and compared on loading, so a file is
// tied to the program name that wrote it.
QString programName() { return MorvelApplication::instance ? MorvelApplication::instance->getName() : QString(); }

QString versionNumberText() {
    return MorvelApplication::instance ? MorvelApplication::instance->getVersionNumberText() : QString();
}

QString relativeToCurrent(const QString& path) { return QDir(QDir::currentPath()).relativeFilePath(path); }

} // namespace

// Holds each page under its present plot number without owning it. The constructor, setPlotId()
// and the destructor keep key and plotId_ in step.
QHash<int, PlotPage*> PlotPage::pages_;
PlotPage* PlotPage::base_ = nullptr;
// Set by setActive() and cleared when that page is destroyed, so it is null until a page has been
// activated and again after the active one is gone.
PlotPage* PlotPage::current_ = nullptr;
const QString PlotPage::commandPrefix_ = QStringLiteral("plot");
const QString PlotPage::typeName_ = QStringLiteral("Plot");

PlotPage::PlotPage(int plotId, const QString& fileName, bool isBase, QWidget* parent)
    : Display(parent), plotId_(plotId), isBase_(isBase) {
    if (isBase_) {
        base_ = this;
        fileInfo_ = QFileInfo(QStringLiteral("Base"));
    } else {
        // The path is made absolute at once, so a later change of the current directory does not
        // move the page's file.
        fileInfo_ = QFileInfo(QFileInfo(fileName).absoluteFilePath());
    }
    // An entry already under this number is replaced, not kept beside this one. That is why the
    // destructor looks at who holds the number before it removes the entry.
    pages_.insert(plotId_, this);
    if (MorvelMainWindow* window = MorvelMainWindow::instance)
        connect(this, &PlotPage::hasBeenActivated, window, [window](IPage* page) { window->onPageActivated(page); });
    // Made here and not left to initialize(), so the other methods can use properties_ without a
    // test as soon as the page exists.
    createDisplayProperties();
}

PlotPage::~PlotPage() {
    // Sent first, while the path and the rest of the page are still intact for the receivers.
    emit aboutToClose(getFullPathName(), typeName_);
    delete manipulate_;
    manipulate_ = nullptr;
    // The entry is removed when it still points to this page; the number may meanwhile belong to
    // another page, which must stay listed.
    if (pages_.value(plotId_) == this) pages_.remove(plotId_);
    if (base_ == this) base_ = nullptr;
    // From here on getLegend() answers null, so a late call during destruction does not reach the
    // legend.
    properties_ = nullptr;
    if (current_ == this) current_ = nullptr;
}

// Connects everything that counts as a change to the page's modified flag. Meant to run once for
// each page, because a second call would connect the lambdas a second time.
void PlotPage::initialize() {
    if (!properties_) createDisplayProperties();
    connect(this, &Display::plotitemsChanged, this, [this] { setModified(true); });
    connect(this, &Display::displayChanged, this, [this] { setModified(true); });
    if (Legend* legend = properties_->getLegend())
        connect(legend, &Legend::showChanged, this, &Display::legendShowChanged);
    connect(getCutPlaneList(), &CutPlaneList::planeChanged, this, [this] { setModified(true); });
    connect(getClipBoxList(), &ClipBoxList::clipBoxChanged, this, [this] { setModified(true); });
    if (!manipulate_) manipulate_ = new InteractiveTargetManipulate;
}

DisplayProperties* PlotPage::createDisplayProperties() {
    properties_ = new PlotPageProperties(this, false);
    // The defaults are copied before the changed signal is connected, so taking them over does not
    // mark a new page as modified.
    if (PlotPageProperties::default_) properties_->copy(PlotPageProperties::default_);
    connect(properties_, &DisplayProperties::changed, this, [this] { setModified(true); });
    return properties_;
}

DisplayProperties* PlotPage::getDisplayProperties() const { return properties_; }

void PlotPage::setPlotId(int id) {
    // A number in use by another page is refused without a message; the rename action of the
    // command tests for that first and reports it.
    if (id == plotId_ || pages_.contains(id)) return;
    // The old key has to go before plotId_ changes, or the page would stay listed under both
    // numbers.
    if (pages_.value(plotId_) == this) pages_.remove(plotId_);
    plotId_ = id;
    pages_.insert(plotId_, this);
    emit titleChanged(getPageTitle());
}

// The result depends on the current directory at the time of the call, unlike the absolute path
// kept in fileInfo_.
QString PlotPage::getLongName() const { return relativeToCurrent(fileInfo_.absoluteFilePath()); }

// Page 3 with the short name stress is titled "Plot 3 - stress".
QString PlotPage::getPageTitle() const { return QStringLiteral("Plot %1 - %2").arg(plotId_).arg(getShortName()); }

QObject* PlotPage::getEntry() const { return entry_; }

// Null when the page's parent is not a dock widget or when it has no parent.
QDockWidget* PlotPage::getDock() const { return qobject_cast<QDockWidget*>(parent()); }

QKeySequence PlotPage::getShortcut() const { return isBase_ ? QKeySequence(Qt::CTRL + Qt::Key_3) : QKeySequence(); }

void PlotPage::addToolBarActions(QWidget* toolBar) {
    if (!toolBar) return;
    QList<QAction*> actions;
    // The list is a local variable passed by address, so receivers have to fill it during the
    // emit, as directly connected slots do.
    emit requestActionList(&actions);
    toolBar->addActions(actions);
    if (auto* bar = qobject_cast<QToolBar*>(toolBar))
        bar->addSeparator();
    else {
        // A widget that is no QToolBar has no addSeparator(), so a separator action owned by that
        // widget does the same job.
        auto* separator = new QAction(toolBar);
        separator->setSeparator(true);
        toolBar->addAction(separator);
    }
    if (entry_) toolBar->addActions(entry_->getActionList());
}

void PlotPage::save() {
    // The base page has no plot file; its name is just the word Base.
    if (isBase_) return;
    saveToFile(fileInfo_.absoluteFilePath());
}

void PlotPage::saveAs() {
    const auto texts = getPlotFileDialogTexts(QStringLiteral("save"));
    QString filter;
    const QString name = QFileDialog::getSaveFileName(this, texts.first, QDir::currentPath(),
                                                      texts.second + QStringLiteral(";;Any File (*)"), &filter,
                                                      QFileDialog::DontUseNativeDialog);
    if (name.isEmpty()) return;
    const QString completed = utility::addExtension(name, filter);
    // Sent while fileInfo_ still gives the old path, since saveToFile() replaces it.
    emit aboutToClose(getFullPathName(), typeName_);
    saveToFile(completed);
}

void PlotPage::rename() {
    const auto texts = getPlotFileDialogTexts(QStringLiteral("rename"));
    QString filter;
    // The dialog does not ask about overwriting because an existing file is refused below in any
    // case.
    const QString name = QFileDialog::getSaveFileName(
        this, texts.first, fileInfo_.absoluteFilePath(), texts.second + QStringLiteral(";;Any File (*)"), &filter,
        QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty()) return;
    const QString completed = utility::addExtension(name, filter);
    if (QFileInfo::exists(completed)) {
        QMessageBox::warning(this, Application::getDialogTitle(), tr("That file already exists!"), QMessageBox::Ok);
        return;
    }
    // This moves the file on disk if there is one, and the save that follows writes the page's
    // present state under the new name, which also creates the file for a page that had none.
    rename(completed);
    save();
}

void PlotPage::close() {
    if (isBase_) return;
    // Deletion waits for the event loop, so code of the page that is still on the call stack can
    // finish.
    deleteLater();
}

void PlotPage::setActive(bool active) {
    // Deactivating does nothing: a page stops being the current one when another is activated or
    // when it is destroyed.
    if (!active) return;
    setFocus(Qt::OtherFocusReason);
    // Set before the signal, so receivers that look at current_ already find this page.
    current_ = this;
    emit hasBeenActivated(this);
}

void PlotPage::setModified(bool modified) {
    // Just a real change of the flag goes on, so the many connections that report changes cause
    // one round of signals and not one for each change. The base page does not track the flag at
    // all.
    if (isBase_ || modified == pageModified_) return;
    pageModified_ = modified;
    emit modifiedChanged(modified);
    emit titleChanged(getPageTitle());
    // The parameter hides the signal of the same name, hence the explicit this.
    if (modified) emit this->modified(getFullPathName(), typeName_);
}

void PlotPage::changeShortName(const QString& name) {
    if (isBase_ || name == getShortName()) return;
    QString path;
    // Folder and suffix are kept: with /work/one.abc, the name two gives /work/two.abc. A page
    // without a name yet is placed in the current directory with the standard plot extension.
    if (!getShortName().isEmpty())
        path = fileInfo_.absolutePath() + QLatin1Char('/') + name + QLatin1Char('.') + fileInfo_.suffix();
    else
        path = QDir::currentPath() + QLatin1Char('/') + name + QLatin1Char('.') +
               GuiInterface::getExtension(QStringLiteral("plt"));
    rename(path);
}

void PlotPage::rename(const QString& fullPathName) {
    const QFileInfo target(fullPathName);
    // An existing file is not overwritten; the page keeps its name and no signal is sent.
    if (target.exists()) return;
    const QString old = fileInfo_.absoluteFilePath();
    // A page that was not saved yet has no file to move, so just its name changes. If moving an
    // existing file fails, the old name stays, so fileInfo_ does not point to a file that is not
    // there.
    if (fileInfo_.exists() && !QFile::rename(old, target.absoluteFilePath())) return;
    fileInfo_ = QFileInfo(target.absoluteFilePath());
    // Sent after fileInfo_ has changed, because the getters build the new names from it; the last
    // signal carries the old path as well.
    emit shortNameChanged(getShortName());
    emit longNameChanged(getLongName());
    emit titleChanged(getPageTitle());
    emit nameChanged(old, fileInfo_.absoluteFilePath(), typeName_);
}

QPair<QString, QString> PlotPage::getPlotFileDialogTexts(const QString& verb) {
    const QString caption = QStringLiteral("Choose a %1 plot file to %2").arg(programName(), verb);
    const QString filter =
        QStringLiteral("%1 Plot Files (*.%2)").arg(programName(), GuiInterface::getExtension(QStringLiteral("plt")));
    return {caption, filter};
}

void PlotPage::addDisplayControls(QWidget* parent) {
    auto* name = new AttributeWidget(tr("Name"), parent);
    name->setWhatsThis(tr("Specifies\\indicates the item name"));
    name->addTextTool(getShortName());
    // The leading 1 and 2 are the codes that Qt's SLOT and SIGNAL macros put before a signature.
    // These strings are matched at run time, so renaming the slot or the signal breaks the
    // connection without a compile error.
    name->textConnect(this, "1changeShortName(const QString &)", "2shortNameChanged(const QString &)");
    name->setEnabled(!isBase_);
    Display::addDisplayControls(parent);
}

// Writes display, properties and page block in the order that check() and restore() read them, so
// a change here needs the same change in both. The page block is empty at version 2 and serves to
// carry its version.
void PlotPage::save(QDataStream& stream) const {
    Display::save(stream);
    properties_->save(stream);
    SaveBlock block(stream, 2, QStringLiteral("PlotPage"));
}

void PlotPage::check(QDataStream& stream) {
    {
        // The display block is opened and ended without reading its fields, relying on end() to
        // move past them. The inner braces finish it before the properties are read.
        RestoreBlock display(stream, 1, QStringLiteral("Display"));
        display.end();
    }
    // The properties are read into an object that belongs to no page, so the stream advances and
    // is tested without changing anything visible.
    PlotPageProperties scratch(nullptr, false);
    scratch.restore(stream);
    RestoreBlock block(stream, 2, QStringLiteral("PlotPage"));
    // Blocks before version 2 hold the page's name, which has to be read off here just as
    // restore() does.
    if (block.version() < 2) {
        QString name;
        stream >> name;
    }
    block.end();
}

void PlotPage::restore(QDataStream& stream) {
    Display::restore(stream);
    properties_->restore(stream);
    RestoreBlock block(stream, 2, QStringLiteral("PlotPage"));
    QString oldName;
    if (block.version() < 2) stream >> oldName;
    block.end();
    // The name from an old file is applied after the block has been read to its end. Since this
    // goes through rename(), it can move the page's present file on disk.
    if (block.version() < 2) changeShortName(oldName);
}

void PlotPage::critical(const QString& text) {
    QMessageBox::critical(MainWindow::global_, Application::getDialogTitle(), text, QMessageBox::Ok);
}

// Reads what saveToFile() writes ahead of its block, in the same order: magic number, stream
// version, program name. Each refusal shows a message and returns false.
bool PlotPage::readHeader(QDataStream& stream, const QString& relative) {
    qint64 magic = 0;
    stream >> magic;
    if (stream.status() != QDataStream::Ok || magic != plotFileMagic) {
        critical(formatQStringMessage(tr("File %1 is not a compatible plot file."), relative));
        return false;
    }
    qint32 version = 0;
    stream >> version;
    // A version above the one Qt was built with comes from a newer stream format that this build
    // cannot decode, so such a file is refused.
    if (stream.status() != QDataStream::Ok || version <= 0 || version > QDataStream::Qt_DefaultCompiledVersion) {
        critical(formatQStringMessage(tr("File %1 is not a compatible plot file."), relative));
        return false;
    }
    // Must be set before the first string is read, because QDataStream decodes by its version; the
    // two integers before it are read with the default one.
    stream.setVersion(version);
    QString program;
    stream >> program;
    if (stream.status() != QDataStream::Ok || program != programName().toUpper()) {
        critical(tr("File %1 is not a %2 plot file.").arg(relative, programName()));
        return false;
    }
    return true;
}

bool PlotPage::saveToFile(const QString& path) {
    const QString relative = relativeToCurrent(path);
    // The data goes to a temporary file that replaces the target at commit(), so a failed save
    // keeps the previous plot file.
    QSaveFile file(relative);
    if (!file.open(QIODevice::WriteOnly)) {
        critical(formatQStringMessage(tr("Failed to open file %1."), path));
        return false;
    }
    {
        // The braces end the stream and the block before commit() is called on the file.
        QDataStream stream(&file);
        stream << plotFileMagic << qint32(stream.version()) << programName().toUpper();
        // Version 1 of this block means that the application version text comes first;
        // restoreFromFile() skips that text for version 0.
        SaveBlock block(stream, 1, QStringLiteral("PlotPage"));
        stream << versionNumberText();
        save(stream);
        block.close();
        // A cancelled file makes commit() fail, so a stream error ends in the same message and the
        // same false as a failed commit.
        if (stream.status() != QDataStream::Ok) file.cancelWriting();
    }
    if (!file.commit()) {
        critical(formatQStringMessage(tr("Failed to write file %1."), path));
        return false;
    }
    // The page takes on the new path after the commit, so a save that failed leaves it with its
    // old name.
    fileInfo_ = QFileInfo(QFileInfo(relative).absoluteFilePath());
    emit shortNameChanged(getShortName());
    emit longNameChanged(getLongName());
    setModified(false);
    emit saved(getFullPathName(), typeName_);
    return true;
}

bool PlotPage::restoreFromFile(const QString& path) {
    const QString relative = relativeToCurrent(path);
    QFile file(relative);
    if (!file.open(QIODevice::ReadOnly)) {
        critical(formatQStringMessage(tr("Failed to open file %1."), path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // the whole file is read into scratch objects first, so that a refused
    // file leaves the page as it was
    for (const bool apply : {false, true}) {
        // Each pass gets a fresh stream over the same bytes and so starts again at the header. The
        // first pass runs check(), the second restore().
        QDataStream stream(bytes);
        if (!readHeader(stream, relative)) return false;
        try {
            RestoreBlock block(stream, 1, QStringLiteral("PlotPage"));
            if (block.version() != 0) {
                QString version;
                stream >> version;
                // The text has to be equal, so a file from any other application version is
                // refused, newer or older.
                if (version != versionNumberText()) {
                    critical(tr("File '%1' has an incorrect application version. Correct program version is %2.")
                                 .arg(relative, versionNumberText()));
                    return false;
                }
            }
            if (apply)
                restore(stream);
            else
                check(stream);
            block.end();
        } catch (const std::exception&) {
            critical(formatQStringMessage(tr("File %1 is not a compatible plot file."), relative));
            return false;
        }
    }
    fileInfo_ = QFileInfo(QFileInfo(relative).absoluteFilePath());
    emit shortNameChanged(getShortName());
    emit longNameChanged(getLongName());
    emit titleChanged(getPageTitle());
    // Cleared last, because restoring changes properties and items, and their signals set the
    // flag.
    setModified(false);
    return true;
}

namespace {

// trunc(percent x size / 100) as the layout forms it: a 32-bit product,
// through single precision.
int percentOf(int percent, int size) { return int(double(float(percent * size)) / 100.0); }

} // namespace

void PlotPage::remove(PlotItem* item) {
    // The item is deleted if the page really gave it up, and through the event loop, so the caller
    // may still be inside one of its methods.
    if (removePlotItem(item)) item->deleteLater();
}

Legend* PlotPage::getLegend() const { return properties_ ? properties_->getLegend() : nullptr; }

bool PlotPage::getLegendShown() const {
    Legend* legend = getLegend();
    return legend && legend->getShow();
}

void PlotPage::setLegendShown(bool show) {
    if (Legend* legend = getLegend()) legend->setShow(show);
}

void PlotPage::calcPortExtent() {
    // Must come first: it sets the full port, from which the legend and then the titles are cut
    // below.
    Display::calcPortExtent();
    const QSize window = getWindowSize();
    const int W = window.width(), H = window.height();
    // window pixels with y up: QRect::top() is the lower edge
    QRect port = this->port();
    Legend* legend = getLegend();
    const bool shown = legend && legend->getShow();
    if (shown) {
        // The legend's size is kept in percent of the window: 25 percent of 1023 pixels is 255.75,
        // cut to 255.
        const int d = percentOf(legend->getWidth(), W);
        const int e = percentOf(legend->getHeight(), H);
        switch (legend->getPlacement()) {
        case Legend::Left:
            // With W 1000 and d 250 the legend takes columns 0 to 249 and the port 249 to 999, so
            // they share the column at 249.
            legend->setExtentRect(QRect(QPoint(0, 0), QPoint(d - 1, H - 1)));
            port = QRect(QPoint(d - 1, 0), QPoint(W - 1, H - 1));
            break;
        case Legend::Right:
            // With the same numbers the legend takes columns 750 to 999 and the port 0 to 749.
            legend->setExtentRect(QRect(QPoint(W - d, 0), QPoint(W - 1, H - 1)));
            port = QRect(QPoint(0, 0), QPoint(W - d - 1, H - 1));
            break;
        case Legend::Floating: {
            // A floating legend lies over the scene, so the port keeps its full size. The position
            // is in percent as well, measured from the lower left corner.
            const int x0 = percentOf(legend->getPositionX(), W), y0 = percentOf(legend->getPositionY(), H);
            legend->setExtentRect(QRect(QPoint(x0, y0), QPoint(x0 + d - 1, y0 + e - 1)));
            break;
        }
        default:
            legend->setExtentRect(QRect());
            break;
        }
    }
    // The title fonts are scaled to the width left beside the legend, not to that of the window.
    const int P = port.right() - port.left() + 1;
    int T = 0;
    const AttText* job = properties_->getJobTitle();
    const AttText* view = properties_->getViewTitle();
    if (job->getBool()) {
        const QFontMetrics m(job->getFont(P));
        // The strip gets a quarter of the font height above, between and below the lines. With
        // line spacing 20 and height 16, one title of either kind needs 20 + 4 + 4 = 28 pixels,
        // and two in the same font need 24 + 24 = 48.
        T = m.lineSpacing() + m.height() / 4;
        if (!view->getBool()) T += m.height() / 4;
    }
    if (view->getBool()) {
        const QFontMetrics m(view->getFont(P));
        if (T == 0) T = m.height() / 4;
        T += m.lineSpacing() + m.height() / 4;
    }
    if (job->getBool() || view->getBool()) {
        // Since y points up, bottom() is the upper edge, and the strip lies at the top of the
        // port. With a bottom of 799 and T 28 the strip runs from 771 to 799 and the port then
        // ends at 771.
        titleRect_ = QRect(QPoint(port.left(), port.bottom() - T), QPoint(port.right(), port.bottom()));
        port.setBottom(port.bottom() - T);
    }
    setPort(port);
    // A hidden legend still gets a rectangle, because renderLegend() calls its header and footer
    // even when it is not shown.
    if (legend && !shown) legend->setExtentRect(port);
}

void PlotPage::paintGL(RenderTarget* target) {
    if (PlotModule::restoring_) return; // the project's pages are not all there yet
    // A current step of 0 leaves the step that the legend already shows.
    if (const qint64 step = qint64(GuiInterface::getCurrentStep()); step != 0)
        if (Legend* legend = getLegend()) legend->setStep(step);
    if (GuiSettings::global_)
        if (Legend* legend = getLegend())
            legend->setCustomerTitles(GuiSettings::global_->getCustomerTitle1(),
                                      GuiSettings::global_->getCustomerTitle2());
    Display::paintGL(target);
    // Just the screen frame gets its overlays here; output to a device gets them from
    // renderDevice().
    if (target == this && isOnScreen() && getSupports2D()) {
        // the overlays of the screen frame
        QPainter painter(this);
        // The order decides what covers what: item overlays first, then titles, and the legend on
        // top.
        renderItemOverlays(painter, target);
        if (properties_->getJobTitle()->getBool() || properties_->getViewTitle()->getBool()) renderTitles(&painter);
        renderLegend(&painter);
    }
}

void PlotPage::renderDevice(QPainter& painter, RenderTarget* target, bool baseOnly) {
    Display::renderDevice(painter, target, baseOnly);
    if (!baseOnly) renderOverlays(painter, target);
}

void PlotPage::renderOverlays(QPainter& painter, RenderTarget* target) {
    if (!target || !target->getSupports2D()) return;
    // the overlays are laid out for the device drawn into
    const QSize window = getWindowSize();
    const QPaintDevice* device = painter.device();
    // Legend, titles and port are computed from the window size, so it is swapped for the size of
    // the device while the overlays are drawn. The layout has to be computed again after each
    // swap.
    if (device) setWindowSize(QSize(device->width(), device->height()));
    calcPortExtent();
    renderItemOverlays(painter, target);
    if (properties_->getJobTitle()->getBool() || properties_->getViewTitle()->getBool()) renderTitles(&painter);
    renderLegend(&painter);
    // Puts the screen layout back; without these two lines the next use of the port or legend
    // rectangles would see the device's size.
    setWindowSize(window);
    calcPortExtent();
}

void PlotPage::renderItemOverlays(QPainter& painter, RenderTarget* target) {
    const DisplayItems& items = getPlotItemList();
    for (int i = 0; i < items.size(); ++i)
        if (PlotItem* item = items.get(i); item && item->isActive()) item->renderDevice(painter, target, 0);
}

void PlotPage::resetGLContext(RenderTarget* target) {
    Display::resetGLContext(target);
    if (Legend* legend = getLegend()) legend->resetGLContext();
}

void PlotPage::renderTitles(QPainter* painter) {
    const QRect r = extentToRect(titleRect_);
    Display::drawOutline(*painter, r, properties_->getOutline()->getPen(getWindowSize()), true, true, true, false);
    const int x1 = titleRect_.left(), y1 = titleRect_.top(), x2 = titleRect_.right(), y2 = titleRect_.bottom();
    // The clip rectangle is given relative to the corner of the strip, because the painter has
    // been moved there by the time it is set.
    const QRect clip(QPoint(0, 0), QPoint(x2 - x1 - 1, y2 - y1 - 1));
    const QRect window = painter->window();
    painter->save();
    // Turns the upward y of the layout into the painter's downward y. In a window 800 pixels high
    // a strip with its upper edge at 799 is moved to 799 - 799 = 0, the top.
    painter->translate(x1, window.bottom() - window.top() - y2);
    painter->setClipRect(clip);
    const int w = x2 - x1;
    // The left margin of the text is an eightieth of the strip's width, 12 pixels for 1000.
    const int m = w / 80;
    // Stays 0 without a job title, so the view title moves up to the first line; otherwise its
    // baseline lies one line below the job title.
    int L1 = 0;
    const AttText* job = properties_->getJobTitle();
    if (job->getBool()) {
        painter->setFont(job->getFont(w));
        painter->setPen(job->getColor());
        L1 = painter->fontMetrics().lineSpacing();
        painter->drawText(m, L1, job->getText());
    }
    const AttText* view = properties_->getViewTitle();
    if (view->getBool() && !view->getText().isEmpty()) {
        painter->setFont(view->getFont(w));
        painter->setPen(view->getColor());
        painter->drawText(m, L1 + painter->fontMetrics().lineSpacing(), view->getText());
    }
    painter->restore();
}

void PlotPage::renderLegend(QPainter* painter) {
    Legend* legend = getLegend();
    if (!legend) return;
    painter->save();
    legend->renderHeader(*painter, this);
    if (legend->getShow()) {
        // Separators between caption groups take half a line of the caption font.
        const int spacing =
            QFontMetrics(legend->getCaptionText()->getFont(legend->getSize().width())).lineSpacing() / 2;
        // A separator follows just when the list reports that it drew a caption, so empty groups
        // leave no gap.
        if (getCutPlaneList()->renderCaption(*painter, legend)) legend->addSeparator(*painter, spacing);
        if (getClipBoxList()->renderCaption(*painter, legend)) legend->addSeparator(*painter, spacing);
        DisplayTarget* target = getDisplayTarget();
        if (target) target->renderCaption(*painter, legend);
        // An exclusive display target has the legend to itself, and the captions of the plot items
        // are left out.
        if (!target || !target->isExclusive())
            for (int i = 0; i < getPlotItemList().size(); ++i)
                if (PlotItem* item = getPlotItemList().get(i); item && item->isActive())
                    item->renderCaption(*painter, legend);
    }
    legend->renderFooter(*painter);
    painter->restore();
}

void PlotPage::renderViewPlane(RenderTarget* target) {
    const View* view = getView();
    const DVect3 c = view->getCenter(), u = view->getUp(), v = view->getSideways();
    const double r = view->getRadius();
    // Paired with popAll() at the end, so none of the states set in between reach the drawing that
    // follows.
    target->pushAll();
    target->setState(glLighting, false);
    target->setState(glLineStipple, false);
    target->setLineWidth(1.0);
    target->setBlendFunction(glSrcAlpha, glOneMinusSrcAlpha);
    target->setState(glBlend, true);
    // With depth writing and, below, the depth test switched off, the plane shows over what is
    // already drawn and does not hide what comes later.
    target->setDepthMask(false);
    target->setColor(QColor(Qt::darkGray), 64);
    target->setState(glDepthTest, false);
    target->begin(RenderTarget::Object(2));
    // The corners go round the square in order, as neighbours must be joined by an edge. With u
    // and v of length 1 and a radius of 10 each side is 20 long.
    for (const DVect3& corner : {c + u * r - v * r, c + u * r + v * r, c - u * r + v * r, c - u * r - v * r})
        target->setVertex(corner);
    target->end();
    target->popAll();
}

void PlotPage::createLegendAttributeWidgets(QWidget* parent) {
    properties_->addLegendControls(parent, false);
    for (int i = 0; i < getPlotItemList().size(); ++i) {
        PlotItem* item = getPlotItemList().get(i);
        if (!item) continue;
        auto* w = new AttributeWidget(item->getTypeNameString(), parent);
        w->setWhatsThis(QStringLiteral("TODO description..."));
        w->addStretchTool(1);
        // The caption controls are made without a parent and then placed inside the row that
        // belongs to this item.
        for (AttributeWidget* caption : item->addCaptionControls(nullptr))
            w->addContentWidget(caption);
    }
    for (int i = 0; i < getCutPlaneList()->size(); ++i)
        if (CutPlaneObject* plane = getCutPlaneList()->getPlane(i)) plane->addCaptionControls(parent);
}

void PlotPage::selectInteractiveTarget(InteractiveTarget* target) {
    setInteractiveTarget(target);
    requestRender();
}

// The caller gets a new menu and deletes it after use; contextMenuEvent() builds one for each
// click, so the check marks show the present settings.
QMenu* PlotPage::buildContextMenu() {
    auto* menu = new QMenu(this);
    QList<QAction*> actions;
    emit requestActionList(&actions);
    if (!actions.isEmpty()) {
        menu->addActions(actions);
        menu->addSeparator();
    }
    if (!menu->actions().isEmpty()) menu->addSeparator();
    menu->addAction(tr("Rename..."), this, [this] { rename(); });
    if (GlobalDisplayProperties* g = GlobalDisplayProperties::global_) {
        QAction* picking = menu->addAction(tr("Picking"));
        picking->setCheckable(true);
        // The check mark is set before the connections are made, so showing the present value does
        // not write it back.
        picking->setChecked(g->getPickingRender());
        // These two connections keep the action and the global property in step both ways. QAction
        // sends toggled just when its state really changes, which ends the exchange.
        connect(picking, &QAction::toggled, g, &GlobalDisplayProperties::setPickingRender);
        connect(g, &GlobalDisplayProperties::pickingRenderChanged, picking, &QAction::setChecked);
        QAction* sketch = menu->addAction(tr("Sketch Mode"));
        sketch->setCheckable(true);
        sketch->setChecked(g->getSketchMode());
        connect(sketch, &QAction::toggled, g, &GlobalDisplayProperties::setSketchMode);
        connect(g, &GlobalDisplayProperties::sketchModeChanged, sketch, &QAction::setChecked);
    }
    menu->addSeparator();
    menu->addAction(tr("System Info"), this, &Display::showSystemInfo);
    return menu;
}

void PlotPage::contextMenuEvent(QContextMenuEvent* event) {
    // a target with a menu of its own (a cut plane, a tool) takes the click
    if (InteractiveTarget* t = currentInteractiveTarget(); t && t->contextMenuEvent(this, event)) return;
    QMenu* menu = buildContextMenu();
    // exec() returns after the menu has closed, so the menu can be deleted right after it.
    menu->exec(event->globalPos());
    delete menu;
}

void PlotPage::addCutPlane(CutPlaneObject* plane) {
    getCutPlaneList()->addPlane(plane);
    // Set directly, so adding a plane marks the page as modified whatever signals the list sends.
    setModified(true);
}

void PlotPage::addClipBox(ClipBox* box) {
    getClipBoxList()->addClipBox(box);
    setModified(true);
}

// Takes words from the command for one property or for the name and returns true if it took some;
// the set action calls it until it returns false.
bool PlotPage::modify(morvel::IParse& parse) {
    if (properties_->modify(parse)) return true;
    // On the base page the word "name" is left unread, and the set action then reports it as error
    // 2.
    if (isBase_) return false;
    if (parse.matchKeyword(QStringLiteral("name")) == 0) return false;
    changeShortName(parse.requireString());
    return true;
}

QStringList PlotPage::getHelp() const {
    QStringList lines = properties_->getHelp();
    // The global lines are added when the global properties exist, because the set action accepts
    // their keywords too.
    if (GlobalPlotPageProperties::global_) lines << GlobalPlotPageProperties::global_->getHelp();
    lines << getCutPlaneList()->getHelp() << getClipBoxList()->getHelp();
    lines << utility::getFileContents(QStringLiteral(":/doc/cmd_display.txt"));
    return lines;
}

QString formatQStringMessage(const QString& message, const QString& argument) {
    return qformatPercent(message.toStdString(), argument);
}

} // namespace morvel3d
