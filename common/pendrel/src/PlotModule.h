#pragma once
// The plot module: the GUI module that owns every plot page. It makes the
// base page (plot id 1, "Base") in initialize and further pages under the
// lowest free plot id with generated names "View001.plt", "View002.plt",
// ... (three digits at least, skipping names on disk and names of open
// pages, ignoring case); opens, copies and destroys plot files, keeps the
// list of plot files ("Plot Files"), writes its block of the interface
// project, puts its actions into the pages' tool bars, holds the default
// page properties and the properties all pages share, adds the display and
// movie pages to every options dialog and writes a movie frame of every
// page whose movie is on at each step that is a whole multiple of the
// movie interval (which is 1 or more). The two properties are read from
// the settings on construction and written back on destruction.
//
// It owns the cut-plane registry (plane, wedge, octant) and the control
// panel entry that follows the current page, and keeps one exclusive mode
// for every page: view mode (the view takes the mouse), manipulate mode
// (each page's manipulate tool; the mode at start) or one of the
// registered tools, of which every page has its own copy. A new page takes
// the mode checked when it is made.
//
// Project block "PlotModule" v3: default page properties, global
// properties, the base page (Display part and its "PlotPage" block), the
// plot-file list, qint32 count and the open plot files' paths, then block
// "ControlPanelState" v1 holding the control panel entry's sets when there
// is one (skipped on reading otherwise). Other pages live in their plot
// files. Version 2 has no control-panel state; version 1 holds qint32 count
// and a bool per page, each true one followed by the page's stream part.

#include "brandol/FileListModel.h"
#include "brandol/GuiModule.h"

#include <QList>
#include <QPointer>

class QAction;
class QActionGroup;

namespace morvel {
class IParse;
}

namespace morvel3d {

class ControlPanelEntryPlotPage;
class CutPlaneObject;
class CutPlaneRegistryGui;
class GlobalPlotPageProperties;
class InteractiveTargetPlotPage;
class OptionsDialog;
class PlotItem;
class PlotPage;
class PlotPageProperties;

class PlotModule : public GuiModule {
    Q_OBJECT

public:
    static PlotModule* global_;
    // True only while restore reads a project (pages draw nothing then).
    static bool restoring_;

    explicit PlotModule(QObject* parent = nullptr);
    ~PlotModule() override;

    // GuiModule
    QString getName() const override { return QStringLiteral("Plot"); }
    int getPriority() const override { return 30; }
    void initialize() override;
    void resetProject() override;
    void save(QDataStream& stream, bool interactive) override;
    // Throws Exception on a damaged or newer block (what was read stays).
    void restore(QDataStream& stream) override;
    // Every other page's dock as a tab beside the base page's.
    void arrangeDocks(unsigned kind) override;
    void saveAllItems() override;
    FileStateMap getFileStates() const override;

    virtual void setBitmapDirectory(const QString& directory) { bitmapDirectory_ = directory; }

    // The pages by ascending plot id, the base page included.
    int getNumberOfPlotPages() const;
    PlotPage* getPlotPage(int index) const;
    PlotPage* getCurrentPlotPage() const;
    PlotPage* findPlotPageById(int id) const;
    // Ignoring case.
    PlotPage* findPlotPageByShortName(const QString& name) const;
    // Case-sensitive, on the absolute plot-file path.
    PlotPage* findPlotPageByPath(const QString& path) const;
    // Nothing for null or the base page.
    void destroyPlotPage(PlotPage* page);
    FileListModel& getFileListModel() { return fileListModel_; }
    // The page actions: New Plot, Regenerate Plot, Print Plot ..., Export
    // Bitmap ..., a separator.
    const QList<QAction*>& getActions() const { return actions_; }
    QAction* getNewPlotAction() const { return newPlotAction_; }
    bool getInternalModified() const { return internalModified_; }
    // Made by initialize (null before), its sets go into the project; the
    // module deletes it unless a control panel took it.
    ControlPanelEntryPlotPage* getControlPanelEntry() const;
    CutPlaneRegistryGui* getCutPlaneRegistry() const { return registry_; }
    // The mode actions (made by initialize) and the tools' actions, all in
    // one exclusive group.
    QAction* getViewModeAction() const { return viewModeAction_; }
    QAction* getManipulateModeAction() const { return manipulateModeAction_; }
    // Registers a tool (the module takes it unless it has a parent): its
    // action joins the mode group and every page, present and later, gets
    // its own copy.
    void addInteractiveTarget(InteractiveTargetPlotPage* tool);

