#pragma once
// The program's pictures (logo, placeholders, icons), each opened by its
// bare name from the pictures folder at its first request and then shared.
// A picture that failed to open is tried again at the next request.

#include <QImage>
#include <QString>

#include <map>

namespace quillora {

class Pictures {
public:
    // The folder the program's pictures are built into.
    static QString defaultFolder() { return QStringLiteral(":/pictures"); }

    explicit Pictures(QString folder = defaultFolder()) : folder_(std::move(folder)) {}

    // The picture of that name; a null image when it cannot be opened.
    QImage get(const QString& name);

    QImage quillora() { return get(QStringLiteral("quillora")); }
    QImage NoImage() { return get(QStringLiteral("NoImage")); }
    QImage INDDDOC() { return get(QStringLiteral("INDDDOC")); }
    QImage icon32() { return get(QStringLiteral("icon32")); }
    QImage icon48() { return get(QStringLiteral("icon48")); }

    int loads() const { return loads_; }  // how many times a file was opened

private:
    QString folder_;
    std::map<QString, QImage> held_;
    int loads_ = 0;
};

// The one set of pictures of the running program.
Pictures& appPictures();

}  // namespace quillora
