// Event records: the read interface, slip bookkeeping, the stream and
// archive records (byte layouts and round trips), damaged records, the text
// dump and the virtual slot order that other deliverables rely on.

#include "EventTestModel.h"

#include "core/Archive.h"
#include "events/AESlipJoint.h"
#include "events/AETensionEvent.h"

#include "gorsk/Exception.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

using namespace morvellattice;
using eventtest::EventModel;

namespace {

// Big-endian bytes written by hand, independent of QDataStream.
struct BigEndian {
    QByteArray bytes;
    // Reverses the value's bytes in memory, so the result is big-endian on a little-endian host:
    // i32(2) lies in memory as 02 00 00 00 and is appended as 00 00 00 02. The width comes from T,
    // which is why the named wrappers fix the type; d(0) converts the int and still writes eight
    // bytes.
    template <typename T> BigEndian& raw(T v) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes.append(char(b[sizeof(T) - 1 - i]));
        return *this;
    }
    BigEndian& d(double v) { return raw(v); }
    BigEndian& i32(int32_t v) { return raw(v); }
    BigEndian& i64(int64_t v) { return raw(v); }
};

// With springIds true the record lists the ids of the springs in springs_; with false it lists the
// numbers already in springIds_. The round-trip test uses both forms.
template <typename T> QByteArray packed(const T& e, bool springIds) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    e.pack(out, springIds);
    return bytes;
}

// With a lattice the ids read are resolved into springs_; with nullptr they stay in springIds_ for
// the caller to resolve.
template <typename T> void unpackFrom(T& e, const QByteArray& bytes, const Lattice* springsOf) {
    QDataStream in(bytes);
    e.unpack(in, springsOf);
}

QString describe(std::initializer_list<const char*> names) {
    AESlipJoint e;
    for (const char* n : names)
        e.jointNames_.insert(QString::fromUtf8(n));
    return e.getDescription();
}

} // namespace

TEST(AERecords, readingInterfaceAnswersPerKind) {
    AETensionEvent t;
    t.position_ = DVect3(1.0, -2.0, 0.5);
    t.value_ = 7.0;
    // The argument true asks for feet: 1.0 m / 0.3048 = 3.2808 ft. The conversion applies to the
    // returned copy, and position_ keeps its metres.
    const DVect3 ft = t.getPosition(true);
    EXPECT_DOUBLE_EQ(ft.x(), 3.280839895013123);
    EXPECT_DOUBLE_EQ(ft.y(), -6.561679790026246);
    EXPECT_DOUBLE_EQ(t.position_.x(), 1.0); // stored in metres
    EXPECT_EQ(t.getMoment(), 0.0);
    EXPECT_EQ(t.getValue(), 7.0);
    EXPECT_TRUE(t.getDescription().isEmpty());

    AESlipJoint s;
    s.shearModulus_ = 2e10;
    s.slip_ = 1e-3;
    s.area_ = 4.0;
    // Moment is shear modulus times slip times area: 2e10 * 1e-3 * 4 = 8e7. A zero area therefore
    // gives exactly zero.
    EXPECT_DOUBLE_EQ(s.getMoment(), 8e7);
    EXPECT_EQ(s.getValue(), 0.0);
    s.area_ = 0.0;
    EXPECT_EQ(s.getMoment(), 0.0);

    EXPECT_EQ(describe({"B"}), "B");
    // An empty name adds neither text nor a comma, and surrounding quotes are stripped in the case
    // after it.
    EXPECT_EQ(describe({"", "B"}), "B");
    EXPECT_EQ(describe({"\"Set 1\""}), "Set 1");
    // The names sit in a QSet, whose iteration order is not fixed, so both orders have to pass.
    const QString ab = describe({"A", "B"});
    EXPECT_TRUE(ab == "A,B" || ab == "B,A") << ab.toStdString();
}

