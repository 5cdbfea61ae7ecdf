// The OpenGL mode read and applied before the application exists, the
// remote-session checks behind it, and the whole start-up routine in a
// child program.

#include "StartupSettings.h"
#include "TestSupport.h"
#include "native/RemoteSession.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

using kelbrotest::runChild;

namespace {

// Sets or removes environment variables for a scope.
class Environment {
public:
    // A null value removes the variable. Each name should be listed once, since a second entry
    // would save the already changed value and restore that. Names are kept as pointers, so they
    // must outlive the object, as string literals do.
    Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            // The set flag is kept beside the value because qgetenv gives an empty array both for
            // an unset variable and for an empty one.
            saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            if (value)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
    }
    ~Environment() {
        for (const auto& s : saved_) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

private:
    struct Saved {
        const char* name;
        bool set;
        QByteArray value;
    };
    std::vector<Saved> saved_;
};

// The order must match the names in setAttribute, which pairs the two arrays by index.
const Qt::ApplicationAttribute kOpenGLAttributes[] = {Qt::AA_UseOpenGLES, Qt::AA_UseDesktopOpenGL,
                                                      Qt::AA_UseSoftwareOpenGL};

// Should several attributes be set, the last in the array is the one named, so the tests clear all
// three before each case.
const char* setAttribute() {
    const char* names[] = {"es", "desktop", "software"};
    const char* set = "none";
    for (int i = 0; i < 3; ++i)
        if (QCoreApplication::testAttribute(kOpenGLAttributes[i])) set = names[i];
    return set;
}

} // namespace

// A host before the colon makes a display remote, except for "unix". The display ":10" names no
// host and counts as remote through XRDP_SESSION. VGL_ISACTIVE offers the hardware at "1" but not
// at "0".
TEST(RemoteSession, aNetworkOrXrdpDisplayIsRemoteAndVirtualGlOffersTheHardware) {
    const struct {
        const char *display, *xrdp, *vgl;
        bool remote, hardware;
    } cases[] = {
        {":0", nullptr, nullptr, false, false},       {"unix:0", nullptr, nullptr, false, false},
        {nullptr, nullptr, nullptr, false, false},    {"localhost:10.0", nullptr, nullptr, true, false},
        {"host.example:0", nullptr, "1", true, true}, {":10", "1", nullptr, true, false},
        {":0", nullptr, "0", false, false},
    };
    for (const auto& c : cases) {
        // XDG_SESSION_ID is removed in each case so that the login session of the machine running
        // the tests cannot sway the answer.
        Environment environment{
            {"DISPLAY", c.display}, {"XRDP_SESSION", c.xrdp}, {"VGL_ISACTIVE", c.vgl}, {"XDG_SESSION_ID", nullptr}};
        EXPECT_EQ(c.remote, kelbro::native::isUnderRemoteControl()) << (c.display ? c.display : "no display");
        EXPECT_EQ(c.hardware, kelbro::native::isGPUSupportEnabledWithRDP()) << (c.vgl ? c.vgl : "no VirtualGL");
    }
}

