// Draws the 25 page pictograms into a folder (by default the one the program
// builds in): quillora_make_pictograms [folder]

#include "geometry/diagram/Pictograms.h"
#include "tools/pictograms/PictogramArt.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    // The default folder is the source tree's resources folder, joined at compile time from
    // QUILLORA_SOURCE_DIR.
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(QUILLORA_SOURCE_DIR "/resources/pictograms");
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(folder));
        return 1;
    }
    // Each pictogram's letter and number choose the art. A letter drawPictogram does not know
    // gives a null image, which is refused below.
    for (quillora::ZumenSakusei::Pictogram id : quillora::ZumenSakusei::allPictograms()) {
        const QImage img = quillora::pictogram_art::drawPictogram(quillora::ZumenSakusei::pictogramLetter(id),
                                                                  quillora::ZumenSakusei::pictogramNumber(id));
        const QString file = QDir(folder).filePath(quillora::ZumenSakusei::pictogramName(id) + QStringLiteral(".png"));
        // The first picture that is null or cannot be saved ends the tool with 1, and the pictures
        // written before it stay in the folder.
        if (img.isNull() || !img.save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    std::printf("%d pictures in %s\n", quillora::ZumenSakusei::PictogramCount, qPrintable(folder));
    return 0;
}
