// Reads arbitrary bytes as the user settings file of the desktop program:
// the main window's geometry and dock state (MorvelMainWindow), and what
// the plot module and its pages take from the settings, read by a window
// and a plot module made over the file, shown and painted, and saved back
// when they go. Any
// settings file gives a window (on the screen, its dock state or the
// default layout); a crash, an exception or a sanitizer report is a
// finding. The GUI runs offscreen; every box that opens is closed at once.

#include "MorvelApplication.h"
#include "MorvelMainWindow.h"
#include "PlotModule.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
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
    char name[14] = "fuzz_settings";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<morvel3d::MorvelApplication> app;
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
        morvel3d::MorvelMainWindow::startupStepCounter = 1000;
        QDir::setCurrent(work.path());
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        closer.start(0);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Gui* gui = new Gui;
    static int count = 0;
    // a folder of its own for every input: the settings are never taken
    // from the cache of an earlier file
    const QString folder = gui->config.filePath(QStringLiteral("input%1").arg(count++));
    if (!QDir().mkpath(folder)) std::abort();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    const QString file = QSettings().fileName();
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) std::abort();
    {
        QFile out(file);
        const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) std::abort();
    }
    {
        auto window = std::make_unique<morvel3d::MorvelMainWindow>(QString(), QString(), QStringList());
        morvel3d::PlotModule module;
        module.initialize();
        window->registerModule(&module);
        window->restoreDockState();
        module.create();
        // shown and painted as at a start
        window->show();
        QCoreApplication::processEvents();
        module.resetProject();
        window->unregisterModule(&module);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QDir(folder).removeRecursively();
    return 0;
}
