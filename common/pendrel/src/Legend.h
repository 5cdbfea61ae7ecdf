#pragma once
// The legend of a plot page: a framed panel docked at the left or right
// edge of the view or floating over it, with the heading, copyright, step
// and time lines, the captions that cut planes and plot items write into it
// (LegendBase), optional view information and the customer titles.
//
// Sizes and positions are whole percentages of the view: width and x of
// its width, height and y of its height; (x, y) is the bottom-left corner
// measured from the view's bottom-left corner. The setters clamp:
//
//   width  25..50, when floating first lowered to at most 4 x height
//   height 8..100        x, y 0..95
//
// and then pull the partner value in when the legend would leave the view
// (x + width > 100: the x follows a new width, the width a new x; the same
// for y and height). Each follow-up is an ordinary setter, so the chain
// stops at a value that does not change: at x = 90 a width of 25 stays and
// x + width = 115 is kept.
//
// The placement is Left, Right or Floating: the setter, and with it the
// settings, ignores any other value, and a block holding one is refused. A
// block is read whole before any value is applied, so a refused one leaves
// the legend as it was.
//
// The extent rectangle is written by the page before every drawing: view
// pixels with y up, both ends inclusive, so QRect::top() holds the lower
// edge and QRect::bottom() the upper one.

#include "cassel/AttLine.h"
#include "cassel/AttText.h"
#include "cassel/InteractiveTarget.h"
#include "cassel/LegendBase.h"

#include <QObject>
#include <QRect>

class QDataStream;
class QPainter;
class QSettings;
class QWidget;

namespace morvel {
class IParse;
}

namespace morvel3d {

class Display;
class IView;

class Legend : public QObject, public LegendBase, public InteractiveTarget {
    Q_OBJECT

public:
    enum Placement { Left = 0, Right = 1, Floating = 2 };

    Legend(QObject* parent, bool isDefault);
    // A legend without a parent holding other's settings.
    explicit Legend(const Legend& other);
    ~Legend() override;
    Legend& operator=(const Legend&) = delete;

    // The settings, not the step, customer titles, rectangles or a drag.
    // Emits nothing.
    void copy(const Legend& other);

    bool getShow() const { return show_; }
    int getPlacement() const { return placement_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    int getY() const override { return linePosition_; }
    int getPositionX() const { return x_; }
    int getPositionY() const { return y_; }
    bool getViewInfo() const { return viewInfo_; }
    qint64 getStep() const { return step_; }
    const QString& getCustomerTitle1() const { return customerTitle1_; }
    const QString& getCustomerTitle2() const { return customerTitle2_; }

    const QRect& getExtentRect() const { return extent_; }
    void setExtentRect(const QRect& rect) { extent_ = rect; }
    const QRect& getPainterRect() const { return painterRect_; }

    AttLine* getOutline() { return &outline_; }
    AttText* getHeadingText() { return &heading_; }
    AttText* getCopyrightText() { return &copyright_; }
    AttText* getStepText() { return &stepText_; }
    AttText* getTimeText() { return &time_; }
    AttText* getCustomerTitleText() { return &customer_; }
    // 0 centre, 1 eye, 2 dip, 3 normal, 4 radius, 5 projection.
    AttText* getViewText(int index) { return view_[index]; }

    // The step line shows step (-1 hides it); no signal.
    void setStep(qint64 step) { step_ = step; }
    void setCustomerTitles(const QString& title1, const QString& title2);

    // The legend command: an optional on/off, then keywords until one is
    // not known. True when anything was taken.
    bool modify(morvel::IParse& parse);
    QStringList getCommandSwitches() const;
    QStringList getHelp() const;
    // Block "Legend", version 1; restore applies each value as its setter
    // does. Throws Exception on a damaged or newer block.
    void save(QDataStream& stream) const;
    void restore(QDataStream& stream);
    // Keys in the group (null: "Legend") inside the settings' current
    // group; load takes the values unchecked and emits nothing.
    void load(QSettings& settings, const char* group = nullptr);
    void store(QSettings& settings, const char* group = nullptr) const;
    void addControls(QWidget* parent, bool withTitles);

    void resetGLContext() {}

    // Drawing (the page calls them last, over the scene): the heading,
    // copyright, step and time lines, a separator and the view
    // information; the captions follow through LegendBase; the customer
    // titles at the foot. A hidden legend draws only the heading and the
    // copyright line, in a quarter of its width at the view's top left.
    void renderHeader(QPainter& painter, Display* page);
    void renderFooter(QPainter& painter);
    virtual void renderViewInfo(QPainter& painter, const IView* view);

    // InteractiveTarget: a drag moves the legend (docking it at the edge
    // it crosses) or, by its edges and corners, resizes it.
    void interactiveRender(RenderTarget* target) override;
    int getModeFromPosition(RenderTarget* target, const QPoint& point) override;
    void interactiveStart(RenderTarget* target, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;
    void interactiveMove(RenderTarget* target) override;
    void interactiveAbort(RenderTarget* target) override;
    void interactiveFinish(RenderTarget* target) override;

    // LegendBase
    QSize getSize() const override;
    void addY(int dy) override { linePosition_ += dy; }
    int getMargin() const override { return margin_; }
    Vector3<float> getPosition(int level) const override;
    AttText* getTitleText() override { return &title_; }
    AttText* getCaptionText() override { return &caption_; }
    void addSeparator(QPainter& painter, int spacing) override;

public slots:
    void setShow(bool show);
    // Left, Right or Floating; any other value is ignored.
    void setPlacement(int placement);
    void setWidth(int width);
    void setHeight(int height);
    void setX(int x);
    void setY(int y);
    void setViewInfo(bool on);

signals:
    void changed();
    void showChanged(bool show);
    void placementChanged(int placement);
    void widthChanged(int width);
    void heightChanged(int height);
    void xChanged(int x);
    void yChanged(int y);
    void viewInfoChanged(bool on);

private:
    void init();
    QList<Attribute*> attributes();

    bool show_ = true;
    int linePosition_ = 0;
    int margin_ = 0;
    int placement_ = Left;
    int x_ = 66;
    int y_ = 40;
    int width_ = 25;
    int height_ = 50;
    QRect extent_; // null: (0, 0) to (-1, -1)
    QRect painterRect_;
    AttLine outline_;
    AttText title_;
    AttText caption_;
    AttText heading_;
    AttText copyright_;
    AttText stepText_;
    AttText time_;
    AttText customer_;
    qint64 step_ = -1;
    QString customerTitle1_;
    QString customerTitle2_;
    bool viewInfo_ = false;
    AttText viewCenter_;
    AttText viewEye_;
    AttText viewDip_;
    AttText viewNormal_;
    AttText viewRadius_;
    AttText viewProjection_;
    AttText* view_[6];
    struct DragStart {
        int placement = 0, x = 0, y = 0, width = 0, height = 0;
        int originX = 0, originY = 0;
    } start_;
};

} // namespace morvel3d
