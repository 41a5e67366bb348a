/*
 * Sets text as filled glyph outlines in PDF path operators. TextOutliner turns a font name into a
 * cached FreeType face through fontconfig. For each character it picks the face that holds it: the
 * chosen font, or else a "ja" sans-serif fallback. It then either adds up glyph advances or sends
 * each glyph outline through the OutlineSink callbacks into a ContentStream. frameText breaks the
 * text into lines, measures them with lineWidth and sets them downward from the frame's top edge
 * with lineText; without a FreeType library the drawing and measuring calls give empty text or
 * zero.
 */
#include "platform/layout_host/HostText.h"
#include "bridge/FontKey.h"
#include "platform/layout_host/ContentStream.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <QHash>

#include <cmath>
#include <cstdio>
#include <vector>

namespace quillora::host {
namespace {

// Receives FreeType's outline callbacks for one glyph: ox/oy is the glyph origin in points and
// scale turns font units into points. cx/cy keeps the current point, which the quadratic
// conversion needs. open records that a contour has begun.
struct OutlineSink {
    ContentStream out;
    double ox, oy, scale;
    double cx = 0, cy = 0;  // current point in font units
    bool open = false;
    // A point of the outline, from font units to points on the sheet.
    double x(double fx) const { return ox + fx * scale; }
    double y(double fy) const { return oy + fy * scale; }
};

// FreeType calls this at the start of each contour. The contour before it is closed first, so each
// contour becomes its own closed subpath. Returning 0 lets the decomposition go on.
int moveTo(const FT_Vector* to, void* user)
{
    auto* s = static_cast<OutlineSink*>(user);
    if (s->open)
        s->out.closePath().endLine();
    s->out.moveTo(s->x(to->x), s->y(to->y)).endLine();
    s->cx = to->x;
    s->cy = to->y;
    s->open = true;
    return 0;
}

int lineTo(const FT_Vector* to, void* user)
{
    auto* s = static_cast<OutlineSink*>(user);
    s->out.lineTo(s->x(to->x), s->y(to->y)).endLine();
    s->cx = to->x;
    s->cy = to->y;
    return 0;
}

int conicTo(const FT_Vector* c, const FT_Vector* to, void* user)
{
    // A quadratic segment written as the equivalent cubic one.
    auto* s = static_cast<OutlineSink*>(user);
    // Each cubic control point lies two thirds of the way toward the quadratic one: from the
    // current point for the first, from the end point for the second. Example: from (0,0) with
    // control (3,0) to (3,3) gives c1 (2,0) and c2 (3,1). The work is done in font units, and the
    // affine x/y mapping then carries it over to points unchanged.
    const double c1x = s->cx + 2.0 / 3.0 * (c->x - s->cx);
    const double c1y = s->cy + 2.0 / 3.0 * (c->y - s->cy);
    const double c2x = to->x + 2.0 / 3.0 * (c->x - to->x);
    const double c2y = to->y + 2.0 / 3.0 * (c->y - to->y);
    s->out.curveTo(s->x(c1x), s->y(c1y), s->x(c2x), s->y(c2y), s->x(to->x), s->y(to->y)).endLine();
    s->cx = to->x;
    s->cy = to->y;
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto* s = static_cast<OutlineSink*>(user);
    s->out.curveTo(s->x(c1->x), s->y(c1->y), s->x(c2->x), s->y(c2->y), s->x(to->x), s->y(to->y)).endLine();
    s->cx = to->x;
    s->cy = to->y;
    return 0;
}

}  // namespace

// Holds the FreeType library and the face caches. Only `faces` owns FreeType faces; byName and
// fallback point into it.
struct TextOutliner::Impl {
    FT_Library lib = nullptr;
    // A null entry records a file that would not load or has no outlines, so it is not tried
    // again.
    QHash<QString, FT_Face> faces;   // by font file and index
    QHash<QString, FT_Face> byName;  // by the font text of the caller
    FT_Face fallback = nullptr;
    bool fallbackTried = false;

    ~Impl()
    {
        for (FT_Face f : faces)
            FT_Done_Face(f);
        if (lib)
            FT_Done_FreeType(lib);
    }

