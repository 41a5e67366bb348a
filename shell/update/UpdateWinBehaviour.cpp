#include "shell/update/UpdateWinBehaviour.h"

#include "shell/update/UpdateCheck.h"
#include "shell/update/UpdateDownload.h"
#include "shell/update/UpdateWinForm.h"

#include <QFileInfo>

#include <algorithm>

namespace quillora {

using namespace UpdateWinForm;

QString UpdateWinBehaviour::title(const QString& longVersion) { return QStringLiteral("PDFQuilloraOSX Ver.") + longVersion; }

UpdateWinBehaviour::UpdateWinBehaviour(FormModel& model, UpdateDownload& download, const MakerAddresses& addresses,
                                       QString newversionFile, Opener open, Message message)
    : model_(model),
      download_(download),
      server_(addresses.server),
      webSite_(addresses.webSite),
      newversionFile_(std::move(newversionFile)),
      open_(std::move(open)),
      message_(std::move(message)),
      linkColour_(linkBlack)
{
    model_.setText(Label2, QStringLiteral("サイトを見に行く ") + webSite_);
    QObject::connect(&download_, &UpdateDownload::progressed, &download_,
                     [this](qint64 received, qint64 total) { progressed(received, total); });
    QObject::connect(&download_, &UpdateDownload::finished, &download_,
                     [this](const QString& path) { finished(path); });
    QObject::connect(&download_, &UpdateDownload::failed, &download_,
                     [this](const QString& text) { failed(text); });
}

void UpdateWinBehaviour::PushButton1_Action()
{
    if (close)
        close();
}

void UpdateWinBehaviour::PushButton2_Action()
{
    if (download_.running())
        return;
    Bar shown = bar_;
    shown.visible = true;
    setBar(shown);
    model_.setEnabled(PushButton2, false);
    download_.start(server_, newversionFile_);
}

void UpdateWinBehaviour::closing() { download_.abort(); }

void UpdateWinBehaviour::progressed(qint64 received, qint64 total)
{
    Bar b = bar_;
    b.busy = total <= 0;
    if (!b.busy)
        b.value = int(std::clamp<qint64>(received * 100 / total, 0, 100));
    setBar(b);
}

void UpdateWinBehaviour::finished(const QString& savedPath)
{
    setBar(Bar{true, 100, false});
    model_.setEnabled(PushButton2, true);
    if (message_)
        message_(UpdateDownload::completionMessage(QFileInfo(savedPath).fileName()));
}

void UpdateWinBehaviour::failed(const QString& text)
{
    setBar(Bar{});
    model_.setEnabled(PushButton2, true);
    if (message_)
        message_(text);
}

void UpdateWinBehaviour::setBar(const Bar& bar)
{
    if (bar == bar_)
        return;
    bar_ = bar;
    if (barChanged)
        barChanged();
}

void UpdateWinBehaviour::Label2_MouseEnter() { setLinkColour(linkRed); }

void UpdateWinBehaviour::Label2_MouseExit() { setLinkColour(linkBlack); }

bool UpdateWinBehaviour::onLink(QPoint p) const
{
    // Both edges count.
    const QRect box = findControl(table(), Label2)->box;
    return p.x() >= box.left() && p.x() <= box.left() + box.width() && p.y() >= box.top() &&
           p.y() <= box.top() + box.height();
}

bool UpdateWinBehaviour::Label2_MouseDown(QPoint windowPoint) { return onLink(windowPoint); }

void UpdateWinBehaviour::Label2_MouseUp(QPoint windowPoint)
{
    if (onLink(windowPoint) && !webSite_.isEmpty() && open_)
        open_(webSite_);
}

void UpdateWinBehaviour::setLinkColour(unsigned colour)
{
    if (colour == linkColour_)
        return;
    linkColour_ = colour;
    if (linkColourChanged)
        linkColourChanged(colour);
}

}  // namespace quillora