TEST(OpenGLMode, theStoredModeSetsItsAttributeWhereTheSessionAllows) {
    const QString name = QStringLiteral("ModeTest");
    // Mode 0 sets nothing, except OpenGL ES in a remote session without hardware. Mode 1 asks for
    // desktop OpenGL but is dropped in that same session. Mode 2 is OpenGL ES and 3 software,
    // while the unknown 7 sets nothing. With apply false no attribute is set, whatever is stored.
    const struct {
        int stored; // -1: none stored
        bool remote, hardware, apply;
        const char* attribute;
    } cases[] = {
        {-1, false, false, true, "none"}, {0, false, false, true, "none"},    {0, true, false, true, "es"},
        {0, true, true, true, "none"},    {1, false, false, true, "desktop"}, {1, true, false, true, "none"},
        {1, true, true, true, "desktop"}, {2, false, false, true, "es"},      {3, false, false, true, "software"},
        {7, false, false, true, "none"},  {3, false, false, false, "none"},   {2, true, false, false, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored << (c.remote ? " remote" : "")
                                          << (c.hardware ? " hardware" : "") << (c.apply ? "" : " not applied"));
        QSettings settings(QStringLiteral("Morvel"), name);
        if (c.stored < 0)
            settings.remove(QStringLiteral("GUI/opengl"));
        else
            settings.setValue(QStringLiteral("GUI/opengl"), c.stored);
        settings.sync();
        // Attributes belong to the whole process, so one left by the previous case would be read
        // as this case's result.
        for (const auto a : kOpenGLAttributes)
            QCoreApplication::setAttribute(a, false);
        // LIBGL_ALWAYS_SOFTWARE is listed so that each case starts without it and the guard also
        // undoes what loadOpenGLMode sets.
        Environment environment{{"DISPLAY", c.remote ? "remote.example:10.0" : ":0"},
                                {"XRDP_SESSION", nullptr},
                                {"XDG_SESSION_ID", nullptr},
                                {"VGL_ISACTIVE", c.hardware ? "1" : nullptr},
                                {"LIBGL_ALWAYS_SOFTWARE", nullptr}};
        // The stored number comes back even when it is unknown or not applied; with nothing stored
        // the answer is 0.
        EXPECT_EQ(c.stored < 0 ? 0 : c.stored, int(kelbro::loadOpenGLMode(name, c.apply)));
        EXPECT_STREQ(c.attribute, setAttribute());
        EXPECT_EQ(QByteArray(c.stored == 3 && c.apply ? "1" : ""), qgetenv("LIBGL_ALWAYS_SOFTWARE"));
    }
    // Clears what the last cases may have set, so that later tests start without it.
    for (const auto a : kOpenGLAttributes)
        QCoreApplication::setAttribute(a, false);
}

TEST(PreApplicationInitialize, setsUpScalingTheFilterTestModeAndTheStoredMode) {
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("config/Morvel"));
    QFile conf(folder.filePath(QStringLiteral("config/Morvel/StartTest.conf")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[GUI]\nopengl=3\n");
    conf.close();
    QFile framework(folder.filePath(QStringLiteral("config/Morvel/Framework.conf")));
    ASSERT_TRUE(framework.open(QIODevice::WriteOnly));
    // Framework stores a different mode from StartTest, so the value read tells which name was
    // used: 1 before start-up and 3 after it.
    framework.write("[GUI]\nopengl=1\n");
    framework.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    // Without DISPLAY the session counts as local and no screen can be measured. With
    // LIBGL_ALWAYS_SOFTWARE removed, the "1" checked below can only have been set within the
    // child.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"));
    const auto result = runChild({QStringLiteral("startup"), QStringLiteral("StartTest"), QStringLiteral("1")},
                                 folder.path(), environment);
    ASSERT_EQ(0, result.exitCode) << result.err.toStdString();
    const auto v = result.values();
    EXPECT_EQ("1", v.value("before")) << "an empty name reads under Framework";
    EXPECT_EQ("1", v.value("nohighdpi"));
    EXPECT_EQ("1", v.value("software"));
    EXPECT_EQ("0", v.value("es"));
    EXPECT_EQ("0", v.value("desktop"));
    EXPECT_EQ("1", v.value("libgl"));
    EXPECT_EQ("1", v.value("testmode"));
    EXPECT_EQ("0", v.value("large")) << "no X display";
    EXPECT_EQ("3", v.value("after")) << "an empty name reads under the name given last";
    // The first check proves that the child's error output is captured and ordinary messages pass,
    // which gives the absence of the sRGB message its meaning.
    EXPECT_TRUE(result.err.contains("passed on")) << result.err.toStdString();
    EXPECT_FALSE(result.err.contains("sRGB")) << result.err.toStdString();
}
