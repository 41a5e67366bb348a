#pragma once
// What the update window does, without widgets: the download button starts
// one download at a time, the bar follows it (busy when the size is not
// known), the outcome is told honestly, the link opens the maker's web
// site, and closing stops the transfer.

#include "ui/forms/FormModel.h"

#include <QPoint>
#include <QUrl>

#include <functional>

namespace quillora {

struct MakerAddresses;
class UpdateDownload;

class UpdateWinBehaviour {
public:
    using Opener = std::function<void(const QString& address)>;
    using Message = std::function<void(const QString& text)>;

    struct Bar {
        bool visible = false;
        int value = 50;  // of 100; half until the first report
        bool busy = false;
        bool operator==(const Bar&) const = default;
    };

    // "PDFQuilloraOSX Ver." and the long version.
    static QString title(const QString& longVersion);

    UpdateWinBehaviour(FormModel& model, UpdateDownload& download, const MakerAddresses& addresses,
                       QString newversionFile, Opener open, Message message);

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

    FormModel& model_;
    UpdateDownload& download_;
    QUrl server_;
    QString webSite_;
    QString newversionFile_;
    Opener open_;
    Message message_;
    Bar bar_;
    unsigned linkColour_;
};

}  // namespace quillora
