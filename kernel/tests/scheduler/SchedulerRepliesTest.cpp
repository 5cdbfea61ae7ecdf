// The scheduler tools' replies read by their fixed rules, and the names a
// script or a command line may carry. The replies are those the tools print
// (qstat, qconf and sbatch forms as their manuals show them).

#include "scheduler/SchedulerReplies.h"
#include "scheduler/SchedulerNames.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

using namespace morvellattice;

// A row counts by the number of pieces its blanks split it into, so the trailing blank matters:
// the all.q rows have eight words and an empty ninth piece after the last blank. The header and
// the dashed rule must leave no entry in the map either.
TEST(SchedulerReplies, queueListingGivesNameAndAvailableSlots) {
    const QString reply =
        QStringLiteral("CLUSTER QUEUE                   CQLOAD   USED    RES  AVAIL  TOTAL aoACDS  cdsuE  \n"
                       "--------------------------------------------------------------------------------\n"
                       "all.q                             0.05      2      0     14     16      0      0 \n"
                       "long.q                            0.00      0      0      8      8      0      0\n"
                       "gpu.q                             1.00      x      0   many      4      0      0 \n"
                       "all.q                             0.10      4      0     12     16      0      0 \n");
    // all.q is listed twice, with 14 and then 12 under AVAIL, and the map must hold 12: neither
    // the first figure nor the sum 26. For gpu.q the word "many" stands where the number belongs;
    // the queue stays in the map with 0 slots instead of being dropped or throwing.
    const QMap<QString, int> queues = SchedulerReplies::qstatQueueSlots(reply);
    // long.q has no trailing blank: eight fields, not read.
    EXPECT_EQ((QMap<QString, int>{{"all.q", 12}, {"gpu.q", 0}}), queues);
    EXPECT_TRUE(SchedulerReplies::qstatQueueSlots(QString()).isEmpty());
}

