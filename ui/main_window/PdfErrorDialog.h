#pragma once
// The PDF engine's error and warning dialog: caution icon, "Continue" and
// Cancel, and "Ignore warnings" for a warning. English, as the library's
// reports are.

#include "platform/pdf_engine/PdfEngine.h"

class QWidget;

namespace quillora {

class PdfErrorDialog : public PDFModule::ErrorDialog {
public:
    explicit PdfErrorDialog(QWidget* parent) : parent_(parent) {}
    Answer ask(const Request& request) override;

private:
    QWidget* parent_;
};

}  // namespace quillora
