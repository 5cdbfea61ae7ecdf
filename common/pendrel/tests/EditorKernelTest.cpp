// The editor module beside a kernel thread running the test kernel
// program: files the commands read join the "Data Files" list, an error in
// a listed file opens it at the failing line, and validation asks the
// kernel under a claim of the program.

#include "DataTextEdit.h"
#include "EditorModule.h"
#include "EditorPage.h"
#include "GuiInterface.h"
#include "GuiProgram.h"
#include "GuiTextIO.h"
#include "Highlighter.h"
#include "TestApplication.h"

#include "brandol/GuiSettings.h"

#include "support/ModalAnswer.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace morvel3d;

class EditorKernel : public testing::Test {
protected:
    EditorKernel() : old_(QDir::currentPath()) {
        program_ = GuiProgram::global_;
        settings_ = GuiSettings::global_;
        TestApplication::get()->setup("TestKernel", 9, 0, 36);
        QDir::setCurrent(dir_.path());
    }
    ~EditorKernel() override {
        module_.reset();
        if (commands_) {
            QSignalSpy quit(commands_.get(), &GuiInterface::quitSignal);
            commands_->textIO()->pushCommand("quit");
            quit.wait(120000);
        }
        commands_.reset();
        GuiProgram::global_ = program_;
        GuiSettings::global_ = settings_;
        TestApplication::get()->setup("TestKernel", 9, 0, 36);
        QDir::setCurrent(old_);
    }
    bool start() {
        commands_ = std::make_unique<GuiInterface>();
        // the console's part: take the output batches
        QObject::connect(commands_->textIO(), &GuiTextIO::outputSignal, commands_.get(),
                         [this](const QString&) { commands_->textIO()->outputResponse(); });
        QSignalSpy started(commands_.get(), &GuiInterface::startupSignal);
        if (!commands_->startKernel(QThread::LowPriority) || !commands_->initializeKernel()) return false;
        if (!commands_->launchKernel({})) return false;
        if (!(started.wait(120000) || started.count() > 0)) return false;
        module_ = std::make_unique<EditorModule>(nullptr, true);
        module_->initialize();
        return true;
    }
    QString path(const QString& name) const { return QDir(dir_.path()).absoluteFilePath(name); }
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir_;
    QString old_;
    std::unique_ptr<GuiInterface> commands_;
    std::unique_ptr<EditorModule> module_;
    GuiProgram* program_ = nullptr;
    GuiSettings* settings_ = nullptr;
};

TEST_F(EditorKernel, followsTheKernelsFilesAndErrors) {
    ASSERT_TRUE(start());
    write("main.dat", "go 1\ngo 2\nbad 3\n");
    EXPECT_EQ(QString(), commands_->textIO()->sendCommand("read " + path("main.dat")));
    QCoreApplication::processEvents();
    ASSERT_EQ(1, module_->fileListModel().rowCount());
    EXPECT_EQ(path("main.dat"), module_->fileListModel().getPath(0));
    EXPECT_EQ("unknown word", commands_->textIO()->sendCommand("fail 2 " + path("main.dat") + " unknown word"));
    QCoreApplication::processEvents();
    EditorPage* page = EditorPage::findPage(path("main.dat"));
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(QStringLiteral("go 2"), page->textEdit()->textCursor().selectedText());
    // an error in a file not listed opens nothing
    commands_->textIO()->sendCommand("fail 1 " + path("other.dat") + " unknown word");
    QCoreApplication::processEvents();
    EXPECT_EQ(1, EditorPage::pageList.size());

    QString message;
    {
        auto answer = modal::answer([&](QWidget* w) {
            message = modal::text(w);
            modal::press(w, "OK");
        });
        page->validate();
    }
    EXPECT_EQ(QStringLiteral("File validation scan found 1 problem line(s)."), message);
    EXPECT_EQ((QList<int>{0, 0, 1, 0}), page->highlighter()->errorColumns);
    // executing saves the edited pages and hands the file to the kernel
    page->textEdit()->moveCursor(QTextCursor::End);
    page->textEdit()->insertPlainText("go 4\n");
    QSignalSpy errors(commands_.get(), &GuiInterface::errorNotice);
    page->execute();
    ASSERT_TRUE(errors.wait(120000));
    EXPECT_EQ(QStringLiteral("Unknown command call"), errors[0][0].toString());
    EXPECT_FALSE(page->getModified());
    QFile saved(path("main.dat"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("go 1\ngo 2\nbad 3\ngo 4\n"), saved.readAll());

    // the command channel's execute action closes the text's context menu
    std::unique_ptr<QMenu> menu(page->textEdit()->createContextMenu(QPoint()));
    EXPECT_EQ(commands_->textIO()->getExecuteAction(), menu->actions().last());
    EXPECT_EQ(module_->validateClearAction, menu->actions()[menu->actions().size() - 2]);
    // the menu is the text's child: it goes before the page does
    menu.reset();
    module_->resetProject();
}

} // namespace
