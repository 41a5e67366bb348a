// EPS files turned into PDF through Ghostscript: kept once converted, in a
// folder that goes with its cache, made anew when the file changes, and
// never allowed to reach other files, the temporary folders included.

#include "platform/eps/EpsToPdf.h"
#include "tests/support/AddressSanitizer.h"
#include "tests/support/OwnTmpdir.h"
#include "tests/support/TerminalSignals.h"
#include "tests/support/TinyDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace quillora;

namespace {

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What is tested here is what a conversion produces, not how long it may
// take: on a busy machine Ghostscript alone can take longer than the
// operator's default limit, so these conversions are given ten minutes.
constexpr double kPatient = 600;

const QByteArray blueBox = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 144 72\n"
                           "0 0 1 setrgbcolor 0 0 144 72 rectfill showpage\n%%EOF\n";

// Ghostscript out of reach while it lives.
class NoGhostscript {
public:
    explicit NoGhostscript(const QString& emptyFolder) : saved_(qgetenv("PATH"))
    {
        qputenv("PATH", emptyFolder.toLocal8Bit());
    }
    ~NoGhostscript() { qputenv("PATH", saved_); }

private:
    QByteArray saved_;
};

using quillora::testing::OwnTmpdir;

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

TEST(EpsToPdf, ConvertsOnceAndAgainWhenTheFileChanges)
{
    QTemporaryDir dir, cache, empty;
    const QString eps = dir.filePath("logo.eps");
    ASSERT_TRUE(write(eps, blueBox));
    const QString pdf = eps::toPdf(eps, cache.path(), kPatient);
    ASSERT_TRUE(QFile::exists(pdf));
    {
        NoGhostscript off(empty.path());
        EXPECT_EQ(eps::toPdf(eps, cache.path(), kPatient), pdf);  // taken from the cache
        ASSERT_TRUE(write(eps, blueBox + "% changed\n"));
        EXPECT_THROW(eps::toPdf(eps, cache.path(), kPatient), eps::ConversionError);
    }
    EXPECT_NE(eps::toPdf(eps, cache.path(), kPatient), pdf);
}

TEST(EpsToPdf, RefusesWhatItCannotOrMayNotRead)
{
    QTemporaryDir dir, cache;
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"not PostScript", "GIF89a this is no EPS file", "GhostscriptでEPSを変換できません（"},
        // Ghostscript itself would make a blank page of nothing.
        {"empty", "", "ファイルが空です（0バイト）。"},
        // Ghostscript's safe mode refuses to open a file outside its own.
        {"reads another file",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n(/etc/passwd) (r) file 100 string readstring pop pop\n",
         "EPSがファイル「/etc/passwd」を読もうとしたため、変換を止めました。"},
    };
    for (const auto& c : cases) {
        const QString eps = dir.filePath(QString::fromLatin1(c.what) + ".eps");
        ASSERT_TRUE(write(eps, c.bytes));
        try {
            eps::toPdf(eps, cache.path(), kPatient);
            ADD_FAILURE() << c.what << ": converted";
        } catch (const eps::ConversionError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(c.reason)))
                << c.what << ": " << e.what();
        }
    }
    EXPECT_TRUE(QDir(cache.path()).isEmpty());  // no half-written file left behind
}

