/*
 * Answers the two outside questions on any LayoutBridge, passing every backend error straight
 * through to the caller.
 */
#include "bridge/LayoutQueries.h"

#include "engine/NumberText.h"

#include <QFileInfo>

namespace quillora {

bool inddversion(LayoutBridge& bridge) { return bridge.isRunning(); }

}  // namespace quillora

namespace quillora::PDFAnalyze {

std::int64_t inddCountPage(quillora::LayoutBridge& bridge, const QString& filePath)
{
    const QString absolute = QFileInfo(filePath).absoluteFilePath();
    const QString reply = bridge.ScriptCall(QStringLiteral("inddPage"), {absolute});
    // Only the text before the first colon is read, so "12:x" gives 12; a reply without a colon is
    // read whole.
    const qsizetype colon = reply.indexOf(QLatin1Char(':'));
    const QString count = colon < 0 ? reply : reply.left(colon);
    return quillora::toInt64(quillora::readNumber(count));
}

}  // namespace quillora::PDFAnalyze
