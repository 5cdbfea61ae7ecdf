// Spring-model plug-ins: loading from a plug-in folder, the refusals of
// files that may not be trusted with code, and the names offered.

#include "KernelTestSupport.h"

#include "core/ISpringModel.h"
#include "core/SpringModelLookup.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using morvellattice::ISpringModel;

// The using-declarations make these Kernel members public in the subclass, so a test can run the
// loader on a folder of its own and read the depth bound at compile time.
class PluginKernel : public kerneltest::ProbeKernel {
public:
    using Kernel::loadAllInDirectory;
    using Kernel::maxPluginFolderDepth;
};

// Copies a built plug-in to folder/name (folders made as needed), mode 0755.
QString install(const QString& folder, const QString& built, const QString& name) {
    ::umask(022);
    // Folders made here inherit the 022 mask, so they carry no write bit for group or others. With
    // a looser mask the loader could refuse the folder, and a case about the file would see the
    // wrong text.
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(name);
    QFile::copy(built, target);
    ::chmod(QFile::encodeName(target).constData(), 0755);
    // The path is returned so that a case can spoil one property of a good installation, as in
    // chmodPath(install(...), 0775).
    return target;
}

void chmodPath(const QString& path, mode_t mode) { ::chmod(QFile::encodeName(path).constData(), mode); }

const QString good = QStringLiteral(DRAVO_TEST_PLUGIN_GOOD);
// The name the good plug-in's model reports. The table is keyed by this name, not by the file name
// soft.smodel9.
const QString soft = QStringLiteral("Test Soft Model");

struct Case {
    const char* what;
    // builds the plug-in tree under root
    std::function<void(const QString& root)> layout;
    QStringList loaded;  // model names in the table afterwards
    const char* refusal; // part of the one text expected, or null for none
};

