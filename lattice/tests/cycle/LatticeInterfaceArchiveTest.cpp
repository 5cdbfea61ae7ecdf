// The state file body as the facade writes and reads it: the model flag,
// the model section, the imported microseismic events and the legacy stage
// section of older files. The model is the hand-built one of the model
// save-state tests (every saved part off its defaults).

#include "../core/ArchiveBytesSupport.h"
#include "../core/SaveStateSupport.h"
#include "FacadeModelSupport.h"

#include "core/StateVersion.h"
#include "cycle/ImportedMicroseismicEvent.h"
#include "cycle/LatticeInterface.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

using namespace morvellattice;
using archivebytes::dbl;
using archivebytes::le32;
using archivebytes::le64;

namespace {

const QDateTime kReference(QDate(2022, 5, 17), QTime(6, 30, 0, 250));

// Bodies are written and read many times: in memory where the system has
// a memory file system.
QTemporaryDir* scratchDir() {
    return QDir("/dev/shm").exists() ? new QTemporaryDir("/dev/shm/dravo-state-XXXXXX") : new QTemporaryDir;
}

// Where two bodies first differ; -1 when they are equal.
int64_t firstDifference(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return int64_t(i);
    return a.size() == b.size() ? -1 : int64_t(n);
}

std::string dateText(const char* text) { return le64(std::strlen(text) + 1) + std::string(text) + '\0'; }

class StateBody : public ::testing::Test {
protected:
    void SetUp() override { freshFacade(); }
    void TearDown() override { facade.reset(); }

    // A new facade, as a new process has (the old one and its model gone).
    void freshFacade() {
        facade.reset();
        facade = std::make_unique<LatticeInterface>();
        facade->springModels().insert(savetest::TestSpringModel::modelName, &savetest::testSpringModel());
    }

    // The hand-built model, held by the facade.
    void holdBuiltModel(ModelData& model) {
        savetest::describeModel(model);
        auto* global = new Global(nullptr);
        savetest::buildModel(*global, model);
        facade->setGlobal(global, true);
    }

    void addEvents() {
        facade->importedMicroseismicEventReferenceTime() = kReference;
        facade->importedMicroseismicEvents()->append(
            ImportedMicroseismicEvent(DVect3(-1, 0.5, -2), kReference.addSecs(90), -1.25, 1));
        facade->importedMicroseismicEvents()->append(
            ImportedMicroseismicEvent(DVect3(-3, -0.5, -1), kReference.addMSecs(123456), 0.75, 2));
    }

    std::string path() const { return dir->filePath("body.sav").toStdString(); }

