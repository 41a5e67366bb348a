#include "placement/PlacementCommon.h"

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
            if (!reasons.contains(why))
                reasons.append(why);
            return false;
        }
    }
    return true;
}

bool usablePageSize(QStringList& reasons, double typedW, double typedH, float w, float h)
{
    if (std::isfinite(w) && std::isfinite(h) && w > 0.0f && h > 0.0f)
        return true;
    reasons.append(QStringLiteral("仕上がりサイズ（%1 × %2 mm）では貼り込み枠を計算できません。")
                       .arg(QString::number(typedW), QString::number(typedH)));
    return false;
}

bool isPageListRow(const quillora::PageList& pages, std::int64_t row) { return row >= 0 && row < pages.rowCount(); }

}  // namespace quillora::MakeRuvuvora
