#include "shell/about/Window2Form.h"

#include <QSize>

namespace quillora::Window2Form {

QString title() { return QStringLiteral("PDFQuillora OS X 2.0"); }

QSize size() { return QSize(280, 180); }

const ControlTable& table()
{
    static const ControlTable rows = [] {
        ControlTable t;
        ControlSpec close;
        close.name = PushButton1;
        close.kind = ControlKind::PushButton;
        close.box = QRect(191, 135, 69, 20);
        close.text = "Close";
        close.focus = 1;
        close.face = FontFace::Dialog;
        t.push_back(close);

        // The link texts are the addresses themselves, set from the build
        // settings when the window is made.
        ControlSpec site;
        site.name = StaticText1;
        site.kind = ControlKind::Label;
        site.box = QRect(140, 42, 133, 20);
        site.font = 11;
        site.colour = linkBlue;
        site.bound = true;
        site.face = FontFace::Dialog;
        site.focus = 2;
        t.push_back(site);

        ControlSpec mail = site;
        mail.name = StaticText2;
        mail.box = QRect(140, 65, 133, 20);
        mail.focus = 3;
        t.push_back(mail);

        ControlSpec version;
        version.name = StaticText3;
        version.kind = ControlKind::Label;
        version.box = QRect(78, 16, 195, 25);
        version.text = "PDFQuillora OS X Ver.2.0.3";
        version.colour = versionBlue;
        version.bound = true;
        version.face = FontFace::Dialog;
        version.focus = 4;
        t.push_back(version);

        ControlSpec icon;
        icon.name = Canvas2;
        icon.kind = ControlKind::Canvas;
        icon.box = QRect(20, 20, 48, 48);
        icon.focus = 5;
        t.push_back(icon);
        return t;
    }();
    return rows;
}

}  // namespace quillora::Window2Form