TEST(AERecords, slipEventTracksMeanSlipAndGoesInactiveStrictlyAfterTheWindow) {
    EventModel m({0.0});
    SpringML& spring = m.spring(0);
    const AESlipJoint e(spring, m.lattice->nodeArray(), 2.0, 3.0, 4e9, 0.3);
    EXPECT_EQ(e.springs_.size(), 1);
    EXPECT_EQ(e.position_.z(), 0.5);
    EXPECT_EQ(e.time_, 2.0);
    EXPECT_EQ(e.lastSlipTime_, 2.0);
    EXPECT_EQ(e.count_, 1);
    EXPECT_EQ(e.magnitude_, -10.0);
    EXPECT_TRUE(e.active_);
    // A new event without a joint name holds one empty string, not an empty set; getDescription
    // skips it.
    EXPECT_EQ(e.jointNames_, QSet<QString>{QString()});
    EXPECT_EQ(e.id_, 0);

    AESlipJoint c;
    c.count_ = 3;
    c.slip_ = 1.0;
    // The increment is divided by the event count before it is added: 1.0 + 0.3 / 3 = 1.1. With
    // count 0 the divisor is taken as 1, so the whole 0.25 arrives below.
    c.addSlip(5.0, 0.3);
    EXPECT_DOUBLE_EQ(c.slip_, 1.1);
    EXPECT_EQ(c.lastSlipTime_, 5.0);
    AESlipJoint none; // read back with count 0: counts as one event
    none.addSlip(1.0, 0.25);
    EXPECT_EQ(none.slip_, 0.25);

    AESlipJoint w;
    w.lastSlipTime_ = 1.0;
    // The window is 0.01 after lastSlipTime_. The two probes sit just under and just over 1.01
    // instead of on it, where rounding of the sum would decide the answer.
    EXPECT_FALSE(w.checkInactive(1.0 + 0.01 - 1e-12));
    EXPECT_TRUE(w.active_);
    EXPECT_TRUE(w.checkInactive(1.0 + 0.0100001));
    EXPECT_FALSE(w.active_);
    // Time 1.0 lies inside the window again, yet the answer stays true: inactivity is one-way, and
    // a later check with an earlier time does not revive the event.
    EXPECT_TRUE(w.checkInactive(1.0)); // stays inactive
}

// Golden layout of the stream records, then a round trip that resolves the
// springs through the lattice's spring map.
TEST(AERecords, streamRecordsKeepTheirLayoutAndRoundTrip) {
    EventModel m({0.0, 1.0, 2.0});
    AETensionEvent t;
    t.position_ = DVect3(1.5, -2.0, 3.25);
    t.magnitude_ = -10.0;
    t.time_ = 0.125;
    // Larger than 32 bits can hold, so a record that narrowed the event id would fail the
    // comparison.
    t.id_ = 4000000000007;
    // Listed in reverse to show that the record keeps the event's own spring order. Spring k of
    // the model has id k + 1, so the ids written are 3, then 1.
    t.springs_ = {&m.spring(2), &m.spring(0)};
    t.age_ = 3;
    t.updatesLeft_ = 5;
    t.radius_ = 6.5;
    t.value_ = 42.0;
    t.absorbed_ = 1;
    // Five doubles (position, magnitude, time), the 64-bit id, a 32-bit spring count and 64-bit
    // spring ids come first, then the tension event's age, updates left, radius and value: 40 + 8
    // + 4 + 16 + 24 = 92 bytes. absorbed_ is not written, so the event read back has 0 there
    // although the source has 1.
    const QByteArray expected = BigEndian()
                                    .d(1.5)
                                    .d(-2.0)
                                    .d(3.25)
                                    .d(-10.0)
                                    .d(0.125)
                                    .i64(4000000000007)
                                    .i32(2)
                                    .i64(3)
                                    .i64(1)
                                    .i32(3)
                                    .i32(5)
                                    .d(6.5)
                                    .d(42.0)
                                    .bytes;
    EXPECT_EQ(packed(t, true), expected);

    AETensionEvent back;
    unpackFrom(back, expected, m.lattice);
    EXPECT_EQ(back.position_, t.position_);
    EXPECT_EQ(back.magnitude_, t.magnitude_);
    EXPECT_EQ(back.time_, t.time_);
    EXPECT_EQ(back.id_, t.id_);
    EXPECT_EQ(back.springs_, t.springs_);
    EXPECT_EQ(back.age_, 3);
    EXPECT_EQ(back.updatesLeft_, 5);
    EXPECT_EQ(back.radius_, 6.5);
    EXPECT_EQ(back.value_, 42.0);
    EXPECT_EQ(back.absorbed_.load(), 0);

    // Ids that the lattice does not hold and negative ones are skipped;
    // without resolving, the values are kept as ids for the caller.
    t.springs_.clear();
    // Of these only 2 names a spring of the three-spring lattice, and it resolves to m.spring(1).
    t.springIds_ = {-4, 2, 99};
    AETensionEvent skipped;
    unpackFrom(skipped, packed(t, false), m.lattice);
    EXPECT_EQ(skipped.springs_, QList<SpringML*>{&m.spring(1)});
    AETensionEvent ids;
    unpackFrom(ids, packed(t, false), nullptr);
    EXPECT_EQ(ids.springIds_, (QList<int64_t>{-4, 2, 99}));
    EXPECT_TRUE(ids.springs_.isEmpty());

    // A slip record without springs: n = 0, nothing for the spring values.
    AESlipJoint s;
    s.jointNames_ = {"J1"};
    s.active_ = false;
    s.lastSlipTime_ = 1.0;
    s.area_ = 2.0;
    s.shearModulus_ = 3.0;
    s.slip_ = 4.0;
    s.count_ = 5;
    QByteArray name;
    {
        // QDataStream encodes the string here because its format belongs to Qt; the fields around
        // it are still laid out by hand.
        QDataStream n(&name, QIODevice::WriteOnly);
        n << QString("J1");
    }
    // After the common part with zero springs come one byte for active_, four doubles (last slip
    // time, area, shear modulus, slip), the 32-bit event count, the 32-bit number of names and the
    // names. A single name keeps the bytes independent of set order.
    const QByteArray slipExpected = BigEndian().d(0).d(0).d(0).d(0).d(0).i64(0).i32(0).bytes + QByteArray(1, '\0') +
                                    BigEndian().d(1.0).d(2.0).d(3.0).d(4.0).i32(5).i32(1).bytes + name;
    EXPECT_EQ(packed(s, true), slipExpected);
    AESlipJoint slipBack;
    slipBack.jointNames_.clear();
    unpackFrom(slipBack, slipExpected, m.lattice);
    EXPECT_TRUE(slipBack.springs_.isEmpty());
    EXPECT_FALSE(slipBack.active_);
    EXPECT_EQ(slipBack.count_, 5);
    EXPECT_EQ(slipBack.slip_, 4.0);
    EXPECT_EQ(slipBack.jointNames_, QSet<QString>{"J1"});
}

