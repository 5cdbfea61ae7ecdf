#pragma once
// Driving record dialogs and library tables in tests: OK with the warning
// it raises answered, the unit texts of a dialog (table cells: TableCells.h).

#include "../NamedWidget.h"
#include "../TableCells.h"
#include "ModalAnswer.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

// A message box as it was shown.
struct Box {
    QString title;
    QString text;
};

// Runs the next modal dialog of type Dialog through act (which ends it).
template <class Dialog> modal::Answer answerWith(std::function<void(Dialog&)> act) {
    return modal::answer([act](QWidget* w) {
        auto* d = qobject_cast<Dialog*>(w);
        ASSERT_NE(nullptr, d) << w->metaObject()->className();
        act(*d);
    });
}

// Runs click and answers the message box it raises with button; an empty
// box when none came.
inline Box answerBox(const std::function<void()>& click, const QString& button = QStringLiteral("OK")) {
    Box seen;
    auto answer = modal::answer([&](QWidget* w) {
        seen = {w->windowTitle(), modal::text(w)};
        modal::press(w, button);
    });
    click();
    return seen;
}

// Clicks the dialog's OK (ui.okBt) and answers the warning it raises, if
// any; an empty box when none came.
template <class Dialog> Box pressOk(Dialog& dialog) {
    Box seen;
    auto answer = modal::answer([&](QWidget* w) {
        seen = {w->windowTitle(), modal::text(w)};
        modal::press(w, QStringLiteral("OK"));
    });
    namedChild<QPushButton>(dialog, "okBt")->click();
    return seen;
}

// One text of a dialog (a label's or a button's) as the SI and the field-unit
// dialog show it.
struct UnitText {
    QWidget* si;
    QWidget* field;
    const char* siText;
    const char* fieldText;
};

inline void expectUnitTexts(std::initializer_list<UnitText> texts) {
    for (const UnitText& t : texts) {
        EXPECT_EQ(QString::fromUtf8(t.siText), t.si->property("text").toString());
        EXPECT_EQ(QString::fromUtf8(t.fieldText), t.field->property("text").toString());
    }
}