    // The page (null when refused): plotId 0 takes the lowest free id; the
    // base page is always id 1 and "Base". A named page other than the base
    // page is saved to its file at once and announced; a name whose file
    // is open in another page is refused with a message.
    PlotPage* createPlotPage(int plotId, const QString& fileName, bool isBase);
    // The absolute path of the first free "View%03d.plt".
    QString makeNewPlotFileName() const;

public slots:
    // One PLOT command, read from the word after PLOT (PlotModuleCommand.cpp):
    // copy, create, current, destroy, rename, show, clear and reset of views
    // ("view N" by plot id, "view name" by short name ignoring case; without
    // one the current page); add, subtract and modify of plot items; plot
    // items and "xsection" planes alone replace the base page's items.
    // Failures throw Exception, parse faults morvel::ParseError; a command
    // refused while it is read changes no page.
    void plotCommand(const morvel::IParse& command);
    void currentChanged();
    // Activates the page of that file when one is open; does nothing for a
    // name that is no file; a file that cannot be read costs its new page.
    virtual void open(const QString& fileName);
    void open(const QStringList& names, bool process = false);
    virtual void optionsDialog(morvel3d::OptionsDialog* dialog);
    void create();
    void destroy();
    void destroy(const QString& fullPathName);
    void closeAllPlots() { resetProject(); }
    void saveAllPlots() { saveAllItems(); }
    void regenerate();
    void save();
    void saveAs();
    void openNewPlot();
    void copyPlot();
    void printPlot(bool interactive = true);
    void exportPlotBitmap();
    void exportPlotData();
    // The prototype's clone on the current page (type: the item's kind in
    // the menu, not used here).
    void addPlotItem(const morvel3d::PlotItem* prototype, uint type = 0);
    // A page's mouse-over lines, shown in the control panel's information set.
    void mouseOverMessage(const QStringList& info);
    // A clone of the prototype on the current page, placed at the view's
    // centre across its line of sight.
    void addCutPlane(const morvel3d::CutPlaneObject* prototype);
    // A clip box on the current page about what the view shows.
    void addClipBox();
    // The range dialog of the item above the control panel, drawing the
    // range on the current page; nothing without a page, a range, the
    // program or its claim.
    void editPlotItemRange(morvel3d::PlotItem* item);
    // A movie frame of every page with its movie on when step is a whole
    // multiple of the movie interval. A page whose frame fails has its movie
    // switched off; one warning names the failed pages and their reasons.
    void onCycleCompleted(const quint64& step);
    void onDatasetLoaded(bool loaded);

signals:
    void interactiveMessageChanged(const QString& message);
    void plotOpened(const QString& fullFileName);
    void anyMovieActive(bool active);

private slots:
    void onModifyChanged();
    void setInternalModified(bool b = true);
    void onRequestActionList(QList<QAction*>* list);
    void onMovieChanged(bool);
    void viewModeSelected(bool on);
    void manipulateModeSelected(bool on);
    // The command help of the plot pages and of every kind of cut.
    void kernelStartup();

private:
    QList<PlotPage*> pages() const;
    // "view N" or "view name": the page, null when no "view" stands; with
    // create a missing page is made (a name gets the plot-file suffix).
    PlotPage* findViewFromCommand(morvel::IParse& parse, bool create);
    // As findViewFromCommand without create; a missing reference is an error.
    PlotPage* requireViewFromCommand(morvel::IParse& parse);
    // "xsection": a clone of the first cut-plane prototype, or null.
    CutPlaneObject* readCrossSection(morvel::IParse& parse);
    // Plot items and cross sections replacing the base page's items, once
    // the whole command has been read.
    void plotItemsCommand(morvel::IParse& parse);
    // Source's settings and/or plot items (clones, replacing the target's).
    void copyPage(const PlotPage* source, PlotPage* target, bool settings, bool items);
    void createPlotActions();
    void announce(PlotPage* page);
    void createModeActions();
    // The tool's copy for the page, following the tool's action.
    void attachTool(InteractiveTargetPlotPage* tool, PlotPage* page);

    bool allowCutPlanes_ = false;
    QPointer<ControlPanelEntryPlotPage> controlPanelEntry_;
    CutPlaneRegistryGui* registry_ = nullptr;
    QList<InteractiveTargetPlotPage*> interactiveTargets_;
    QAction* viewModeAction_ = nullptr;
    QAction* manipulateModeAction_ = nullptr;
    QAction* newPlotAction_ = nullptr;
    FileListModel fileListModel_;
    bool internalModified_ = false;
    QList<QAction*> actions_;
    QActionGroup* actionGroup_ = nullptr;
    QString bitmapDirectory_;
    PlotPageProperties* defaults_;
    GlobalPlotPageProperties* global_properties_;

protected:
    void setAllowCutPlanes(bool allow) { allowCutPlanes_ = allow; }
    bool getAllowCutPlanes() const { return allowCutPlanes_; }
};

} // namespace morvel3d
