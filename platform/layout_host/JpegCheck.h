#pragma once
// Whether a JPEG file decodes: placed JPEGs go into the document with their
// compressed data unchanged, so a damaged one must be found before, not by
// whoever opens the imposed sheets.

#include <QByteArray>

#include <string>

namespace quillora::host {

// libjpeg's words for what is wrong with the file, or empty text when its
// data decodes to the end without a fault. Stray bytes between the segments
// before the first scan pass; stray bytes inside or after coded scan data
// are damage.
std::string jpegDamage(const QByteArray& bytes);

}  // namespace quillora::host
