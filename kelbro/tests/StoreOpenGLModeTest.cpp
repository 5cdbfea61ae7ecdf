// Storing the OpenGL mode: only a changed mode is written, and the user is
// told it takes effect at the next start.

#include "ModalAnswer.h"
#include "StartupSettings.h"

#include <gtest/gtest.h>

#include <QSettings>

using kelbrotest::ModalAnswer;

namespace {

QVariant stored(const QString& application) {
    return QSettings(QStringLiteral("Morvel"), application).value(QStringLiteral("GUI/opengl"));
}

} // namespace

TEST(StoreOpenGLMode, writesAndTellsOnlyWhenTheModeChanges) {
    const QString name = QStringLiteral("StoreTest");
    {
        ModalAnswer answer(QMessageBox::Ok);
        kelbro::storeOpenGLMode(kelbro::OpenGLAutomatic, name);
        EXPECT_FALSE(answer.shown) << "nothing stored reads as 0";
        EXPECT_FALSE(stored(name).isValid());
    }
    {
        ModalAnswer answer(QMessageBox::Ok);
        kelbro::storeOpenGLMode(kelbro::OpenGLES, name);
        ASSERT_TRUE(answer.shown);
        EXPECT_EQ(name, answer.title);
        EXPECT_EQ("The OpenGL model will not change until the program is restarted.", answer.text);
        EXPECT_EQ(QMessageBox::Information, answer.icon);
        EXPECT_EQ(QMessageBox::Ok, answer.buttons);
        EXPECT_EQ(2, stored(name).toInt());
    }
    {
        ModalAnswer answer(QMessageBox::Ok);
        kelbro::storeOpenGLMode(kelbro::OpenGLES, name);
        EXPECT_FALSE(answer.shown);
    }
    {
        // An empty name stands for the one given last, for writing too.
        ModalAnswer answer(QMessageBox::Ok);
        kelbro::storeOpenGLMode(kelbro::OpenGLSoftware, QString());
        ASSERT_TRUE(answer.shown);
        EXPECT_EQ(name, answer.title);
        EXPECT_EQ(3, stored(name).toInt());
        EXPECT_FALSE(stored(QString()).isValid());
        EXPECT_EQ(kelbro::OpenGLSoftware, kelbro::loadOpenGLMode(QString(), false));
    }
}
