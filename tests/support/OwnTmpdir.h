#pragma once
// The temporary folder that TMPDIR names, set for as long as the object
// lives and put back as it was afterwards, for tests of what the program
// makes there.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace quillora::testing {

class OwnTmpdir {
public:
    explicit OwnTmpdir(const QString& folder) : saved_(qgetenv("TMPDIR")), had_(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", folder.toLocal8Bit());
    }
    ~OwnTmpdir()
    {
        if (had_)
            qputenv("TMPDIR", saved_);
        else
            qunsetenv("TMPDIR");
    }
    OwnTmpdir(const OwnTmpdir&) = delete;
    OwnTmpdir& operator=(const OwnTmpdir&) = delete;

private:
    QByteArray saved_;
    bool had_;
};

}  // namespace quillora::testing
