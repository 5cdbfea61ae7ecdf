#pragma once
// A stand-in for the model-input form that counts its guiChanged calls (the
// dialogs reach the form's slot by name).

#include <QWidget>

class ChangeCounter : public QWidget {
    Q_OBJECT

public:
    int changes = 0;

public slots:
    void guiChanged() { ++changes; }
};
