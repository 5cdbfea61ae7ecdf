/*
 * Builds an in-memory kernel whose list entries are linked by raw pointers, so the objects have to
 * stay where they were built. FrameworkKernel owns the lists and a FakeProgram, and files each
 * list under its interface type. A reader fetches a list from the program, walks it from its first
 * entry or searches it by id, and reads sampled data through getRecord, where a handle counts from
 * 0 and the return value is the next handle, or 0 at the end. A history's value index or a trace's
 * index picks its slot in the record vectors.
 */
#pragma once
// A kernel's data as the framework's own plot items read it, offered by a
// FakeProgram: two histories sampled at ten steps, and what the later
// items read. Values are chosen so that each point names its record:
// history 1 ("pressure", value index 0) holds 2 x step, history 7 ("rate",
// value index 1) holds step / 10, and record 4 (step 50) lacks the rate.

#include "support/FakeProgram.h"

#include "vessik/IHistoryList.h"
#include "vessik/ILabelList.h"
#include "vessik/IParticleTraceList.h"
#include "vessik/ITableList.h"
#include "vessik/IUDList.h"

#include "gorsk/IThing.h"

#include <QStringList>
#include <QVector>

#include <vector>

namespace testsupport {

class KernelHistory : public morvel3d::IHistory {
public:
    KernelHistory(quint64 id, QString name, int index, const KernelHistory* next = nullptr)
        : next_(next), id_(id), name_(std::move(name)), index_(index) {}
    quint64 getID() const override { return id_; }
    QString getText() const override { return name_; }
    const IListEntry* getNext() const override { return next_; }
    int getValueIndex() const override { return index_; }
    // Public and typed as KernelHistory so that findHistory can follow the chain without casting
    // the IListEntry that getNext returns.
    const KernelHistory* next_;

private:
    quint64 id_;
    QString name_;
    int index_;
};

// The two vectors run in parallel: entry i of present tells whether entry i of values counts, and
// i is a history's value index.
struct KernelRecord {
    quint64 step;
    std::vector<double> values;
    std::vector<bool> present;
};

class KernelHistories : public morvel3d::IHistoryList {
public:
    KernelHistories() {
        for (int r = 0; r < 10; ++r) {
            const quint64 step = quint64(10 * (r + 1));
            // Record 4 gets step 50 and the values 100 and 5 with the flags true and false. The 5
            // is stored all the same, so a reader that ignores the flag shows a rate of 5 where
            // there should be a gap.
            records.push_back({step, {2.0 * double(step), double(step) / 10.0}, {true, r != 4}});
        }
    }
    int getStepInterval() const override { return 10; }
    const morvel3d::IListEntry* getFirst() const override { return &pressure; }
    quint32 getNoticeType() const override { return 61; }
    const morvel3d::IHistory* findHistory(quint64 id) const override {
        for (const KernelHistory* h = &pressure; h; h = h->next_)
            if (h->getID() == id) return h;
        return nullptr;
    }
    quint64 getRecord(quint64 handle, std::vector<double>* values, std::vector<bool>* present,
                      quint64* step) const override {
        // Past the end the outputs stay untouched. Handle 9 delivers step 100 and returns 10, and
        // handle 10 returns 0. As 0 is also the handle of the first record, a loop has to stop on
        // it or it starts over.
        if (handle >= records.size()) return 0;
        const KernelRecord& r = records[size_t(handle)];
        *values = r.values;
        *present = r.present;
        *step = r.step;
        return handle + 1;
    }

