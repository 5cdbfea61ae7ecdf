#pragma once
// Option pages of the framework's text output: the console page (fonts and
// colours of the four kinds of output, background, scroll-back rows, line
// wrapping, error dialog) and the listings page (paging of LIST output,
// moving it to its own window, font and colours of listing panes). Each
// draws a live sample of its settings. They write straight into the console
// page, the text channel and the listing settings.

#include "OptionsTab.h"

#include <QColor>
#include <QFont>
#include <QTextCharFormat>

class QLabel;
class QSpinBox;

namespace morvel3d {

class ColorButton;
class TerminalTab;
class ListTab;

// The sample a tab paints of its settings; a child of the tab.
template <class Tab> class TabSampleWidget : public QWidget {
public:
    explicit TabSampleWidget(Tab* tab) : QWidget(tab), tab_(tab) {}

protected:
    Tab* tab_;
};

class TerminalTabWidget : public TabSampleWidget<TerminalTab> {
public:
    using TabSampleWidget::TabSampleWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TerminalTab : public OptionsTab {
    Q_OBJECT

public:
    explicit TerminalTab(QWidget* parent = nullptr);
    void apply(morvel::IProgram* program) override;
    QString getTitle() const override { return tr("&Console"); }
    QString getDescription() const override { return tr("Console output options"); }
    QString getIconName() const override { return QStringLiteral(":/Icons/terminal.png"); }
    QString getSelectedIconName() const override { return QStringLiteral(":/Icons/terminal.png"); }

    const QTextCharFormat& format(int kind) const { return formats_[kind]; }
    QColor background() const { return background_; }
    int kind() const { return kind_; }
    int wrapMode() const { return wrapMode_; }
    int wrapColumn() const { return wrapColumn_; }
    QLabel* fontLabel() const { return fontLabel_; }
    ColorButton* textColorButton() const { return textColor_; }
    QSpinBox* columnBox() const { return column_; }
    QWidget* sample() const { return sample_; }

public slots:
    void selectFont();
    void setColor(const QColor& color);
    void setBackground(const QColor& color);
    void selectType(int i);
    void setRows(int i) { rows_ = i; }
    int lineWrapIndex() const;
    void setLineWrap(int wrapMode);
    void setLineWrapCol(int columnWidth) { wrapColumn_ = columnWidth; }
    void setErrorDialog(bool b) { errorDialog_ = b; }

private:
    int kind_ = 0;
    QTextCharFormat formats_[4];
    QColor background_ = Qt::white;
    int wrapMode_ = 1;
    int wrapColumn_ = 80;
    int rows_ = 1000;
    bool errorDialog_ = true;
    QLabel* fontLabel_ = nullptr;
    ColorButton* textColor_ = nullptr;
    QSpinBox* column_ = nullptr;
    TerminalTabWidget* sample_ = nullptr;
};

class ListTabWidget : public TabSampleWidget<ListTab> {
public:
    using TabSampleWidget::TabSampleWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ListTab : public OptionsTab {
    Q_OBJECT

public:
    explicit ListTab(QWidget* parent = nullptr);
    void apply(morvel::IProgram* program) override;
    QString getTitle() const override { return tr("&Listings"); }
    QString getDescription() const override { return tr("Options for LIST command output"); }
    QString getIconName() const override { return QStringLiteral(":/Icons/listing.png"); }
    QString getSelectedIconName() const override { return QStringLiteral(":/Icons/listing.png"); }

    const QFont& font() const { return font_; }
    const QColor& color() const { return color_; }
    const QColor& backgroundColor() const { return background_; }
    bool pagination() const { return pagination_; }
    bool moveLists() const { return moveLists_; }
    int lineTolerance() const { return lineTolerance_; }
    QLabel* lineMinimumLabel() const { return lineLabel_; }
    QSpinBox* lineMinimumBox() const { return lineBox_; }

public slots:
    void setPagination(bool b);
    void setMoveLists(bool b);
    void setLineTolerance(int i) { lineTolerance_ = i; }
    void setFont();
    void setColor(const QColor& color);
    void setBackground(const QColor& back);

private:
    void enableLineMinimum();

    bool pagination_ = true;
    bool moveLists_ = true;
    int lineTolerance_ = 30;
    QFont font_;
    QColor color_;
    QColor background_;
    QLabel* lineLabel_ = nullptr;
    QSpinBox* lineBox_ = nullptr;
    ListTabWidget* sample_ = nullptr;
};

} // namespace morvel3d
