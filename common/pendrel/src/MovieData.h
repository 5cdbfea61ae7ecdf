#pragma once
// One row of the movie page: a plot page's movie switch, short name and
// next movie index, handed to the page on apply (when it still exists).

#include <QObject>
#include <QPointer>

class QGridLayout;
class QWidget;

namespace morvel3d {

class PlotPage;

class MovieData : public QObject {
    Q_OBJECT

public:
    MovieData(PlotPage* page, QObject* parent);
    // Check box, name field (read-only on the base page), index box 0-9999.
    void createWidgets(QWidget* parent, QGridLayout* grid, int row);
    void apply();

    bool on() const { return on_; }
    const QString& name() const { return name_; }
    int index() const { return index_; }

public slots:
    void setOn(bool on) { on_ = on; }
    void setName(const QString& name) { name_ = name; }
    void setIndex(int index) { index_ = index; }

private:
    QPointer<PlotPage> page_;
    bool on_ = false;
    QString name_;
    int index_ = 0;
};

} // namespace morvel3d
