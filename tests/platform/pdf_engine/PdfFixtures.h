#pragma once
// Small PDF files made on the fly for the tests: a plain multi-page PDF,
// damaged ones and an encrypted one (through the qpdf command).

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QString>

namespace quillora::testing {

// A PDF of `pages` A4 pages, each with a filled box so that a render shows
// something. Needs a QGuiApplication.
inline bool writePdf(const QString& path, int pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            writer.newPage();
        painter.fillRect(QRect(50 + 20 * p, 50, 200, 100), Qt::black);
    }
    return painter.end();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Starts like a PDF, holds nothing a reader can repair.
inline bool writeCorruptPdf(const QString& path)
{
    return writeBytes(
        path, QByteArray("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R\nthis is not a pdf at all\n%%EOF\n"));
}

// A PDF written by hand from its numbered objects (1 is the catalog), with a
// cross-reference table whose offsets all lie `xrefShift` bytes off.
inline QByteArray handWrittenPdf(const QList<QByteArray>& objects, int xrefShift = 0)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    const QByteArray size = QByteArray::number(objects.size() + 1);
    pdf += "xref\n0 " + size + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        pdf += QByteArray::number(o + xrefShift).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + size + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// A one-page PDF written by hand whose page draws with an operator no reader
// knows: it opens and renders, and the library complains while drawing.
inline bool writePdfWithUnknownOperator(const QString& path)
{
    const QByteArray content = "0 0 m 100 100 l S bogusop\n";
    return writeBytes(path,
                      handWrittenPdf({
                          "<< /Type /Catalog /Pages 2 0 R >>",
                          "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] /Contents 4 0 R >>",
                          "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
                      }));
}

// A PDF of `pages` pages of 200 × 300 pt, each with a filled box, whose
// cross-reference table points beside every object: the library reports that
// it must reconstruct the table (a warning), then reads every page.
inline bool writeDamagedXrefPdf(const QString& path, int pages)
{
    const QByteArray content = "0 0 0 rg 20 20 100 100 re f\n";
    QList<QByteArray> objects = {"<< /Type /Catalog /Pages 2 0 R >>", QByteArray()};
    QByteArray kids;
    for (int p = 0; p < pages; ++p)
        kids += QByteArray::number(4 + p) + " 0 R ";
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    objects.append("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream");
    for (int p = 0; p < pages; ++p)
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] /Contents 3 0 R >>");
    return writeBytes(path, handWrittenPdf(objects, 7));
}

// A PDF that opens only with the user password "secret".
inline bool writeEncryptedPdf(const QString& plainPdf, const QString& path)
{
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QStringLiteral("secret"), QStringLiteral("owner"),
                                        QStringLiteral("256"), QStringLiteral("--"), plainPdf, path});
    return qpdf.waitForFinished(30000) && qpdf.exitStatus() == QProcess::NormalExit && qpdf.exitCode() == 0;
}

}  // namespace quillora::testing
