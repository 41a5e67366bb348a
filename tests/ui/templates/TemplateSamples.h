#pragma once
// Templates the tests of the settings templates share, and the user's
// configuration folder set for a while.

#include "ui/templates/SettingsTemplate.h"

#include <QFile>
#include <QStringList>
#include <QtGlobal>

#include <map>

namespace quillora::samples {

// A template of the given texts, field 0 first; missing fields stay empty.
inline SettingsTemplate fromFields(const QStringList& values)
{
    SettingsTemplate t;
    for (int f = 0; f < SettingsTemplate::FieldCount && f < values.size(); ++f)
        t[f] = values[f];
    return t;
}

// Every field filled, the pages upright: an 8-page perfect-bound job with the
// rotary fold, bound right, closed at the head.
inline SettingsTemplate eightPage()
{
    return fromFields(
        {"八頁 無線", "148", "210", "OFF", "8ページ面付け", "無線綴じ", "輪転折", "右綴", "天袋", "12", "14", "9",
         "2",         "5",   "7",   "13",  "0.3",           "4",        "0.1",    "1",    "2",    "3",  "4",  "1,2",
         "3,4"});
}

// `t` with some of its fields changed.
inline SettingsTemplate with(SettingsTemplate t, const std::map<int, QString>& changes)
{
    for (const auto& [field, value] : changes)
        t[field] = value;
    return t;
}

// XDG_CONFIG_HOME set to `path` while the object lives, then as it was.
class ConfigHome {
public:
    explicit ConfigHome(const QString& path)
        : wasSet_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")), saved_(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path));
    }
    ~ConfigHome()
    {
        if (wasSet_)
            qputenv("XDG_CONFIG_HOME", saved_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

private:
    bool wasSet_;
    QByteArray saved_;
};

}  // namespace quillora::samples
