#pragma once
// A plot page: a 3-D display that is one page of the main window, saved to
// a plot file of its own. Its short name is the complete base name of its
// plot file; the base page (plot id 1, file "Base") exists for the whole
// run, is never saved, closed, renamed or modified, and keeps its name.
//
// Plot file (QDataStream, big-endian), written through QSaveFile:
//
//   qint64 0x7514858028EFEFEF, qint32 stream version, QString program name
//   in upper case, block "PlotPage" v1 { QString version-number text,
//   Display block, display properties blocks, block "PlotPage" v2 {} }
//
// A block "PlotPage" of version 0 has no version text; an inner block of
// version 0 or 1 holds the page's short name of those versions. A file is
// read completely and checked before the page takes anything from it: a
// refused, truncated or newer file leaves the page as it was.

#include "brandol/Display.h"
#include "brandol/IPage.h"

#include <QFileInfo>
#include <QHash>
#include <QPair>

class QMenu;
class QPrinter;
class QTextStream;

namespace morvel {
class IParse;
}

namespace morvel3d {

class ClipBox;
class ControlPanelEntry;
class CutPlaneObject;
class Legend;
class InteractiveTargetManipulate;
class PlotPageProperties;

class PlotPage : public Display, public IPage {
    Q_OBJECT

public:
    // Every live page by plot id; the base page; the page activated last.
    static QHash<int, PlotPage*> pages_;
    static PlotPage* base_;
    static PlotPage* current_;
    static const QString commandPrefix_; // "plot"
    static const QString typeName_;      // "Plot"

    // fileName: the plot file (made absolute); the base page's is "Base".
    // The page replaces any page registered under plotId. The properties
    // start as a copy of the default page properties.
    PlotPage(int plotId, const QString& fileName, bool isBase, QWidget* parent = nullptr);
    ~PlotPage() override;

    // Ties the page's own changes to its modified state and makes its
    // manipulate tool; the plot module calls it once, before showing it.
    void initialize();

    int getPlotId() const { return plotId_; }
    // Nothing for the page's own id or one in use.
    void setPlotId(int id);
    bool isBasePage() const { return isBase_; }
    PlotPageProperties* getProperties() const { return properties_; }
    QString getShortName() const { return fileInfo_.completeBaseName(); }
    // The plot file relative to the current directory.
    QString getLongName() const;
    QString getFullPathName() const { return fileInfo_.absoluteFilePath(); }
    const QFileInfo& fileInfo() const { return fileInfo_; }
    void setEntry(ControlPanelEntry* entry) { entry_ = entry; }
    InteractiveTargetManipulate* getManipulate() const { return manipulate_; }
    const QRect& getTitleRect() const { return titleRect_; }

    // Writes the plot file; a file that cannot be opened or written is
    // reported in a message box and nothing claims to be saved.
    bool saveToFile(const QString& path);
    // Reads a plot file; a refused file is reported and changes nothing.
    bool restoreFromFile(const QString& path);
    // Caption and filter of the plot-file dialogs for verb ("save").
    static QPair<QString, QString> getPlotFileDialogTexts(const QString& verb);

    // Layout and drawing. The scene's port leaves room for the legend
    // (docked: the whole height at its edge, sharing one column with the
    // port on the left) and, above it, for the job and view titles; the
    // titles and the legend are painted over the scene.
    void calcPortExtent() override;
    void paintGL(RenderTarget* target) override;
    void renderDevice(QPainter& painter, RenderTarget* target, bool baseOnly) override;
    void resetGLContext(RenderTarget* target) override;
    void renderViewPlane(RenderTarget* target) override;
    virtual void renderTitles(QPainter* painter);
    virtual void renderLegend(QPainter* painter);
    Legend* getLegend() const;
    bool getLegendShown() const;
    void setLegendShown(bool show);
    void createLegendAttributeWidgets(QWidget* parent);
    // Makes target current in the page's manipulate tool and repaints.
    void selectInteractiveTarget(InteractiveTarget* target);
    // The page's context menu (the caller owns it): the plot module's
    // actions, "Rename...", "Picking", "Sketch Mode", "System Info".
    QMenu* buildContextMenu();
    void addItem(PlotItem* item) { addPlotItem(item); }
    // Takes the item off the page and deletes it once control returns to
    // the event loop (it may be emitting the signal that led here).
    void remove(PlotItem* item);
    void addCutPlane(CutPlaneObject* plane);
    void addClipBox(ClipBox* box);
    // One step of the display command: display keywords, then (not on the
    // base page) "name" with the page's new short name.
    bool modify(morvel::IParse& parse);
    QStringList getHelp() const;

