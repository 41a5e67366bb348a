#pragma once
// Capture and apply: between one settings template and the settings form.
//
// The capture only reads the form. The apply writes the form in one fixed
// order, and every write that changes a control notifies the form's
// listeners at once, so the settings panel's handlers run exactly as for an
// operator's edit: the layout before the binding choices (its handler resets
// some of them), the page size first so every later redraw already tests the
// template's own size, and the text fields last so the final redraw, and with
// it the four size labels a run reads back, matches the template.

#include "engine/Session.h"
#include "ui/templates/SettingsTemplate.h"

namespace quillora::TemplateSettings {

enum class CaptureCheck { Accepted, EmptyName, NameTaken, SettingsIncomplete };

// The checks of a new template, in their order: the name first, then the page
// size and the layout. Names compare without regard to letter case, blanks
// count.
CaptureCheck checkCapture(const TemplateRows& rows, const QString& name, const ImpositionSettings& form);
// The message a refusal shows (empty for Accepted).
QString refusalMessage(CaptureCheck check);
// The first row named `name` (letter case ignored), or -1.
int findByName(const TemplateRows& rows, const QString& name);

// The form's settings as a template named `name`. Texts are copied as the
// controls hold them, enabled or not; with the pages turned the binding
// fields take the words the turn forces, whatever the controls show.
SettingsTemplate capture(const ImpositionSettings& form, const QString& name);

// Sets the template's values into session.form (and the page rotation),
// running the panel's handlers through the form's change notices. Nothing
// is validated: an unknown layout text leaves the layout, a choice field
// without its word selects the other button.
void apply(Session& session, const SettingsTemplate& t);

}  // namespace quillora::TemplateSettings
