#pragma once
// The project page: the dockable page that carries the model-input form and
// owns the project object Hf (and through it the model manager) and the
// movie recorder and the model-input form HfGui over globalModelData, its
// one model description.

#include "brandol/Page.h"

class Hf;
class HfGui;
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
    HfGui* form() const { return form_; }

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
    HfGui* form_ = nullptr;
    morvellattice::ModelData* model_ = nullptr;
};