TEST(EpsToPdf, RunningAnotherFileIsStoppedNamingThatFile)
{
    // `run` reads another PostScript file and executes it: refused like any
    // other file outside the conversion's own, and told by that file's name,
    // whatever else the program left on its stack.
    QTemporaryDir dir, cache;
    const QString other = dir.filePath(QString::fromUtf8("版下 (2).ps"));
    ASSERT_TRUE(write(other, "0 0 1 setrgbcolor 0 0 10 10 rectfill\n"));
    QByteArray name = other.toUtf8();
    name.replace("(", "\\(").replace(")", "\\)");
    struct Case {
        const char* what;
        QByteArray program;
    };
    const Case cases[] = {
        {"alone", "(" + name + ") run\n"},
        {"above other strings", "(keep) (r) (" + name + ") run\n"},
    };
    for (const auto& c : cases) {
        const QString eps = dir.filePath(QStringLiteral("runs.eps"));
        ASSERT_TRUE(write(eps, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n" + c.program + "showpage\n"));
        try {
            eps::toPdf(eps, cache.path(), kPatient);
            ADD_FAILURE() << c.what << ": converted";
        } catch (const eps::ConversionError& e) {
            EXPECT_EQ(
                QString::fromUtf8(e.what()),
                QString::fromUtf8("EPSがファイル「%1」を読み込んで実行しようとしたため、変換を止めました。").arg(other))
                << c.what;
        }
    }
    EXPECT_TRUE(QDir(cache.path()).isEmpty());
}

TEST(EpsToPdf, DeletingOrRenamingAFileIsStoppedAndTheFileKept)
{
    QTemporaryDir dir, cache;
    const QString kept = dir.filePath(QString::fromUtf8("版下.txt")), moved = dir.filePath("moved.txt");
    ASSERT_TRUE(write(kept, "the customer's\n"));
    struct Case {
        const char* what;
        QByteArray program;
        const char* reason;
    };
    const Case cases[] = {
        {"delete", "(" + kept.toUtf8() + ") deletefile\n",
         "EPSがファイル「%1」を削除しようとしたため、変換を止めました。"},
        {"rename", "(" + kept.toUtf8() + ") (" + moved.toUtf8() + ") renamefile\n",
         "EPSがファイル「%1」の名前を変えようとしたため、変換を止めました。"},
    };
    for (const auto& c : cases) {
        const QString eps = dir.filePath(QString::fromLatin1(c.what) + ".eps");
        ASSERT_TRUE(write(eps, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n" + c.program +
                                   "0 0 1 setrgbcolor 0 0 10 10 rectfill showpage\n"));
        try {
            eps::toPdf(eps, cache.path(), kPatient);
            ADD_FAILURE() << c.what << ": converted";
        } catch (const eps::ConversionError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.reason).arg(kept)) << c.what;
        }
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.what;
        EXPECT_EQ(file.readAll(), "the customer's\n") << c.what;
        EXPECT_FALSE(QFileInfo::exists(moved)) << c.what;
    }
}

TEST(EpsToPdf, TheCacheFolderIsMadeAtTheFirstConversionAndGoesWithTheCache)
{
    QTemporaryDir dir, temp;
    const QString eps = dir.filePath("logo.eps");
    ASSERT_TRUE(write(eps, blueBox));
    OwnTmpdir own(temp.path());
    {
        eps::Cache cache;
        EXPECT_TRUE(cache.folder().isEmpty());
        EXPECT_TRUE(entries(temp.path()).isEmpty());  // nothing until a file is converted
        const QString pdf = cache.toPdf(eps, kPatient);
        ASSERT_FALSE(cache.folder().isEmpty());
        EXPECT_EQ(QFileInfo(cache.folder()).absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
        EXPECT_EQ(QFileInfo(pdf).absolutePath(), cache.folder());
        EXPECT_EQ(cache.toPdf(eps, kPatient), pdf);  // kept

        // Emptied, it converts anew into a new folder.
        const QString first = cache.folder();
        cache.clear();
        EXPECT_FALSE(QFileInfo::exists(first));
        EXPECT_TRUE(cache.folder().isEmpty());
        EXPECT_TRUE(QFileInfo::exists(cache.toPdf(eps, kPatient)));
        EXPECT_EQ(entries(temp.path()).size(), 1);
    }
    EXPECT_TRUE(entries(temp.path()).isEmpty()) << entries(temp.path()).join(' ').toStdString();
}

// A temporary folder that cannot be made is told naming the folder it was
// to go into and what stands in the way, in the operator's language, for
// the cache's folder as for Ghostscript's.
TEST(EpsToPdf, ATemporaryFolderThatCannotBeMadeIsToldWhy)
{
    QTemporaryDir dir;
    const QString eps = dir.filePath("logo.eps");
    ASSERT_TRUE(write(eps, blueBox));
    ASSERT_TRUE(write(dir.filePath("a-file"), "not a folder"));
    struct Case {
        QString tmpdir;
        QString cause;
    };
    const QString missing = dir.filePath("missing"), file = dir.filePath("a-file");
    for (const Case& c :
         {Case{missing, "「" + missing + "」に作れません: このフォルダがありません。"},
          Case{missing + "/deeper",
               "「" + missing + "/deeper」に作れません: 「" + missing + "」: このフォルダがありません。"},
          Case{file, "「" + file + "」に作れません: 「" + file + "」はフォルダではなくファイルです。"}}) {
        SCOPED_TRACE(c.tmpdir.toStdString());
        OwnTmpdir own(c.tmpdir);
        eps::Cache cache;
        try {
            cache.toPdf(eps, kPatient);
            ADD_FAILURE() << "converted without a temporary folder";
        } catch (const eps::ConversionError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), "変換したEPSを置く一時フォルダを" + c.cause);
        }
        try {
            eps::toPdf(eps, dir.path(), kPatient);
            ADD_FAILURE() << "converted without a temporary folder";
        } catch (const eps::ConversionError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), "EPSを変換する一時フォルダを" + c.cause);
        }
    }
}

