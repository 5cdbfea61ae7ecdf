#pragma once
// Runs one of the main window's library actions and closes the library
// dialog it opens, keeping what that dialog showed.

#include "ModalAnswer.h"

#include "shell/HfMainWindow.h"

#include <QAbstractItemModel>
#include <QTableView>

struct LaunchedLibrary {
    QString title;
    bool modal = false;
    int rows = -1; // of the table named, -1 when the dialog has none
};

inline LaunchedLibrary launchLibrary(HfMainWindow& window, void (HfMainWindow::*signal)(), const char* table) {
    LaunchedLibrary seen;
    auto answer = modal::answer([&seen, table](QWidget* w) {
        seen.title = w->windowTitle();
        seen.modal = w->isModal();
        if (auto* view = w->findChild<QTableView*>(QString::fromLatin1(table))) seen.rows = view->model()->rowCount();
        modal::press(w, QStringLiteral("Close"));
    });
    (window.*signal)();
    return seen;
}