    std::string save(ModelData* model, bool resultsSave = false, bool writeEnabled = true) {
        {
            std::fstream f(path(), std::ios::out | std::ios::trunc | std::ios::binary);
            EXPECT_EQ(facade->archive(writeEnabled, model, f, true, resultsSave), 11u);
        }
        std::ifstream in(path(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    void write(const std::string& bytes) const {
        std::ofstream(path(), std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    }

    unsigned restore(const std::string& bytes, ModelData* model) {
        write(bytes);
        std::fstream f(path(), std::ios::in | std::ios::binary);
        return facade->archive(true, model, f, false, false);
    }

    // The message of the Exception a restore into a fresh facade (or, not
    // fresh, into this one) raises; "" when it succeeds.
    std::string restoreFailure(const std::string& bytes, ModelData* model, bool fresh = true) {
        if (fresh) freshFacade();
        try {
            restore(bytes, model);
        } catch (const Exception& e) {
            return e.what();
        }
        return std::string();
    }

    Global* held() const { return static_cast<Global*>(facade->latticeData()); }

    savetest::SpringModelScope springModels;
    std::unique_ptr<QTemporaryDir> dir{scratchDir()};
    std::unique_ptr<LatticeInterface> facade;
};

// Offsets in the body of the hand-built model without fluid network: the
// major version after the model flag; from the end, the events (a null
// reference time, its count and NUL, and no events: 9 + 4 bytes), the run
// state (155 bytes), the sub-lattice (21 bytes) and the borehole-flow byte.
constexpr size_t majorAt = 1;
constexpr size_t resultsAt = 5;
size_t boreholeFlowAt(const std::string& body) { return body.size() - 13 - 155 - 21 - 1; }

} // namespace

// ---- Without a model ----

TEST_F(StateBody, withoutAModelHoldsTheFlagAndTheEventsOnly) {
    EXPECT_EQ(save(nullptr), std::string(1, '\0') + dateText("") + le32(0));

    addEvents();
    const std::string bytes = save(nullptr);
    const std::string event1 =
        dbl(-1) + dbl(0.5) + dbl(-2) + dateText("05-17-2022 06:31:30.250") + dbl(-1.25) + le32(1);
    const std::string event2 =
        dbl(-3) + dbl(-0.5) + dbl(-1) + dateText("05-17-2022 06:32:03.706") + dbl(0.75) + le32(2);
    EXPECT_EQ(bytes, std::string(1, '\0') + dateText("05-17-2022 06:30:00.250") + le32(2) + event1 + event2);

    freshFacade();
    facade->importedMicroseismicEvents()->append(ImportedMicroseismicEvent());
    ModelData model;
    EXPECT_EQ(restore(bytes, &model), 11u);
    EXPECT_EQ(facade->getGlobal(), nullptr);
    EXPECT_EQ(facade->importedMicroseismicEventReferenceTime(), kReference);
    const QVector<ImportedMicroseismicEvent>& events = *facade->importedMicroseismicEvents();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[1].pos().x(), -3.0);
    EXPECT_EQ(events[1].dateTime(), kReference.addMSecs(123456));
    EXPECT_EQ(events[1].amp(), 0.75);
    EXPECT_EQ(events[0].stage(), 1);
}

TEST_F(StateBody, storingWithWritingDisabledWritesNoByteYetRunsEverySection) {
    ModelData model;
    EXPECT_EQ(save(&model, false, false), "");
    holdBuiltModel(model);
    addEvents();
    EXPECT_EQ(save(&model, true, false), "");
    EXPECT_EQ(facade->majorRestoredVersion(), 11);
    EXPECT_EQ(facade->minorRestoredVersion(), StateVersion::current);
    EXPECT_TRUE(held()->isModelReady());
}

// ---- Save, restore, save again ----

TEST_F(StateBody, savedModelRestoresIntoAFreshFacadeAndSavesTheSameBytes) {
    for (bool resultsSave : {false, true})
        for (bool events : {false, true}) {
            SCOPED_TRACE(std::string(resultsSave ? "results" : "no results") + (events ? ", events" : ", no events"));
            freshFacade();
            ModelData model;
            holdBuiltModel(model);
            if (events) addEvents();
            const std::string first = save(&model, resultsSave);
            ASSERT_EQ(first[0], '\1');
            EXPECT_EQ(first[resultsAt], resultsSave ? '\1' : '\0');
            EXPECT_EQ(save(&model, resultsSave), first) << "the same model saved twice";

            freshFacade();
            ModelData described;
            savetest::describeModel(described);
            EXPECT_EQ(restore(first, &described), 11u);
            ASSERT_NE(held(), nullptr);
            EXPECT_EQ(held(), Global::instance());
            EXPECT_TRUE(held()->isModelReady());
            EXPECT_EQ(held()->run().resultsFile, resultsSave);
            EXPECT_EQ(held()->L()->nodeArray().size(), 27u);
            EXPECT_EQ(facade->importedMicroseismicEvents()->size(), events ? 2 : 0);
            EXPECT_EQ(save(&described, resultsSave), first);
        }
}

// The restore writes each lattice borehole's 1-based number into the
// description's record of the well it was built from.
TEST_F(StateBody, restoreNumbersTheDescriptionsWellsAfterTheLatticeBoreholes) {
    ModelData model;
    holdBuiltModel(model);
    held()->L()->wells().boreholes[0]->wellIndex_ = 1;
    held()->L()->wells().boreholes[1]->wellIndex_ = 7; // no such well in the description
    const std::string bytes = save(&model);

    freshFacade();
    ModelData described;
    savetest::describeModel(described);
    described.boreholes.resize(2);
    ASSERT_EQ(restore(bytes, &described), 11u);
    EXPECT_EQ(described.boreholes[0].latticeLink, 0);
    EXPECT_EQ(described.boreholes[1].latticeLink, 1);
}

// ---- Versions ----

// Bodies saved at every minor version the sections gate, of a model
// without fluid network (results flag off and on), of the pumped cube with
// its fluid network and of a facade without model: each restores into a
// new facade and saves the same bytes at its own version; saved at the
// current version it holds every item again and keeps them.
TEST_F(StateBody, bodiesSavedAtEachGatedMinorVersionRestoreAndSaveTheSameBytes) {
    const int minors[] = {37, 36, 35, 34, 33, 29, 28, 27, 26, 25, 24, 23, 21, 20, 18, 17, 16, 15, 8, 7, 6, 5};
    enum Kind { NoModel, Plain, PlainResults, Pumped, Kinds };
    const char* names[Kinds] = {"no model", "model", "model with results flag", "pumped cube with fluid"};
    auto describe = [](Kind kind, ModelData& model) {
        if (kind == Pumped)
            facadetest::describeCubeWithWell(model);
        else
            savetest::describeModel(model);
    };
    std::map<int, std::string> saved[Kinds];
    for (int kind = NoModel; kind < Pumped; ++kind) {
        freshFacade();
        ModelData model;
        if (kind != NoModel) holdBuiltModel(model);
        addEvents();
        for (int minor : minors) {
            facade->minorVersion() = minor;
            saved[kind][minor] = save(&model, kind == PlainResults);
        }
    }
    facade.reset();
    {
        facadetest::FacadeModel pumped;
        ASSERT_EQ(pumped.init(), nullptr);
        ASSERT_NE(pumped.global().fluidNetwork(), nullptr);
        for (int minor : minors) {
            pumped.facade.minorVersion() = minor;
            const std::string file = dir->filePath("pumped.sav").toStdString();
            {
                std::fstream f(file, std::ios::out | std::ios::trunc | std::ios::binary);
                ASSERT_EQ(pumped.facade.archive(true, &pumped.model, f, true, false), 11u);
            }
            std::ifstream in(file, std::ios::binary);
            saved[Pumped][minor].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    freshFacade();

    for (int kind = NoModel; kind < Kinds; ++kind) {
        size_t previousSize = 0;
        for (int minor : minors) {
            SCOPED_TRACE(std::string(names[kind]) + ", minor " + std::to_string(minor));
            const std::string& bytes = saved[kind][minor];
            if (previousSize > 0) {
                EXPECT_LE(bytes.size(), previousSize) << "an older version holds fewer items";
            }
            previousSize = bytes.size();

            freshFacade();
            ModelData model;
            describe(Kind(kind), model);
            try {
                ASSERT_EQ(restore(bytes, &model), 11u);
            } catch (const Exception& e) {
                FAIL() << e.what();
            }
            EXPECT_EQ(facade->getGlobal() != nullptr, kind != NoModel);
            EXPECT_EQ(facade->importedMicroseismicEvents()->size(), kind == Pumped ? 0 : 2);
            if (kind != NoModel) {
                EXPECT_EQ(facade->minorRestoredVersion(), minor);
            }
            if (kind == PlainResults) {
                EXPECT_TRUE(held()->run().resultsFile);
            }
            if (kind == Pumped) {
                EXPECT_NE(held()->fluidNetwork(), nullptr);
            }
            facade->minorVersion() = minor;
            ASSERT_EQ(firstDifference(save(&model, kind == PlainResults), bytes), -1) << bytes.size();

            facade->minorVersion() = StateVersion::current;
            const std::string current = save(&model, kind == PlainResults);
            if (minor == StateVersion::current) {
                EXPECT_EQ(firstDifference(current, bytes), -1);
            }
            freshFacade();
            ModelData again;
            describe(Kind(kind), again);
            ASSERT_EQ(restore(current, &again), 11u);
            EXPECT_EQ(firstDifference(save(&again, kind == PlainResults), current), -1);
        }
    }
}

TEST_F(StateBody, majorVersion50IsReadAnd51Refused) {
    ModelData model;
    holdBuiltModel(model);
    const std::string current = save(&model);
    ModelData described;
    savetest::describeModel(described);

    std::string v50 = current;
    v50.replace(majorAt, 4, le32(50));
    freshFacade();
    EXPECT_EQ(restore(v50, &described), 50u);
    EXPECT_EQ(facade->majorRestoredVersion(), 50);
    EXPECT_EQ(save(&described), current) << "saved again at the current version";

    std::string v51 = current;
    v51.replace(majorAt, 4, le32(51));
    EXPECT_EQ(restoreFailure(v51, &described),
              "Unable to restore model state: you trying to load an invalid version of the save (.sav) file");
    EXPECT_EQ(facade->getGlobal(), nullptr);
    EXPECT_EQ(Global::instance(), nullptr);
}

// ---- Damaged bodies ----

TEST_F(StateBody, bodyCutAtAnyByteIsRefusedAndLeavesNoModel) {
    ModelData model;
    holdBuiltModel(model);
    addEvents();
    const std::string bytes = save(&model);
    facade->reset();
    ModelData described;
    savetest::describeModel(described);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::string failure = restoreFailure(bytes.substr(0, cut), &described, false);
        ASSERT_EQ(failure.rfind("Unable to restore", 0), 0u)
            << "cut at " << cut << " of " << bytes.size() << ": " << failure;
        ASSERT_EQ(facade->getGlobal(), nullptr) << cut;
        ASSERT_EQ(Global::instance(), nullptr) << cut;
    }
}

// The pumped cube's body (220 kB), cut at every 1021st byte of its first
// part and every 11th of its last 12000 bytes (the end of the lattice
// section, fluid network, histories, material table, borehole flow,
// sub-lattice and events): each cut ends in an Exception and no model.
TEST_F(StateBody, pumpedBodyCutThroughItsSectionsIsRefused) {
    facade.reset();
    std::string bytes;
    {
        facadetest::FacadeModel pumped;
        ASSERT_EQ(pumped.init(), nullptr);
        const std::string file = dir->filePath("pumped.sav").toStdString();
        {
            std::fstream f(file, std::ios::out | std::ios::trunc | std::ios::binary);
            pumped.facade.archive(true, &pumped.model, f, true, false);
        }
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    freshFacade();
    ModelData described;
    facadetest::describeCubeWithWell(described);
    ASSERT_EQ(restoreFailure(bytes, &described, false), "");
    facade->reset();
    const size_t tail = 12000;
    ASSERT_GT(bytes.size(), tail);
    for (size_t cut = 0; cut < bytes.size(); cut += cut + tail < bytes.size() ? 1021 : 11) {
        ASSERT_NE(restoreFailure(bytes.substr(0, cut), &described, false), "")
            << "cut at " << cut << " of " << bytes.size();
        ASSERT_EQ(facade->getGlobal(), nullptr) << cut;
    }
}

// Any one byte of a body set to 0xff ends in a restore or an Exception:
// no crash, no read past the end, no other failure.
TEST_F(StateBody, bodyWithAnyOneByteDamagedRestoresOrFailsWithAnException) {
    ModelData model;
    holdBuiltModel(model);
    addEvents();
    const std::string bytes = save(&model);
    facade->reset();
    ModelData described;
    savetest::describeModel(described);
    int refused = 0;
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::string damaged = bytes;
        damaged[at] = char(0xff);
        if (!restoreFailure(damaged, &described, false).empty()) ++refused;
        facade->reset();
        ASSERT_EQ(Global::instance(), nullptr) << at;
    }
    EXPECT_GT(refused, 0);
}

TEST_F(StateBody, refusesDamagedFlagsAndTrailingBytes) {
    ModelData model;
    holdBuiltModel(model);
    const std::string body = save(&model);
    ModelData described;
    savetest::describeModel(described);
    const std::string damaged = Archive::damagedFile;
    struct Case {
        const char* name;
        std::string bytes;
        std::string failure;
    };
    std::string flag2 = body;
    flag2[0] = '\2';
    std::string boreholeFlow = body;
    boreholeFlow[boreholeFlowAt(body)] = '\1';
    const Case cases[] = {
        {"model flag 2", flag2, damaged + " in the model flag section"},
        {"borehole flow without fluid network", boreholeFlow,
         damaged + " in the borehole flow section: it has a borehole flow network but no fluid network"},
        {"three stray bytes", body + "abc", damaged + " in the legacy stage section"},
        {"legacy stages cut short", body + le32(0) + le32(2) + dbl(1.0) + le32(1),
         damaged + " in the legacy stage section"},
        {"legacy stage count beyond the bytes", body + le32(0) + le32(1000) + dbl(1.0) + le32(1) + le32(2),
         damaged + " in the legacy stage section"},
        {"event count beyond the bytes", std::string(1, '\0') + dateText("") + le32(3) + std::string(60, '\0'),
         damaged + " in the imported microseismic events section"},
        {"event date of another form",
         std::string(1, '\0') + dateText("") + le32(1) + dbl(0) + dbl(0) + dbl(0) + dateText("2022-05-17T06:30:00") +
             dbl(0) + le32(0),
         damaged + " in the imported microseismic events section"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(restoreFailure(c.bytes, &described), c.failure) << c.name;
        EXPECT_EQ(facade->getGlobal(), nullptr) << c.name;
    }
}

// A body whose lattice names a spring model that is not loaded.
TEST_F(StateBody, bodyNamingASpringModelThatIsNotLoadedIsRefused) {
    ModelData model;
    holdBuiltModel(model);
    const std::string body = save(&model);
    ModelData described;
    savetest::describeModel(described);
    freshFacade();
    facade->springModels().clear();
    const std::string failure = restoreFailure(body, &described, false);
    savetest::SpringModelScope loadedAgain;
    EXPECT_EQ(failure, "Unable to load file. Missing spring model 'test model'");
    EXPECT_EQ(facade->getGlobal(), nullptr);
}

// Older builds wrote stage records after the events; they are read and
// dropped. A current file ends where that section would begin.
TEST_F(StateBody, legacyStageSectionIsReadAndDiscarded) {
    addEvents();
    const std::string events = save(nullptr);
    const std::string legacy = le32(3) + le32(2) + dbl(10.0) + le32(1) + le32(2) + dbl(20.0) + le32(3) + le32(4);
    freshFacade();
    ModelData model;
    EXPECT_EQ(restore(events + legacy, &model), 11u);
    EXPECT_EQ(facade->importedMicroseismicEvents()->size(), 2);

    ModelData built;
    holdBuiltModel(built);
    const std::string body = save(&built);
    ModelData described;
    savetest::describeModel(described);
    EXPECT_EQ(restoreFailure(body + legacy, &described), "");
    EXPECT_EQ(save(&described), body);
}

// ---- load ----

TEST_F(StateBody, loadRestoresTheModelSectionOnlyAndRefusesASecondModel) {
    ModelData model;
    holdBuiltModel(model);
    addEvents();
    const std::string body = save(&model);

    freshFacade();
    ModelData described;
    savetest::describeModel(described);
    write(body);
    {
        std::fstream f(path(), std::ios::in | std::ios::binary);
        EXPECT_EQ(facade->load(true, &described, f), 11u);
    }
    ASSERT_NE(held(), nullptr);
    EXPECT_EQ(held()->L()->springs().size(), 18u);
    EXPECT_TRUE(facade->importedMicroseismicEvents()->isEmpty());

    const Global* first = held();
    std::fstream again(path(), std::ios::in | std::ios::binary);
    try {
        facade->load(true, &described, again);
        ADD_FAILURE() << "a second model was loaded";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Global is a singleton class, cannot be instanciated more than once!");
    }
    EXPECT_EQ(held(), first);
    EXPECT_EQ(int64_t(again.tellg()), 1) << "nothing read past the model flag";
}
