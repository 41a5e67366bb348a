#pragma once
// The operators of a PDF content stream, written into a string the caller
// keeps. Operands and operators go on the current line, a space apart;
// endLine() ends it. Numbers are written by pdfNumber.
//
//   ContentStream(ops).save().endLine();
//   ContentStream(ops).rect(x, y, w, h).fill().endLine();  // "x y w h re f\n"

#include <string>

namespace quillora::host {

class ContentStream {
public:
    // Appends to `out`, which must outlive the writer. A line left open by
    // an earlier writer is not continued: every writer starts a new one.
    explicit ContentStream(std::string& out) : out_(out) {}

    ContentStream& save();                                                                 // q: keep the graphics state
    ContentStream& restore();                                                              // Q: back to the kept state
    ContentStream& transform(double a, double b, double c, double d, double e, double f);  // cm
    ContentStream& rect(double x, double y, double w, double h);                           // re
    ContentStream& moveTo(double x, double y);                                             // m
    ContentStream& lineTo(double x, double y);                                             // l
    ContentStream& curveTo(double x1, double y1, double x2, double y2, double x3, double y3);  // c
    ContentStream& closePath();                                                                // h
    ContentStream& stroke();                                                                   // S
    ContentStream& fill();                                                                     // f: non-zero winding
    ContentStream& fillEvenOdd();                                                              // f*
    ContentStream& clip();                                // W n: clip to the path, paint nothing
    ContentStream& lineWidth(double w);                   // w
    ContentStream& lineCap(int cap);                      // J
    ContentStream& draw(const std::string& xobjectName);  // Do
    // Operators already written out, such as a swatch's colour ("/CSAll cs
    // 1 scn"), on the current line.
    ContentStream& operators(const std::string& ops);
    // Whole lines already written out (each ending in a line break), such as
    // the outlines of a text, after the current line.
    ContentStream& lines(const std::string& ops);
    ContentStream& endLine();

private:
    ContentStream& token(const std::string& text);
    ContentStream& number(double v);

    std::string& out_;
    bool lineOpen_ = false;
};

}  // namespace quillora::host