TEST(SchedulerReplies, queueConfigurationGivesItsParallelEnvironments) {
    struct Case {
        const char* what;
        const char* reply;
        QStringList names;
    };
    // Names may be parted by commas, blanks or both, and keep the order of the reply. A backslash
    // at the line end joins the next line, so "make,mpi, \" and the indented "smp" give three
    // names; with no next line it is dropped. NONE comes back as an ordinary name, so a caller has
    // to handle that word itself.
    const Case cases[] = {
        {"continued list",
         "qname all.q\npe_list               make,mpi, \\\n                      smp\nrerun FALSE\n",
         {"make", "mpi", "smp"}},
        {"blank separated", "qname all.q\npe_list               smp mpi\n", {"smp", "mpi"}},
        {"none", "pe_list NONE\n", {"NONE"}},
        {"continuation on the last line", "pe_list a,b \\", {"a", "b"}},
        {"no pe_list", "qname all.q\nslots 4\n", {}},
        {"only the first pe_list", "pe_list a\npe_list b\n", {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.names, SchedulerReplies::qconfParallelEnvironments(QString::fromLatin1(c.reply)));
    }
}

TEST(SchedulerReplies, jobListsGiveTheJobNames) {
    // The squeue heading is kept as a name, blanks around a name are cut and empty lines are
    // skipped.
    EXPECT_EQ((QStringList{"NAME", "study", "other"}),
              SchedulerReplies::squeueJobNames(QStringLiteral("NAME\n  study \n\nother\n")));
    const QString xml =
        QStringLiteral("<?xml version='1.0'?>\n<job_info>\n <queue_info>\n  <job_list state=\"running\">\n"
                       "   <JB_job_number>3</JB_job_number><JB_name>study</JB_name>\n  </job_list>\n"
                       " </queue_info>\n <job_info>\n  <job_list state=\"pending\">\n"
                       "   <JB_name> spaced </JB_name>\n  </job_list>\n </job_info>\n</job_info>\n");
    // Names are taken from the running and the pending list alike, in document order. Unlike the
    // squeue names they keep their blanks, so " spaced " would not equal "spaced".
    EXPECT_EQ((QStringList{"study", " spaced "}), SchedulerReplies::qstatJobNames(xml));
    // A well-formed reply without jobs is an empty list; the empty text in the table below is no
    // XML document and must throw, so "no jobs" and "no answer" stay distinct.
    EXPECT_EQ(QStringList(), SchedulerReplies::qstatJobNames(QStringLiteral("<?xml version='1.0'?>\n<job_info/>")));

    // An unclosed element, two documents that declare entities in a DOCTYPE, and an empty reply:
    // each has to end in an Exception, not in a partial list of names.
    const char* const refused[] = {
        "<job_info><JB_name>a</job_info>",
        ("<?xml version='1.0'?>\n<!DOCTYPE job_info [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
         "<job_info><JB_name>&x;</JB_name></job_info>"),
        "<!DOCTYPE a [<!ENTITY b \"bbbbbbbb\"><!ENTITY c \"&b;&b;&b;&b;\">]><a>&c;</a>",
        "",
    };
    for (const char* r : refused) {
        SCOPED_TRACE(r);
        EXPECT_THROW(SchedulerReplies::qstatJobNames(QString::fromLatin1(r)), Exception);
    }
}

TEST(SchedulerReplies, submissionRepliesNameTheJob) {
    EXPECT_EQ(QStringLiteral("42"), SchedulerReplies::sbatchJobId(QStringLiteral("Submitted batch job 42\n")));
    // The id of an array job ends at the dot: "3.1-2:1" carries the task range 1-2 with step 1,
    // and 3 is the job.
    EXPECT_EQ(QStringLiteral("3"),
              SchedulerReplies::qsubJobId(QStringLiteral("Your job-array 3.1-2:1 (\"hello\") has been submitted\n")));
    EXPECT_EQ(QStringLiteral("17"),
              SchedulerReplies::qsubJobId(QStringLiteral("Your job 17 (\"study\") has been submitted\n")));
    // An id that is absent or not a number throws, so a caller never goes on with an empty id.
    for (const char* r : {"", "sbatch: error: Batch job submission failed", "Submitted batch job x"})
        EXPECT_THROW(SchedulerReplies::sbatchJobId(QString::fromLatin1(r)), Exception) << r;
    EXPECT_THROW(SchedulerReplies::qsubJobId(QStringLiteral("Unable to run job: job rejected\n")), Exception);
}

TEST(SchedulerReplies, partitionsOfSinfo) {
    // Blanks and empty lines go, but the star that sinfo puts after the default partition stays
    // part of the name.
    EXPECT_EQ((QStringList{"debug*", "long"}), SchedulerReplies::sinfoPartitions(QStringLiteral("debug*\n long \n\n")));
    // The four figures are allocated, idle, other and total CPUs; the second is taken, so
    // 2/13/0/15 gives 13 and the fully used 8/0/0/8 gives 0.
    EXPECT_EQ((QMap<QString, int>{{"debug", 13}, {"long", 0}}),
              SchedulerReplies::sinfoPartitionCpus(QStringLiteral("debug 2/13/0/15\nlong 8/0/0/8\n")));
    // A row with fewer than four figures fails the whole reply; it is not skipped as a short qstat
    // row is.
    EXPECT_THROW(SchedulerReplies::sinfoPartitionCpus(QStringLiteral("debug 2/13\n")), Exception);
}

TEST(SchedulerNames, namesFilesAndJobIds) {
    struct Case {
        const char* text;
        bool name, file, jobId;
    };
    // The three rules differ: "12_3_4" is a good name but no job id, and ".hidden" and
    // "runs/a.xml" pass as files but not as names. "-x" fails all three, since a tool would read
    // it as an option. The entries ending in a line feed matter because a pattern closed with $
    // also matches just before a final line feed.
    const Case cases[] = {
        {"study_1.b-2", true, true, false}, {"A", true, true, false},
        {"12", true, true, true},           {"12_3", true, true, true},
        {"12.3", true, true, true},         {"12_3_4", true, true, false},
        {"runs/a.xml", false, true, false}, {"a+b.xml", false, true, false},
        {"-x", false, false, false},        {".hidden", false, true, false},
        {"a b", false, false, false},       {"a;b", false, false, false},
        {"$HOME", false, false, false},     {"", false, false, false},
        {"tab\tname", false, false, false}, {"\xc3\xa9t\xc3\xa9", false, false, false},
        {"study\n", false, false, false},   {"12\n", false, false, false},
        {"a.xml\n", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString t = QString::fromUtf8(c.text);
        // Each check returns its complaint as text, so an empty result means accepted.
        EXPECT_EQ(c.name, SchedulerNames::checkName(QStringLiteral("job name"), t).isEmpty());
        EXPECT_EQ(c.file, SchedulerNames::checkFiles({t}).isEmpty());
        EXPECT_EQ(c.jobId, SchedulerNames::checkJobId(t).isEmpty());
    }
    // The length limit from both sides: 64 characters pass, 65 do not.
    EXPECT_TRUE(SchedulerNames::checkName(QStringLiteral("job name"), QString(64, QLatin1Char('a'))).isEmpty());
    EXPECT_FALSE(SchedulerNames::checkName(QStringLiteral("job name"), QString(65, QLatin1Char('a'))).isEmpty());
}
