#pragma once
// The project page: the dockable page that carries the model-input form and
// owns the project object Hf (and through it the model manager) and the
// movie recorder. Its model description is always globalModelData.
//
// The form is reached through the widget pointer form(); until the form's
// class is in the program the page holds none and every use of it is
// skipped.

#include "brandol/Page.h"

class Hf;
class ModelInterface;
class QResizeEvent;
class QWidget;

namespace morvellattice {
class ModelData;
}

class HfPage : public morvel3d::Page {
    Q_OBJECT

public:
    explicit HfPage(QWidget* parent);
    // Deletes Hf first (its close hook may save through the form and the
    // kernel), then the movie recorder and the form.
    ~HfPage() override;

    QString getGroupName() const override { return QStringLiteral("Project"); }
    bool canDestroy() const override { return false; }
    // The main window's model actions, then one separator.
    void addToolBarActions(QWidget* toolBar) override;

    morvellattice::ModelData* modelData() const { return model_; }
    Hf* project() const { return hf_; }
    ModelInterface* movieRecorder() const { return movie_; }
    QWidget* form() const { return form_; }

signals:
    void setChanged();

public slots:
    void resetGui();
    void updateModelData();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Hf* hf_ = nullptr;
    ModelInterface* movie_ = nullptr;
    QWidget* form_ = nullptr;
    morvellattice::ModelData* model_ = nullptr;
};
