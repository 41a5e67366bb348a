#include "ui/main_window/Pictures.h"

#include <QImageReader>

namespace quillora {

QImage Pictures::get(const QString& name)
{
    auto it = held_.find(name);
    if (it != held_.end() && !it->second.isNull())
        return it->second;
    ++loads_;
    // The name carries no extension: the reader tells the format by content.
    QImageReader reader(folder_ + QLatin1Char('/') + name);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    held_[name] = image;
    return image;
}

Pictures& appPictures()
{
    static Pictures pictures;
    return pictures;
}

}  // namespace quillora
