// Every test program runs with a home folder of its own, made afresh before
// main() and removed when the program ends, so that no test reads or writes
// the operator's settings, templates, file-dialog history or desktop. Every
// test program links this (see quillora_gtest and quillora_qtest), so each
// ctest entry, each GoogleTest case run on its own included, gets its own
// folders, also when entries run in parallel. Programs that a test starts
// inherit them.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

class OwnHome {
public:
    OwnHome()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillora-test-home-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            // Going on with the operator's own home is what this prevents.
            std::fprintf(stderr, "test set-up: cannot make a home folder %s: %s\n", pattern.c_str(),
                         std::strerror(errno));
            std::_Exit(1);
        }
        home_ = pattern;
        ::setenv("HOME", home_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home_ + "/.config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_ + "/.local/share").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home_ + "/.local/state").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home_ + "/.cache").c_str(), 1);
        // The desktop folder is found through the user-dirs file under the
        // configuration folder, else as Desktop under the home: both are ours.
        ::unsetenv("XDG_DESKTOP_DIR");
    }

    ~OwnHome()
    {
        // A child forked by a test ends with its own exit: the folder is the
        // parent's to remove.
        if (::getpid() != owner_)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;

private:
    std::string home_;
    pid_t owner_ = ::getpid();
};

// Made during static initialisation, before main() and before any Qt object
// can look at the environment; removed after everything main() made is gone.
const OwnHome ownHome;

}  // namespace
