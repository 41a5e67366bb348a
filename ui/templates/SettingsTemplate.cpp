/*
 * Gives each template-list column its heading and pixel width, indexed by SettingsTemplate field
 * number, so the entries must follow the Field enum's order.
 */
#include "ui/templates/SettingsTemplate.h"

namespace quillora {

const std::array<TemplateColumn, SettingsTemplate::FieldCount>& templateColumns()
{
    // The name column is 250 wide, the two page-order columns 100, and the others 60 or 80.
    static const std::array<TemplateColumn, SettingsTemplate::FieldCount> columns{{
        {"登録名", 250},  {"頁横サイズ", 60}, {"頁縦サイズ", 60}, {"頁横使い", 60}, {"丁付設定", 80},
        {"製本形式", 60}, {"輪転折", 60},     {"綴方向", 60},     {"袋", 60},       {"余白天", 60},
        {"余白咬", 60},   {"余白左右", 60},   {"塗り足し", 60},   {"横アキ", 60},   {"縦アキ", 60},
        {"トンボ長", 60}, {"線幅", 60},       {"ドブ幅", 60},     {"用紙厚", 60},   {"頁調整1", 60},
        {"頁調整2", 60},  {"頁調整3", 60},    {"頁調整4", 60},    {"頁順表", 100},  {"頁順裏", 100},
    }};
    return columns;
}

}  // namespace quillora