// A temporary disk that fills up while Ghostscript writes is told as a full
// disk in the operator's language, naming the temporary folder, instead of
// Ghostscript's English report, even where Ghostscript freed room again
// before it ended; the conversion leaves nothing behind. Little room left is
// no evidence by itself: a file that fails for a cause of its own on a
// nearly full disk is told by that cause, and a refusal comes before all.
TEST(EpsToPdf, AFullTemporaryDiskIsToldAsSuch)
{
    QTemporaryDir dir;
    // Lines between random points: a PDF that does not shrink, of about
    // 120 KB for 20000 lines.
    const auto lines = [](int count) {
        return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 144 72\n1 1 " + QByteArray::number(count) +
               " { pop rand 144 mod rand 72 mod moveto rand 144 mod rand 72 mod lineto } for stroke showpage\n";
    };
    // An image of random colours, whose scratch files and the PDF put
    // together from them at the end do not both fit on an empty 1 MiB disk.
    // Ghostscript reports only a failure in closing its output, exits with
    // 0 and deletes its scratch files before it ends: the disk it filled for
    // a few milliseconds shows most of its room again.
    const QByteArray noise = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 144 144\n"
                             "/s 1200 string def 144 144 scale 400 400 8 [400 0 0 400 0 0] "
                             "{ 0 1 s length 1 sub { s exch rand 256 mod put } for s } false 3 colorimage showpage\n";
    // An image whose compressed data is damaged: an I/O error in reading
    // the file, not in writing anything.
    const QByteArray damaged = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 64 64\n"
                               "64 64 scale 64 64 8 [64 0 0 64 0 0] currentfile /FlateDecode filter image\n" +
                               QByteArray("damaged ").repeated(200) + "\nshowpage\n";
    const QString written = dir.filePath("written.txt"), kept = dir.filePath("kept.txt");
    ASSERT_TRUE(write(kept, "the customer's\n"));
    struct Case {
        const char* what;
        int freeKiB;
        QByteArray bytes;
        QString reason;  // empty: converts
        bool startOnly = false;
    };
    const QString full = QString::fromUtf8("EPSを一時フォルダ「%1」で変換できません: ディスクの空き容量が足りません。");
    const Case cases[] = {
        {"a small sound EPS", 160, blueBox, {}},
        {"an undefined operator", 160, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\nnosuchoperator showpage\n",
         QString::fromUtf8("GhostscriptでEPSを変換できません（Error: /undefined in nosuchoperator"), true},
        {"a file written", 160,
         "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n(" + written.toUtf8() +
             ") (w) file dup (written) writestring closefile showpage\n",
         QString::fromUtf8("EPSがファイル「%1」に書き込もうとしたため、変換を止めました。").arg(written)},
        {"a PDF larger than the room", 160, lines(60000), full},
        {"almost no room", 16, lines(20000), full},
        {"a damaged image", 160, damaged,
         QString::fromUtf8("GhostscriptでEPSを変換できません（Error: /ioerror in --image--"), true},
        {"a PDF larger than an empty disk", 1024, noise, full},  // the filler is empty
        // The refused delete is an I/O error, and with so little room
        // Ghostscript fails to close its output as well.
        {"a delete refused", 4,
         "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n(" + kept.toUtf8() +
             ") deletefile\n0 0 1 setrgbcolor 0 0 10 10 rectfill showpage\n",
         QString::fromUtf8("EPSがファイル「%1」を削除しようとしたため、変換を止めました。").arg(kept)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quillora::testing::TinyDisk disk("size=1m");
        if (!disk.mounted())
            GTEST_SKIP() << "mounting a small disk needs the right to mount (root, as in CI)";
        ASSERT_TRUE(write(disk.path() + "/filler", QByteArray((1024 - c.freeKiB) * 1024, '\0')));
        const QString eps = dir.filePath("file.eps");
        ASSERT_TRUE(write(eps, c.bytes));
        OwnTmpdir own(disk.path());
        eps::Cache cache;
        try {
            cache.toPdf(eps, kPatient);
            EXPECT_TRUE(c.reason.isEmpty()) << "converted";
        } catch (const eps::ConversionError& e) {
            const QString reason = QString::fromUtf8(e.what()), expected = QString(c.reason).replace("%1", disk.path());
            if (c.startOnly)
                EXPECT_TRUE(reason.startsWith(expected)) << e.what();
            else
                EXPECT_EQ(reason.toStdString(), expected.toStdString());
        }
        cache.clear();
        EXPECT_EQ(entries(disk.path()), QStringList{"filler"});
        EXPECT_FALSE(QFileInfo::exists(written));
    }
}

// Ghostscript 10.00 reports a write that fails while it closes its output
// in one line and still exits with 0, leaving a cut-off file. A real
// Ghostscript does that only when the disk fills within the last few KiB of
// the file (for the 20000 lines above, with 120 to 127 KiB free), too narrow
// a window for a test to aim at, so a stand-in reports it as Ghostscript does.
// Where Ghostscript filled the disk with a scratch file it had already
// deleted, the room comes back the instant it closes the file, far sooner
// than any look at the disk while it runs: the stand-in does so.
TEST(EpsToPdf, AnOutputGhostscriptCouldNotFinishIsNotKept)
{
    QTemporaryDir dir, bin;
    const QString fake = bin.filePath("gs");
    const QString eps = dir.filePath("logo.eps");
    ASSERT_TRUE(write(eps, blueBox));
    struct Case {
        const char* what;
        int freeKiB;
        QString reason;
        QByteArray work;  // what the stand-in does before it reports
    };
    const QString full = QString::fromUtf8("EPSを一時フォルダ「%1」で変換できません: ディスクの空き容量が足りません。");
    const Case cases[] = {
        // An I/O error on a full disk: the disk filled.
        {"nearly full", 16, full, {}},
        // With room to spare, the disk did not fill: Ghostscript's words.
        {"roomy",
         1024,
         QString::fromUtf8("GhostscriptでEPSを変換できません（GPL Ghostscript 10.00.0: ERROR: ioerror (-12) on "
                           "closing pdfwrite device.）。"),
         {}},
        // A scratch file in Ghostscript's own folder, there from the start
        // and deleted while Ghostscript holds it, fills the disk; closed, it
        // gives all its room back at once.
        {"filled and freed at once", 1024, full,
         "perl -e 'open(my $f, \">\", $ARGV[0]) or die; select(undef, undef, undef, 0.3); unlink($ARGV[0]);"
         " my $b = \"\\0\" x 65536; 1 while syswrite($f, $b); close($f)' \"$TMPDIR/gs_scratch\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quillora::testing::TinyDisk disk("size=2m");
        if (!disk.mounted())
            GTEST_SKIP() << "mounting a small disk needs the right to mount (root, as in CI)";
        ASSERT_TRUE(write(disk.path() + "/filler", QByteArray((2048 - c.freeKiB) * 1024, '\0')));
        QFile::remove(fake);
        ASSERT_TRUE(write(
            fake, "#!/bin/sh\nPATH=/usr/bin:/bin\n"
                  "for a; do case \"$a\" in -sOutputFile=*) out=\"${a#-sOutputFile=}\";; esac; done\n"
                  "printf '%%PDF-1.7\\n1 0 obj\\n' > \"$out\"\n" +
                      c.work + "echo 'GPL Ghostscript 10.00.0: ERROR: ioerror (-12) on closing pdfwrite device.'\n"));
        ASSERT_TRUE(QFile::setPermissions(fake, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        OwnTmpdir own(disk.path());
        NoGhostscript real(bin.path());  // the stand-in in its place
        eps::Cache cache;
        try {
            cache.toPdf(eps, kPatient);
            ADD_FAILURE() << "a cut-off PDF was kept";
        } catch (const eps::ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), QString(c.reason).replace("%1", disk.path()).toStdString());
        }
        cache.clear();
        EXPECT_EQ(entries(disk.path()), QStringList{"filler"});
    }
}

// Ghostscript ended by a signal (killed for want of memory, say, or
// crashed) is told by that signal, whatever it printed before; a signal
// without a name by its number alone. A stand-in ends itself so.
TEST(EpsToPdf, GhostscriptEndedByASignalIsToldByThatSignal)
{
    QTemporaryDir dir, bin, cache;
    const QString eps = dir.filePath("logo.eps");
    ASSERT_TRUE(write(eps, blueBox));
    struct Case {
        const char* signal;
        const char* reason;
    };
    const Case cases[] = {
        {"KILL", "シグナル9（SIGKILL）で終了しました"},
        {"TERM", "シグナル15（SIGTERM）で終了しました"},
        {"40", "シグナル40で終了しました"},  // a real-time signal
    };
    const QString fake = bin.filePath("gs");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        QFile::remove(fake);
        ASSERT_TRUE(
            write(fake, QByteArray("#!/bin/sh\necho 'GPL Ghostscript 10.00.0: at work'\nkill -") + c.signal + " $$\n"));
        ASSERT_TRUE(QFile::setPermissions(fake, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        NoGhostscript real(bin.path());  // the stand-in in its place
        try {
            eps::toPdf(eps, cache.path(), kPatient);
            ADD_FAILURE() << "converted";
        } catch (const eps::ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), "GhostscriptでEPSを変換できません（" + std::string(c.reason) + "）。");
        }
        EXPECT_TRUE(QDir(cache.path()).isEmpty());
    }
}

TEST(EpsToPdf, ReachesNothingOutsideItsOwnTemporaryFolder)
{
    // Ghostscript's safe mode lets a program write and read in the temporary
    // folder it is given: the system's, or the one TMPDIR names.
    QTemporaryDir dir, cache, programTemp;
    QTemporaryDir systemTemp(QStringLiteral("/tmp/quillora-eps-test-XXXXXX"));
    ASSERT_TRUE(systemTemp.isValid());
    const QByteArray savedTmpdir = qgetenv("TMPDIR");
    const bool hadTmpdir = qEnvironmentVariableIsSet("TMPDIR");
    const QString unique = QStringLiteral("quillora-eps-probe-%1").arg(QCoreApplication::applicationPid());
    for (const bool ownTmpdir : {false, true}) {
        if (ownTmpdir)
            qputenv("TMPDIR", programTemp.path().toLocal8Bit());
        else
            qunsetenv("TMPDIR");
        const QString temp = QDir::tempPath();  // the program's temporary folder
        // Another program's file there, which the EPS must not read either.
        const QString secret = QDir(temp).filePath(unique + QStringLiteral("-secret"));
        ASSERT_TRUE(write(secret, "kept by another program\n"));
        struct Attempt {
            QString target;
            const char* mode;
            const char* reason;
        };
        const Attempt attempts[] = {
            {systemTemp.filePath(QStringLiteral("f")), "w",
             "EPSがファイル「%1」に書き込もうとしたため、変換を止めました。"},
            {QDir(temp).filePath(unique), "w", "EPSがファイル「%1」に書き込もうとしたため、変換を止めました。"},
            {QDir(temp).filePath(QString::fromUtf8("版下.txt")), "a",
             "EPSがファイル「%1」に書き込もうとしたため、変換を止めました。"},
            {secret, "r", "EPSがファイル「%1」を読もうとしたため、変換を止めました。"},
        };
        for (const auto& a : attempts) {
            const std::string what = (temp + " → " + a.target + " " + a.mode).toStdString();
            const QString eps = dir.filePath(QStringLiteral("attempt.eps"));
            const QByteArray use =
                a.mode[0] == 'r' ? "100 string readstring pop pop\n" : "dup (written) writestring closefile\n";
            ASSERT_TRUE(write(eps, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n(" + a.target.toUtf8() + ") (" +
                                       a.mode + ") file " + use));
            try {
                eps::toPdf(eps, cache.path(), kPatient);
                ADD_FAILURE() << what << ": converted";
            } catch (const eps::ConversionError& e) {
                EXPECT_EQ(std::string(e.what()), QString::fromUtf8(a.reason).arg(a.target).toStdString()) << what;
            }
            if (a.target != secret) {
                EXPECT_FALSE(QFileInfo::exists(a.target)) << what;
                QFile::remove(a.target);
            }
        }
        QFile::remove(secret);
        // A file of Ghostscript's own making lands in the conversion's
        // folder, which goes with it.
        const QString eps = dir.filePath(QStringLiteral("tempfile.eps"));
        ASSERT_TRUE(write(eps, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n"
                               "null (w) .tempfile dup (written) writestring closefile pop\n"
                               "0 0 1 setrgbcolor 0 0 10 10 rectfill showpage\n"));
        EXPECT_TRUE(QFileInfo::exists(eps::toPdf(eps, cache.path(), kPatient)));
        if (ownTmpdir) {
            EXPECT_TRUE(QDir(programTemp.path()).isEmpty())
                << QDir(programTemp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
        }
    }
    if (hadTmpdir)
        qputenv("TMPDIR", savedTmpdir);
    else
        qunsetenv("TMPDIR");
    EXPECT_TRUE(QDir(systemTemp.path()).isEmpty());
}

// Under the address sanitizer, freed memory is held back from reuse for a
// while, and the peak grows with all that was freed.
#if defined(QUILLORA_ADDRESS_SANITIZER)
constexpr bool kPeakTells = false;
#else
constexpr bool kPeakTells = true;
#endif

// An EPS that prints a great deal before it fails: the conversion keeps the
// beginning and the end of the output, not all of it, and still reads the
// reason from the report at its end. In a child process of its own, whose peak
// memory is this conversion's.
TEST(EpsToPdfDeathTest, WhatAnEpsPrintsIsKeptWithinABound)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir, cache;
    const QString eps = dir.filePath("talking.eps");
    // 128 MiB of output, then a file it may not read.
    ASSERT_TRUE(write(eps, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n"
                           "/s 65536 string def 1 1 2048 { pop s print } for\n"
                           "(/etc/passwd) (r) file 100 string readstring pop pop showpage\n"));
    EXPECT_EXIT(
        {
            const auto peakKiB = [] {
                struct rusage usage {};
                ::getrusage(RUSAGE_SELF, &usage);
                return usage.ru_maxrss;
            };
            const long before = peakKiB();
            try {
                eps::toPdf(eps, cache.path(), kPatient);
                std::fputs("converted", stderr);
            } catch (const eps::ConversionError& e) {
                std::fputs(e.what(), stderr);
            }
            std::fprintf(stderr, "\npeak grew by %ld MiB\n", (peakKiB() - before) / 1024);
            std::_Exit(!kPeakTells || peakKiB() - before < 64 * 1024 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "EPSがファイル「/etc/passwd」を読もうとしたため、変換を止めました。\npeak grew by [0-9]+ MiB");
    if (!kPeakTells)
        GTEST_SKIP() << "the reason was read from the kept end, but the peak memory says nothing here: the address "
                        "sanitizer holds freed memory back from reuse (its quarantine)";
}

// Ghostscript runs in a process group of its own: the Ctrl+C that a
// terminal sends to the program's whole group reaches the program alone,
// which decides what a stop does (and ends Ghostscript itself where it
// stops). The conversion under way goes on and ends as it would have.
TEST(EpsToPdfDeathTest, ASignalToTheProgramsGroupDoesNotReachGhostscript)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir, cache;
    const QString eps = dir.filePath("slow.eps");
    // Half a second of Ghostscript's time.
    ASSERT_TRUE(write(eps, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 144 72\n"
                           "usertime 500 add { dup usertime lt { exit } if } loop pop 0 0 144 72 rectfill showpage\n"));
    EXPECT_EXIT(
        {
            // The program leads its group, as a terminal's foreground job
            // does, and notes the signal, as its own handler does (a handler
            // is not inherited by what it starts).
            ::setpgid(0, 0);
            struct sigaction noted {};
            noted.sa_handler = [](int) {};
            ::sigaction(SIGINT, &noted, nullptr);
            const QString busy = cache.path();
            std::thread([busy] {
                while (quillora::testing::processesNaming(busy).isEmpty())
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ::kill(0, SIGINT);  // Ctrl+C, while Ghostscript is at work
            }).detach();
            try {
                eps::toPdf(eps, busy, kPatient);
                std::_Exit(0);
            } catch (const eps::ConversionError& e) {
                std::fputs(e.what(), stderr);
                std::_Exit(1);
            }
        },
        ::testing::ExitedWithCode(0), "");
}
