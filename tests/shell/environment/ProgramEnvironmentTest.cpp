// What the program and its tools take from the environment where they
// start, read from environments made here.
#include "shell/environment/ProgramEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quillora;

namespace {

QProcessEnvironment environment(std::initializer_list<std::pair<const char*, const char*>> variables)
{
    QProcessEnvironment env;
    for (const auto& [name, value] : variables)
        env.insert(QString::fromLatin1(name), QString::fromUtf8(value));
    return env;
}

}  // namespace

TEST(ProgramEnvironment, NothingSetIsAPlainLaunch)
{
    const host::HostOptions options = hostOptionsFrom(QProcessEnvironment());
    const host::HostOptions plain;
    EXPECT_TRUE(options.outputFolder.isEmpty());
    EXPECT_TRUE(options.openViewer);
    EXPECT_EQ(options.epsSeconds, plain.epsSeconds);
    EXPECT_TRUE(options.traceFile.isEmpty());
    EXPECT_EQ(updateServerFrom(QProcessEnvironment()), std::nullopt);
}

TEST(ProgramEnvironment, HostOptionsFromTheVariables)
{
    const host::HostOptions options = hostOptionsFrom(environment({{"PDFQUILLORA_OUTPUT_DIR", "/tmp/出力 folder"},
                                                                   {"PDFQUILLORA_NO_VIEWER", "1"},
                                                                   {"PDFQUILLORA_EPS_SECONDS", "0.5"},
                                                                   {"PDFQUILLORA_TRACE", "/tmp/trace.jsonl"}}));
    EXPECT_EQ(options.outputFolder, QString::fromUtf8("/tmp/出力 folder"));
    EXPECT_FALSE(options.openViewer);
    EXPECT_EQ(options.epsSeconds, 0.5);
    EXPECT_EQ(options.traceFile, "/tmp/trace.jsonl");
}

TEST(ProgramEnvironment, OnlyOneKeepsTheViewerShut)
{
    for (const char* value : {"", "0", "yes", "true", " 1"})
        EXPECT_TRUE(hostOptionsFrom(environment({{"PDFQUILLORA_NO_VIEWER", value}})).openViewer) << value;
}

TEST(ProgramEnvironment, EpsLimitThatIsNoUsableNumberKeepsTheDefault)
{
    // Text that is no number keeps the default here; a number out of range
    // is handed on and the converter falls back to its default.
    for (const char* value : {"", "abc", "5s"})
        EXPECT_EQ(hostOptionsFrom(environment({{"PDFQUILLORA_EPS_SECONDS", value}})).epsSeconds,
                  eps::kDefaultBaseSeconds)
            << value;
    for (const char* value : {"0", "-3", "3600", "1e9", "nan"}) {
        const double seconds = hostOptionsFrom(environment({{"PDFQUILLORA_EPS_SECONDS", value}})).epsSeconds;
        EXPECT_EQ(eps::timeLimitSeconds(0, seconds), eps::kDefaultBaseSeconds) << value;
    }
    EXPECT_EQ(eps::timeLimitSeconds(2 << 20, 0.5), 2.5);  // one more second per MiB
}

TEST(ProgramEnvironment, UpdateServerSetEvenEmptyOverridesTheBuild)
{
    EXPECT_EQ(updateServerFrom(environment({{"PDFQUILLORA_UPDATE_URL", "https://127.0.0.1:9"}})),
              QString("https://127.0.0.1:9"));
    // Set but empty: an override that turns the check off.
    EXPECT_EQ(updateServerFrom(environment({{"PDFQUILLORA_UPDATE_URL", ""}})), QString());
}
