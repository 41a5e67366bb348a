/*
 * Holds the update window's logic without widgets: it owns the form model and drives a shared
 * UpdateDownload. It turns the download's progressed, finished and failed signals into bar state
 * and operator messages. setBar and setLinkColour call the window's callbacks only on real
 * changes. The download button is disabled while a transfer runs and enabled again on finish or
 * failure.
 */
#include "shell/update/UpdateWinBehaviour.h"

#include "shell/update/UpdateCheck.h"
#include "shell/update/UpdateDownload.h"

#include <QFileInfo>

#include <algorithm>

namespace quillora::UpdateWin {

using namespace names;

Behaviour::Behaviour(UpdateDownload& download, const MakerAddresses& addresses, QString newversionFile, Opener open,
                     MessageSink message)
    : download_(download), server_(addresses.server), webSite_(addresses.webSite),
      newversionFile_(std::move(newversionFile)), open_(std::move(open)), message_(std::move(message)),
      linkColour_(linkBlack)
{
    model_.addFromTable(table());
    model_.setText(Label2, QStringLiteral("サイトを見に行く ") + webSite_);
    // Each connection uses the download as its context object, so Qt drops it when the download is
    // destroyed.
    QObject::connect(&download_, &UpdateDownload::progressed, &download_,
                     [this](qint64 received, qint64 total) { progressed(received, total); });
    QObject::connect(&download_, &UpdateDownload::finished, &download_,
                     [this](const QString& path) { finished(path); });
    QObject::connect(&download_, &UpdateDownload::failed, &download_, [this](const QString& text) { failed(text); });
}

void Behaviour::PushButton1_Action()
{
    if (close)
        close();
}

void Behaviour::PushButton2_Action()
{
    // A second press during a transfer does nothing; the button is also disabled below.
    if (download_.running())
        return;
    // Only visibility changes here and the last value is kept, so a first download shows the half
    // bar until the first report.
    Bar shown = bar_;
    shown.visible = true;
    setBar(shown);
    model_.setEnabled(PushButton2, false);
    download_.start(server_, newversionFile_);
}

void Behaviour::closing() { download_.abort(); }

void Behaviour::progressed(qint64 received, qint64 total)
{
    Bar b = bar_;
    // A total of 0 or less means the size is unknown, so the bar goes busy. Otherwise received 30
    // of total 120 gives 3000 / 120 = 25; the clamp caps a count beyond the total at 100.
    b.busy = total <= 0;
    if (!b.busy)
        b.value = int(std::clamp<qint64>(received * 100 / total, 0, 100));
    setBar(b);
}

void Behaviour::finished(const QString& savedPath)
{
    // Visible, full and not busy.
    setBar(Bar{true, 100, false});
    model_.setEnabled(PushButton2, true);
    if (message_)
        message_(UpdateDownload::completionMessage(QFileInfo(savedPath).fileName()));
}

void Behaviour::failed(const QString& text)
{
    // A failure returns to the default bar: hidden, value 50, not busy.
    setBar(Bar{});
    model_.setEnabled(PushButton2, true);
    if (message_)
        message_(text);
}

void Behaviour::setBar(const Bar& bar)
{
    // Equal bars are ignored, so barChanged fires only when something shown differs.
    if (bar == bar_)
        return;
    bar_ = bar;
    if (barChanged)
        barChanged();
}

void Behaviour::Label2_MouseEnter() { setLinkColour(linkRed); }

void Behaviour::Label2_MouseExit() { setLinkColour(linkBlack); }

bool Behaviour::onLink(QPoint p) const
{
    // Both edges count.
    const QRect box = findControl(table(), Label2)->box;
    // left + width is used instead of QRect::right(), which is one less, so both edges are
    // inclusive: the link box at x 96 with width 210 takes x from 96 through 306.
    return p.x() >= box.left() && p.x() <= box.left() + box.width() && p.y() >= box.top() &&
           p.y() <= box.top() + box.height();
}

bool Behaviour::Label2_MouseDown(QPoint windowPoint) { return onLink(windowPoint); }

void Behaviour::Label2_MouseUp(QPoint windowPoint)
{
    // The address opens only when the release lands on the link, the address is not empty and an
    // opener was given.
    if (onLink(windowPoint) && !webSite_.isEmpty() && open_)
        open_(webSite_);
}

void Behaviour::setLinkColour(unsigned colour)
{
    if (colour == linkColour_)
        return;
    linkColour_ = colour;
    if (linkColourChanged)
        linkColourChanged(colour);
}

}  // namespace quillora::UpdateWin
