// The editing tools of attribute widgets: what a finished edit makes of the
// typed text (taken, or the last good value back), setters that never
// report a change, and the ties between a widget's tools and an object's
// setter slots and change signals in both directions.

#include "support/QtPrinters.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>
#include <memory>

namespace {

using morvel3d::AttributeWidget;
using morvel3d::DoubleEdit;
using morvel3d::DVectEdit;
using morvel3d::TextEdit;

// Types text into the field and finishes the edit as Return does.
void type(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    emit edit->editingFinished();
}

TEST(DoubleEdit, aFinishedEditIsTakenOnlyWhenItIsANumberInRange) {
    struct Case {
        const char* typed;
        double value; // afterwards
        bool changed; // valueChanged emitted
        const char* shown;
    };
    const Case cases[] = {
        {"2.5", 2.5, true, "2.5"},   {" 1e1 ", 10.0, true, "10"},
        {"10", 10.0, false, "10"},   {"abc", 10.0, false, "10"},
        {"101", 10.0, false, "10"},  {"-0.5", 10.0, false, "10"},
        {"inf", 10.0, false, "10"},  {"nan", 10.0, false, "10"},
        {"100", 100.0, true, "100"}, {"0.1234567", 0.1234567, true, "0.123457"},
    };
    DoubleEdit edit(1.0, 0.0, 100.0);
    for (const Case& c : cases) {
        QSignalSpy changes(&edit, &DoubleEdit::valueChanged);
        type(&edit, c.typed);
        EXPECT_NEAR(c.value, edit.getDouble(), 1e-7) << c.typed;
        EXPECT_EQ(c.changed ? 1 : 0, changes.count()) << c.typed;
        EXPECT_EQ(c.shown, edit.text()) << c.typed;
    }

    // setDouble shows a value, clamped, without a change; a narrower range
    // clamps with one; a reversed range is ignored
    QSignalSpy changes(&edit, &DoubleEdit::valueChanged);
    edit.setDouble(250.0);
    EXPECT_EQ(100.0, edit.getDouble());
    EXPECT_EQ(0, changes.count());
    edit.setRange(0.0, 99.0);
    EXPECT_EQ(99.0, edit.getDouble());
    ASSERT_EQ(1, changes.count());
    edit.setRange(5.0, 1.0);
    EXPECT_EQ(99.0, edit.maximum());
    edit.setPrecision(2);
    EXPECT_EQ("99", edit.text());
    edit.setDouble(1.0 / 3.0);
    EXPECT_EQ("0.33", edit.text());
    // the whole range of doubles
    DoubleEdit any(0.0, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    type(&any, "-1.5e300");
    EXPECT_EQ(-1.5e300, any.getDouble());
}

TEST(DVectEdit, readsThreeNumbersInAnyOfItsForms) {
    struct Case {
        const char* typed;
        bool ok;
        DVect3 value;
    };
    const Case cases[] = {
        {"1 2 3", true, {1, 2, 3}},
        {"1,2,3", true, {1, 2, 3}},
        {"(1.5, -2, 3e2)", true, {1.5, -2, 300}},
        {"  ( 0 0 1 ) ", true, {0, 0, 1}},
        {"1 2", false, {}},
        {"1 2 3 4", false, {}},
        {"1 x 3", false, {}},
        {"1 2 inf", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        DVect3 v(9, 9, 9);
        EXPECT_EQ(c.ok, DVectEdit::read(c.typed, &v)) << c.typed;
        if (c.ok) {
            EXPECT_EQ(c.value, v) << c.typed;
        }
    }
    DVectEdit edit(DVect3(0, 0, 1));
    EXPECT_EQ("(0,0,1)", edit.text());
    QSignalSpy changes(&edit, &DVectEdit::dvectChanged);
    type(&edit, "1 2 3");
    EXPECT_EQ(DVect3(1, 2, 3), edit.getDVect());
    EXPECT_EQ("(1,2,3)", edit.text());
    type(&edit, "(1, 2, 3)"); // the same vector
    type(&edit, "bad");       // the last good one comes back
    EXPECT_EQ("(1,2,3)", edit.text());
    edit.setDVect(DVect3(4, 5, 6));
    EXPECT_EQ(1, changes.count());
}

TEST(TextEdit, reportsAFinishedEditOnceAndNotItsSetter) {
    TextEdit edit("movie_");
    QSignalSpy finished(&edit, &TextEdit::textFinishedChanging);
    type(&edit, "movie_"); // unchanged
    type(&edit, "frame_");
    emit edit.editingFinished(); // the focus leaves as well
    edit.setText("shot_");
    type(&edit, "shot_");
    ASSERT_EQ(1, finished.count());
    EXPECT_EQ("frame_", finished[0][0].toString());
}

// An object with values of each kind, setter slots and change signals.
class Settings : public QObject {
    Q_OBJECT

public:
    bool on = false;
    int count = 0, choice = 0;
    double radius = 1.0;
    DVect3 origin;
    QString name;

public slots:
    void setOn(bool v) { on = v; }
    void setCount(int v) { count = v; }
    void setRadius(const double& v) { radius = v; }
    void setOrigin(const DVect3& v) { origin = v; }
    void setChoice(int v) { choice = v; }
    void setName(const QString& v) { name = v; }

signals:
    void onChanged(bool);
    void countChanged(int);
    void radiusChanged(const double&);
    void originChanged(const DVect3&);
    void choiceChanged(int);
    void nameChanged(const QString&);
};

TEST(AttributeWidget, eachKindOfToolIsTiedToItsObjectBothWays) {
    Settings s;
    AttributeWidget w("Cut Plane");
    // no tool of the kind yet
    EXPECT_FALSE(w.doubleConnect(&s, SLOT(setRadius(const double&)), SIGNAL(radiusChanged(const double&))));
    morvel3d::CheckButton* on = w.addBoolTool(false);
    QSpinBox* count = w.addIntTool(0, 0, 10);
    DoubleEdit* radius = w.addDoubleTool(1.0, 0.0, 5.0);
    DVectEdit* origin = w.addDVectTool(DVect3());
    QComboBox* choice = w.addListTool({"Front", "Back", "Both"}, 0);
    TextEdit* name = w.addTextTool("");
    ASSERT_TRUE(w.boolConnect(&s, SLOT(setOn(bool)), SIGNAL(onChanged(bool))));
    ASSERT_TRUE(w.intConnect(&s, SLOT(setCount(int)), SIGNAL(countChanged(int))));
    ASSERT_TRUE(w.doubleConnect(&s, SLOT(setRadius(const double&)), SIGNAL(radiusChanged(const double&))));
    ASSERT_TRUE(w.dvectConnect(&s, SLOT(setOrigin(const DVect3&)), SIGNAL(originChanged(const DVect3&))));
    ASSERT_TRUE(w.listConnect(&s, SLOT(setChoice(int)), SIGNAL(choiceChanged(int))));
    ASSERT_TRUE(w.textConnect(&s, SLOT(setName(const QString&)), SIGNAL(nameChanged(const QString&))));
    // a slot of another value type is refused
    EXPECT_FALSE(w.doubleConnect(&s, SLOT(setName(const QString&)), nullptr));

    // the user's edits reach the object
    on->click();
    count->setValue(7);
    type(radius, "2.5");
    type(origin, "1 2 3");
    choice->setCurrentIndex(2);
    emit choice->activated(2);
    type(name, "north");
    EXPECT_TRUE(s.on);
    EXPECT_EQ(7, s.count);
    EXPECT_EQ(2.5, s.radius);
    EXPECT_EQ(DVect3(1, 2, 3), s.origin);
    EXPECT_EQ(2, s.choice);
    EXPECT_EQ("north", s.name);

    // the object's changes show in the tools and do not come back
    s.radius = 0.0;
    emit s.radiusChanged(4.0);
    emit s.originChanged(DVect3(0, 1, 0));
    emit s.choiceChanged(1);
    emit s.nameChanged("south");
    emit s.onChanged(false);
    emit s.countChanged(3);
    EXPECT_EQ("4", radius->text());
    EXPECT_EQ(0.0, s.radius);
    EXPECT_EQ("(0,1,0)", origin->text());
    EXPECT_EQ(DVect3(1, 2, 3), s.origin);
    EXPECT_EQ(1, choice->currentIndex());
    EXPECT_EQ(2, s.choice);
    EXPECT_EQ("south", name->text());
    EXPECT_EQ("north", s.name);
    EXPECT_FALSE(on->isChecked());
    EXPECT_EQ(3, count->value());
}

TEST(AttributeWidget, aRowGoesToTheEndOfItsParentsBoxLayoutWhenThereIsOne) {
    QWidget laid;
    auto* column = new QVBoxLayout(&laid);
    column->addWidget(new QWidget);
    AttributeWidget* row = AttributeWidget::addRow("Normal", "the plane's normal", &laid);
    EXPECT_EQ(&laid, row->parentWidget());
    EXPECT_EQ(1, column->indexOf(row));
    EXPECT_EQ("Normal", row->title());
    EXPECT_EQ("the plane's normal", row->whatsThis());
    EXPECT_TRUE(AttributeWidget::addRow("Size", &laid)->whatsThis().isEmpty());
    EXPECT_EQ(3, column->count());

    // no box layout to join, or no parent at all: the row is only made
    QWidget bare;
    EXPECT_EQ(&bare, AttributeWidget::addRow("Size", &bare)->parentWidget());
    EXPECT_EQ(nullptr, bare.layout());
    std::unique_ptr<AttributeWidget> alone(AttributeWidget::addRow("Size", "help", nullptr));
    EXPECT_EQ(nullptr, alone->parentWidget());
}

} // namespace

#include "AttributeToolsTest.moc"
