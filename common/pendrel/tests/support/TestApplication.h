#pragma once
// The framework application of the tests: it records the start-up messages
// it was asked to show on the splash screen.

#include "MorvelApplication.h"

#include <QStringList>

#include "QtPrinters.h"

// Every message the handler under the framework's received.
QStringList& recordedMessages();

class TestApplication : public morvel3d::MorvelApplication {
public:
    using MorvelApplication::MorvelApplication;
    void showSplashMessage(const QString& text) override {
        splashMessages << text;
        MorvelApplication::showSplashMessage(text);
    }
    static TestApplication* get() { return static_cast<TestApplication*>(instance); }
    QStringList splashMessages;
};
