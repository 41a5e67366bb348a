/*
 * Chooses and draws the page pictogram for one cell of the sheet diagram. InfoZu reads the layout
 * and binding settings into a PictogramInputs and passes them to choosePictogram. That call picks
 * either from a fixed upright list (folded layouts) or from a row chosen by gridRow, and indexes
 * it by the cell number. The picture is then loaded through a Pictograms store, which caches each
 * picture in its own slot after the first successful load, and is added to the Drawing. The name,
 * letter and number of a pictogram come from one table indexed by the enum's value.
 */
#include "geometry/diagram/Pictograms.h"

#include <QDir>

#include <vector>

// This sits outside the namespace because Q_INIT_RESOURCE cannot be used inside one; it registers
// the pictogram images compiled into the program.
static void initPictogramResources() { Q_INIT_RESOURCE(pictograms); }

namespace quillora::ZumenSakusei {

namespace {

using P = Pictogram;

struct Info {
    const char* name;
    char letter;
    int number;
};

// The entries must follow the enum's order, because info looks an entry up by the enum's numeric
// value.
constexpr std::array<Info, PictogramCount> kInfo{{
    {"p1", 'p', 1}, {"p2", 'p', 2}, {"p3", 'p', 3}, {"p4", 'p', 4},   {"p5", 'p', 5},
    {"p6", 'p', 6}, {"p7", 'p', 7}, {"p8", 'p', 8}, {"p13", 'p', 13}, {"p16", 'p', 16},
    {"n4", 'n', 4}, {"n5", 'n', 5}, {"n8", 'n', 8}, {"n9", 'n', 9},   {"n12", 'n', 12},
    {"l1", 'l', 1}, {"l4", 'l', 4}, {"l8", 'l', 8}, {"l13", 'l', 13}, {"l16", 'l', 16},
    {"r4", 'r', 4}, {"r5", 'r', 5}, {"r8", 'r', 8}, {"r9", 'r', 9},   {"r12", 'r', 12},
}};

// There is no range check, so id must be one of the declared enumerators.
const Info& info(Pictogram id) { return kInfo[std::size_t(id)]; }

// Grid rows: the pictures of cells 1, 2 ... of the first side. Each row shows
// the pages the page order puts there for a job of one sheet; the top row
// stands upright when the foot is closed, the bottom row when the head is.
const std::vector<P>& gridRow(const PictogramInputs& in)
{
    static const std::vector<P> two_turned{P::l4, P::l1};
    static const std::vector<P> two_right{P::p1, P::p4};
    static const std::vector<P> two_left{P::p4, P::p1};

    static const std::vector<P> four_turned{P::l8, P::r5, P::l1, P::r4};
    static const std::vector<P> four_right_head{P::n4, P::p1, P::n5, P::p8};
    static const std::vector<P> four_right_foot{P::p1, P::n4, P::p8, P::n5};
    static const std::vector<P> four_left_head{P::n5, P::p8, P::n4, P::p1};
    static const std::vector<P> four_left_foot{P::p8, P::n5, P::p1, P::n4};

    static const std::vector<P> eight_turned{P::l16, P::r9, P::l1, P::r8, P::l4, P::r5, P::l13, P::r12};
    static const std::vector<P> eight_turned_rotary{P::l4, P::r5, P::l13, P::r12, P::l16, P::r9, P::l1, P::r8};
    static const std::vector<P> eight_right_head{P::n12, P::p13, P::n5, P::p4, P::n8, P::p1, P::n9, P::p16};
    static const std::vector<P> eight_right_foot{P::p1, P::n8, P::p16, P::n9, P::p13, P::n12, P::p4, P::n5};
    static const std::vector<P> eight_left_head{P::n5, P::p4, P::n12, P::p13, P::n9, P::p16, P::n8, P::p1};
    static const std::vector<P> eight_left_foot{P::p16, P::n9, P::p1, P::n8, P::p4, P::n5, P::p13, P::n12};
    static const std::vector<P> rotary_right_head{P::n8, P::p1, P::n9, P::p16, P::n12, P::p13, P::n5, P::p4};
    static const std::vector<P> rotary_right_foot{P::p13, P::n12, P::p4, P::n5, P::p1, P::n8, P::p16, P::n9};
    static const std::vector<P> rotary_left_head{P::n9, P::p16, P::n8, P::p1, P::n5, P::p4, P::n12, P::p13};
    static const std::vector<P> rotary_left_foot{P::p4, P::n5, P::p13, P::n12, P::p16, P::n9, P::p1, P::n8};
    static const std::vector<P> none;

    // The rows are function-local statics, so the returned reference stays valid after the call;
    // any index other than 1, 2 or 3 gives the empty row, for which choosePictogram returns
    // nothing.
    switch (in.layoutIndex) {
    case 1:
        if (in.turned)
            return two_turned;
        return in.leftBinding ? two_left : two_right;
    case 2:
        if (in.turned)
            return four_turned;
        if (in.leftBinding)
            return in.footClosed ? four_left_foot : four_left_head;
        // For example, index 2 with right binding and the foot closed selects four_right_foot, so
        // cell 3 shows p8.
        return in.footClosed ? four_right_foot : four_right_head;
    case 3:
        // A turned sheet ignores binding and the closed side; only the rotary fold changes its
        // row.
        if (in.turned)
            return in.rotaryFold ? eight_turned_rotary : eight_turned;
        if (in.rotaryFold) {
            if (in.leftBinding)
                return in.footClosed ? rotary_left_foot : rotary_left_head;
            return in.footClosed ? rotary_right_foot : rotary_right_head;
        }
        if (in.leftBinding)
            return in.footClosed ? eight_left_foot : eight_left_head;
        return in.footClosed ? eight_right_foot : eight_right_head;
    default: return none;
    }
}

}  // namespace

const std::array<Pictogram, PictogramCount>& allPictograms()
{
    // The lambda runs once and fills the array with every enumerator in value order, 0 to 24.
    static const std::array<Pictogram, PictogramCount> all = [] {
        std::array<Pictogram, PictogramCount> a{};
        for (int i = 0; i < PictogramCount; ++i)
            a[std::size_t(i)] = Pictogram(i);
        return a;
    }();
    return all;
}

QString pictogramName(Pictogram id) { return QString::fromLatin1(info(id).name); }
char pictogramLetter(Pictogram id) { return info(id).letter; }
int pictogramNumber(Pictogram id) { return info(id).number; }

PictogramInputs pictogramInputs(const quillora::Session& s)
{
    PictogramInputs in;
    in.layoutIndex = s.form.layoutIndex();
    // Any nonzero rotation counts as turned, whatever its sign.
    in.turned = s.zumen.RotatePage != 0;
    in.rotaryFold = s.form.rotaryFold();
    in.leftBinding = s.form.leftBinding();
    in.footClosed = s.form.footClosed();
    return in;
}

std::optional<Pictogram> choosePictogram(const PictogramInputs& in, std::int64_t n)
{
    // Folded layouts skip the grid rows. With index 4, n = 6 gives p6 and n = 7 gives nothing.
    // Because last is never above 8, n - 1 stays inside the eight-entry table.
    if (in.layoutIndex == 4 || in.layoutIndex == 5) {
        // Folded panels always stand upright and show the typed page number.
        const std::int64_t last = in.layoutIndex == 4 ? 6 : 8;
        if (n < 1 || n > last)
            return std::nullopt;
        static constexpr P upright[] = {P::p1, P::p2, P::p3, P::p4, P::p5, P::p6, P::p7, P::p8};
        return upright[n - 1];
    }
    const std::vector<P>& row = gridRow(in);
    // This also rejects a zero or negative n. A two-cell row gives nothing for n = 3.
    if (n < 1 || n > std::int64_t(row.size()))
        return std::nullopt;
    return row[std::size_t(n - 1)];
}

QString Pictograms::builtInFolder() { return QStringLiteral(":/pictograms"); }

Pictograms::Pictograms(QString folder) : folder_(std::move(folder))
{
    // Only resource paths, which start with ':', need the resources registered; a folder on disk
    // skips this step.
    if (folder_.startsWith(QLatin1Char(':')))
        initPictogramResources();
}

QImage Pictograms::picture(Pictogram id)
{
    // This takes a reference so that a successful load is stored in the cache.
    QImage& slot = slots_[std::size_t(id)];
    if (slot.isNull()) {
        // Failed opens are counted too, since an empty slot is tried again on every call.
        ++opens_;
        const QString file = QDir(folder_).filePath(pictogramName(id) + QStringLiteral(".png"));
        QImage loaded(file);
        // Kept in the painter's fastest forms: opaque pictures stay opaque,
        // so they can be laid straight over the cell.
        if (!loaded.isNull())
            slot = loaded.convertToFormat(loaded.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                   : QImage::Format_RGB32);
    }
    // The returned QImage shares its pixels with the cached one through Qt's implicit sharing.
    return slot;
}

Pictograms& Pictograms::shared()
{
    // Built on the first call, with the built-in folder.
    static Pictograms store;
    return store;
}

void InfoZu(const quillora::Session& s, Drawing& d, Pictograms& store, float x, float y, float w, float h,
            std::int64_t n)
{
    // The pictogram is chosen before it is loaded, so a cell without a pictogram opens no file.
    const std::optional<Pictogram> id = choosePictogram(pictogramInputs(s), n);
    if (!id)
        return;
    const QImage image = store.picture(*id);
    // A cell at (100, 50) that is 200 × 120 gets its picture at (120, 70), 160 × 80. A cell 40
    // wide gives a width of 0 and adds nothing; a NaN size is rejected as well, because NaN > 0 is
    // false.
    const double left = double(x) + 20, top = double(y) + 20;
    const double width = double(w) - 40, height = double(h) - 40;
    if (image.isNull() || !(width > 0) || !(height > 0))
        return;
    // The name is stored with the image, so the drawing's list alone shows which pictogram each
    // cell received.
    d.picture(colours::marks, left, top, width, height, pictogramName(*id), image);
}

}  // namespace quillora::ZumenSakusei
