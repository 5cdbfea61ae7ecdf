#include "PlotPage.h"

#include "GuiInterface.h"
#include "MorvelApplication.h"
#include "MorvelMainWindow.h"
#include "PlotPageProperties.h"

#include "brandol/Application.h"
#include "brandol/ControlPanelEntry.h"
#include "brandol/InteractiveTargetManipulate.h"

#include "cassel/AttributeWidget.h"
#include "cassel/ClipBoxList.h"
#include "cassel/CutPlaneList.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"

#include "Legend.h"

#include "gorsk/Exception.h"
#include "gorsk/Format.h"

#include <QDataStream>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>
#include <QToolBar>

namespace morvel3d {

namespace {

constexpr qint64 plotFileMagic = 0x7514858028EFEFEF;

QString programName() { return MorvelApplication::instance ? MorvelApplication::instance->getName() : QString(); }

QString versionNumberText() {
    return MorvelApplication::instance ? MorvelApplication::instance->getVersionNumberText() : QString();
}

QString relativeToCurrent(const QString& path) { return QDir(QDir::currentPath()).relativeFilePath(path); }

} // namespace

QHash<int, PlotPage*> PlotPage::pages_;
PlotPage* PlotPage::base_ = nullptr;
PlotPage* PlotPage::current_ = nullptr;
const QString PlotPage::commandPrefix_ = QStringLiteral("plot");
const QString PlotPage::typeName_ = QStringLiteral("Plot");

PlotPage::PlotPage(int plotId, const QString& fileName, bool isBase, QWidget* parent)
    : Display(parent), plotId_(plotId), isBase_(isBase) {
    if (isBase_) {
        base_ = this;
        fileInfo_ = QFileInfo(QStringLiteral("Base"));
    } else {
        fileInfo_ = QFileInfo(QFileInfo(fileName).absoluteFilePath());
    }
    pages_.insert(plotId_, this);
    if (MorvelMainWindow* window = MorvelMainWindow::instance)
        connect(this, &PlotPage::hasBeenActivated, window, [window](IPage* page) { window->onPageActivated(page); });
    createDisplayProperties();
}

PlotPage::~PlotPage() {
    emit aboutToClose(getFullPathName(), typeName_);
    delete manipulate_;
    manipulate_ = nullptr;
    if (pages_.value(plotId_) == this) pages_.remove(plotId_);
    if (base_ == this) base_ = nullptr;
    properties_ = nullptr;
    if (current_ == this) current_ = nullptr;
}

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
    if (PlotPageProperties::default_) properties_->copy(PlotPageProperties::default_);
    connect(properties_, &DisplayProperties::changed, this, [this] { setModified(true); });
    return properties_;
}

DisplayProperties* PlotPage::getDisplayProperties() const { return properties_; }

void PlotPage::setPlotId(int id) {
    if (id == plotId_ || pages_.contains(id)) return;
    if (pages_.value(plotId_) == this) pages_.remove(plotId_);
    plotId_ = id;
    pages_.insert(plotId_, this);
    emit titleChanged(getPageTitle());
}

QString PlotPage::getLongName() const { return relativeToCurrent(fileInfo_.absoluteFilePath()); }

QString PlotPage::getPageTitle() const { return QStringLiteral("Plot %1 - %2").arg(plotId_).arg(getShortName()); }

QObject* PlotPage::getEntry() const { return entry_; }

QDockWidget* PlotPage::getDock() const { return qobject_cast<QDockWidget*>(parent()); }

QKeySequence PlotPage::getShortcut() const { return isBase_ ? QKeySequence(Qt::CTRL + Qt::Key_3) : QKeySequence(); }

void PlotPage::addToolBarActions(QWidget* toolBar) {
    if (!toolBar) return;
    QList<QAction*> actions;
    emit requestActionList(&actions);
    toolBar->addActions(actions);
    if (auto* bar = qobject_cast<QToolBar*>(toolBar))
        bar->addSeparator();
    else {
        auto* separator = new QAction(toolBar);
        separator->setSeparator(true);
        toolBar->addAction(separator);
    }
    if (entry_) toolBar->addActions(entry_->getActionList());
}

void PlotPage::save() {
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
    emit aboutToClose(getFullPathName(), typeName_);
    saveToFile(completed);
}

