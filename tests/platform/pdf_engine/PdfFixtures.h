#pragma once
// Small PDF files made on the fly for the tests: a plain multi-page PDF, a
// damaged one and an encrypted one (through the qpdf command).

#include <QByteArray>
#include <QFile>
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
    return writeBytes(path, QByteArray("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R\nthis is not a pdf at all\n%%EOF\n"));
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
