#pragma once
// Helpers both placements share.

#include "bridge/LayoutBridge.h"
#include "bridge/ReplyRule.h"
#include "engine/PageList.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>

namespace quillora::MakeRuvuvora {

// The source path a frame receives: the absolute path of the file the path
// cell names, or empty text when the cell is empty. A file that has gone
// keeps its path, so that the layout host's failure can name it.
QString absoluteSourcePath(const QString& pathCell);

// Whether a 0-based row index names a row of the page list. Frames whose
// page order names no row are counted as failed steps instead of reading
// outside the list.
bool isPageListRow(const quillora::PageList& pages, std::int64_t row);

// Whether every number of a frame can be sent. A value that is not finite
// (an absurd setting overflowed on the way) would go out as 0 and put the
// page where it does not belong; the frame fails instead, and `why` is kept
// once for the failure message.
bool finiteFrame(QStringList& reasons, std::initializer_list<float> values, const QString& why);

// One frame as the layout host receives it, in millimetres.
struct FrameValues {
    std::int64_t side = 0;  // 1-based side of the sheet run
    float left = 0, top = 0, bottom = 0, right = 0;
    int rotation = 0;                // the page's, in degrees
    float offsetX = 0, offsetY = 0;  // the page's offset within the frame
};

// Sends the frame of the page `entry` names to the layout host and adds the
// reply into `sum`. A frame whose numbers are not all finite is not sent: it
// counts as a failed step (finiteFrame keeps `why`).
void sendFrame(quillora::LayoutBridge& bridge, const quillora::PageEntry& entry, const FrameValues& frame,
               const QString& why, QStringList& reasons, quillora::ReplySum& sum);

// Whether the finished page size survives single precision as a size: a
// positive size typed so small that it becomes 0, or so large that it is no
// number, would give frames without a page. When not, the reason is kept.
bool usablePageSize(QStringList& reasons, double typedW, double typedH, float w, float h);

}  // namespace quillora::MakeRuvuvora
