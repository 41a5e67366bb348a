#include "placement/PlacementCommon.h"

#include <QFileInfo>

namespace MakeRuvuvora {

QString absoluteSourcePath(const QString& pathCell)
{
    if (pathCell.isEmpty())
        return QString();
    const QFileInfo info(pathCell);
    if (!info.exists())
        return QString();
    return info.absoluteFilePath();
}

bool isPageListRow(const quillora::PageList& pages, std::int64_t row)
{
    return row >= 0 && row < pages.rowCount();
}

}  // namespace MakeRuvuvora
