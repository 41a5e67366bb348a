/*
 * Turns environment variables into the layout host's options and the update server override; each
 * reader takes any environment, and the FromEnvironment variants pass the process's own.
 */
#include "shell/environment/ProgramEnvironment.h"

namespace quillora {

host::HostOptions hostOptionsFrom(const QProcessEnvironment& env)
{
    host::HostOptions options;
    options.outputFolder = env.value(QStringLiteral("PDFQUILLORA_OUTPUT_DIR"));
    // Anything but exactly "1", unset included, leaves the viewer on.
    options.openViewer = env.value(QStringLiteral("PDFQUILLORA_NO_VIEWER")) != QLatin1String("1");
    bool ok = false;
    const double seconds = env.value(QStringLiteral("PDFQUILLORA_EPS_SECONDS")).toDouble(&ok);
    // A failed parse (unset, empty or not a number) leaves epsSeconds at its default.
    if (ok)
        options.epsSeconds = seconds;  // the converter keeps its default for a value out of range
    options.traceFile = env.value(QStringLiteral("PDFQUILLORA_TRACE"));
    return options;
}

host::HostOptions hostOptionsFromEnvironment() { return hostOptionsFrom(QProcessEnvironment::systemEnvironment()); }

std::optional<QString> updateServerFrom(const QProcessEnvironment& env)
{
    const QString name = QStringLiteral("PDFQUILLORA_UPDATE_URL");
    // Tested with contains() because a set but empty value means no update check, unlike an unset
    // one.
    if (!env.contains(name))
        return std::nullopt;
    return env.value(name);
}

std::optional<QString> updateServerFromEnvironment()
{
    return updateServerFrom(QProcessEnvironment::systemEnvironment());
}

}  // namespace quillora
