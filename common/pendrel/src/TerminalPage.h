#pragma once
// The console page and its output widget, as far as the framework's option
// pages set them up: four kinds of output (0 normal, 1 information, 2
// warning, 3 error) with a font and a colour each, a background, a
// scroll-back limit and line wrapping. The console's command line comes
// with the console module.

#include <QColor>
#include <QFont>
#include <QTextEdit>
#include <QWidget>

namespace morvel3d {

class TextOutput : public QTextEdit {
    Q_OBJECT

public:
    explicit TextOutput(QWidget* parent = nullptr);

    QColor getTextColor(int kind) const;
    QFont getTextFont(int kind) const;
    QColor getBackground() const { return background_; }
    int getRows() const { return rows_; }
    // 0 no wrapping, 1 at the window width, 3 at a fixed column.
    int getLineWrapMode() const { return wrapMode_; }
    int getLineWrapColumn() const { return wrapColumn_; }

    void setTextFont(const QFont& font, int kind);
    void setTextColor(const QColor& colour, int kind);
    void setRows(int rows);
    void setBackground(const QColor& colour);
    // Any other mode changes nothing.
    void setLineWrap(int mode, int column);
    // Appends a line of one kind.
    void addLine(const QString& text, int kind);

private:
    QFont fonts_[4];
    QColor colours_[4];
    QColor background_ = Qt::white;
    int rows_ = 1000;
    int wrapMode_ = 1;
    int wrapColumn_ = 80;
};

class TerminalPage : public QWidget {
    Q_OBJECT

public:
    explicit TerminalPage(QWidget* parent = nullptr);
    ~TerminalPage() override;
    // The console page, or null before it exists.
    static TerminalPage* getInstance() { return instance_; }

    bool raiseDialogOnError() const { return raiseDialog_; }
    void setRaiseDialogOnError(bool on) { raiseDialog_ = on; }
    TextOutput* output() const { return output_; }

private:
    static TerminalPage* instance_;
    TextOutput* output_;
    bool raiseDialog_ = true;
};

// The console module's listing settings ("Terminal" group): font, text
// colour and background of LIST output panes.
class TerminalModule {
public:
    static QFont getListFont();
    static QColor getListColor();
    static QColor getListBackground();
    static void setListFont(const QFont& font);
    static void setListColor(const QColor& colour);
    static void setListBackground(const QColor& colour);
};

} // namespace morvel3d
