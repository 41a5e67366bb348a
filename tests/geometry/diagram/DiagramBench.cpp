// One redraw of the sheet diagram as the settings panel makes it on every
// keystroke: the eight-page layout with A4 pages. BM_ZumenEightPageA4 redraws
// the same settings while the box shows the previous picture;
// BM_ZumenEightPageNewSizeEachTime gives every redraw a new picture size, as
// typing into a length does; BM_ZumenEightPageNewSizeOneThread paints that
// on one thread only. Not part of the test run:
//   build/tests/geometry/diagram/bench_diagram

#include "geometry/diagram/Zumen.h"

#include <benchmark/benchmark.h>

namespace {

quillora::Session eightPageA4()
{
    quillora::Session s;
    s.form.setIndex("ruvuvora", 3);
    quillora::ZumenSakusei::setSheetGrid(s.zumen, 3);
    s.form.setText("PageX", "210");
    s.form.setText("PageY", "297");
    s.form.setChecked("Musentoji", true);
    s.form.setEnabled("Yokoaki", true);
    s.form.setEnabled("DobuTate", true);
    s.form.setText("DobuTate", "10");
    return s;
}

void BM_ZumenEightPageA4(benchmark::State& state)
{
    quillora::Session s = eightPageA4();
    // The settings panel shows each picture until the next one replaces it.
    QImage onDisplay = quillora::ZumenSakusei::Zumen(s).picture;  // opens the pictograms once
    for (auto _ : state) {
        quillora::ZumenSakusei::SheetDiagram z = quillora::ZumenSakusei::Zumen(s);
        benchmark::DoNotOptimize(z.picture.constBits());
        onDisplay = z.picture;
    }
}
BENCHMARK(BM_ZumenEightPageA4)->Unit(benchmark::kMillisecond);

// Typing into the page width: every redraw has a new picture size, while
// the box still shows the previous picture.
void BM_ZumenEightPageNewSizeEachTime(benchmark::State& state)
{
    quillora::Session s = eightPageA4();
    QImage onDisplay = quillora::ZumenSakusei::Zumen(s).picture;
    int width = 150;
    for (auto _ : state) {
        s.form.setText("PageX", QString::number(width));
        width = width == 250 ? 150 : width + 1;
        quillora::ZumenSakusei::SheetDiagram z = quillora::ZumenSakusei::Zumen(s);
        benchmark::DoNotOptimize(z.picture.constBits());
        onDisplay = z.picture;
    }
}
BENCHMARK(BM_ZumenEightPageNewSizeEachTime)->Unit(benchmark::kMillisecond);

// The same, with the picture painted on this thread alone: what a machine
// with a single free core gets.
void BM_ZumenEightPageNewSizeOneThread(benchmark::State& state)
{
    quillora::Session s = eightPageA4();
    auto& store = quillora::ZumenSakusei::Pictograms::shared();
    auto& buffers = quillora::ZumenSakusei::PictureBuffers::shared();
    QImage onDisplay = quillora::ZumenSakusei::Zumen(s).picture;
    int width = 150;
    for (auto _ : state) {
        s.form.setText("PageX", QString::number(width));
        width = width == 250 ? 150 : width + 1;
        const quillora::ZumenSakusei::SheetGeometry g = quillora::ZumenSakusei::updateSheetGeometry(s);
        const quillora::ZumenSakusei::Drawing d = quillora::ZumenSakusei::drawSheet(s, g, store);
        QImage picture = quillora::ZumenSakusei::paintDrawing(d, &buffers, 1);
        benchmark::DoNotOptimize(picture.constBits());
        onDisplay = picture;
    }
}
BENCHMARK(BM_ZumenEightPageNewSizeOneThread)->Unit(benchmark::kMillisecond);

void BM_DrawingOnlyEightPageA4(benchmark::State& state)
{
    quillora::Session s = eightPageA4();
    auto& store = quillora::ZumenSakusei::Pictograms::shared();
    for (auto _ : state) {
        const quillora::ZumenSakusei::SheetGeometry g = quillora::ZumenSakusei::updateSheetGeometry(s);
        quillora::ZumenSakusei::Drawing d = quillora::ZumenSakusei::drawSheet(s, g, store);
        benchmark::DoNotOptimize(d.items.data());
    }
}
BENCHMARK(BM_DrawingOnlyEightPageA4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
