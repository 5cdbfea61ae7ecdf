#pragma once
// The "View" control set: a trackball and four thumb wheels that turn, pan
// and move the current page's camera (rotation wheel: 2 degrees of roll a
// step; pan wheels: 5 % of the pan scale a step, with Ctrl a drag of one
// pixel a step in a 100 x 100 viewport; move wheel: the distance times
// 1.1^-n), a reset button, and a table of the view's eye, centre,
// rotation, scale, mode and clipping distances. It keeps no camera state:
// every field is written back from the view at each of its changes, and
// that refresh never writes to the view (showing a page never moves its
// camera). Without a view, or once it is gone, nothing acts. Block
// "ControlSetView" v0 and the settings keys "controls" and "info": the
// hidden states of the caption over the controls and of the one over the
// table.

#include "brandol/ControlSet.h"
#include "gorsk/Vector.h"

#include <QPointer>

class QComboBox;
class QDoubleSpinBox;
class QToolButton;

namespace morvel3d {

class ComboThumb;
class DVectEdit;
class DoubleEdit;
class PullDownCaption;
class Roller;
class View;

class ControlSetView : public ControlSet {
    Q_OBJECT

public:
    ControlSetView(QWidget* parent, const QString& moduleName);

    QString getName() const override { return QStringLiteral("ViewControl"); }
    QIcon getIcon() const override;
    QString getTitle() const override { return QStringLiteral("View"); }
    void save(QDataStream& stream) const override;
    // Throws Exception for a damaged block.
    void restore(QDataStream& stream) override;
    void loadInternal(QSettings& settings) override;
    void saveInternal(QSettings& settings) const override;

    View* view() const { return view_; }

    // The controls, for the panel's users and its tests.
    PullDownCaption* controlsCaption() const { return controlsCaption_; }
    PullDownCaption* infoCaption() const { return infoCaption_; }
    Roller* roller() const { return roller_; }
    ComboThumb* rotationWheel() const { return rotationWheel_; }
    ComboThumb* sidewaysWheel() const { return sidewaysWheel_; }
    ComboThumb* moveWheel() const { return moveWheel_; }
    ComboThumb* verticalWheel() const { return verticalWheel_; }
    QToolButton* resetButton() const { return reset_; }
    DVectEdit* eyeField() const { return eye_; }
    DVectEdit* centreField() const { return centre_; }
    DVectEdit* rotationField() const { return rotation_; }
    DoubleEdit* radiusField() const { return radius_; }
    DoubleEdit* distanceField() const { return distance_; }
    DoubleEdit* magnificationField() const { return magnification_; }
    QComboBox* modeBox() const { return mode_; }
    QDoubleSpinBox* minClipBox() const { return minClip_; }
    QDoubleSpinBox* maxClipBox() const { return maxClip_; }

public slots:
    void setView(morvel3d::View* view);

private slots:
    void viewChanged();
    void resetView();
    void panHorizontal(int n, Qt::KeyboardModifiers mod);
    void panVertical(int n, Qt::KeyboardModifiers mod);
    void incViewRadius(int n);
    void incRotation(int n);
    void setEye(const DVect3& v);
    void setCenter(const DVect3& v);
    void setRotation(const DVect3& v);
    void setRad();
    void setDist();
    void setMag();
    void setPerspective(int i);
    void setMinClip(double d);
    void setMaxClip(double d);
    void sketchModeChanged(bool b);
    void startTimedSketch();

private:
    QWidget* buildControls();
    QWidget* buildTable();
    ComboThumb* wheel(int orientation, const QString& low, const QString& high, const QString& tip, const QString& icon,
                      QWidget* parent);

    QPointer<View> view_;
    PullDownCaption* controlsCaption_ = nullptr;
    PullDownCaption* infoCaption_ = nullptr;
    Roller* roller_ = nullptr;
    DVectEdit* rotation_ = nullptr;
    DoubleEdit* radius_ = nullptr;
    DoubleEdit* distance_ = nullptr;
    DoubleEdit* magnification_ = nullptr;
    DVectEdit* centre_ = nullptr;
    DVectEdit* eye_ = nullptr;
    QComboBox* mode_ = nullptr;
    QDoubleSpinBox* minClip_ = nullptr;
    QDoubleSpinBox* maxClip_ = nullptr;
    ComboThumb* rotationWheel_ = nullptr;
    ComboThumb* sidewaysWheel_ = nullptr;
    ComboThumb* moveWheel_ = nullptr;
    ComboThumb* verticalWheel_ = nullptr;
    QToolButton* reset_ = nullptr;
};

} // namespace morvel3d
