#include "app/desktopsession.h"

QString DesktopSession::missingText(const QStringList &arguments, const QProcessEnvironment &environment) {
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!environment.value(QString::fromLatin1(name)).trimmed().isEmpty()) return {};
    for (const QString &a : arguments)
        if (a == QLatin1String("-platform") || a.startsWith(QLatin1String("-platform="))) return {};
    return QStringLiteral(
        "O programa precisa de uma sessão gráfica (área de trabalho), e nenhuma foi encontrada "
        "(DISPLAY e WAYLAND_DISPLAY estão vazios).\n"
        "Inicie-o de dentro da área de trabalho; para usá-lo sem tela, defina QT_QPA_PLATFORM=offscreen.\n");
}
