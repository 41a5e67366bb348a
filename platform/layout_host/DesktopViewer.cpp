#include "platform/layout_host/DesktopViewer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

namespace quillora::host {

namespace {

QString cannotShow(const QString& why)
{
    return QStringLiteral("PDFを表示するアプリケーションを起動できませんでした（%1）。").arg(why);
}

}  // namespace

QString openInDesktopViewer(const QString& file, int wait)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty())
        return cannotShow(QStringLiteral("xdg-open がありません"));

    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments({file});
    // The viewer's own output is of no use to the operator.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(wait)) {
        delete process;
        return cannotShow(QStringLiteral("xdg-open を起動できません"));
    }
    if (!process->waitForFinished(wait)) {
        // Still running: it waits for the viewer it started. The process
        // object is let go without being destroyed, since destroying it would
        // end the viewer with it; it frees itself when xdg-open ends.
        if (QCoreApplication::instance())
            QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return QString();
    }
    const int code = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    delete process;
    switch (code) {
    case 0: return QString();
    case 3: return cannotShow(QStringLiteral("PDFを開くアプリケーションが見つかりません"));
    case -1: return cannotShow(QStringLiteral("xdg-open が異常終了しました"));
    default: return cannotShow(QStringLiteral("xdg-open の終了コード %1").arg(code));
    }
}

}  // namespace quillora::host
