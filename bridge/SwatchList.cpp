/*
 * Turns a swatch reply into colour-menu names, keeping the reply's order and any duplicates.
 */
#include "bridge/SwatchList.h"

namespace quillora {

QStringList readSwatchList(const QString& reply)
{
    QStringList names;
    const QStringList fields = reply.split(QStringLiteral(", "), Qt::KeepEmptyParts);
    for (QString name : fields) {
        // Quotes are removed anywhere in the field, not only at its ends, so "Black" and Black
        // give the same name.
        name.remove(QLatin1Char('"'));
        if (name.isEmpty())
            continue;
        if (name.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("Paper"), Qt::CaseInsensitive) == 0)
            continue;
        names.append(name);
    }
    return names;
}

}  // namespace quillora
