// Writes the four built-in window layouts of the framework: the main-window
// state (version 0) of a dock area of 1440 by 832 pixels with every page in
// the left dock area, found by the object names of the program's docks.
//
//   layoutgen OUTPUT_FOLDER [PROGRAM_FOLDER]
//       writes horizontal, vertical, single and wide.layout to
//       OUTPUT_FOLDER, and dravo's default.layout (its project page
//       "Dravo Controls" beside the plot pages) to PROGRAM_FOLDER
//       (scripts/update-layouts.sh)

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QSaveFile>
#include <QToolBar>

#include <cstdio>

namespace {

const QSize dockArea(1440, 832);

// One window per layout, used in a fixed order: construct, split, tab, set the sizes, then take
// state0(). The docks are children of the window and are deleted with it.
struct Window {
    QMainWindow window;
    QDockWidget *plot, *project, *console, *state, *panel;

    QDockWidget* dock(const QString& name) {
        auto* d = new QDockWidget(name, &window);
        // saveState() records docks and toolbars under their object names, and restoring matches
        // them by these, so a changed name loses its place in the layout.
        d->setObjectName(name);
        d->setWidget(new QLabel(name));
        window.addDockWidget(Qt::LeftDockWidgetArea, d);
        return d;
    }
    Window() {
        window.setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks |
                              QMainWindow::AllowTabbedDocks);
        auto* menus = new QToolBar(&window);
        menus->setObjectName("MainWindowMenuToolBar");
        window.addToolBar(menus);
        auto* pages = new QToolBar(&window);
        pages->setObjectName("MainWindowModuleToolBar");
        window.addToolBar(pages);
        // Without a central widget the docks share the whole area inside the toolbars.
        window.setCentralWidget(nullptr);
        console = dock("Console_Console");
        state = dock("Model State_Model State");
        project = dock("Project_Project");
        plot = dock("Plot_Base");
        panel = dock("Control Panel");
    }
    // a tab group of docks, the first in front
    void tabs(QList<QDockWidget*> group) {
        // Each later dock is moved onto the first one's place, so the group must not be empty; the
        // first is raised afterwards to be the tab in front.
        for (int i = 1; i < group.size(); ++i)
            window.tabifyDockWidget(group[0], group[i]);
        group[0]->raise();
    }
    QByteArray state0() {
        // The hidden dock keeps its place in the tab group, so the state records where it appears
        // once it is shown.
        state->hide();
        // No menu widget is set here, so the window becomes 1440 by 872: the toolbars take their
        // height from the window too.
        window.resize(dockArea + QSize(0, window.menuWidget() ? 0 : 40));
        window.show();
        // Lets the pending show and resize events reach the layout, so that the saved sizes are
        // those of the laid out window.
        QApplication::processEvents();
        return window.saveState(0);
    }
};

QByteArray horizontal() {
    Window w;
    // Splits come before tabs(): splitting a dock that is already tabbed would add the second dock
    // as another tab instead of placing it alongside.
    w.window.splitDockWidget(w.console, w.plot, Qt::Horizontal);
    w.window.splitDockWidget(w.plot, w.panel, Qt::Horizontal);
    w.tabs({w.console, w.state, w.project});
    // The widths add up to 1432, which leaves 8 of the 1440 pixels for the two separators between
    // the three columns.
    w.window.resizeDocks({w.console, w.plot, w.panel}, {612, 616, 204}, Qt::Horizontal);
    return w.state0();
}

QByteArray vertical() {
    Window w;
    // The panel is split off first and so keeps the full height; the next split divides only the
    // plot's column, putting the console below the plot.
    w.window.splitDockWidget(w.plot, w.panel, Qt::Horizontal);
    w.window.splitDockWidget(w.plot, w.console, Qt::Vertical);
    w.tabs({w.console, w.state, w.project});
    w.window.resizeDocks({w.plot, w.panel}, {1197, 239}, Qt::Horizontal);
    w.window.resizeDocks({w.plot, w.console}, {497, 331}, Qt::Vertical);
    return w.state0();
}

QByteArray single() {
    Window w;
    w.window.splitDockWidget(w.console, w.panel, Qt::Horizontal);
    // The plot joins the tab group here, leaving the panel as the only dock beside it.
    w.tabs({w.console, w.state, w.project, w.plot});
    w.window.resizeDocks({w.console, w.panel}, {1197, 239}, Qt::Horizontal);
    return w.state0();
}

QByteArray wide() {
    Window w;
    w.window.splitDockWidget(w.project, w.panel, Qt::Horizontal);
    w.window.splitDockWidget(w.project, w.plot, Qt::Horizontal);
    // Divides just the middle column, since project and panel already have columns of their own:
    // 641 and 187 pixels high, with 4 of the 832 left for the separator.
    w.window.splitDockWidget(w.plot, w.console, Qt::Vertical);
    w.tabs({w.console, w.state});
    w.window.resizeDocks({w.project, w.plot, w.panel}, {213, 980, 239}, Qt::Horizontal);
    w.window.resizeDocks({w.plot, w.console}, {641, 187}, Qt::Vertical);
    return w.state0();
}

// dravo's default: the project page on the left, the plot pages in the
// middle, the control panel on the right.
QByteArray dravo() {
    Window w;
    // A sixth dock that only this layout has; it starts in the left area like the others and takes
    // the front tab of the left column.
    QDockWidget* controls = w.dock("Project_Dravo Controls");
    w.window.splitDockWidget(controls, w.plot, Qt::Horizontal);
    w.window.splitDockWidget(w.plot, w.panel, Qt::Horizontal);
    w.tabs({controls, w.console, w.state, w.project});
    controls->raise();
    w.window.resizeDocks({controls, w.plot, w.panel}, {560, 676, 204}, Qt::Horizontal);
    return w.state0();
}

// QSaveFile replaces the target only on commit(), so a failed write leaves an existing layout
// untouched. The stream puts the array's length before its bytes, so a reader has to take it back
// through QDataStream as well.
bool write(const QString& path, const QByteArray& state) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QDataStream out(&file);
    out << state;
    return out.status() == QDataStream::Ok && file.commit();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: layoutgen OUTPUT_FOLDER [PROGRAM_FOLDER]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Holds functions rather than finished states: each window is built when its turn comes and is
    // gone before the next.
    const struct {
        const char* name;
        QByteArray (*make)();
    } layouts[] = {{"horizontal", horizontal}, {"vertical", vertical}, {"single", single}, {"wide", wide}};
    for (const auto& l : layouts)
        if (!write(out.filePath(QString::fromLatin1(l.name) + ".layout"), l.make())) {
            std::fprintf(stderr, "cannot write %s.layout\n", l.name);
            return 1;
        }
    // dravo() is evaluated only when a program folder is given.
    if (argc == 3 && !write(QDir(QString::fromLocal8Bit(argv[2])).filePath("default.layout"), dravo())) {
        std::fprintf(stderr, "cannot write default.layout\n");
        return 1;
    }
    return 0;
}
