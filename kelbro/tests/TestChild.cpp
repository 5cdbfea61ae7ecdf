// The child program of the kelbro tests, one mode per run:
//   crash <kind> <autotest 0|1> [folder]  install the crash handler, describe
//       the program (abc, 702, 163), change to the folder, then crash: null
//       (a write through a null pointer), abort, purevirtual, raise
//       (raisePureVirtualException), overflow (unbounded recursion), thread
//       (a null write on a second thread)
//   twice       handleSystemException called twice without a crash
//   startup <name> <testmode 0|1>  preApplicationInitialize and what it set
//   reentry <app|noapp>  a message logged from within the previous handler
//   dpi         scaled sizes on the X screen of DISPLAY
//   resolution  detectLargeResolution on the X display of DISPLAY
// Results are "key value" lines on stdout.

#include "CrashHandler.h"
#include "Cursor.h"
#include "DisclosureButton.h"
#include "DpiScaling.h"
#include "MessageFilter.h"
#include "StartupSettings.h"
#include "SystemExceptionData.h"
#include "native/DisplayMode.h"
#include "native/ProcessServices.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

struct Base {
    Base();
    virtual ~Base() = default;
    virtual void run() = 0;
};
// Called from Base's constructor, while the object is still a Base, through
// a pointer the compiler cannot follow. Outside the anonymous namespace, so
// the compiler cannot take Derived::run for the only target.
void runIt(Base* object) { object->run(); }
void (*volatile runner)(Base*) = runIt;
Base::Base() { runner(this); }
struct Derived : Base {
    void run() override {}
};

namespace {

void print(const char* key, const QString& value) {
    std::printf("%s %s\n", key, value.toLocal8Bit().constData());
    std::fflush(stdout);
}

volatile int* volatile nowhere = nullptr;

// A real fault, also in builds whose sanitizer would catch the null first.
__attribute__((noinline, no_sanitize("null"))) void writeNowhere() { *nowhere = 1; }

volatile int bottomless = 1 << 30;

__attribute__((noinline)) int recurse(int depth) {
    volatile char frame[256];
    frame[0] = char(depth);
    if (depth > bottomless) return 0; // never: the stack ends first
    return recurse(depth + 1) + frame[0];
}

int crash(int argc, char** argv) {
    if (argc < 4) return 2;
    const struct rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore); // the report is what the tests read
    const std::string kind = argv[2];
    kelbro::systemExceptionData.autoTest = std::strcmp(argv[3], "1") == 0;
    kelbro::systemExceptionData.version = 702;
    kelbro::systemExceptionData.build = 163;
    kelbro::systemExceptionData.setCodeName("abc");
    if (!kelbro::installSystemExceptionHandler()) return 3;
    if (argc > 4 && ::chdir(argv[4]) != 0) return 4;
    if (kind == "null") writeNowhere();
    if (kind == "abort") std::abort();
    if (kind == "purevirtual") Derived derived;
    if (kind == "raise") kelbro::native::raisePureVirtualException();
    if (kind == "overflow") return recurse(0);
    if (kind == "thread") std::thread(writeNowhere).join();
    return 5;
}

int twice() {
    print("first", QString::number(kelbro::handleSystemException(nullptr)));
    print("report", QString::number(QFile::exists(QStringLiteral("errorlog.txt"))));
    QFile::remove(QStringLiteral("errorlog.txt"));
    QFile::remove(QStringLiteral("errorlog.dmp"));
    print("second", QString::number(kelbro::handleSystemException(nullptr)));
    print("again", QString::number(QFile::exists(QStringLiteral("errorlog.txt")) ||
                                   QFile::exists(QStringLiteral("errorlog.dmp"))));
    return 0;
}

QString attribute(Qt::ApplicationAttribute a) { return QString::number(QCoreApplication::testAttribute(a)); }

