#pragma once
// How one imposition session opens, the same for the program and for the
// run tool (tools/quillora-run), as a command line is a thin shell over the
// job it fills: the session, the layout host's bridge made from the options
// given, the import of files into the session's page list through the PDF
// engine and that bridge, and the open steps that belong to the session
// (its start values, then the installed-font list).
//
// The program's main window shows this session and runs the open steps from
// its open handler, among its own; the tool, which has no window, runs them
// with open().

#include "engine/Session.h"
#include "form_model/MessageSink.h"
#include "platform/layout_host/HostOptions.h"
#include "platform/layout_host/LayoutHostBridge.h"
#include "platform/pdf_engine/PdfEngine.h"
#include "ui/main_window/PDFAnalyze.h"

namespace quillora {

class Opening {
public:
    explicit Opening(const host::HostOptions& options);
    Opening(const Opening&) = delete;
    Opening& operator=(const Opening&) = delete;

    Session& session() { return session_; }
    // The layout application: InDesign page counts on import, and every
    // operation of an imposition run.
    LayoutHostBridge& bridge() { return bridge_; }

    // The page tab's import into this session: PDF and Illustrator files
    // counted by the PDF engine with `pdf`'s dialog and log, InDesign
    // documents through this bridge, the import's messages to `message`.
    PDFAnalyze::ImportServices importServices(const PDFModule::Services& pdf, MessageSink message);

    // The open steps in the main window's order, for a start without it:
    // the session's start values, then the installed-font list.
    void open(const MessageSink& message);
    // The last open step: the installed-font list, from the fonts the
    // system knows; a list that cannot be read is told to `message` and
    // the list stays as it was.
    void addFontList(const MessageSink& message);

private:
    LayoutHostBridge bridge_;
    Session session_;
};

}  // namespace quillora
