// Reads arbitrary bytes as the plot-page files of the desktop program: a
// project's plot-page file (".prj": the window's module blocks and its
// window state, MorvelMainWindow::restoreProjectData) and a plot page's own
// file (".plt", PlotModule::open). A refusal (an Exception from the
// project block, a refusal box for the page file) is a valid answer; a
// crash, another exception or a sanitizer report is a finding. The GUI runs
// offscreen, with its user settings in a temporary folder; every box a
// refusal shows is closed as soon as it opens.

#include "MorvelApplication.h"
#include "MorvelMainWindow.h"
#include "PlotModule.h"

#include "gorsk/Exception.h"

#include <QApplication>
#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct Gui {
    QTemporaryDir config, work;
    int argc = 1;
    char name[16] = "fuzz_plotpages";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<morvel3d::MorvelApplication> app;
    std::unique_ptr<morvel3d::MorvelMainWindow> window;
    std::unique_ptr<morvel3d::PlotModule> module;
    QTimer closer;

    Gui() {
        if (!config.isValid() || !work.isValid()) std::abort();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        morvel3d::MorvelApplication::preInitialize(QStringLiteral("Dravo"));
        app = std::make_unique<morvel3d::MorvelApplication>(argc, argv);
        app->setup(QStringLiteral("Dravo"), 9, 0, 36);
        app->setProductVersion(4, 0);
        app->createFrameworkObjects();
        // no start-up steps: the window is only a reader here
        morvel3d::MorvelMainWindow::startupStepCounter = 1000;
        QDir::setCurrent(work.path());
        window = std::make_unique<morvel3d::MorvelMainWindow>(QString(), QString(), QStringList());
        module = std::make_unique<morvel3d::PlotModule>();
        module->initialize();
        window->registerModule(module.get());
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        closer.start(0);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Gui* gui = new Gui;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    {
        QDataStream in(bytes);
        try {
            gui->window->restoreProjectData(in);
        } catch (const Exception&) {
        }
    }
    const QString page = gui->work.filePath(QStringLiteral("page.plt"));
    {
        QFile out(page);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) std::abort();
    }
    gui->module->open(page);
    gui->window->resetProject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QFile::remove(page);
    return 0;
}
