#pragma once
// A small tmpfs mounted on a fresh folder for as long as the object lives,
// for tests of a full or read-only disk. Mounting needs the right to mount
// (root, as in CI); where it is missing, mounted() is false and the test
// skips, saying so.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>

namespace quillora::testing {

class TinyDisk {
public:
    // `options` as for mount -o: "size=64k", "size=64k,ro", "size=64k,mode=0777".
    explicit TinyDisk(const char* options)
    {
        ok_ = dir_.isValid() && ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options) == 0;
    }
    ~TinyDisk()
    {
        if (ok_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    bool mounted() const { return ok_; }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    bool ok_ = false;
};

}  // namespace quillora::testing