int startup(int argc, char** argv) {
    if (argc < 4) return 2;
    print("before", QString::number(kelbro::loadOpenGLMode(QString(), false)));
    kelbro::preApplicationInitialize(QString::fromLocal8Bit(argv[2]), std::strcmp(argv[3], "1") == 0);
    print("nohighdpi", attribute(Qt::AA_DisableHighDpiScaling));
    print("es", attribute(Qt::AA_UseOpenGLES));
    print("desktop", attribute(Qt::AA_UseDesktopOpenGL));
    print("software", attribute(Qt::AA_UseSoftwareOpenGL));
    print("libgl", QString::fromLocal8Bit(qgetenv("LIBGL_ALWAYS_SOFTWARE")));
    print("testmode", QString::number(kelbro::isTestMode()));
    print("large", QString::number(kelbro::isLargeResolution()));
    print("after", QString::number(kelbro::loadOpenGLMode(QString(), false)));
    qWarning("libpng warning: iCCP: known incorrect sRGB profile");
    qWarning("passed on");
    return 0;
}

void recordingHandler(QtMsgType, const QMessageLogContext&, const QString& message) {
    static bool nested = false;
    print("handled", message);
    if (nested) return;
    nested = true;
    // Qt writes a message logged within a handler straight to stderr, so
    // the nested message calls the filter itself.
    kelbro::messageOutput(QtWarningMsg, QMessageLogContext(), QStringLiteral("nested"));
}

int reentry(int argc, char** argv) {
    if (argc < 3) return 2;
    qInstallMessageHandler(recordingHandler);
    kelbro::installMessageFilter();
    if (std::strcmp(argv[2], "app") == 0) {
        QCoreApplication application(argc, argv);
        QTimer::singleShot(0, [] {
            qWarning("outer");
            QCoreApplication::quit();
        });
        print("exec", QString::number(application.exec()));
        return 0;
    }
    qWarning("outer");
    print("ended", QStringLiteral("no"));
    return 0;
}

QString sizeText(const QSize& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

int dpi(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    QApplication application(argc, argv);
    QImage(32, 32, QImage::Format_ARGB32).save(QStringLiteral("cursor.png"));
    QImage(16, 8, QImage::Format_ARGB32).save(QStringLiteral("picture.png"));
    QWidget window;
    window.resize(200, 100);
    print("factor", QString::number(kelbro::dpiScaling(&window)));
    print("scale16", QString::number(kelbro::dpiScale(16, &window)));
    print("scale3", QString::number(kelbro::dpiScale(3, &window)));
    const QPoint point = kelbro::dpiScale(QPoint(3, -3), &window);
    print("point", QStringLiteral("%1,%2").arg(point.x()).arg(point.y()));
    print("pixmap", sizeText(kelbro::loadAndScalePixmap(QStringLiteral("picture.png"), &window).size()));
    const QCursor cursor = kelbro::makeCursor(QStringLiteral("cursor.png"), 5, 7);
    print("cursor", sizeText(cursor.pixmap().size()) +
                        QStringLiteral(" %1,%2").arg(cursor.hotSpot().x()).arg(cursor.hotSpot().y()));

    kelbro::DisclosureButton button(QStringLiteral("Details"));
    button.resize(120, 40);
    button.setChecked(true);
    const QImage drawn = button.grab().toImage();
    QRect red;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) == qRgb(255, 0, 0)) red |= QRect(x, y, 1, 1);
    print("disclosure", sizeText(red.size()) + QStringLiteral(" %1,%2").arg(red.x()).arg(red.y()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string mode = argv[1];
    if (mode == "crash") return crash(argc, argv);
    if (mode == "twice") return twice();
    if (mode == "startup") return startup(argc, argv);
    if (mode == "reentry") return reentry(argc, argv);
    if (mode == "dpi") return dpi(argc, argv);
    if (mode == "resolution") {
        print("large", QString::number(kelbro::native::detectLargeResolution()));
        if (qEnvironmentVariableIsEmpty("DISPLAY")) return 0;
        QGuiApplication application(argc, argv); // the screen Qt finds on the same display
        print("screen", sizeText(application.primaryScreen()->size()));
        return 0;
    }
    return 2;
}
