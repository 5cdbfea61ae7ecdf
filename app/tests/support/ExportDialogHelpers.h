#pragma once
// The export dialogs as the tests drive them: one maker per dialog over the
// program's model description, widgets found and set by object name, and
// the message boxes an export raises kept with their parents.

#include "exports/CreateExportGridDlg.h"
#include "exports/ExportFluidJointDlg.h"
#include "exports/ExportFracmanDlg.h"
#include "exports/ExportGemDlg.h"
#include "exports/ExportHistoryDlg.h"
#include "exports/ExportMatrixDlg.h"
#include "exports/ExportMicrocracksDlg.h"
#include "exports/ExportMicroseismicityDlg.h"

#include "model/ModelGlobals.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTimer>

#include <functional>
#include <memory>

namespace exporttest {

using Make = std::function<std::unique_ptr<ExportDialogFrame>(QString* lastFolder)>;

template <class Dialog> Make make() {
    return [](QString* lastFolder) { return std::make_unique<Dialog>(nullptr, lastFolder, &globalModelData, nullptr); };
}

template <class T> T* child(QWidget* dialog, const char* name) {
    T* w = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(nullptr, w) << name;
    return w;
}

inline void setText(QWidget* d, const char* name, const QString& text) {
    if (auto* w = child<QLineEdit>(d, name)) w->setText(text);
}
inline void setValue(QWidget* d, const char* name, double v) {
    if (auto* w = d->findChild<QDoubleSpinBox*>(QString::fromLatin1(name)))
        w->setValue(v);
    else if (auto* s = child<QSpinBox>(d, name))
        s->setValue(int(v));
}
inline void setChecked(QWidget* d, const char* name, bool on) {
    if (auto* w = child<QAbstractButton>(d, name)) w->setChecked(on);
}
// As the user clicks it: the clicked slot runs.
inline void click(QWidget* d, const char* name) {
    if (auto* w = child<QAbstractButton>(d, name)) w->click();
}

// Accepts every message box while it lives, keeping title, text and
// whether its parent was the dialog given.
class Boxes {
public:
    explicit Boxes(const QWidget* dialog = nullptr) {
        QObject::connect(&timer_, &QTimer::timeout, [this, dialog] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                titles << box->windowTitle();
                texts << box->text();
                parented << (dialog && box->parentWidget() == dialog);
                box->accept();
            }
        });
        timer_.start(20);
    }
    QStringList titles;
    QStringList texts;
    QList<bool> parented;

private:
    QTimer timer_;
};

} // namespace exporttest
