#pragma once
// The reason an error gives for the run's failure message. An error that
// ends a step of the run is never dropped: the operator is told what it says,
// or, when it says nothing, where it happened and what kind of error it was.

#include <QString>

namespace quillora {

// Call inside a catch block. The handled error's own text; for an error
// without text, in Japanese, the stage it ended (`stage`, such as "面付け中")
// and the kind of error as the program names it; for a lack of memory, a
// Japanese sentence naming the stage.
QString currentErrorReason(const QString& stage);

}  // namespace quillora
