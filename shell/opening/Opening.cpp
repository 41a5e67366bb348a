/*
 * Owns one session and a layout host bridge built from the options; imports get the engine's
 * services wired to that bridge, and open() runs start values, then the font list.
 */
#include "shell/opening/Opening.h"

#include "marks/collation/AddFontList.h"
#include "platform/fonts/FontReport.h"

namespace quillora {

Opening::Opening(const host::HostOptions& options) : bridge_(options) {}

PDFAnalyze::ImportServices Opening::importServices(const PDFModule::Services& pdf, MessageSink message)
{
    // The engine's services are given this Opening's bridge; the caller's sink then replaces their
    // message.
    PDFAnalyze::ImportServices services = PDFAnalyze::engineImportServices(pdf, &bridge_);
    services.message = std::move(message);
    return services;
}

void Opening::open(const MessageSink& message)
{
    setOpeningValues(session_);
    addFontList(message);
}

void Opening::addFontList(const MessageSink& message)
{
    const platform::FontReport report = platform::installedFontReport();
    FontList::AddFontList(session_, report.status, report.output, message);
}

}  // namespace quillora
