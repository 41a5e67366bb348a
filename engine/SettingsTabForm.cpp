/*
 * Describes the settings tab as data: one table row per control, giving its kind, enclosing group
 * box, box in window coordinates, caption or start text, focus number, tooltip and start state,
 * plus the item texts of the two popup menus that rows point at. Each of the three lists is built
 * once, on first use, and handed out by const reference, so every caller reads the same rows. Each
 * group box comes before the controls it encloses, and the radio buttons come in pairs that name
 * each other.
 */
#include "engine/SettingsTabForm.h"

namespace quillora::SettingsTab {

// Items of the ruvuvora menu in row order: row 0 is "…", the row the menu starts on, rows 1 to 3
// the 2-, 4- and 8-page layouts, rows 4 and 5 the three- and four-panel folds. A row number taken
// from that menu indexes this list, so inserting an entry anywhere but at the end changes what
// every later row number means.
const QStringList& layoutMenuTexts()
{
    // A function-local static: constructed on the first call, once only even when first calls run
    // concurrently, as the language guarantees, and destroyed at program exit, so the returned
    // reference stays valid for the program's life.
    static const QStringList texts{
        QStringLiteral("…"),
        QStringLiteral("2ページ面付け"),
        QStringLiteral("4ページ面付け"),
        QStringLiteral("8ページ面付け"),
        QStringLiteral("3面付け（巻き・Z折）"),
        QStringLiteral("4面付け（観音・蛇腹）"),
    };
    return texts;
}

// Items of PopupMenu2 in row order: row 0 is "…", where the menu starts; each later row is a
// format name followed by width × height in mm in full-width brackets, the A series A6 to A3, the
// B series B6 to B3, then two small formats.
const QStringList& presetMenuTexts()
{
    // The same static pattern as the layout menu; every size is width before height, and only the
    // business card (91×55) is wider than it is tall.
    static const QStringList texts{
        QStringLiteral("…"),
        QStringLiteral("A6（105×148）"),
        QStringLiteral("A5（148×210）"),
        QStringLiteral("A4（210×297）"),
        QStringLiteral("A3（297×420）"),
        QStringLiteral("B6（128×182）"),
        QStringLiteral("B5（182×257）"),
        QStringLiteral("B4（257×364）"),
        QStringLiteral("B3（364×515）"),
        QStringLiteral("名刺（91×55）"),
        QStringLiteral("はがき（100×148）"),
    };
    return texts;
}

// clang-format off
const ControlTable& table()
{
    using namespace names;
    using K = ControlKind;
    // Built once, by this lambda, on the first call. Rows use designated initializers, which must
    // name fields in the order the row type declares them; any field left out takes the value the
    // type gives an omitted member. Children's focus numbers start again at 0 inside each group
    // box, while group boxes and top-level controls take numbers from 11 to 36; the table runs in
    // layout order, not focus order. Three radio pairs name each other as radioPartner, the first
    // of each checked: Nakatoji, Hidaritoji and Chibukuro.
    static const ControlTable table = [] {
        // The three alignment items (left, centre, right) shared by PS1 to PS4, which all start on
        // the first. Those four menus start disabled, as do RintenOri, Yokoaki, DobuTate,
        // kamiatsu, Tune1 to Tune4, omotePage, uraPage, setyou and PushButton12; these are the
        // only rows that set enabled to false.
        const QStringList align{QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")};
        // Boxes are window coordinates; fonts are 12 pixels unless given.
        ControlTable t{
            {.name = GroupBox3, .kind = K::GroupBox, .box = {410, 36, 200, 115}, .text = "ページ仕上りサイズ", .focus = 11},
            {.name = PopupMenu2, .kind = K::PopupMenu, .parent = GroupBox3, .box = {452, 60, 150, 20}, .focus = 0, .items = presetMenuTexts(), .index = 0},
            {.name = StaticText3, .kind = K::Label, .parent = GroupBox3, .box = {422, 60, 30, 20}, .text = "定型", .focus = 1},
            {.name = PageX, .kind = K::TextField, .parent = GroupBox3, .box = {439, 90, 40, 22}, .text = "0", .focus = 2},
            {.name = PageY, .kind = K::TextField, .parent = GroupBox3, .box = {532, 90, 40, 22}, .text = "0", .focus = 3},
            {.name = StaticText2, .kind = K::Label, .parent = GroupBox3, .box = {422, 91, 20, 20}, .text = "横", .focus = 4},
            {.name = StaticText4, .kind = K::Label, .parent = GroupBox3, .box = {483, 91, 30, 20}, .text = "mm", .focus = 5, .font = 10},
            {.name = StaticText5, .kind = K::Label, .parent = GroupBox3, .box = {515, 92, 20, 20}, .text = "縦", .focus = 6},
            {.name = StaticText6, .kind = K::Label, .parent = GroupBox3, .box = {576, 92, 30, 20}, .text = "mm", .focus = 7, .font = 10},
            {.name = PushButton9, .kind = K::PushButton, .parent = GroupBox3, .box = {516, 119, 80, 22}, .text = "縦横反転", .focus = 8},
            {.name = Pagekaiten, .kind = K::CheckBox, .parent = GroupBox3, .box = {420, 120, 80, 20}, .text = "ページ右90°", .focus = 9, .font = 10, .visible = false},
            {.name = GroupBox4, .kind = K::GroupBox, .box = {410, 159, 200, 50}, .text = "丁付設定", .focus = 12},
            {.name = ruvuvora, .kind = K::PopupMenu, .parent = GroupBox4, .box = {466, 181, 124, 20}, .focus = 0, .items = layoutMenuTexts(), .index = 0},
            {.name = StaticText7, .kind = K::Label, .parent = GroupBox4, .box = {423, 184, 30, 16}, .text = "片面", .focus = 1},
            {.name = GroupBox5, .kind = K::GroupBox, .box = {410, 216, 200, 50}, .text = "製本形式", .focus = 13},
            {.name = Nakatoji, .kind = K::RadioButton, .parent = GroupBox5, .box = {414, 240, 60, 18}, .text = "中綴じ", .focus = 0, .checked = true, .radioPartner = Musentoji},
            {.name = Musentoji, .kind = K::RadioButton, .parent = GroupBox5, .box = {475, 240, 70, 18}, .text = "無線綴じ", .focus = 1, .radioPartner = Nakatoji},
            {.name = RintenOri, .kind = K::CheckBox, .parent = GroupBox5, .box = {545, 239, 61, 20}, .text = "輪転折", .focus = 2, .enabled = false},
            {.name = Canvas1, .kind = K::Canvas, .box = {40, 40, 340, 270}, .focus = 14},
            {.name = GroupBox8, .kind = K::GroupBox, .box = {30, 313, 360, 190}, .text = "版面設計", .focus = 15},
            {.name = StaticText11, .kind = K::Label, .parent = GroupBox8, .box = {40, 337, 50, 18}, .text = "製版余白", .focus = 0, .tooltip = "仕上りサイズの周囲にトンボを描画する余白部分です。"},
            {.name = StaticText14, .kind = K::Label, .parent = GroupBox8, .box = {97, 337, 20, 18}, .text = "天", .focus = 3, .tooltip = "図面の上側の製版余白。印刷機の刷版咬尻側です。"},
            {.name = SeihanTen, .kind = K::TextField, .parent = GroupBox8, .box = {113, 336, 40, 20}, .text = "10", .focus = 6, .tooltip = "図面の上側の製版余白。印刷機の刷版咬尻側です。"},
            {.name = StaticText18, .kind = K::Label, .parent = GroupBox8, .box = {155, 337, 30, 18}, .text = "mm", .focus = 10},
            {.name = StaticText15, .kind = K::Label, .parent = GroupBox8, .box = {187, 337, 20, 18}, .text = "咬", .focus = 4, .tooltip = "図面の下側の製版余白です。印刷機の刷版咬方向です。"},
            {.name = SeihanKuwae, .kind = K::TextField, .parent = GroupBox8, .box = {205, 336, 40, 20}, .text = "10", .focus = 7, .tooltip = "図面の下側の製版余白です。印刷機の刷版咬方向です。"},
            {.name = StaticText19, .kind = K::Label, .parent = GroupBox8, .box = {246, 337, 30, 18}, .text = "mm", .focus = 11},
            {.name = StaticText16, .kind = K::Label, .parent = GroupBox8, .box = {287, 337, 30, 18}, .text = "左右", .focus = 5, .tooltip = "図面の左右の製版余白です。左右とも同じだけ余白がつきます。"},
            {.name = SeihanSayuu, .kind = K::TextField, .parent = GroupBox8, .box = {315, 336, 40, 20}, .text = "10", .focus = 8, .tooltip = "図面の左右の製版余白です。左右とも同じだけ余白がつきます。"},
            {.name = StaticText17, .kind = K::Label, .parent = GroupBox8, .box = {357, 337, 30, 18}, .text = "mm", .focus = 9},
            {.name = StaticText12, .kind = K::Label, .parent = GroupBox8, .box = {40, 363, 50, 18}, .text = "塗り足し", .focus = 1, .tooltip = "仕上りサイズの周囲の塗り足し"},
            {.name = Nuritashi, .kind = K::TextField, .parent = GroupBox8, .box = {92, 362, 40, 20}, .text = "3", .focus = 14, .tooltip = "仕上りサイズの周囲の塗り足し"},
            {.name = StaticText24, .kind = K::Label, .parent = GroupBox8, .box = {134, 363, 30, 18}, .text = "mm", .focus = 18},
            {.name = StaticText21, .kind = K::Label, .parent = GroupBox8, .box = {166, 363, 35, 18}, .text = "横アキ", .focus = 12, .tooltip = "左右のページ間のアキを指定します。"},
            {.name = Yokoaki, .kind = K::TextField, .parent = GroupBox8, .box = {205, 362, 40, 20}, .text = "6", .focus = 15, .tooltip = "左右のページ間のアキを指定します。", .enabled = false},
            {.name = StaticText25, .kind = K::Label, .parent = GroupBox8, .box = {246, 363, 30, 18}, .text = "mm", .focus = 19},
            {.name = StaticText22, .kind = K::Label, .parent = GroupBox8, .box = {278, 363, 35, 18}, .text = "縦アキ", .focus = 13, .tooltip = "上下のページ間のアキを指定します。"},
            {.name = TateAki, .kind = K::TextField, .parent = GroupBox8, .box = {315, 362, 40, 20}, .text = "6", .focus = 16, .tooltip = "上下のページ間のアキを指定します。"},
            {.name = StaticText23, .kind = K::Label, .parent = GroupBox8, .box = {357, 364, 30, 18}, .text = "mm", .focus = 17},
            {.name = StaticText30, .kind = K::Label, .parent = GroupBox8, .box = {40, 390, 50, 18}, .text = "トンボ長", .focus = 22, .tooltip = "角トンボ及び折トンボの設定をします。"},
            {.name = TonboTyou, .kind = K::TextField, .parent = GroupBox8, .box = {92, 388, 40, 20}, .text = "15", .focus = 23, .tooltip = "角トンボ及び折トンボの設定をします。"},
            {.name = StaticText32, .kind = K::Label, .parent = GroupBox8, .box = {134, 390, 30, 18}, .text = "mm", .focus = 24},
            {.name = StaticText33, .kind = K::Label, .parent = GroupBox8, .box = {175, 390, 30, 18}, .text = "線幅", .focus = 25, .tooltip = "トンボの太さを指定します。"},
            {.name = TonboHaba, .kind = K::TextField, .parent = GroupBox8, .box = {205, 388, 40, 20}, .text = "0.2", .focus = 26, .tooltip = "トンボの太さを指定します。"},
            {.name = StaticText34, .kind = K::Label, .parent = GroupBox8, .box = {247, 390, 30, 18}, .text = "pt", .focus = 27},
            {.name = StaticText13, .kind = K::Label, .parent = GroupBox8, .box = {279, 390, 30, 18}, .text = "ドブ幅", .focus = 2, .tooltip = "センター位置のドブを指定します。ページ数が奇数の場合には指定できません。"},
            {.name = DobuTate, .kind = K::TextField, .parent = GroupBox8, .box = {315, 389, 40, 20}, .text = "0", .focus = 20, .tooltip = "左右のページ間のドブを指定します。", .enabled = false},
            {.name = StaticText27, .kind = K::Label, .parent = GroupBox8, .box = {357, 391, 30, 18}, .text = "mm", .focus = 21},
            {.name = StaticText8, .kind = K::Label, .parent = GroupBox8, .box = {39, 416, 50, 18}, .text = "用紙厚", .focus = 28, .tooltip = "用紙の厚みを指定して下さい。"},
            {.name = kamiatsu, .kind = K::TextField, .parent = GroupBox8, .box = {92, 414, 40, 20}, .text = "0", .focus = 29, .tooltip = "用紙の厚みを指定して下さい。", .enabled = false},
            {.name = StaticText9, .kind = K::Label, .parent = GroupBox8, .box = {134, 415, 30, 18}, .text = "mm", .focus = 30},
            {.name = StaticText10, .kind = K::Label, .parent = GroupBox8, .box = {164, 417, 55, 18}, .text = "折頁調整", .focus = 31, .tooltip = "頁サイズから入力した数値分、縮めます。"},
            {.name = Tune1, .kind = K::TextField, .parent = GroupBox8, .box = {220, 415, 30, 20}, .text = "0", .focus = 32, .tooltip = "左から1頁目を頁サイズから入力した数値分、縮めます。", .enabled = false},
            {.name = Tune2, .kind = K::TextField, .parent = GroupBox8, .box = {255, 415, 30, 20}, .text = "0", .focus = 33, .tooltip = "左から2頁目を頁サイズから入力した数値分、縮めます。", .enabled = false},
            {.name = Tune3, .kind = K::TextField, .parent = GroupBox8, .box = {290, 415, 30, 20}, .text = "0", .focus = 34, .tooltip = "左から3頁目を頁サイズから入力した数値分、縮めます。", .enabled = false},
            {.name = Tune4, .kind = K::TextField, .parent = GroupBox8, .box = {325, 415, 30, 20}, .text = "0", .focus = 35, .tooltip = "左から4頁目を頁サイズから入力した数値分、縮めます。", .enabled = false},
            {.name = StaticText20, .kind = K::Label, .parent = GroupBox8, .box = {357, 416, 30, 18}, .text = "mm", .focus = 36},
            {.name = StaticText31, .kind = K::Label, .parent = GroupBox8, .box = {38, 448, 85, 18}, .text = "折頁貼込み揃え", .focus = 45, .tooltip = "折製本の貼り込み位置の調整をします。"},
            {.name = PS1, .kind = K::PopupMenu, .parent = GroupBox8, .box = {131, 446, 50, 20}, .focus = 41, .enabled = false, .items = align, .index = 0},
            {.name = PS2, .kind = K::PopupMenu, .parent = GroupBox8, .box = {195, 446, 50, 20}, .focus = 42, .enabled = false, .items = align, .index = 0},
            {.name = PS3, .kind = K::PopupMenu, .parent = GroupBox8, .box = {260, 446, 50, 20}, .focus = 43, .enabled = false, .items = align, .index = 0},
            {.name = PS4, .kind = K::PopupMenu, .parent = GroupBox8, .box = {325, 446, 50, 20}, .focus = 44, .enabled = false, .items = align, .index = 0},
            {.name = StaticText26, .kind = K::Label, .parent = GroupBox8, .box = {39, 478, 50, 18}, .text = "頁順　表：", .focus = 37, .tooltip = "表頁順を左からカンマで区切って入力します。"},
            {.name = omotePage, .kind = K::TextField, .parent = GroupBox8, .box = {92, 476, 110, 20}, .focus = 38, .tooltip = "表頁順を左からカンマで区切って入力します。", .enabled = false},
            {.name = StaticText28, .kind = K::Label, .parent = GroupBox8, .box = {214, 477, 50, 18}, .text = "頁順　裏：", .focus = 39, .tooltip = "裏頁順を左からカンマで区切って入力します。"},
            {.name = uraPage, .kind = K::TextField, .parent = GroupBox8, .box = {267, 475, 110, 20}, .focus = 40, .tooltip = "裏頁順を左からカンマで区切って入力します。", .enabled = false},
            {.name = PushButton10, .kind = K::PushButton, .box = {410, 471, 200, 30}, .text = "面付設定保存・読込", .focus = 16, .wideButton = true},
            {.name = GroupBox6, .kind = K::GroupBox, .box = {410, 273, 200, 50}, .text = "綴方向", .focus = 18},
            {.name = Hidaritoji, .kind = K::RadioButton, .parent = GroupBox6, .box = {425, 297, 60, 18}, .text = "左綴", .focus = 0, .checked = true, .radioPartner = Migitoji},
            {.name = Migitoji, .kind = K::RadioButton, .parent = GroupBox6, .box = {520, 297, 60, 18}, .text = "右綴", .focus = 1, .radioPartner = Hidaritoji},
            {.name = GroupBox7, .kind = K::GroupBox, .box = {410, 330, 200, 50}, .text = "袋", .focus = 19},
            {.name = Chibukuro, .kind = K::RadioButton, .parent = GroupBox7, .box = {425, 353, 60, 18}, .text = "地袋", .focus = 0, .checked = true, .radioPartner = Tenbukuro},
            {.name = Tenbukuro, .kind = K::RadioButton, .parent = GroupBox7, .box = {520, 353, 60, 18}, .text = "天袋", .focus = 1, .radioPartner = Chibukuro},
            {.name = StaticText35, .kind = K::Label, .box = {39, 510, 40, 14}, .text = "版サイズ", .focus = 20, .font = 10, .tooltip = "製版余白も含めた全体のサイズ"},
            {.name = StaticText38, .kind = K::Label, .box = {113, 510, 20, 14}, .text = "横：", .focus = 23, .font = 10},
            {.name = HanYoko, .kind = K::Label, .box = {148, 510, 60, 14}, .text = "0", .focus = 25, .font = 10, .bound = true, .alignRight = true, .colour = 0x0000ff},
            {.name = StaticText36, .kind = K::Label, .box = {216, 510, 20, 14}, .text = "mm", .focus = 21, .font = 10},
            {.name = StaticText39, .kind = K::Label, .box = {264, 510, 20, 14}, .text = "縦：", .focus = 24, .font = 10},
            {.name = HanTate, .kind = K::Label, .box = {299, 510, 60, 14}, .text = "0", .focus = 26, .font = 10, .bound = true, .alignRight = true, .colour = 0x0000ff},
            {.name = StaticText37, .kind = K::Label, .box = {367, 510, 20, 14}, .text = "mm", .focus = 22, .font = 10},
            {.name = StaticText42, .kind = K::Label, .box = {39, 528, 60, 14}, .text = "仕上りサイズ", .focus = 27, .font = 10, .tooltip = "ページを並べた塗り足しを含まないサイズ"},
            {.name = StaticText45, .kind = K::Label, .box = {113, 528, 20, 14}, .text = "横：", .focus = 30, .font = 10},
            {.name = ShiagariYoko, .kind = K::Label, .box = {148, 528, 60, 14}, .text = "0", .focus = 32, .font = 10, .bound = true, .alignRight = true, .colour = 0xff00ff},
            {.name = StaticText43, .kind = K::Label, .box = {216, 528, 20, 14}, .text = "mm", .focus = 28, .font = 10},
            {.name = StaticText46, .kind = K::Label, .box = {264, 528, 20, 14}, .text = "縦：", .focus = 31, .font = 10},
            {.name = ShiagariTate, .kind = K::Label, .box = {299, 528, 60, 14}, .text = "0", .focus = 33, .font = 10, .bound = true, .alignRight = true, .colour = 0xff00ff},
            {.name = StaticText44, .kind = K::Label, .box = {367, 528, 20, 14}, .text = "mm", .focus = 29, .font = 10},
            {.name = PushButton11, .kind = K::PushButton, .box = {410, 503, 200, 40}, .text = "面付開始", .focus = 34, .font = 16, .wideButton = true},
            {.name = GroupBox2, .kind = K::GroupBox, .box = {410, 387, 200, 80}, .text = "マーク設定", .focus = 35},
            {.name = setyou, .kind = K::CheckBox, .parent = GroupBox2, .box = {419, 410, 130, 20}, .text = "背丁を付ける", .focus = 0, .enabled = false},
            {.name = PushButton12, .kind = K::PushButton, .parent = GroupBox2, .box = {549, 409, 50, 20}, .text = "設定", .focus = 1, .enabled = false},
            {.name = naktojiregi, .kind = K::CheckBox, .parent = GroupBox2, .box = {419, 434, 179, 20}, .text = "中綴じ鞍レジスター", .focus = 2},
            {.name = PushButton16, .kind = K::PushButton, .parent = GroupBox2, .box = {549, 434, 50, 20}, .text = "設定", .focus = 3},
            {.name = Label1, .kind = K::Label, .box = {481, 383, 123, 20}, .text = "※面付設定に保存できません", .focus = 36, .font = 9, .face = FontFace::System, .colour = 0x0000ff},
        };
        // The boxes were laid out for a narrower face: a caption that would
        // be cut off is set a little smaller instead.
        for (auto& row : t)
            if (row.kind == K::Label)
                row.fit = CaptionFit::Shrink;
        // Every Label row comes out marked to shrink, the bound readouts HanYoko, HanTate,
        // ShiagariYoko and ShiagariTate included, so a fit written into a Label row above would be
        // overwritten here. The readouts are right-aligned, HanYoko and HanTate sharing one colour
        // value and ShiagariYoko and ShiagariTate another; Label1 uses the HanYoko value, is the
        // only row with the system face, and Pagekaiten is the only row that starts hidden.
        return t;
    }();
    // The start texts the table hands out are text, as the fields store what is typed: SeihanTen,
    // SeihanKuwae and SeihanSayuu 10, Nuritashi 3, Yokoaki and TateAki 6, TonboTyou 15, TonboHaba
    // 0.2, PageX, PageY, DobuTate, kamiatsu and Tune1 to Tune4 0, omotePage and uraPage with no
    // text, and the four readouts 0.
    return table;
}
// clang-format on

}  // namespace quillora::SettingsTab