    FT_Face load(const QByteArray& file, int index)
    {
        const QString key = QString::fromLocal8Bit(file) + QLatin1Char('#') + QString::number(index);
        if (auto it = faces.find(key); it != faces.end())
            return *it;
        FT_Face face = nullptr;
        // Only scalable faces are kept, since glyphs are drawn from their outlines; a bitmap-only
        // font counts as not loaded.
        if (FT_New_Face(lib, file.constData(), index, &face) != 0 || !face ||
            !(face->face_flags & FT_FACE_FLAG_SCALABLE)) {
            if (face)
                FT_Done_Face(face);
            face = nullptr;
        }
        faces.insert(key, face);
        return face;
    }

    FT_Face match(const QString& family, const QString& style, const char* lang)
    {
        FcPattern* pat = FcPatternCreate();
        if (!family.isEmpty())
            FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
        if (!style.isEmpty())
            FcPatternAddString(pat, FC_STYLE, reinterpret_cast<const FcChar8*>(style.toUtf8().constData()));
        if (lang)
            FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        // The configuration and default substitutions fill in the pattern before FcFontMatch,
        // which picks the closest font rather than failing.
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(nullptr, pat, &result);
        FT_Face face = nullptr;
        if (found) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
                // A match without FC_INDEX keeps index 0, the file's first face.
                FcPatternGetInteger(found, FC_INDEX, 0, &index);
                face = load(QByteArray(reinterpret_cast<const char*>(file)), index);
            }
            FcPatternDestroy(found);
        }
        FcPatternDestroy(pat);
        return face;
    }

    FT_Face fallbackFace()
    {
        // The fallback is looked up once; if no face is found it stays null and is not searched
        // for again.
        if (!fallbackTried) {
            fallbackTried = true;
            fallback = match(QStringLiteral("sans-serif"), QString(), "ja");
        }
        return fallback;
    }

    FT_Face face(const QString& name)
    {
        if (auto it = byName.find(name); it != byName.end())
            return *it;
        const FontKey key = FontKey::read(name);
        const QString family = key.family.trimmed();
        const QString style = key.style.value_or(QString()).trimmed();
        // An empty family or style adds nothing to the pattern. A name whose match yields no
        // usable face takes the fallback, and the result, null included, is cached under the
        // caller's exact text.
        FT_Face f = match(family, style, nullptr);
        if (!f)
            f = fallbackFace();
        byName.insert(name, f);
        return f;
    }

    QHash<QString, bool> installed;  // by the font text of the caller

    // Listing rather than matching: fontconfig's match always finds some
    // font, the list only fonts that bear the family (and style) asked for.
    bool isInstalled(const QString& name)
    {
        if (auto it = installed.find(name); it != installed.end())
            return *it;
        const FontKey key = FontKey::read(name);
        const QString family = key.family.trimmed();
        const QString style = key.style.value_or(QString()).trimmed();
        bool found = false;
        // An empty family is never reported as installed.
        if (!family.isEmpty()) {
            FcPattern* pat = FcPatternCreate();
            FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
            if (!style.isEmpty())
                FcPatternAddString(pat, FC_STYLE, reinterpret_cast<const FcChar8*>(style.toUtf8().constData()));
            FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
            FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
            if (FcFontSet* fonts = FcFontList(nullptr, pat, objects)) {
                found = fonts->nfont > 0;
                FcFontSetDestroy(fonts);
            }
            FcObjectSetDestroy(objects);
            FcPatternDestroy(pat);
        }
        installed.insert(name, found);
        return found;
    }

    // The face that holds the character, and its glyph.
    std::pair<FT_Face, FT_UInt> glyph(FT_Face primary, char32_t ch)
    {
        if (primary) {
            if (FT_UInt g = FT_Get_Char_Index(primary, ch))
                return {primary, g};
        }
        if (FT_Face fb = fallbackFace()) {
            if (FT_UInt g = FT_Get_Char_Index(fb, ch))
                return {fb, g};
        }
        // Glyph index 0 is the face's missing-glyph, so a character found in no face is drawn and
        // measured as that glyph.
        return {primary ? primary : fallbackFace(), 0};
    }

    double advance(FT_Face face, FT_UInt g, double size)
    {
        // FT_LOAD_NO_SCALE leaves the metrics in font units; dividing by units_per_EM gives
        // points. Example: an advance of 1000 in a 2048-unit em at 10 pt is about 4.88 pt.
        if (!face || FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            return 0;
        return face->glyph->metrics.horiAdvance * size / face->units_per_EM;
    }

    double drawGlyph(std::string& out, FT_Face face, FT_UInt g, double size, double x, double y)
    {
        if (!face || FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            return 0;
        const double scale = size / face->units_per_EM;
        FT_GlyphSlot slot = face->glyph;
        // Only outline glyphs that have contours draw anything, but the advance is returned in
        // every case where the glyph loads, so a space still moves the pen.
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_contours > 0) {
            OutlineSink sink{ContentStream(out), x, y, scale};
            FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
            // Nothing is filled if decomposition failed or no contour was opened. The last contour
            // is closed here because moveTo only closes the one before it.
            if (FT_Outline_Decompose(&slot->outline, &funcs, &sink) == 0 && sink.open) {
                sink.out.closePath().endLine();
                // The outline's even-odd flag selects f*; otherwise the nonzero rule of f is used.
                if (slot->outline.flags & FT_OUTLINE_EVEN_ODD_FILL)
                    sink.out.fillEvenOdd().endLine();
                else
                    sink.out.fill().endLine();
            }
        }
        return slot->metrics.horiAdvance * scale;
    }
};