    // Images and prints (PlotPageOutput.cpp): the scene is drawn off screen
    // at the output's size, painted onto the device and the titles and the
    // legend are painted over it. Every file is written through QSaveFile.
    // A failure is answered with false and its text goes to failure when one
    // is given (a command: no box opens), else into a warning box.
    // The scene off screen at size; null when no frame could be made.
    QImage renderToImage(const QSize& size);
    // The format from the name's suffix (any case; none: ".png" is added).
    bool writeBitmap(const QSize& size, QString fileName, QString* failure = nullptr);
    // name receives "<prefix><short name><index in 4 digits>", then the
    // first free file directory + name [+ "_n"] + "." + extension (n from 2).
    void makeMovieFileName(const QString& directory, QString& name, const QString& extension) const;
    // The page painted onto a prepared printer, width pixels wide.
    bool printToDevice(QPrinter& printer, int width, QString* failure = nullptr);
    // PostScript (Level 2, one page) of the page imageSize pixels wide on
    // paper (inches) with the margins x1 left, x2 right, y1 bottom, y2 top
    // (inches); a paper or margins leaving no room are refused.
    bool writePostscript(const QSize& imageSize, const QString& fileName, bool landscape, const QSizeF& paper,
                         double x1, double x2, double y1, double y2, QString* failure = nullptr);
    bool writeSVG(const QSize& size, const QString& fileName, QString* failure = nullptr);
    // The titles and the legend laid out for painter's device.
    void renderOverlays(QPainter& painter, RenderTarget* target);
    // What the active plot items paint over the page (renderDevice), in
    // drawing order.
    void renderItemOverlays(QPainter& painter, RenderTarget* target);

    // The page as plot commands (PlotPageExport.cpp), a line each: "plot
    // create", "plot clear", "plot cut ..." and "plot clip ..." when the
    // page has cut planes or clip boxes, "plot add ..." per plot item, "plot
    // set" with the view's and the display properties' words.
    void writeCommands(QTextStream& stream) const;
    // The plot items drawn into a DXF file (written through QSaveFile); the
    // page's OpenGL state is set up again afterwards, also after a failure,
    // which is reported as the image writes report theirs. showWarning: the
    // DXF warning dialog follows while the global display properties ask for
    // it.
    bool writeDXF(const QString& fileName, bool showWarning, QString* failure = nullptr);

    // Display
    void contextMenuEvent(QContextMenuEvent* event) override;
    void save(QDataStream& stream) const override;
    // Throws Exception on a damaged or newer block.
    void restore(QDataStream& stream) override;
    void addDisplayControls(QWidget* parent) override;
    DisplayProperties* createDisplayProperties() override;
    DisplayProperties* getDisplayProperties() const override;

