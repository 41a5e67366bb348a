// EPS files turned into PDF through Ghostscript: kept once converted, made
// anew when the file changes, and never allowed to reach other files.

#include "platform/eps/EpsToPdf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quillora;

namespace {

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

const QByteArray blueBox = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 144 72\n"
                           "0 0 1 setrgbcolor 0 0 144 72 rectfill showpage\n%%EOF\n";

// Ghostscript out of reach while it lives.
class NoGhostscript {
public:
    explicit NoGhostscript(const QString& emptyFolder) : saved_(qgetenv("PATH")) { qputenv("PATH", emptyFolder.toLocal8Bit()); }
    ~NoGhostscript() { qputenv("PATH", saved_); }

private:
    QByteArray saved_;
};

}  // namespace

TEST(EpsToPdf, ConvertsOnceAndAgainWhenTheFileChanges)
{
    QTemporaryDir dir, cache, empty;
    const QString eps = dir.filePath("logo.eps");
    ASSERT_TRUE(write(eps, blueBox));
    const QString pdf = eps::toPdf(eps, cache.path());
    ASSERT_TRUE(QFile::exists(pdf));
    {
        NoGhostscript off(empty.path());
        EXPECT_EQ(eps::toPdf(eps, cache.path()), pdf);  // taken from the cache
        ASSERT_TRUE(write(eps, blueBox + "% changed\n"));
        EXPECT_THROW(eps::toPdf(eps, cache.path()), eps::ConversionError);
    }
    EXPECT_NE(eps::toPdf(eps, cache.path()), pdf);
}

TEST(EpsToPdf, RefusesWhatItCannotOrMayNotRead)
{
    QTemporaryDir dir, cache;
    const std::pair<const char*, QByteArray> cases[] = {
        {"not PostScript", "GIF89a this is no EPS file"},
        // Ghostscript's safe mode refuses to open a file outside its own.
        {"reads another file",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n(/etc/passwd) (r) file 100 string readstring pop pop\n"},
    };
    for (const auto& [what, bytes] : cases) {
        const QString eps = dir.filePath(QString::fromLatin1(what) + ".eps");
        ASSERT_TRUE(write(eps, bytes));
        EXPECT_THROW(eps::toPdf(eps, cache.path()), eps::ConversionError) << what;
    }
    EXPECT_TRUE(QDir(cache.path()).isEmpty());  // no half-written file left behind
}
