#pragma once
// Reading the reply of the `swatch` operation into the rows of a colour menu.
// Both colour menus (collation marks and register marks) use this one helper.

#include <QString>
#include <QStringList>

namespace quillora {

// The colour names of a `swatch` reply, in order: the reply is split at ", "
// (a comma and a blank), double quotes are removed from each name, and empty
// names as well as "None" and "Paper" (in any letter case) are left out.
// A name that holds a bare comma ("Pantone 123,5") stays one name and never
// adds empty rows to the menu.
QStringList readSwatchList(const QString& reply);

}  // namespace quillora