TEST(AERecords, damagedStreamRecordsRaiseInsteadOfReadingOn) {
    EventModel m({0.0});
    // The common part up to and including the id, 48 bytes; each case below supplies its own
    // spring count or cuts before it.
    const QByteArray head = BigEndian().d(0).d(0).d(0).d(0).d(0).i64(9).bytes;
    // Each record breaks at a different point of the read: a count below zero, a count of a
    // million with one id behind it, two springs announced but one sent, an age with no fields
    // after it, and 20 of the 48 header bytes, which ends inside the third double.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"negative spring count", head + BigEndian().i32(-1).bytes},
        {"more springs than bytes", head + BigEndian().i32(1000000).i64(1).bytes},
        {"cut inside the springs", head + BigEndian().i32(2).i64(1).bytes.left(12)},
        {"cut before the own fields", head + BigEndian().i32(0).i32(1).bytes},
        {"cut inside the header", head.left(20)},
    };
    for (const auto& c : cases) {
        AETensionEvent e;
        EXPECT_THROW(unpackFrom(e, c.bytes, m.lattice), Exception) << c.what;
    }
    // Everything up to the event count is complete, so the read reaches the number of names, and
    // it is the -3 there that must be refused.
    AESlipJoint s;
    EXPECT_THROW(unpackFrom(s,
                            head + BigEndian().i32(0).bytes + QByteArray(1, '\1') +
                                BigEndian().d(0).d(0).d(0).d(0).i32(1).i32(-3).bytes,
                            m.lattice),
                 Exception);
}