    // IPage
    bool isDefaultPage() const override { return false; }
    QString getPageTitle() const override;
    QString getTabName() const override { return getShortName(); }
    QString getGroupName() const override { return typeName_; }
    QString getMenuName() const override { return getTabName(); }
    QObject* getEntry() const override;
    QWidget* getWidget() override { return this; }
    QDockWidget* getDock() const override;
    void addToolBarActions(QWidget* toolBar) override;
    void save() override;
    void saveAs() override;
    void rename() override;
    void close() override;
    void print() override { executePrint(true); }
    void execute() override {}
    void exportPage() override {}
    // The export submenu (built once): bitmap, data, DXF, PostScript, SVG.
    void exportOptions(QAction* action) override;
    void cut() override {}
    void copy() override {}
    void paste() override {}
    void selectAll() override {}
    bool canSave() const override { return !isBase_; }
    bool canSaveAs() const override { return true; }
    bool canRename() const override { return !isBase_; }
    bool canClose() const override { return !isBase_; }
    bool canPrint() const override { return true; }
    bool canExport() const override { return true; }
    bool canExecute() const override { return false; }
    bool canDestroy() const override { return !isBase_; }
    bool canCut() const override { return false; }
    bool canCopy() const override { return false; }
    bool canPaste() const override { return false; }
    bool canSelectAll() const override { return false; }
    bool canBeActive() const override { return true; }
    QKeySequence getShortcut() const override;
    bool destroyCheck() override { return !isBase_; }
    bool getModified() const override { return pageModified_; }

public slots:
    // The page takes the focus, becomes current_ and announces itself;
    // false does nothing.
    void setActive(bool active = true) override;
    // Nothing on the base page or for the present state.
    void setModified(bool modified = true) override;
    // Renames the page to its file's folder, name and suffix; nothing on
    // the base page or for the current name.
    void changeShortName(const QString& name);
    // Gives the page the plot file fullPathName (moving the file when it
    // exists); nothing when a file of that name exists or the move fails.
    void rename(const QString& fullPathName);
    // The bitmap export through the bitmap dialog; curDirectory starts the
    // first one (empty: the current directory).
    void saveImage(const QString& curDirectory = QString());
    // One movie frame in the current directory; the page's next movie index
    // advances only when it was written (failure as for writeBitmap).
    bool createMovieImage(QString* failure = nullptr);
    // interactive: the print dialog first (false when it is cancelled).
    bool executePrint(bool interactive = true, QString* failure = nullptr);
    void exportToPostscript();
    void exportToSVG();
    void exportCommandsToFile();
    void exportToDXF();

signals:
    void modifiedChanged(bool state);
    void activateMe();
    void titleChanged(QString title);
    void hasBeenActivated(morvel3d::IPage* page);
    void shortNameChanged(QString name);
    void longNameChanged(QString name);
    void aboutToClose(QString fullPathName, QString type);
    void modified(QString fullPathName, QString type);
    void saved(QString fullPathName, QString type);
    void nameChanged(QString oldFullPathName, QString newFullPathName, QString type);
    void requestActionList(QList<QAction*>* list);

private:
    // text into failure when given, else into a warning box; false.
    bool reportFailure(const QString& text, QString* failure);
    // The failure text of a scene that could not be drawn off screen.
    static QString noImageText();
    // renderToImage with the titles and the legend painted over it; null
    // when no frame could be made.
    QImage renderPageImage(const QSize& size);
    // A critical box on the main window with the dialog title.
    static void critical(const QString& text);
    // Reads the page's part of the stream into scratch objects.
    static void check(QDataStream& stream);
    // The plot file's fields after the stream version, without changing
    // the page; the page's part starts at the returned stream position.
    bool readHeader(QDataStream& stream, const QString& relative);

    PlotPageProperties* properties_ = nullptr;
    int plotId_;
    QRect titleRect_; // null: (0, 0) to (-1, -1)
    bool isBase_;
    ControlPanelEntry* entry_ = nullptr;
    InteractiveTargetManipulate* manipulate_ = nullptr;
    QFileInfo fileInfo_;
    bool pageModified_ = false;
    QMenu* exportMenu_ = nullptr;
};

// The message with its %1 filled by argument (numbered placeholders, as
// every message of the system).
QString formatQStringMessage(const QString& message, const QString& argument);

} // namespace morvel3d
