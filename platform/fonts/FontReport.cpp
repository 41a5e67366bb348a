/*
 * Lists every font face fontconfig knows and writes one "Family:" and one "Style:" line per face
 * into a FontReport. The family is picked by nameOf, which prefers the name tagged "ja", and the
 * style is taken as the first name. If init fails, allocation fails or no face yields a family,
 * the output stays empty and the status stays 1.
 */
#include "platform/fonts/FontReport.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace quillora::platform {

namespace {

QString utf8(const FcChar8* text) { return QString::fromUtf8(reinterpret_cast<const char*>(text)); }

// The name of `object` (family or style) whose language is Japanese, else
// the first one.
QString nameOf(FcPattern* font, const char* object, const char* langObject)
{
    // The first name is kept so it can be returned when no name carries the language "ja".
    FcChar8* first = nullptr;
    if (FcPatternGetString(font, object, 0, &first) != FcResultMatch)
        return QString();
    FcChar8* name = nullptr;
    FcChar8* lang = nullptr;
    for (int i = 0; FcPatternGetString(font, object, i, &name) == FcResultMatch; ++i) {
        // Family names and family languages are parallel lists, so index i of the language list
        // tags name i.
        if (FcPatternGetString(font, langObject, i, &lang) == FcResultMatch &&
            FcStrCmpIgnoreCase(lang, reinterpret_cast<const FcChar8*>("ja")) == 0)
            return utf8(name);
    }
    return utf8(first);
}

}  // namespace

FontReport installedFontReport()
{
    FontReport report;
    if (!FcInit())
        return report;
    // An empty pattern matches every installed font, so FcFontList returns them all.
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> all(FcPatternCreate(), &FcPatternDestroy);
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, nullptr), &FcObjectSetDestroy);
    if (!all || !objects)
        return report;
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(FcFontList(nullptr, all.get(), objects.get()),
                                                                  &FcFontSetDestroy);
    if (!fonts)
        return report;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        const QString family = nameOf(font, FC_FAMILY, FC_FAMILYLANG);
        // A face without a family writes no lines, which keeps each "Family:" line paired with its
        // "Style:" line.
        if (family.isEmpty())
            continue;
        FcChar8* style = nullptr;
        const QString styleName =
            FcPatternGetString(font, FC_STYLE, 0, &style) == FcResultMatch ? utf8(style) : QString();
        report.output += QStringLiteral("      Family: ") + family + QLatin1Char('\n');
        report.output += QStringLiteral("      Style: ") + styleName + QLatin1Char('\n');
    }
    report.status = report.output.isEmpty() ? 1 : 0;
    return report;
}

}  // namespace quillora::platform