    KernelHistory rate{7, QStringLiteral("rate"), 1};
    // The head of the list: getFirst and findHistory both start here and reach the rate through
    // the link, so a further history has to be chained in to be found.
    KernelHistory pressure{1, QStringLiteral("pressure"), 0, &rate};
    std::vector<KernelRecord> records;
};

// A kernel object for range tests: its location only.
class KernelThing : public morvel::IThing {
public:
    explicit KernelThing(const DVect3& at = DVect3(0, 0, 0)) : at_(at) {}
    const IThing* getIThing() const override { return this; }
    IThing* getIThing() override { return this; }
    uint32_t getType() const override { return 0; }
    const char* getTypeName() const override { return "KernelThing"; }
    // Offers no conversion to any type, so a range test can work with nothing but the location.
    const void* convertToType(uint32_t) const override { return nullptr; }
    DVect3 getLocation() const override { return at_; }

private:
    DVect3 at_;
};

class KernelLabel : public morvel3d::ILabel {
public:
    // The thing takes its position from the data member, not from the parameter, which has been
    // moved from by then. This relies on data being declared before thing, since members are
    // initialised in the order of their declaration.
    KernelLabel(morvel3d::LabelData d, const KernelLabel* next)
        : data(std::move(d)), thing(data.position), next_(next) {}
    const morvel::IThing* getThing() const override { return &thing; }
    morvel3d::LabelData getData() const override { return data; }
    const ILabel* getNext() const override { return next_; }
    morvel3d::LabelData data;
    KernelThing thing;

private:
    const KernelLabel* next_;
};

// Four labels: 12 a text with a leader line, 13 an arrow without text,
// 14 a text whose end is its position, 15 neither text nor leader.
class KernelLabels : public morvel3d::ILabelList {
public:
    unsigned getTypeId() const override { return 77; }
    bool getLabel(quint64 id, morvel3d::LabelData* label) const override {
        // Walks the chain through the public interface and copies the label out on a match. For an
        // unknown id the caller's label keeps its old content, so the return value has to be
        // checked first.
        for (const morvel3d::ILabel* l = first; l; l = l->getNext())
            if (l->getData().id == id) {
                *label = l->getData();
                return true;
            }
        return false;
    }
    const morvel3d::ILabel* getFirstLabel() const override { return first; }
    quint32 getNoticeType() const override { return 63; }

