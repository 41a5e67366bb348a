#pragma once
// PDFModule: every use the program makes of the PDF library. Two operations,
// a page count and a one-page render; each opens the file afresh through its
// own engine object and keeps nothing once it returns.
//
// The library's problems (a file it cannot open, an encrypted file, a page it
// cannot draw, the diagnostics it prints while repairing a damaged file) all
// travel the same road: the engine object's error event writes them to the
// system log and, unless they are to be ignored, asks the operator through
// the error dialog whether to go on. Cancel ends the operation where it is:
// a count then finds no pages, a render gives no picture, and no further
// dialog of that operation follows.

#include <QImage>
#include <QString>

#include <functional>

namespace quillora::PDFModule {

// Error-type bit that marks a warning; every other combination is an error.
inline constexpr int WarningFlag = 0x2000000;

// The engine's own error codes (the numbers the log line and the dialog show).
enum ErrorCode : int {
    CannotOpen = 1,    // missing, unreadable, not a PDF or damaged beyond repair
    Encrypted = 2,     // needs a password
    NoSuchPage = 3,    // page number outside 1..page count
    RenderFailed = 4,  // the page could not be drawn
    Diagnostics = 10,  // what the library reported while reading the file
};

// Codes that are logged and otherwise ignored.
bool isSilentCode(int code);

// The modal dialog of the error event. A warning offers a third button,
// "Ignore warnings".
class ErrorDialog {
public:
    enum class Answer { Continue, IgnoreWarnings, Cancel, Other };
    struct Request {
        bool warning = false;
        QString text;         // "An error occurred …" / "A warning occurred …"
        QString explanation;  // "<code>: <message>"
    };
    virtual ~ErrorDialog() = default;
    virtual Answer ask(const Request& request) = 0;
};

inline const QString& errorText()
{
    static const QString t = QStringLiteral("An error occurred while processing your PDF code.");
    return t;
}
inline const QString& warningText()
{
    static const QString t = QStringLiteral("A warning occurred while processing your PDF code.");
    return t;
}

// Where the engine reports. Without a dialog nothing is shown (only logged);
// without a log function the line goes to the system log.
struct Services {
    ErrorDialog* dialog = nullptr;
    std::function<void(const QString& line)> log;
};

// One line of the library's diagnostics as the dialog and the log show it:
// without the blanks around it and without the line ends at its end, which the
// library writes escaped as "<0a>" or "<0d>" (as it writes every control byte,
// "<XX>").
QString diagnosticLine(const QString& message);

// Writes one line to the system log (syslog, facility user).
void writeSystemLog(const QString& line);

// One engine object: lives for one page count or one render.
class EngineObject {
public:
    explicit EngineObject(const Services& services) : services_(services) {}

    // Set by the dialog's "Ignore warnings"; lasts as long as this object.
    bool IgnoreWarnings = false;

    // The library's error event: returns 0 to go on, -1 when the operator
    // cancels (the operation then ends).
    int Event_Error(int code, const QString& message, int errorType);

private:
    Services services_;
};

// The number of pages of a PDF or Illustrator file; 0 when the file cannot be
// read (after the error event has reported why) or when the operator cancelled
// at a report about it.
int PDFCountPage(const QString& path, const Services& services);

// Page `page` (from 1) of a PDF or Illustrator file at one pixel per point;
// a null image when it cannot be drawn (after the error event has reported
// why) or when the operator cancelled at a report about it.
QImage PDF2PICT(const QString& path, int page, const Services& services);

// A page drawn for a screen whose pixels are smaller than points: the image
// has `pixelRatio` pixels per point (and says so in its device pixel ratio),
// while `points` is the size PDF2PICT's picture would have, one pixel per
// point, which is what the page's size is read from. Reports as PDF2PICT.
struct PagePicture {
    QImage image;
    QSize points;
};
PagePicture renderPage(const QString& path, int page, const Services& services, double pixelRatio);

}  // namespace quillora::PDFModule
