#pragma once
// The start button of the main window: the start checks, then the blank-page
// filling, the run, the activation of the result and the one outcome message.
// Runs headless: everything it shows goes through RunUi.

#include "bridge/LayoutBridge.h"
#include "engine/Session.h"
#include "run/RunUi.h"
#include "run/Ruvuvorasagyou.h"

#include <chrono>

namespace quillora::StartButton {

enum class StartOutcome {
    Refused,    // a start check (or the operator at the warning) stopped it
    Cancelled,  // the operator refused the blank pages
    Succeeded,  // "面付けが終わりました。"
    Failed,     // "面付けに失敗しました。"
};

struct StartOptions {
    // How long the running check may take before the layout application
    // counts as not running.
    std::chrono::milliseconds runningCheckTimeout{10000};
};

// The texts the operator sees.
namespace texts {
inline const QString finished = QStringLiteral("面付けが終わりました。");
inline const QString failed = QStringLiteral("面付けに失敗しました。");
inline const QString notRunning = QStringLiteral("InDesignを起動してから操作して下さい。");
inline const QString missingValues = QStringLiteral("必要な数値が設定されていません。もう一度確認して下さい。");
inline const QString emptyList = QStringLiteral("貼り込むPDFをリストに登録してから開始して下さい。");
inline const QString gutter =
    QStringLiteral("中綴じ鞍レジスターをつけるのにドブ幅が最低4mm以上必要です。\nドブ幅を確認してください。");
inline const QString tooManySignatures = QStringLiteral("中綴じ鞍レジスターは20鞍迄です。");
inline const QString noHeight = QStringLiteral("中綴じ鞍レジスターを付ける高さがありません。");
inline const QString onlyUpTo = QStringLiteral("台までしか付きません。");
inline const QString goOn = QStringLiteral("継続しますか？");
inline const QString fileIsThere = QStringLiteral("ファイルは上の場所に保存されています。");
}  // namespace texts

// Whether the layout application answers, within the timeout. An error or an
// answer later than the timeout counts as not running. Asked on the calling
// thread; the bridge bounds any wait of its own.
bool inddversion(quillora::LayoutBridge& bridge, std::chrono::milliseconds timeout);

// First half: the register-mark warnings and the start checks, in order.
// True when every check passed. Writes nothing.
bool PushButton11_Checks(quillora::Session& s, quillora::LayoutBridge& bridge, quillora::RunUi& ui,
                         const StartOptions& options = {});

// Second half: blank-page filling, the folded page-order check, the run,
// `activate` and the outcome message. Never lets an error of the run escape.
StartOutcome PushButton11_Run(quillora::Session& s, quillora::LayoutBridge& bridge, quillora::RunUi& ui,
                              const MakeRuvuvora::RunSteps& steps);

// The whole handler.
StartOutcome PushButton11_Action(quillora::Session& s, quillora::LayoutBridge& bridge, quillora::RunUi& ui,
                                 const MakeRuvuvora::RunSteps& steps, const StartOptions& options = {});
// The whole handler with the real steps (library quillora_engine_run_real).
StartOutcome PushButton11_Action(quillora::Session& s, quillora::LayoutBridge& bridge, quillora::RunUi& ui);

// Helpers the two halves use, open for tests.
// Blank pages that "OK" appends for the layout and row count; 0 when no
// dialog is needed.
int missingPages(quillora::ImpositionLayout layout, int rowCount);
// The success message: "面付けが終わりました。", then the full path of the
// written file and, when the viewer could not be started, why.
QString finishedMessage(const quillora::LayoutBridge::Delivery& delivery);
// Why the folded page orders cannot be placed on a list of rowCount rows:
// the first field, front before back, that names no row, as the message the
// operator sees (the side 表 or 裏, the field's place and its text). Empty
// when every field names a row. The fields are read as the diagram and the
// placement read them.
QString pageOrderProblem(const quillora::ImpositionSettings& form, int rowCount);

}  // namespace quillora::StartButton