TEST(SpringModelPlugins, loadsTrustedFilesAndRefusesEveryOther) {
    // Nine nested folders, a to i; the static_assert at the end of the test ties this number to
    // the loader's bound.
    const QString deep = QStringLiteral("/a/b/c/d/e/f/g/h/i");
    const Case cases[] = {
        {"a plug-in at the top", [](const QString& r) { install(r, good, "soft.smodel9"); }, {soft}, nullptr},
        {"a plug-in nested two levels down",
         [](const QString& r) { install(r + "/x/y", good, "soft.smodel9"); },
         {soft},
         nullptr},
        {"a file of another pattern", [](const QString& r) { install(r, good, "soft.smodel8"); }, {}, nullptr},
        {"a factory that creates nothing",
         [](const QString& r) { install(r, QStringLiteral(DRAVO_TEST_PLUGIN_NULL), "empty.smodel9"); },
         {},
         "Failed to load Spring Model."},
        {"a file without an entry",
         [](const QString& r) { install(r, QStringLiteral(DRAVO_TEST_PLUGIN_NO_ENTRY), "bare.smodel9"); },
         {},
         "no entry 'dravo_plugin_entry' for kind 'smodel' version 9"},
        {"a file writable by the group",
         [](const QString& r) { chmodPath(install(r, good, "soft.smodel9"), 0775); },
         {},
         "is writable by group or others"},
        {"a file writable by others",
         [](const QString& r) { chmodPath(install(r, good, "soft.smodel9"), 0757); },
         {},
         "is writable by group or others"},
        {"a folder writable by others",
         [](const QString& r) {
             // The file keeps mode 0755 and only its folder is opened up, so the one text must
             // concern the folder.
             install(r + "/open", good, "soft.smodel9");
             chmodPath(r + "/open", 0777);
         },
         {},
         "Plug-in folder refused: '"},
        {"a symbolic link to a plug-in",
         [](const QString& r) {
             // The real file lies beside root, not under it, so the search can reach it only
             // through the link.
             const QString real = install(r + "/../elsewhere", good, "soft.smodel9");
             QFile::link(real, r + "/link.smodel9");
         },
         {},
         "is a symbolic link"},
        {"a symbolic link to a folder",
         [](const QString& r) {
             // The linked folder holds a loadable plug-in. Following the link would put a model in
             // the table and fail the empty list expected here.
             install(r + "/../elsewhere", good, "soft.smodel9");
             QFile::link(r + "/../elsewhere", r + "/linked");
         },
         {},
         "is a symbolic link"},
        {"a folder deeper than the search goes",
         [deep](const QString& r) { install(r + deep, good, "soft.smodel9"); },
         {},
         "levels deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own kernel, since the model table hangs on the facade and a model
        // loaded earlier would show up in the next case.
        kerneltest::BasicKernelScope<PluginKernel> s;
        QTemporaryDir dir;
        // Root is one level below the temporary folder, so that "/../elsewhere" still falls inside
        // it and is removed with it.
        const QString root = dir.filePath("smodels");
        QDir().mkpath(root);
        c.layout(root);
        // The 9 goes with the suffix .smodel9: the same plug-in installed as soft.smodel8 is
        // passed over without any text.
        const QStringList texts = s.kernel->loadAllInDirectory(QDir(root), 9, 0);
        if (c.refusal) {
            // Exactly one text is required, and the assertion stops the test before texts[0] is
            // read from an empty list.
            ASSERT_EQ(1, texts.size()) << texts.join('\n').toStdString();
            EXPECT_TRUE(texts[0].contains(QLatin1String(c.refusal))) << texts[0].toStdString();
        } else {
            EXPECT_TRUE(texts.isEmpty()) << texts.join('\n').toStdString();
        }
        EXPECT_EQ(c.loaded, s.facade().springModels().keys());
        // The default model heads the list without being in the table, so a refused plug-in leaves
        // just that one name.
        EXPECT_EQ(QStringList{"Default Model"} + c.loaded, s.kernel->getSpringModelList());
    }
    static_assert(PluginKernel::maxPluginFolderDepth < 9, "the deep case must lie beyond the bound");
}

TEST(SpringModelPlugins, aFileOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    kerneltest::BasicKernelScope<PluginKernel> s;
    QTemporaryDir dir;
    const QString file = install(dir.path(), good, "soft.smodel9");
    // Only the file changes hands. Its folder still belongs to the user running the test, so the
    // refusal must come from the check of the file.
    ASSERT_EQ(0, ::chown(QFile::encodeName(file).constData(), 65534, 65534));
    const QStringList texts = s.kernel->loadAllInDirectory(QDir(dir.path()), 9, 0);
    ASSERT_EQ(1, texts.size());
    EXPECT_TRUE(texts[0].contains("is owned by another user")) << texts[0].toStdString();
    EXPECT_TRUE(s.facade().springModels().isEmpty());
}

// The loaded model is the one the lattice finds by name, and it takes the
// properties a model build hands it.
TEST(SpringModelPlugins, aLoadedModelIsFoundByItsNameOnly) {
    kerneltest::BasicKernelScope<PluginKernel> s;
    QTemporaryDir dir;
    install(dir.path(), good, "soft.smodel9");
    ASSERT_TRUE(s.kernel->loadAllInDirectory(QDir(dir.path()), 9, 0).isEmpty());
    ISpringModel* model = s.kernel->getSpringModel(soft);
    ASSERT_NE(nullptr, model);
    EXPECT_STREQ("Test Soft Model", model->name());
    // The static lookup must return the very object the kernel holds, not a second instance.
    EXPECT_EQ(model, morvellattice::SpringModelLookup::find(soft));
    // Names match exactly: an empty name and one in lower case find nothing. "Default Model" is
    // offered in the list but has no plug-in object behind it, so it gives null too.
    EXPECT_EQ(nullptr, s.kernel->getSpringModel(QString()));
    EXPECT_EQ(nullptr, s.kernel->getSpringModel("Default Model"));
    EXPECT_EQ(nullptr, s.kernel->getSpringModel("test soft model"));
}

// No plug-in folder beside the program: nothing loaded, nothing shown.
TEST(SpringModelPlugins, withoutAPluginFolderOnlyTheDefaultModelIsOffered) {
    kerneltest::KernelScope s;
    // A precondition on the build folder: with plug-ins installed beside the test program, the
    // checks below would say nothing about the empty case.
    ASSERT_FALSE(QDir(QCoreApplication::applicationDirPath() + "/plugins/smodels").exists());
    EXPECT_TRUE(s.kernel->loadSpringModels(9, 0).isEmpty());
    EXPECT_TRUE(s.output.informations.isEmpty());
    EXPECT_EQ(QStringList{"Default Model"}, s.kernel->getSpringModelList());
}

} // namespace
