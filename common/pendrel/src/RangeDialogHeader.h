#pragma once
// The range dialog's title bar: " Range: " and the title in bold on the
// highlight colour, with a tool button for each of its switches.

#include <QWidget>

class QAction;

namespace morvel3d {

class RangeDialogHeader : public QWidget {
    Q_OBJECT

public:
    RangeDialogHeader(const QString& title, QAction* first, QAction* second, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QString text() const { return QStringLiteral(" Range: ") + title_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
};

} // namespace morvel3d
