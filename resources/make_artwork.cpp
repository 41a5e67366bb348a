// Draws the program's pictures: the logo, the two preview placeholders and
// the two icons, and the desktop icon at the sizes of the icon theme (in
// "icons/"). Run it with the output folder as its argument; the PNG files
// in this folder were made by it (fonts: Noto Sans CJK, DejaVu as fallback).
//
//   quillora_make_artwork resources/

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <cstdlib>

namespace {

// The four colours every picture draws with: Ink for shapes and text, Accent for the centre fold
// line and highlights, Paper for sheets and the barb cuts, Rule for outlines and dashed frames.
const QColor Ink(0x1f, 0x2a, 0x44);
const QColor Accent(0xc8, 0x3e, 0x4d);
const QColor Paper(0xfb, 0xfa, 0xf6);
const QColor Rule(0x9a, 0xa3, 0xb5);

// The weight is taken as a plain int so callers can pass QFont::Weight values or rely on the
// Normal default; if the named family is missing, Qt substitutes another one.
QFont cjk(int pixels, int weight = QFont::Normal)
{
    QFont f(QStringLiteral("Noto Sans CJK JP"));
    f.setPixelSize(pixels);
    f.setWeight(QFont::Weight(weight));
    return f;
}

// Premultiplied ARGB cleared to transparent, so everything outside the drawn shapes stays
// see-through in the saved PNG.
QImage canvas(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// A feather: a curved vane around a straight shaft, from (x, y) upwards
// and to the right over `len` pixels.
void feather(QPainter& p, QPointF base, double len, const QColor& vane, const QColor& shaft)
{
    // save/restore keep the translate and rotate local, so the caller's painter is unchanged
    // afterwards; the 35° turn is clockwise in Qt's y-down space, which tips the upward shaft to
    // the right.
    p.save();
    p.translate(base);
    p.rotate(35);
    QPainterPath v;
    v.moveTo(0, -len * 0.18);
    v.cubicTo(len * 0.10, -len * 0.45, len * 0.16, -len * 0.80, 0, -len);
    v.cubicTo(-len * 0.18, -len * 0.78, -len * 0.16, -len * 0.42, 0, -len * 0.18);
    p.setPen(Qt::NoPen);
    p.setBrush(vane);
    p.drawPath(v);
    // Barbs cut into the vane.
    p.setPen(QPen(Paper, len * 0.012));
    // Six barb pairs for i = 1..6, at y = -0.35·len to -0.85·len in steps of 0.1·len; for len 330
    // the first pair sits at y = -115.5, and each left barb starts 0.03·len below its right one.
    for (int i = 1; i < 7; ++i) {
        const double y = -len * (0.25 + 0.1 * i);
        p.drawLine(QPointF(0, y), QPointF(len * 0.12, y - len * 0.06));
        p.drawLine(QPointF(0, y + len * 0.03), QPointF(-len * 0.12, y - len * 0.03));
    }
    // The shaft is drawn last so it lies over the vane and barbs, and it stops at 0.95·len, short
    // of the vane's tip.
    p.setPen(QPen(shaft, len * 0.02, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 0), QPointF(0, -len * 0.95));
    p.restore();
}

// A sheet of paper with a folded corner and crop marks at its corners.
void sheet(QPainter& p, QRectF r, bool marks)
{
    // The fold is 14% of the width: 58.8 px for the 420 px sheet of the previews.
    const double fold = r.width() * 0.14;
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    // The outline thickens with the sheet but never drops below 1 px: 420 / 160 gives 2.625 px.
    p.setPen(QPen(Rule, std::max(1.0, r.width() / 160)));
    p.setBrush(Paper);
    p.drawPath(page);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.setBrush(QColor(0xe4, 0xe6, 0xec));
    p.drawPath(corner);
    if (!marks)
        return;
    const double m = r.width() * 0.06;
    p.setPen(QPen(Ink, std::max(1.0, r.width() / 260)));
    // Only three corners get marks, because the top-right corner is folded away; sx and sy point
    // outward, so each mark starts 0.3·m past the corner and runs m long (for width 420: from 7.56
    // to 32.76 px out).
    for (QPointF c : {r.topLeft(), r.bottomLeft(), r.bottomRight()}) {
        const double sx = c.x() == r.left() ? -1 : 1;
        const double sy = c.y() == r.top() ? -1 : 1;
        p.drawLine(QPointF(c.x() + sx * m * 0.3, c.y()), QPointF(c.x() + sx * m * 1.3, c.y()));
        p.drawLine(QPointF(c.x(), c.y() + sy * m * 0.3), QPointF(c.x(), c.y() + sy * m * 1.3));
    }
}

QImage logo()
{
    // All three previews share this 560 × 792 canvas and the same sheet rectangle, leaving 70 px
    // at the sides.
    QImage img = canvas(560, 792);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    sheet(p, QRectF(70, 90, 420, 600), true);
    // Four page slots of an imposed sheet, the feather over them.
    p.setPen(QPen(Rule, 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(110, 140, 160, 220));
    p.drawRect(QRectF(290, 140, 160, 220));
    p.setPen(QPen(Accent, 2));
    // x = 280 is the middle of the 20 px gap between the two slots (270 to 290), and the line
    // overruns them at top and bottom.
    p.drawLine(QPointF(280, 120), QPointF(280, 380));
    // Drawn after the slots so the feather covers them, and before the text so the title stays
    // readable.
    feather(p, QPointF(170, 460), 330, Ink, Accent);
    p.setPen(Ink);
    p.setFont(cjk(58, QFont::Bold));
    p.drawText(QRectF(70, 480, 420, 80), Qt::AlignCenter, QStringLiteral("PDFQuillora"));
    p.setPen(Accent);
    p.setFont(cjk(30, QFont::Medium));
    p.drawText(QRectF(70, 560, 420, 50), Qt::AlignCenter, QStringLiteral("面付けツール"));
    return img;
}

QImage noImage()
{
    QImage img = canvas(560, 792);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    sheet(p, QRectF(70, 90, 420, 600), false);
    p.setPen(QPen(Rule, 4));
    // Two diagonals from corner to corner of the 260 × 260 square on the sheet.
    p.drawLine(QPointF(150, 230), QPointF(410, 490));
    p.drawLine(QPointF(410, 230), QPointF(150, 490));
    p.setPen(Ink);
    p.setFont(cjk(40, QFont::Bold));
    p.drawText(QRectF(70, 520, 420, 60), Qt::AlignCenter, QStringLiteral("NO IMAGE"));
    p.setFont(cjk(28));
    p.drawText(QRectF(70, 585, 420, 50), Qt::AlignCenter, QStringLiteral("プレビューできません"));
    return img;
}

QImage inddDoc()
{
    QImage img = canvas(560, 792);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    sheet(p, QRectF(70, 90, 420, 600), false);
    // A laid-out page: a picture frame and text columns.
    p.setPen(QPen(Ink, 4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(150, 180, 260, 130));
    // A cross from corner to corner of the frame marks it as a picture frame.
    p.drawLine(QPointF(150, 180), QPointF(410, 310));
    p.drawLine(QPointF(410, 180), QPointF(150, 310));
    p.setPen(QPen(Rule, 10, Qt::SolidLine, Qt::FlatCap));
    // Six 10 px bars per column, 22 px apart from y = 340 to 450, in two 120 px columns.
    for (int i = 0; i < 6; ++i) {
        p.drawLine(QPointF(150, 340 + 22 * i), QPointF(270, 340 + 22 * i));
        p.drawLine(QPointF(290, 340 + 22 * i), QPointF(410, 340 + 22 * i));
    }
    p.setPen(Accent);
    p.setFont(cjk(44, QFont::Bold));
    p.drawText(QRectF(70, 470, 420, 60), Qt::AlignCenter, QStringLiteral("INDD"));
    p.setPen(Ink);
    p.setFont(cjk(30, QFont::Medium));
    p.drawText(QRectF(70, 535, 420, 50), Qt::AlignCenter, QStringLiteral("InDesign ドキュメント"));
    return img;
}

QImage icon(int size)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // s scales a 48-unit design grid to the asked size: for 32, s ≈ 0.667 and the rounded square
    // is about 29.3 px wide.
    const double s = size / 48.0;
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawRoundedRect(QRectF(2 * s, 2 * s, 44 * s, 44 * s), 9 * s, 9 * s);
    p.setBrush(Paper);
    p.drawRect(QRectF(11 * s, 9 * s, 26 * s, 32 * s));
    p.setPen(QPen(Accent, 1.5 * s));
    p.drawLine(QPointF(24 * s, 9 * s), QPointF(24 * s, 41 * s));
    // Colours reversed against the logo, an Accent vane on an Ink shaft, so the feather stands out
    // on the dark square.
    feather(p, QPointF(14 * s, 41 * s), 34 * s, Accent, Ink);
    return img;
}

}  // namespace

int main(int argc, char** argv)
{
    // Only set when unset, so a platform chosen by the caller wins; it must be set before
    // QGuiApplication is built, which reads it, and the application object is needed for font
    // rendering.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Exit code 2 means wrong usage; 1 means a file could not be written.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Every picture is rendered before any file is written.
    const std::pair<const char*, QImage> pictures[] = {
        {"quillora", logo()}, {"NoImage", noImage()}, {"INDDDOC", inddDoc()},
        {"icon32", icon(32)}, {"icon48", icon(48)},
    };
    for (const auto& [name, image] : pictures) {
        const QString file = out.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        // The first failed write ends the run, and files already saved stay; the output folder
        // itself is never created, so a missing folder fails here.
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    // The desktop's menus and docks pick the size they need from these.
    out.mkpath(QStringLiteral("icons"));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString file = out.filePath(QStringLiteral("icons/pdfquillora-%1.png").arg(size));
        if (!icon(size).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
