#pragma once
// What the update window does, without widgets: the download button starts
// one download at a time, the bar follows it (busy when the size is not
// known), the outcome is told honestly, the link opens the maker's web
// site, and closing stops the transfer.

#include "form_model/FormModel.h"
#include "form_model/MessageSink.h"
#include "shell/update/UpdateWinForm.h"

#include <QPoint>
#include <QUrl>

#include <functional>

namespace quillora {
struct MakerAddresses;
class UpdateDownload;
}  // namespace quillora

namespace quillora::UpdateWin {

class Behaviour {
public:
    using Opener = std::function<void(const QString& address)>;

    struct Bar {
        bool visible = false;
        int value = 50;  // of 100; half until the first report
        bool busy = false;
        bool operator==(const Bar&) const = default;
    };

    // The outcome of a download reaches the operator through `message`.
    Behaviour(UpdateDownload& download, const MakerAddresses& addresses, QString newversionFile, Opener open,
              MessageSink message);

    FormModel& model() { return model_; }
    const FormModel& model() const { return model_; }

    void PushButton1_Action();  // closes
    void PushButton2_Action();  // starts the download unless one runs
    // The window is closing: a running download stops and its partial file
    // goes.
    void closing();

    // The link Label2; points in window coordinates.
    void Label2_MouseEnter();
    void Label2_MouseExit();
    bool Label2_MouseDown(QPoint windowPoint);  // takes presses on the label
    void Label2_MouseUp(QPoint windowPoint);    // opens when released on it

    const Bar& bar() const { return bar_; }
    unsigned linkColour() const { return linkColour_; }

    // What the window does for it: close itself, show bar() again, colour
    // the link.
    std::function<void()> close;
    std::function<void()> barChanged;
    std::function<void(unsigned colour)> linkColourChanged;

private:
    void progressed(qint64 received, qint64 total);
    void finished(const QString& savedPath);
    void failed(const QString& message);
    void setBar(const Bar& bar);
    void setLinkColour(unsigned colour);
    bool onLink(QPoint windowPoint) const;

    FormModel model_;
    UpdateDownload& download_;
    QUrl server_;
    QString webSite_;
    QString newversionFile_;
    Opener open_;
    MessageSink message_;
    Bar bar_;
    unsigned linkColour_;
};

}  // namespace quillora::UpdateWin
