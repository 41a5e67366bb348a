/*
 * Streams the imposed PDF from qpdf into a NewFile in the output folder, then gives it a numbered
 * final name. The constructor opens the NewFile and wraps it in FdPipeline; qpdf writes through
 * pipeline(), and commit() flushes, raises the first kept write error, and asks NewFile for a free
 * name. Each failure becomes a LayoutError naming the step, the folder and the system reason.
 */
#include "platform/layout_host/OutputFile.h"

#include "platform/files/FileReasons.h"
#include "platform/files/NewFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>

namespace quillora::host {
namespace {

constexpr char kPartPrefix[] = ".imposition-";
// Upper bound on the running number handed to NewFile::commit.
constexpr int kMaxNames = 10000;

// The message has three lines: what failed, the folder, and the reason for the error code.
[[noreturn]] void fail(const QString& what, const QString& folder, int error)
{
    throw LayoutError((what + QLatin1Char('\n') + folder + QLatin1Char('\n') + errorReason(error)).toStdString());
}

// qpdf finishes its pipelines where nothing may be thrown (while unwinding,
// in destructors), so the first error is kept, later data is dropped, and
// check() raises it when the writer is done.
class FdPipeline : public Pipeline {
public:
    explicit FdPipeline(NewFile& file) : Pipeline("output file", nullptr), file_(file) {}

    void write(unsigned char const* data, size_t len) override
    {
        if (error_)
            return;
        // Flushes first so bytes stay in order, e.g. 60000 buffered plus 10000 new exceeds 65536,
        // so the 60000 go out before the 10000 are buffered.
        if (buffer_.size() + len > kBuffer)
            flush();
        // A chunk of 64 KiB or more skips the buffer and is written directly.
        if (len >= kBuffer)
            put(data, len);
        else
            buffer_.append(reinterpret_cast<const char*>(data), len);
    }
    void finish() override { flush(); }

    void flush()
    {
        put(reinterpret_cast<const unsigned char*>(buffer_.data()), buffer_.size());
        buffer_.clear();
    }

    // Raises the first write error, if there was one.
    void check() const
    {
        if (error_)
            fail(QStringLiteral("面付け結果のPDFを書き込めませんでした。"), file_.folder(), error_);
    }

private:
    static constexpr std::size_t kBuffer = 1 << 16;

    // Once one write has failed, nothing more reaches the file, so error_ keeps the first code.
    void put(const unsigned char* data, std::size_t len)
    {
        if (!error_ && len > 0)
            error_ = file_.write(data, len);
    }

    NewFile& file_;
    std::string buffer_;
    int error_ = 0;
};

}  // namespace

struct OutputFile::Impl {
    std::unique_ptr<NewFile> file;
    // Declared after file, so it is destroyed first and its reference to the file stays valid to
    // the end.
    std::unique_ptr<FdPipeline> pipe;
};

OutputFile::OutputFile(const QString& folder) : d(std::make_unique<Impl>())
{
    try {
        d->file = std::make_unique<NewFile>(folder, kPartPrefix);
    } catch (const NewFileError& e) {
        // A failure to open the folder gets its own message; every other step is reported as a
        // failure to write into it.
        fail(e.step == NewFileError::OpenFolder ? QStringLiteral("出力フォルダを開けません。")
                                                : QStringLiteral("出力フォルダに書き込めません。"),
             folder, e.code);
    }
    // The pipeline holds a reference to the file, so it can only be made once the file exists.
    d->pipe = std::make_unique<FdPipeline>(*d->file);
}

OutputFile::~OutputFile() = default;

Pipeline& OutputFile::pipeline() { return *d->pipe; }

void OutputFile::flush()
{
    d->pipe->flush();
    // Checks after flushing, so an error from this last write is raised too.
    d->pipe->check();
}

QString OutputFile::commit(const QString& base)
{
    // Nothing may stay buffered or unreported when the file is synced and named.
    flush();
    const QString folder = d->file->folder();
    try {
        const QString name = d->file->commit(
            [&](int n) {
                // Name number 1 is base.pdf and later ones carry the number, e.g. n = 3 gives
                // base-3.pdf.
                return n == 1 ? base + QLatin1String(".pdf")
                              : base + QLatin1Char('-') + QString::number(n) + QLatin1String(".pdf");
            },
            kMaxNames);
        return QDir(folder).filePath(name);
    } catch (const NewFileError& e) {
        switch (e.step) {
        // fail never returns, so no case falls through to the next.
        case NewFileError::Sync: fail(QStringLiteral("面付け結果のPDFを書き込めませんでした。"), folder, e.code);
        case NewFileError::NamesUsedUp:
            fail(QStringLiteral("面付け結果のPDFに名前を付けられませんでした（同じ名前のファイルが多すぎます）。"),
                 folder, e.code);
        default: fail(QStringLiteral("面付け結果のPDFに名前を付けられませんでした。"), folder, e.code);
        }
    }
}

}  // namespace quillora::host
