#include "shell/update/UpdateWinForm.h"

namespace quillora::UpdateWinForm {

QSize size() { return QSize(340, 130); }

const ControlTable& table()
{
    static const ControlTable rows = [] {
        ControlTable t;
        ControlSpec news;
        news.name = Label1;
        news.kind = ControlKind::Label;
        news.box = QRect(96, 14, 230, 20);
        news.text = "新しいバージョンが公開されています。";
        news.face = FontFace::System;
        news.focus = 1;
        t.push_back(news);

        ControlSpec close;
        close.name = PushButton1;
        close.kind = ControlKind::PushButton;
        close.box = QRect(246, 87, 80, 20);
        close.text = "閉じる";
        close.focus = 2;
        t.push_back(close);

        ControlSpec download;
        download.name = PushButton2;
        download.kind = ControlKind::PushButton;
        download.box = QRect(96, 87, 140, 20);
        download.text = "最新版をダウンロード";
        download.defaultButton = true;
        download.focus = 3;
        t.push_back(download);

        // "サイトを見に行く" and the web site's address, set when the window
        // is made.
        ControlSpec link;
        link.name = Label2;
        link.kind = ControlKind::Label;
        link.box = QRect(96, 39, 210, 20);
        link.face = FontFace::System;
        link.bound = true;
        link.focus = 4;
        t.push_back(link);

        ControlSpec icon;
        icon.name = Canvas1;
        icon.kind = ControlKind::Canvas;
        icon.box = QRect(20, 14, 48, 48);
        icon.focus = 5;
        t.push_back(icon);

        ControlSpec bar;
        bar.name = DownloadProgress;
        bar.kind = ControlKind::Canvas;
        bar.box = QRect(96, 63, 200, 20);
        bar.visible = false;
        bar.focus = 6;
        t.push_back(bar);
        return t;
    }();
    return rows;
}

}  // namespace quillora::UpdateWinForm
