#include "ui/templates/TemplateSettings.h"

namespace quillora::TemplateSettings {

namespace {

using F = SettingsTemplate::Field;

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The text fields after the choices, in field order, with their controls.
struct TextField {
    int field;
    const char* control;
};
constexpr TextField kLeadingTexts[] = {{F::PageX, "PageX"}, {F::PageY, "PageY"}};
constexpr TextField kTrailingTexts[] = {
    {F::SeihanTen, "SeihanTen"}, {F::SeihanKuwae, "SeihanKuwae"}, {F::SeihanSayuu, "SeihanSayuu"},
    {F::Nuritashi, "Nuritashi"}, {F::Yokoaki, "Yokoaki"},         {F::TateAki, "TateAki"},
    {F::TonboTyou, "TonboTyou"}, {F::TonboHaba, "TonboHaba"},     {F::DobuTate, "DobuTate"},
    {F::Kamiatsu, "kamiatsu"},   {F::Tune1, "Tune1"},             {F::Tune2, "Tune2"},
    {F::Tune3, "Tune3"},         {F::Tune4, "Tune4"},             {F::OmotePage, "omotePage"},
    {F::UraPage, "uraPage"},
};

QString name(const char* control) { return QString::fromLatin1(control); }

}  // namespace

int findByName(const TemplateRows& rows, const QString& wanted)
{
    for (int r = 0; r < rows.size(); ++r)
        if (same(rows[r].name(), wanted))
            return r;
    return -1;
}

CaptureCheck checkCapture(const TemplateRows& rows, const QString& templateName, const ImpositionSettings& form)
{
    if (templateName.isEmpty())
        return CaptureCheck::EmptyName;
    if (findByName(rows, templateName) >= 0)
        return CaptureCheck::NameTaken;
    if (form.text(QStringLiteral("PageX")).isEmpty() || form.text(QStringLiteral("PageY")).isEmpty() ||
        form.layout() == ImpositionLayout::NoLayout)
        return CaptureCheck::SettingsIncomplete;
    return CaptureCheck::Accepted;
}

QString refusalMessage(CaptureCheck check)
{
    switch (check) {
    case CaptureCheck::EmptyName:
        return QStringLiteral("新規テンプレート名を入力して下さい。");
    case CaptureCheck::NameTaken:
        return QStringLiteral("同じテンプレート名が有ります。変更して下さい。");
    case CaptureCheck::SettingsIncomplete:
        return QStringLiteral("必要な数値が設定されていません。もう一度確認して下さい。");
    case CaptureCheck::Accepted:
        break;
    }
    return {};
}

SettingsTemplate capture(const ImpositionSettings& form, const QString& templateName)
{
    SettingsTemplate t;
    t[F::Name] = templateName;
    for (const auto& [field, control] : kLeadingTexts)
        t[field] = form.text(name(control));
    t[F::Layout] = form.layoutText();
    if (form.pagesTurned()) {
        // Turned pages are always saddle-stitched, bound left and closed at
        // the foot: the turn sets them, so the controls are not read.
        t[F::Rotation] = TemplateWord::On;
        t[F::Binding] = TemplateWord::SaddleStitch;
        t[F::RotaryFold] = QString();
        t[F::BindingSide] = TemplateWord::LeftBinding;
        t[F::ClosedEdge] = TemplateWord::FootClosed;
    } else {
        t[F::Rotation] = TemplateWord::Off;
        t[F::Binding] = form.saddleStitch() ? TemplateWord::SaddleStitch : TemplateWord::PerfectBinding;
        t[F::RotaryFold] = form.rotaryFold() ? TemplateWord::RotaryFold : QString();
        t[F::BindingSide] = form.leftBinding() ? TemplateWord::LeftBinding : TemplateWord::RightBinding;
        t[F::ClosedEdge] = form.footClosed() ? TemplateWord::FootClosed : TemplateWord::HeadClosed;
    }
    for (const auto& [field, control] : kTrailingTexts)
        t[field] = form.text(name(control));
    return t;
}

void apply(Session& session, const SettingsTemplate& t)
{
    ImpositionSettings& form = session.form;

    for (const auto& [field, control] : kLeadingTexts)
        form.setText(name(control), t[field]);

    // An unknown layout text (the empty text and "…" included) leaves the
    // layout as it is.
    const QStringList& layouts = layoutMenuTexts();
    for (int row = int(ImpositionLayout::TwoPage); row <= int(ImpositionLayout::FourPanel); ++row) {
        if (same(t[F::Layout], layouts[row])) {
            form.setIndex(QStringLiteral("ruvuvora"), row);
            break;
        }
    }

    if (same(t[F::Rotation], TemplateWord::On)) {
        form.setChecked(QStringLiteral("Pagekaiten"), true);
        session.zumen.RotatePage = 90;
        form.setChecked(QStringLiteral("Nakatoji"), true);
        form.setChecked(QStringLiteral("Hidaritoji"), true);
        form.setChecked(QStringLiteral("Chibukuro"), true);
    } else {
        form.setChecked(QStringLiteral("Pagekaiten"), false);
        session.zumen.RotatePage = 0;
        form.setChecked(same(t[F::Binding], TemplateWord::SaddleStitch) ? QStringLiteral("Nakatoji")
                                                                       : QStringLiteral("Musentoji"),
                        true);
        form.setChecked(QStringLiteral("RintenOri"), same(t[F::RotaryFold], TemplateWord::RotaryFold));
        form.setChecked(same(t[F::BindingSide], TemplateWord::LeftBinding) ? QStringLiteral("Hidaritoji")
                                                                          : QStringLiteral("Migitoji"),
                        true);
        form.setChecked(same(t[F::ClosedEdge], TemplateWord::FootClosed) ? QStringLiteral("Chibukuro")
                                                                         : QStringLiteral("Tenbukuro"),
                        true);
    }

    for (const auto& [field, control] : kTrailingTexts)
        form.setText(name(control), t[field]);
}

}  // namespace quillora::TemplateSettings