// The archive record keeps the low 32 bits of each spring id and reads
// its springs back through the lattice's spring map.
TEST(AERecords, archiveRecordStoresLowIdBitsAndRestoresThroughTheSpringMap) {
    EventModel m({0.0, 1.0});
    const int64_t wide = (int64_t(1) << 32) + 2; // low bits name spring 2
    // The id is changed on the spring itself while the lattice's map still finds this spring under
    // 2. The low 32 bits of 4294967298 are 2, so the stored number leads back to it.
    m.spring(1).id_ = wide;
    AETensionEvent t;
    t.position_ = DVect3(1, 2, 3);
    t.magnitude_ = -1.5;
    t.time_ = 4.0;
    t.id_ = 77;
    t.springs_ = {&m.spring(1), &m.spring(0)};
    t.age_ = 2;
    t.updatesLeft_ = 6;
    t.radius_ = 3.0;
    t.value_ = 8.0;
    std::stringstream stream;
    Archive store(&stream, true, true, false);
    t.archive(store, m.lattice);

    std::string expected;
    // Appends the value as it lies in memory, so the expected text is little-endian only on a
    // little-endian host. The argument's type sets the field width, hence the explicit casts.
    auto le = [&expected](const auto& v) { expected.append(reinterpret_cast<const char*>(&v), sizeof v); };
    le(int32_t(1));
    le(1.0), le(2.0), le(3.0), le(-1.5);
    for (int i = 0; i < 4; ++i)
        le(int32_t(-1));
    // Unlike the stream record, the spring ids take 32 bits here, while the event's own id keeps
    // 64.
    le(4.0), le(uint64_t(77)), le(int32_t(2)), le(uint32_t(2)), le(uint32_t(1));
    le(int32_t(2)), le(int32_t(6)), le(3.0), le(8.0);
    EXPECT_EQ(stream.str(), expected);

    std::stringstream in(expected);
    Archive restore(&in, false, false, false);
    AETensionEvent back;
    back.springs_ = {&m.spring(1)}; // replaced by the record's springs
    back.archive(restore, m.lattice);
    EXPECT_EQ(back.springs_, (QList<SpringML*>{&m.spring(1), &m.spring(0)}));
    EXPECT_EQ(back.position_, DVect3(1, 2, 3));
    EXPECT_EQ(back.id_, 77);
    EXPECT_EQ(back.updatesLeft_, 6);
    EXPECT_EQ(back.value_, 8.0);

    // The first 60 bytes end right after the time: 4 + 4 * 8 + 4 * 4 + 8 = 60. The event id is the
    // first field missing.
    std::stringstream cut(expected.substr(0, 60));
    Archive damaged(&cut, false, false, false);
    AETensionEvent lost;
    EXPECT_THROW(lost.archive(damaged, m.lattice), Exception);
}

TEST(AERecords, slipArchiveRecordRoundTripsItsNames) {
    AESlipJoint s;
    s.jointNames_ = {"A", "B"};
    s.count_ = 2;
    s.area_ = 1.5;
    std::stringstream stream;
    Archive store(&stream, true, true, false);
    // No lattice is needed because the event has no springs to store or to resolve.
    s.archive(store, nullptr);
    std::stringstream in(stream.str());
    Archive restore(&in, false, false, false);
    AESlipJoint back;
    // Must be gone after the read: restoring replaces the names instead of adding to them.
    back.jointNames_ = {"old"};
    back.archive(restore, nullptr);
    EXPECT_EQ(back.jointNames_, (QSet<QString>{"A", "B"}));
    EXPECT_EQ(back.count_, 2);
    EXPECT_EQ(back.area_, 1.5);
    EXPECT_TRUE(back.active_);
}

TEST(AERecords, dumpListsSpringsWithTheirTensionEvents) {
    EventModel m({0.0, 1.0});
    AETensionEvent t;
    t.id_ = 12;
    t.position_ = DVect3(1, 2, 3);
    t.time_ = 0.5;
    t.magnitude_ = -10;
    t.age_ = 1;
    t.updatesLeft_ = 7;
    t.radius_ = 3;
    t.value_ = 0;
    t.springs_ = {&m.spring(0), &m.spring(1)};
    // Only spring 0 points back to the event, though the event lists both. The dump asks each
    // spring for its event, so spring 1 is printed without one.
    m.spring(0).setTensionEvent(&t);
    std::ostringstream out;
    t.dump(out);
    EXPECT_EQ(out.str(), "12 1,2,3 0.5 -10\n"
                         "Number of springs:2\n"
                         "HAS AE Event, SSId=1 AEId=12 E1=0 E2=1\n"
                         "No AE Event,  SSId=2 E1=2 E2=3\n"
                         "1 7 3 0\n");
    // t is destroyed before m, so the spring must let go of it first or the model would be left
    // with a dangling pointer.
    m.spring(0).setTensionEvent(nullptr);
}

