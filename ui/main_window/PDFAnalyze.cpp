/*
 * Classifies a source file by the text after its last dot, builds the operator's import messages,
 * and turns one file into page-list rows. pdflist checks the path, picks a counter from
 * ImportServices by kind, appends one row per page and renumbers the list. engineImportServices
 * supplies those counters from the PDF engine and the layout bridge. An unsupported kind only
 * sends a message, while a missing file, a folder, an absent counter or an implausible count throw
 * ImportError before any row is added.
 */
#include "ui/main_window/PDFAnalyze.h"

#include "bridge/LayoutBridge.h"
#include "bridge/LayoutQueries.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quillora::PDFAnalyze {

QString fileType(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Example: "a.b.PDF" gives "PDF"; "README" gives itself, which then matches no kind.
    return dot < 0 ? fileName : fileName.mid(dot + 1);
}

SourceKind sourceKind(const QString& fileName)
{
    const QString type = fileType(fileName);
    const auto is = [&type](const char* t) { return type.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; };
    if (is("pdf") || is("ai"))
        return SourceKind::PdfOrIllustrator;
    if (is("indd"))
        return SourceKind::InDesign;
    for (const char* t : {"eps", "jpg", "jpeg", "tif", "tiff", "png", "gif", "bmp"})
        if (is(t))
            return SourceKind::SinglePage;
    return SourceKind::Unsupported;
}

const QString& unsupportedTypeMessage()
{
    // A function-local static, built on the first call and returned by reference afterwards.
    static const QString m = QStringLiteral("このタイプのファイルには対応していません。");
    return m;
}

QString unsupportedTypeMessage(const QString& fileName)
{
    return unsupportedTypeMessage() + QLatin1Char('\n') + fileName;
}

QString inddNoPagesMessage(const QString& fileName)
{
    return QStringLiteral("InDesignドキュメントのページ数を取得できませんでした。\n") + fileName;
}

QString importFailedMessage(const QString& fileName, const QString& reason)
{
    QString text = QStringLiteral("ファイルを取り込めませんでした。\n") + fileName;
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

ImportError::ImportError(const QString& fileName, const QString& reason)
    : std::runtime_error((fileName + QStringLiteral(": ") + reason).toStdString()), fileName_(fileName), reason_(reason)
{
}

ImportServices engineImportServices(const PDFModule::Services& pdf, quillora::LayoutBridge* bridge)
{
    ImportServices services;
    services.pdfPageCount = [pdf](const QString& path) { return PDFModule::PDFCountPage(path, pdf); };
    services.inddPageCount = [bridge](const QString& path) -> int {
        // Checked inside the lambda, so a missing bridge fails, as a LayoutError, only when an
        // InDesign file is actually counted.
        if (!bridge)
            throw quillora::LayoutError("InDesignに接続できません。");
        const std::int64_t count = inddCountPage(*bridge, path);
        // The 64-bit count is clamped into int: a negative count becomes 0, and one above the int
        // maximum becomes that maximum, which pdflist then refuses as above maxInDesignPages.
        return int(std::clamp<std::int64_t>(count, 0, std::numeric_limits<int>::max()));
    };
    return services;
}

namespace {
constexpr int maxInDesignPages = 9999;
}

void pdflist(quillora::PageList& list, const QString& path, const ImportServices& services)
{
    if (path.isEmpty())
        throw ImportError(QString(), QStringLiteral("ファイルが指定されていません。"));

    const QFileInfo info(path);
    const QString name = info.fileName();
    const QString nativePath = QDir::toNativeSeparators(info.absoluteFilePath());

    const SourceKind kind = sourceKind(name);
    int count = 0;
    // No rows and no throw here: count stays 0, so the loop below adds nothing and only the
    // renumbering runs.
    if (kind == SourceKind::Unsupported) {
        if (services.message)
            services.message(unsupportedTypeMessage(name));
    } else {
        // Only the name decides the kind, but a row must stand for a file
        // that is there: a folder or a vanished file is refused by name.
        if (info.isDir())
            throw ImportError(name, QStringLiteral("フォルダは取り込めません。"));
        if (!info.exists())
            // Bytes that are not UTF-8 (the file system's encoding here)
            // arrive as replacement characters: such a name cannot be opened.
            throw ImportError(name, path.contains(QChar::ReplacementCharacter)
                                        ? QStringLiteral("ファイル名に読めない文字があります（UTF-8ではありません）。")
                                        : QStringLiteral("ファイルが見つかりません。"));
        switch (kind) {
        case SourceKind::PdfOrIllustrator:
            if (!services.pdfPageCount)
                throw ImportError(name, QStringLiteral("PDFエンジンが使えません。"));
            // The counter gets the absolute native path, while rows and messages name the bare
            // file name.
            count = services.pdfPageCount(nativePath);
            break;
        case SourceKind::InDesign:
            if (!services.inddPageCount)
                throw ImportError(name, QStringLiteral("InDesignに接続できません。"));
            count = services.inddPageCount(nativePath);
            // InDesign itself makes no document of more pages than this; a
            // larger count comes from damaged metadata and would flood the
            // list with rows.
            if (count > maxInDesignPages)
                throw ImportError(name, QStringLiteral("ページ数が正しくありません（%1）。").arg(count));
            // A count of zero or below only warns; the loop below then adds no row.
            if (count <= 0 && services.message)
                services.message(inddNoPagesMessage(name));
            break;
        // SinglePage: one row, and the file is never opened or counted.
        default: count = 1; break;
        }
    }

    const QString countText = QString::number(count);
    // Example: count 3 adds pages "1", "2" and "3", each with "3" in the count cell and an empty
    // number cell that Derenum fills.
    for (int i = 1; i <= count; ++i)
        list.addRow({QString(), name, nativePath, QString::number(i), countText});
    Derenum(list);
}

}  // namespace quillora::PDFAnalyze
