/*
 * Writes PDF content-stream operators as text into a string the caller owns. Each operator method
 * goes through token, which separates tokens on the current line by one space; numbers pass
 * through pdfNumber first. lines and endLine close the open line so that whole lines start at a
 * line start.
 */
#include "platform/layout_host/ContentStream.h"

#include "platform/layout_host/PdfNumber.h"

namespace quillora::host {

ContentStream& ContentStream::token(const std::string& text)
{
    // A space goes only between tokens on the same line, so a line never begins with one:
    // save().rect(...) gives "q x y w h re".
    if (lineOpen_)
        out_ += ' ';
    out_ += text;
    lineOpen_ = true;
    return *this;
}

ContentStream& ContentStream::number(double v) { return token(pdfNumber(v)); }

ContentStream& ContentStream::save() { return token("q"); }
ContentStream& ContentStream::restore() { return token("Q"); }

ContentStream& ContentStream::transform(double a, double b, double c, double d, double e, double f)
{
    return number(a).number(b).number(c).number(d).number(e).number(f).token("cm");
}

ContentStream& ContentStream::rect(double x, double y, double w, double h)
{
    return number(x).number(y).number(w).number(h).token("re");
}

ContentStream& ContentStream::moveTo(double x, double y) { return number(x).number(y).token("m"); }
ContentStream& ContentStream::lineTo(double x, double y) { return number(x).number(y).token("l"); }

ContentStream& ContentStream::curveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    return number(x1).number(y1).number(x2).number(y2).number(x3).number(y3).token("c");
}

ContentStream& ContentStream::closePath() { return token("h"); }
ContentStream& ContentStream::stroke() { return token("S"); }
ContentStream& ContentStream::fill() { return token("f"); }
ContentStream& ContentStream::fillEvenOdd() { return token("f*"); }
// W marks the path as the clip and n ends it without painting; both are needed to clip.
ContentStream& ContentStream::clip() { return token("W").token("n"); }
ContentStream& ContentStream::lineWidth(double w) { return number(w).token("w"); }
ContentStream& ContentStream::lineCap(int cap) { return token(std::to_string(cap)).token("J"); }
ContentStream& ContentStream::draw(const std::string& xobjectName) { return token(xobjectName).token("Do"); }
// The whole text is one token: it gets one leading space, and its contents are not touched.
ContentStream& ContentStream::operators(const std::string& ops) { return token(ops); }

ContentStream& ContentStream::lines(const std::string& ops)
{
    // Closing the open line first makes the inserted lines start at a line start. lineOpen_ stays
    // false afterwards, since ops ends with its own line break.
    endLine();
    out_ += ops;
    return *this;
}

ContentStream& ContentStream::endLine()
{
    // A break is written only after a token, so repeated endLine calls add no empty lines.
    if (lineOpen_)
        out_ += '\n';
    lineOpen_ = false;
    return *this;
}

}  // namespace quillora::host