TextOutliner::TextOutliner() : d(std::make_unique<Impl>())
{
    // If initialisation fails, lib stays null and the drawing and measuring methods return empty
    // text or zero.
    if (FT_Init_FreeType(&d->lib) != 0)
        d->lib = nullptr;
    FcInit();
}

TextOutliner::~TextOutliner() = default;

void releaseFonts() { FcFini(); }

bool TextOutliner::hasFont(const QString& fontName) { return d->isInstalled(fontName); }

double TextOutliner::lineWidth(const QString& fontName, const QString& text, double sizePt)
{
    if (!d->lib)
        return 0;
    FT_Face primary = d->face(fontName);
    double w = 0;
    // Advances are simply added up, with no kerning; toUcs4 yields code points, so a surrogate
    // pair counts as one character.
    for (char32_t ch : text.toUcs4()) {
        auto [face, g] = d->glyph(primary, ch);
        w += d->advance(face, g, sizePt);
    }
    return w;
}

double TextOutliner::ascent(const QString& fontName, double sizePt)
{
    FT_Face f = d->lib ? d->face(fontName) : nullptr;
    // 0.88 × size stands in when there is no face. Otherwise, for example, an ascender of 1802 in
    // a 2048-unit em at 12 pt gives about 10.56 pt.
    if (!f || f->units_per_EM == 0)
        return sizePt * 0.88;
    return f->ascender * sizePt / f->units_per_EM;
}

std::string TextOutliner::lineText(const QString& fontName, const QString& text, double sizePt, double x, double y)
{
    std::string out;
    if (!d->lib)
        return out;
    FT_Face primary = d->face(fontName);
    for (char32_t ch : text.toUcs4()) {
        auto [face, g] = d->glyph(primary, ch);
        // Each glyph moves the pen by its advance; a glyph that fails to load adds nothing.
        x += d->drawGlyph(out, face, g, sizePt, x, y);
    }
    return out;
}

std::string TextOutliner::frameText(const QString& fontName, const QString& text, double sizePt, const QRectF& frame)
{
    std::string out;
    if (!d->lib || sizePt <= 0)
        return out;
    // Lines of the text; a line wider than the frame becomes one line per
    // character, which is how narrow spine frames are meant to read.
    QStringList lines;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& line : normalised.split(QLatin1Char('\n'))) {
        // The 1e-6 margin lets a line that fits exactly survive rounding. An empty line measures 0
        // and is kept, so blank lines still use a line of leading.
        if (lineWidth(fontName, line, sizePt) <= frame.width() + 1e-6) {
            lines.append(line);
        } else {
            // Each character gets its own line even if it alone is wider than the frame; the
            // caller's clip cuts it.
            for (char32_t ch : line.toUcs4())
                lines.append(QString::fromUcs4(&ch, 1));
        }
    }
    const double leading = sizePt * 1.2;
    // The first baseline hangs one ascent below the top edge. Example: frame y 100, height 50, 10
    // pt with ascent 8.8 gives 141.2.
    double baseline = frame.y() + frame.height() - ascent(fontName, sizePt);
    const double bottom = frame.y() - sizePt;  // below this nothing can show any more
    for (const QString& line : lines) {
        // With that frame, bottom is 90: baselines 141.2, 129.2, 117.2, 105.2 and 93.2 are set,
        // and 81.2 stops the loop, so at most five lines are drawn.
        if (baseline < bottom)
            break;
        out += lineText(fontName, line, sizePt, frame.x(), baseline);
        baseline -= leading;
    }
    return out;
}

}  // namespace quillora::host