    // The labels are declared from last to first, each pointing to the one declared before it, so
    // a walk meets 12, 13, 14 and 15.
    KernelLabel none{{15, {2, 2, 0}, {2, 2, 0}, false, QString()}, nullptr};
    KernelLabel marker{{14, {1, 1, 0}, {1, 1, 0}, false, QStringLiteral("Marker")}, &none};
    KernelLabel arrow{{13, {0, 1, 0}, {0, 2, 0}, true, QString()}, &marker};
    KernelLabel well{{12, {0, 0, 0}, {1, 0, 0}, false, QStringLiteral("Well A")}, &arrow};
    // Both getFirstLabel and getLabel start from this pointer, so setting it to null empties the
    // list and setting it to the arrow drops label 12 from both.
    const morvel3d::ILabel* first = &well;
};

class KernelTable : public morvel::ITable {
public:
    KernelTable(QString name, quint32 notice, QVector<DVect2> points)
        : name_(std::move(name)), notice_(notice), points_(std::move(points)) {}
    QString getName() const override { return name_; }
    quint32 getNoticeType() const override { return notice_; }
    QVector<DVect2> getPoints() const override { return points_; }

private:
    QString name_;
    quint32 notice_;
    QVector<DVect2> points_;
};

// Table 3 "curve" of three points and table 4 "empty" without any; a test
// may hand it table 9 later.
class KernelTables : public morvel::ITableList {
public:
    unsigned getTypeId() const override { return 78; }
    quint32 getNoticeType() const override { return 64; }
    const morvel::ITable* findTable(quint64 id) const override {
        switch (id) {
        case 3:
            return &curve;
        case 4:
            // A table without points is still a table: the caller gets an object whose getPoints
            // is empty, unlike the null for an unknown id.
            return &empty;
        case 9:
            // Null until a test sets late, so id 9 first looks like an unknown table and can then
            // appear while the list is in use.
            return late;
        default:
            return nullptr;
        }
    }
    KernelTable curve{QStringLiteral("curve"), 65, {{0, 0}, {1, 2}, {2, 3}}};
    KernelTable empty{QStringLiteral("empty"), 66, {}};
    // Not owned; the table a test puts here has to outlive its use through the list.
    const KernelTable* late = nullptr;
};

class KernelTrace : public morvel3d::IParticleTrace {
public:
    // The index is the trace's slot in the vectors that KernelTraces::getRecord fills, and is
    // independent of the trace's place in the chain: A comes first but has index 1.
    KernelTrace(quint64 id, QString name, int index, const KernelTrace* next)
        : id_(id), name_(std::move(name)), index_(index), next_(next) {}
    quint64 getID() const override { return id_; }
    QString getName() const override { return name_; }
    QString getListText() const override { return name_; }
    int getIndex() const override { return index_; }
    const IParticleTrace* getNext() const override { return next_; }

private:
    quint64 id_;
    QString name_;
    int index_;
    const KernelTrace* next_;
};

// Ten records of two traced objects: trace 5 ("A", index 1) at (r, 0, 0)
// with velocity (3, 4, 0) x (r + 1), absent from records 5 to 7; trace 6
// ("B", index 0) recorded in record 2 only; trace 8 ("C") has index 10,
// outside every record.
class KernelTraces : public morvel3d::IParticleTraceList {
public:
    int getStepInterval() const override { return 10; }
    quint32 getNoticeType() const override { return 68; }
    const morvel3d::IParticleTrace* getFirstTrace() const override { return &a; }
    const morvel3d::IParticleTrace* findTrace(quint64 id) const override {
        for (const morvel3d::IParticleTrace* t = &a; t; t = t->getNext())
            if (t->getID() == id) return t;
        return nullptr;
    }
    quint64 getRecord(quint64 handle, std::vector<DVect3>* positions, std::vector<DVect3>* velocities,
                      std::vector<bool>* present, int* extra) const override {
        if (handle >= 10) return 0;
        const double r = double(handle);
        *positions = {DVect3(0, r, 0), DVect3(r, 0, 0)};
        *velocities = {DVect3(1, 0, 0), DVect3(3, 4, 0) * (r + 1)};
        *present = {handle == 2, handle < 5 || handle > 7};
        *extra = 0;
        return handle + 1;
    }
    // Index 10 lies beyond the two slots of a record, so a reader has to compare the index with
    // the vector size before using it.
    KernelTrace c{8, QStringLiteral("C"), 10, nullptr};
    KernelTrace b{6, QStringLiteral("B"), 0, &c};
    KernelTrace a{5, QStringLiteral("A"), 1, &b};
};

// User-defined data: extras counted from 0 and group names by slot counted
// from 0, as this kernel keeps them.
class KernelExtra : public morvel3d::IUDExtraValue {
public:
    explicit KernelExtra(QString text) : text_(std::move(text)) {}
    // Whether an extra is a number is decided by parsing its whole text: "1.5" and "7" are
    // numbers, "a" is not. For text that does not parse, toNumber gives 0, so ask isNumber first
    // to tell it from a real zero.
    bool isNumber() const override {
        bool ok = false;
        text_.toDouble(&ok);
        return ok;
    }
    double toNumber() const override { return text_.toDouble(); }
    QString toText() const override { return text_; }

private:
    QString text_;
};

class KernelProperties : public morvel3d::IUDProperties, public morvel3d::IUDLocation {
public:
    KernelProperties(DVect3 at, QStringList groups, const QStringList& extras) : at_(at), groups_(std::move(groups)) {
        for (const QString& e : extras)
            extras_.push_back(KernelExtra(e));
    }
    const morvel3d::IUDExtraValue* getExtra(unsigned index) const override {
        // Elements may carry different numbers of extras. Vector 102 has one, so index 0 gives "b"
        // and index 1 gives null.
        return index < extras_.size() ? &extras_[index] : nullptr;
    }
    // A slot past the end gives an empty string instead of failing, which is how an element
    // without groups, such as vector 103, answers for slot 0.
    QString getGroupName(unsigned slot) const override { return groups_.value(int(slot)); }
    DVect3 getPosition() const override { return at_; }

private:
    DVect3 at_;
    QStringList groups_;
    std::vector<KernelExtra> extras_;
};

// One user-defined element with a value of type V. Its position is handed to both the thing and
// the properties, so range tests and getPosition agree, and the properties object also serves as
// the location.
template <class V> class KernelUD : public morvel3d::IUDElement<V> {
public:
    KernelUD(quint64 id, DVect3 at, V value, QStringList groups, QStringList extras)
        : id_(id), thing_(at), properties_(at, std::move(groups), extras), value_(value) {}
    const morvel::IThing* getThing() const override { return &thing_; }
    const morvel3d::IUDProperties* getProperties() const override { return &properties_; }
    const morvel3d::IUDLocation* getLocation() const override { return &properties_; }
    const morvel3d::IUDElement<V>* getNext() const override { return next; }
    V getValue() const override { return value_; }
    quint64 getID() const override { return id_; }
    // Null until the list's link sets it; before that a walk ends after the first element.
    const KernelUD* next = nullptr;

private:
    quint64 id_;
    KernelThing thing_;
    KernelProperties properties_;
    V value_;
};

// V is the value type and List the interface to implement, so vectors, tensors and scalars share
// one implementation. A derived list fills elements in its constructor and then calls link.
template <class V, class List> class KernelUDList : public List {
public:
    using Element = KernelUD<V>;
    KernelUDList(unsigned type, quint32 notices) : type_(type), notices_(notices) {}
    const morvel3d::IUDElement<V>* getFirst() const override { return elements.empty() ? nullptr : &elements.front(); }
    const morvel3d::IUDElement<V>* findByID(quint64 id) const override {
        for (const Element& e : elements)
            if (e.getID() == id) return &e;
        return nullptr;
    }
    // The notices take four consecutive numbers from the base: 90 to 93 for the vectors, 95 to 98
    // for the tensors and 100 to 103 for the scalars. A new list needs a base with four free
    // numbers.
    quint32 getExtraNotice() const override { return notices_; }
    quint32 getGroupNotice() const override { return notices_ + 1; }
    quint32 getListNotice() const override { return notices_ + 2; }
    quint32 getValueNotice() const override { return notices_ + 3; }
    quint32 getTypeID() const override { return type_; }
    QString getKernelTypeName() const override { return QStringLiteral("ud%1").arg(type_); }
    // Links the elements in their order (call after filling them).
    void link() {
        // The links point into the vector's storage, so adding an element afterwards may move the
        // storage and leave them dangling. Writing the bound as i + 1 keeps an empty vector out of
        // the loop, where size() - 1 would wrap around.
        for (size_t i = 0; i + 1 < elements.size(); ++i)
            elements[i].next = &elements[i + 1];
    }
    std::vector<Element> elements;

private:
    unsigned type_;
    quint32 notices_;
};

// Three vectors: 101 at the origin pointing east (group "north", extras
// "a", "1.5"), 102 at (1, 0, 0) pointing north twice as long (group
// "south", extra "b" only), 103 at (0, 1, 0) pointing up (no group).
struct KernelUDVectors : KernelUDList<DVect3, morvel3d::IUDVectorList> {
    KernelUDVectors() : KernelUDList(81, 90) {
        elements.reserve(3);
        elements.emplace_back(101, DVect3(0, 0, 0), DVect3(1, 0, 0), QStringList{"north"}, QStringList{"a", "1.5"});
        elements.emplace_back(102, DVect3(1, 0, 0), DVect3(0, 2, 0), QStringList{"south"}, QStringList{"b"});
        elements.emplace_back(103, DVect3(0, 1, 0), DVect3(0, 0, 1), QStringList{}, QStringList{});
        // Has to follow the last emplace_back, so that the addresses taken are final.
        link();
    }
};

// Two tensors: 201 at the origin, diag(3, 2, 1), group "a"; 202 at
// (1, 0, 0), 2 I, group "b", extras "q", "7".
struct KernelUDTensors : KernelUDList<SymTensor, morvel3d::IUDTensorList> {
    KernelUDTensors() : KernelUDList(82, 95) {
        elements.reserve(2);
        elements.emplace_back(201, DVect3(0, 0, 0), SymTensor(3, 2, 1, 0, 0, 0), QStringList{"a"}, QStringList{});
        elements.emplace_back(202, DVect3(1, 0, 0), SymTensor(2, 2, 2, 0, 0, 0), QStringList{"b"},
                              QStringList{"q", "7"});
        link();
    }
};

// Two scalars: 301 at the origin, 2.5, group "g1", extras "4", "k";
// 302 at (1, 1, 0), -1, no group, extra "t" only.
struct KernelUDScalars : KernelUDList<double, morvel3d::IUDScalarList> {
    KernelUDScalars() : KernelUDList(83, 100) {
        elements.reserve(2);
        elements.emplace_back(301, DVect3(0, 0, 0), 2.5, QStringList{"g1"}, QStringList{"4", "k"});
        elements.emplace_back(302, DVect3(1, 1, 0), -1.0, QStringList{}, QStringList{"t"});
        link();
    }
};

// The test kernel: a program offering every list above.
struct FrameworkKernel {
    FrameworkKernel() {
        // Each call names the interface, which converts the member's address to that base before
        // it is stored. The program thus points into this object, and a pointer fetched from it is
        // valid only as long as the FrameworkKernel lives.
        program.offer<morvel3d::IHistoryList>(&histories);
        program.offer<morvel3d::ILabelList>(&labels);
        program.offer<morvel::ITableList>(&tables);
        program.offer<morvel3d::IParticleTraceList>(&traces);
        program.offer<morvel3d::IUDVectorList>(&udVectors);
        program.offer<morvel3d::IUDTensorList>(&udTensors);
        program.offer<morvel3d::IUDScalarList>(&udScalars);
    }
    FakeProgram program;
    KernelHistories histories;
    KernelLabels labels;
    KernelTables tables;
    KernelTraces traces;
    KernelUDVectors udVectors;
    KernelUDTensors udTensors;
    KernelUDScalars udScalars;
};

} // namespace testsupport
