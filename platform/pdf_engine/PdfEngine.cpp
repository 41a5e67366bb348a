#include "platform/pdf_engine/PdfEngine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QThread>
#include <QVariant>

#include <poppler-qt6.h>

#include <syslog.h>

namespace quillora::PDFModule {

namespace {

constexpr int MaxDiagnosticLines = 10;

bool onMainThread()
{
    const auto* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// Poppler prints its diagnostics through one process-wide function. While a
// call of ours runs, they are collected here and reported afterwards through
// the error event; outside our calls they are dropped.
void collectDiagnostic(const QString& message, const QVariant& closure)
{
    auto* sink = reinterpret_cast<QStringList*>(closure.value<quintptr>());
    const QString line = diagnosticLine(message);
    if (sink && !line.isEmpty())
        sink->append(line);
}

void dropDiagnostic(const QString&, const QVariant&) {}

class DiagnosticsCapture {
public:
    DiagnosticsCapture() { Poppler::setDebugErrorFunction(collectDiagnostic, QVariant::fromValue(quintptr(&lines_))); }
    ~DiagnosticsCapture() { Poppler::setDebugErrorFunction(dropDiagnostic, QVariant()); }
    DiagnosticsCapture(const DiagnosticsCapture&) = delete;
    DiagnosticsCapture& operator=(const DiagnosticsCapture&) = delete;

    // What was collected since the last flush or take, at most a screenful;
    // empty when nothing was.
    QString take()
    {
        if (lines_.isEmpty())
            return {};
        QStringList shown = lines_.mid(0, MaxDiagnosticLines);
        if (lines_.size() > MaxDiagnosticLines)
            shown.append(QStringLiteral("(%1 more)").arg(lines_.size() - MaxDiagnosticLines));
        lines_.clear();
        return shown.join(QLatin1Char('\n'));
    }

    // Reports what was collected as one warning, so a damaged file that the
    // library repaired raises one dialog and not hundreds. Returns the error
    // event's answer: -1 when the operator cancelled.
    int flush(EngineObject& object, const QString& path)
    {
        const QString text = take();
        if (text.isEmpty())
            return 0;
        return object.Event_Error(Diagnostics, QFileInfo(path).fileName() + QStringLiteral(": ") + text, WarningFlag);
    }

private:
    QStringList lines_;
};

// Opens the whole file as the library's document; reports and returns null
// when it cannot be used.
std::unique_ptr<Poppler::Document> openDocument(const QString& path, EngineObject& object, DiagnosticsCapture& capture)
{
    const QFileInfo info(path);
    std::unique_ptr<Poppler::Document> doc;
    if (info.isFile() && info.isReadable())
        doc = Poppler::Document::load(path);
    // A file that cannot be used is one error, with the library's reasons
    // in it: the operator answers one dialog per file, not a warning first.
    if (!doc) {
        QString message = QStringLiteral("Cannot open the file as PDF: ") + path;
        const QString reasons = capture.take();
        if (!reasons.isEmpty())
            message += QLatin1Char('\n') + reasons;
        object.Event_Error(CannotOpen, message, 0);
        return nullptr;
    }
    if (doc->isLocked()) {
        capture.take();  // only the library's "incorrect password"
        object.Event_Error(Encrypted, QStringLiteral("The file is encrypted and needs a password: ") + path, 0);
        return nullptr;
    }
    // Cancelled at the library's repairs: the file is not used at all.
    if (capture.flush(object, path) < 0)
        return nullptr;
    return doc;
}

}  // namespace

bool isSilentCode(int code) { return code == 116 || code == 63; }

QString diagnosticLine(const QString& message)
{
    const QLatin1String lineEnds[] = {QLatin1String("<0a>"), QLatin1String("<0d>")};
    QString line = message.trimmed();
    for (bool found = true; found;) {
        found = false;
        for (const QLatin1String end : lineEnds) {
            if (line.endsWith(end, Qt::CaseInsensitive)) {
                line.chop(end.size());
                line = line.trimmed();
                found = true;
            }
        }
    }
    return line;
}

void writeSystemLog(const QString& line)
{
    static const bool opened = [] {
        openlog("pdfquillora", LOG_PID, LOG_USER);
        return true;
    }();
    (void)opened;
    syslog(LOG_WARNING, "%s", line.toUtf8().constData());
}

int EngineObject::Event_Error(int code, const QString& message, int errorType)
{
    const QString line = QString::number(code) + QStringLiteral(": ") + message;
    if (services_.log)
        services_.log(line);
    else
        writeSystemLog(line);

    if (isSilentCode(code))
        return 0;
    if (!onMainThread())
        return 0;

    ErrorDialog::Request request;
    request.warning = (errorType & WarningFlag) == WarningFlag;
    if (request.warning && IgnoreWarnings)
        return 0;
    request.text = request.warning ? warningText() : errorText();
    request.explanation = line;
    if (!services_.dialog)
        return 0;

    switch (services_.dialog->ask(request)) {
    case ErrorDialog::Answer::Continue: return 0;
    case ErrorDialog::Answer::IgnoreWarnings:
        // Only the warning dialog offers this button.
        if (request.warning)
            IgnoreWarnings = true;
        return 0;
    case ErrorDialog::Answer::Cancel: return -1;
    case ErrorDialog::Answer::Other: break;
    }
    return 0;
}

int PDFCountPage(const QString& path, const Services& services)
{
    EngineObject object(services);
    DiagnosticsCapture capture;
    const auto doc = openDocument(path, object, capture);
    if (!doc)
        return 0;
    const int count = doc->numPages();
    if (capture.flush(object, path) < 0)
        return 0;
    return count > 0 ? count : 0;
}

QImage PDF2PICT(const QString& path, int page, const Services& services)
{
    return renderPage(path, page, services, 1.0).image;
}

PagePicture renderPage(const QString& path, int page, const Services& services, double pixelRatio)
{
    EngineObject object(services);
    DiagnosticsCapture capture;
    const auto doc = openDocument(path, object, capture);
    if (!doc)
        return {};
    if (page < 1 || page > doc->numPages()) {
        object.Event_Error(
            NoSuchPage,
            QStringLiteral("Page %1 does not exist in %2 (%3 pages)").arg(page).arg(path).arg(doc->numPages()), 0);
        return {};
    }
    if (!(pixelRatio >= 1.0 && pixelRatio <= 8.0))
        pixelRatio = 1.0;
    std::unique_ptr<Poppler::Page> p(doc->page(page - 1));
    PagePicture picture;
    if (p) {
        doc->setRenderHint(Poppler::Document::Antialiasing);
        doc->setRenderHint(Poppler::Document::TextAntialiasing);
        picture.image = p->renderToImage(72.0 * pixelRatio, 72.0 * pixelRatio);
        // The library rounds the page's size in points as it rounds a
        // render at 72 dpi.
        picture.points = pixelRatio == 1.0 ? picture.image.size() : p->pageSize();
        picture.image.setDevicePixelRatio(pixelRatio);
    }
    // Cancelled at what the library said while drawing: no picture, and no
    // second dialog about it.
    if (capture.flush(object, path) < 0)
        return {};
    if (picture.image.isNull()) {
        object.Event_Error(RenderFailed, QStringLiteral("Page %1 of %2 could not be drawn").arg(page).arg(path), 0);
        return {};
    }
    return picture;
}

}  // namespace quillora::PDFModule
