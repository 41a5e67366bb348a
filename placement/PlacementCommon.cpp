/*
 * Turns a page entry and its frame into one makerectangle call to the layout host. Before sending,
 * it checks that every number is finite, and a frame that fails this adds 1 to the error sum and
 * keeps its reason. The size and row checks guard the callers before any frame is built.
 */
#include "placement/PlacementCommon.h"

#include "engine/NumberText.h"

#include <QFileInfo>

#include <cmath>

namespace quillora::MakeRuvuvora {

QString absoluteSourcePath(const QString& pathCell)
{
    if (pathCell.isEmpty())
        return QString();
    return QFileInfo(pathCell).absoluteFilePath();
}

bool finiteFrame(QStringList& reasons, std::initializer_list<float> values, const QString& why)
{
    for (const float v : values) {
        if (!std::isfinite(v)) {
            // The same reason is kept only once, however many frames fail with it.
            if (!reasons.contains(why))
                reasons.append(why);
            return false;
        }
    }
    return true;
}

void sendFrame(quillora::LayoutBridge& bridge, const quillora::PageEntry& entry, const FrameValues& frame,
               const QString& why, QStringList& reasons, quillora::ReplySum& sum)
{
    if (!finiteFrame(reasons, {frame.left, frame.top, frame.bottom, frame.right, frame.offsetX, frame.offsetY}, why)) {
        // An unsent frame still counts as one failed step, so the placement's sum cannot come out
        // clean.
        sum.addValue(1.0);
        return;
    }
    using quillora::writeNumber;
    const quillora::ScriptValues values{
        QString::number(frame.side), absoluteSourcePath(entry.path()), entry.page(),
        writeNumber(frame.left),     writeNumber(frame.top),           writeNumber(frame.bottom),
        writeNumber(frame.right),    QString::number(frame.rotation),  writeNumber(frame.offsetX),
        writeNumber(frame.offsetY)};
    sum.add(bridge.ScriptCall(QStringLiteral("makerectangle"), values));
}

bool usablePageSize(QStringList& reasons, double typedW, double typedH, float w, float h)
{
    // Written so that a NaN size fails too, because every comparison with NaN is false.
    if (std::isfinite(w) && std::isfinite(h) && w > 0.0f && h > 0.0f)
        return true;
    reasons.append(QStringLiteral("仕上がりサイズ（%1 × %2 mm）では貼り込み枠を計算できません。")
                       .arg(QString::number(typedW), QString::number(typedH)));
    return false;
}

bool isPageListRow(const quillora::PageList& pages, std::int64_t row) { return row >= 0 && row < pages.rowCount(); }

}  // namespace quillora::MakeRuvuvora