void PlotPage::rename() {
    const auto texts = getPlotFileDialogTexts(QStringLiteral("rename"));
    QString filter;
    const QString name = QFileDialog::getSaveFileName(
        this, texts.first, fileInfo_.absoluteFilePath(), texts.second + QStringLiteral(";;Any File (*)"), &filter,
        QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty()) return;
    const QString completed = utility::addExtension(name, filter);
    if (QFileInfo::exists(completed)) {
        QMessageBox::warning(this, Application::getDialogTitle(), tr("That file already exists!"), QMessageBox::Ok);
        return;
    }
    rename(completed);
    save();
}

void PlotPage::close() {
    if (isBase_) return;
    deleteLater();
}

void PlotPage::setActive(bool active) {
    if (!active) return;
    setFocus(Qt::OtherFocusReason);
    current_ = this;
    emit hasBeenActivated(this);
}

void PlotPage::setModified(bool modified) {
    if (isBase_ || modified == pageModified_) return;
    pageModified_ = modified;
    emit modifiedChanged(modified);
    emit titleChanged(getPageTitle());
    if (modified) emit this->modified(getFullPathName(), typeName_);
}

void PlotPage::changeShortName(const QString& name) {
    if (isBase_ || name == getShortName()) return;
    QString path;
    if (!getShortName().isEmpty())
        path = fileInfo_.absolutePath() + QLatin1Char('/') + name + QLatin1Char('.') + fileInfo_.suffix();
    else
        path = QDir::currentPath() + QLatin1Char('/') + name + QLatin1Char('.') +
               GuiInterface::getExtension(QStringLiteral("plt"));
    rename(path);
}

void PlotPage::rename(const QString& fullPathName) {
    const QFileInfo target(fullPathName);
    if (target.exists()) return;
    const QString old = fileInfo_.absoluteFilePath();
    if (fileInfo_.exists() && !QFile::rename(old, target.absoluteFilePath())) return;
    fileInfo_ = QFileInfo(target.absoluteFilePath());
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
    name->textConnect(this, "1changeShortName(const QString &)", "2shortNameChanged(const QString &)");
    name->setEnabled(!isBase_);
    Display::addDisplayControls(parent);
}

void PlotPage::save(QDataStream& stream) const {
    Display::save(stream);
    properties_->save(stream);
    SaveBlock block(stream, 2, QStringLiteral("PlotPage"));
}

void PlotPage::check(QDataStream& stream) {
    {
        RestoreBlock display(stream, 1, QStringLiteral("Display"));
        display.end();
    }
    PlotPageProperties scratch(nullptr, false);
    scratch.restore(stream);
    RestoreBlock block(stream, 2, QStringLiteral("PlotPage"));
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
    if (block.version() < 2) changeShortName(oldName);
}

void PlotPage::critical(const QString& text) {
    QMessageBox::critical(MainWindow::global_, Application::getDialogTitle(), text, QMessageBox::Ok);
}

bool PlotPage::readHeader(QDataStream& stream, const QString& relative) {
    qint64 magic = 0;
    stream >> magic;
    if (stream.status() != QDataStream::Ok || magic != plotFileMagic) {
        critical(formatQStringMessage(tr("File %1 is not a compatible plot file."), relative));
        return false;
    }
    qint32 version = 0;
    stream >> version;
    if (stream.status() != QDataStream::Ok || version <= 0 || version > QDataStream::Qt_DefaultCompiledVersion) {
        critical(formatQStringMessage(tr("File %1 is not a compatible plot file."), relative));
        return false;
    }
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
    QSaveFile file(relative);
    if (!file.open(QIODevice::WriteOnly)) {
        critical(formatQStringMessage(tr("Failed to open file %1."), path));
        return false;
    }
    {
        QDataStream stream(&file);
        stream << plotFileMagic << qint32(stream.version()) << programName().toUpper();
        SaveBlock block(stream, 1, QStringLiteral("PlotPage"));
        stream << versionNumberText();
        save(stream);
        block.close();
        if (stream.status() != QDataStream::Ok) file.cancelWriting();
    }
    if (!file.commit()) {
        critical(formatQStringMessage(tr("Failed to write file %1."), path));
        return false;
    }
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
        QDataStream stream(bytes);
        if (!readHeader(stream, relative)) return false;
        try {
            RestoreBlock block(stream, 1, QStringLiteral("PlotPage"));
            if (block.version() != 0) {
                QString version;
                stream >> version;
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
    setModified(false);
    return true;
}

QString formatQStringMessage(const QString& message, const QString& argument) {
    return qformatPercent(message.toStdString(), argument);
}

} // namespace morvel3d
