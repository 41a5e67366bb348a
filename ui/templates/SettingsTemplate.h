#pragma once
// One named settings template: 25 texts, kept exactly as captured. The field
// number is both the column of the template list and the line within the
// template's 25 lines of the preference file, so the order below is part of
// the file format.

#include <QList>
#include <QString>

#include <array>

namespace quillora {

struct SettingsTemplate {
    static constexpr int FieldCount = 25;

    // Field numbers, with the settings control each one stands for.
    enum Field : int {
        Name = 0,     // 登録名: the name typed into the template window
        PageX,        // 頁横サイズ
        PageY,        // 頁縦サイズ
        Rotation,     // 頁横使い: "ON" / "OFF" (Pagekaiten)
        Layout,       // 丁付設定: the layout menu's text
        Binding,      // 製本形式: "中綴じ" / "無線綴じ"
        RotaryFold,   // 輪転折: "輪転折" / empty
        BindingSide,  // 綴方向: "左綴" / "右綴"
        ClosedEdge,   // 袋: "地袋" / "天袋"
        SeihanTen,    // 余白天
        SeihanKuwae,  // 余白咬
        SeihanSayuu,  // 余白左右
        Nuritashi,    // 塗り足し
        Yokoaki,      // 横アキ
        TateAki,      // 縦アキ
        TonboTyou,    // トンボ長
        TonboHaba,    // 線幅
        DobuTate,     // ドブ幅
        Kamiatsu,     // 用紙厚
        Tune1,        // 頁調整1 .. 頁調整4
        Tune2,
        Tune3,
        Tune4,
        OmotePage,  // 頁順表
        UraPage,    // 頁順裏
    };

    std::array<QString, FieldCount> fields;

    QString& operator[](int field) { return fields.at(std::size_t(field)); }
    const QString& operator[](int field) const { return fields.at(std::size_t(field)); }
    const QString& name() const { return fields[Name]; }

    bool operator==(const SettingsTemplate&) const = default;
};

using TemplateRows = QList<SettingsTemplate>;

// The template list's column for one field: its heading and width in pixels.
struct TemplateColumn {
    const char* heading;
    int width;
};
const std::array<TemplateColumn, SettingsTemplate::FieldCount>& templateColumns();

// The fixed words of the choice fields.
namespace TemplateWord {
inline const QString On = QStringLiteral("ON");
inline const QString Off = QStringLiteral("OFF");
inline const QString SaddleStitch = QStringLiteral("中綴じ");
inline const QString PerfectBinding = QStringLiteral("無線綴じ");
inline const QString RotaryFold = QStringLiteral("輪転折");
inline const QString LeftBinding = QStringLiteral("左綴");
inline const QString RightBinding = QStringLiteral("右綴");
inline const QString FootClosed = QStringLiteral("地袋");
inline const QString HeadClosed = QStringLiteral("天袋");
}  // namespace TemplateWord

}  // namespace quillora
