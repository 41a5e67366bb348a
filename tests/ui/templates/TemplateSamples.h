#pragma once
// Templates the tests of the settings templates share.

#include "ui/templates/SettingsTemplate.h"

#include <QStringList>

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

}  // namespace quillora::samples
