#pragma once
// A line edit for one value of the scripting language, of a Variant::Type:
// Bool, Int, Double, Vect2, Vect3 or String. What the user types is read as
// that type; every entry that reads is reported in the language's notation
// (true, 12, 0.5, (1,2), (1,2,3), 'text') through filteredResult.

#include <QLineEdit>

namespace morvel3d {

class QUILLInput : public QLineEdit {
    Q_OBJECT

public:
    // reportWhileTyping: every accepted keystroke reports; otherwise only
    // the Return key. acceptEmpty: an empty text reports an empty result.
    QUILLInput(int type, bool reportWhileTyping, bool acceptEmpty, QWidget* parent = nullptr);
    // A Vect2 input that reports while typing and accepts empty texts.
    explicit QUILLInput(QWidget* parent = nullptr);

    int type() const { return type_; }
    // clear empties the text.
    void setType(int type, bool clear);
    // The value of text in the language's notation; empty when it does not
    // read as the type.
    static QString filter(const QString& text, int type);

signals:
    void filteredResult(const QString& result);

private slots:
    void onEdited();

private:
    int type_;
    bool whileTyping_;
    bool acceptEmpty_;
};

} // namespace morvel3d