TEST(AERecords, copyFromTakesEverythingButSpringsAndLock) {
    EventModel m({0.0});
    AETensionEvent a;
    a.position_ = DVect3(1, 1, 1);
    a.id_ = 5;
    a.age_ = 4;
    a.updatesLeft_ = 3;
    a.radius_ = 2;
    a.value_ = 9;
    a.absorbed_ = 2;
    a.springs_ = {&m.spring(0)};
    a.made_ = true;
    a.madeAt_ = 0.25;
    a.madePlace_ = 3.0;
    a.madeBy_ = 17;
    AETensionEvent b;
    b.copyFrom(a);
    EXPECT_TRUE(b.made_);
    EXPECT_EQ(b.madeAt_, 0.25);
    EXPECT_EQ(b.madePlace_, 3.0);
    EXPECT_EQ(b.madeBy_, 17);
    EXPECT_EQ(b.position_, a.position_);
    EXPECT_EQ(b.id_, 5);
    EXPECT_EQ(b.age_, 4);
    EXPECT_EQ(b.updatesLeft_, 3);
    EXPECT_EQ(b.radius_, 2.0);
    EXPECT_EQ(b.value_, 9.0);
    EXPECT_EQ(b.absorbed_.load(), 2);
    EXPECT_TRUE(b.springs_.isEmpty());
    // Copying an event onto itself must leave it whole; the spring count after it shows that the
    // list was not cleared.
    EXPECT_EQ(&a.copyFrom(a), &a);
    EXPECT_EQ(a.springs_.size(), 1);
}

// The interface program and the kernel call events by slot: 0..5 IAE, the
// deleting destructor 6 (two Itanium vtable entries), 7..13 AE, 14 only on
// tension events.
TEST(AERecords, virtualOperationsKeepTheirSlots) {
#if defined(_MSC_VER)
    GTEST_SKIP() << "slot numbers are those of the Itanium C++ ABI";
#endif
    // In the Itanium ABI a pointer to a member function is two words: a function address or vtable
    // offset, and an adjustment of this.
    struct Words {
        std::ptrdiff_t ptr;
        std::ptrdiff_t adj;
    };
    // Reads the vtable index out of the member pointer, or gives -1 for a function that is not
    // virtual. Usually ptr holds 1 plus the byte offset: with 8-byte pointers 33 means (33 - 1) /
    // 8 = 4. On ARM the low bit of adj marks a virtual function and ptr is the plain offset.
    auto entry = [](auto member) {
        Words w;
        std::memcpy(&w, &member, sizeof w);
#if defined(__arm__) || defined(__aarch64__)
        return (w.adj & 1) ? w.ptr / std::ptrdiff_t(sizeof(void*)) : -1;
#else
        return (w.ptr & 1) ? (w.ptr - 1) / std::ptrdiff_t(sizeof(void*)) : -1;
#endif
    };
    // Turns a slot number into a vtable index. The destructor is slot 6 but fills entries 6 and 7,
    // so later slots move up by one: archive, slot 7, is entry 8.
    auto slot = [](int n) { return std::ptrdiff_t(n < 6 ? n : n + 1); };
    EXPECT_EQ(entry(&IAE::getPosition), slot(0));
    EXPECT_EQ(entry(&IAE::magnitude), slot(1));
    EXPECT_EQ(entry(&IAE::time), slot(2));
    EXPECT_EQ(entry(&IAE::getMoment), slot(3));
    EXPECT_EQ(entry(&IAE::getValue), slot(4));
    EXPECT_EQ(entry(&IAE::getDescription), slot(5));
    EXPECT_EQ(entry(&AE::archive), slot(7));
    EXPECT_EQ(entry(&AE::pack), slot(8));
    EXPECT_EQ(entry(&AE::unpack), slot(9));
    EXPECT_EQ(entry(&AE::addSpring), slot(10));
    EXPECT_EQ(entry(&AE::lock), slot(11));
    EXPECT_EQ(entry(&AE::unlock), slot(12));
    EXPECT_EQ(entry(&AE::dump), slot(13));
    // Comes after the AE slots because the derived class introduces it. A virtual function
    // declared ahead of one of these would shift the entries behind it and break callers that use
    // the numbers.
    EXPECT_EQ(entry(&AETensionEvent::copyFrom), slot(14));
}
