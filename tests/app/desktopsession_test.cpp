/*
 * Tests DesktopSession::missingText, which returns empty when an X or Wayland display,
 * QT_QPA_PLATFORM or a -platform argument is present, and otherwise a message mentioning the
 * graphical session and QT_QPA_PLATFORM=offscreen.
 */
#include <gtest/gtest.h>

#include "app/desktopsession.h"

TEST(DesktopSession, WithoutADisplayTheProgramSaysSoInPortuguese) {
    struct Case {
        QStringList variables;  // NAME=value
        QStringList arguments;
        bool missing;
    };
    // Empty or space-only display values count as missing, and a bare "platform" argument without
    // its dash selects nothing.
    const Case cases[] = {
        {{}, {"pdv"}, true},
        {{"DISPLAY=", "WAYLAND_DISPLAY= "}, {"pdv", "--home", "/tmp/x"}, true},
        {{"DISPLAY=:0"}, {"pdv"}, false},
        {{"WAYLAND_DISPLAY=wayland-0"}, {"pdv"}, false},
        {{"QT_QPA_PLATFORM=offscreen"}, {"pdv"}, false},
        {{}, {"pdv", "-platform", "offscreen"}, false},
        {{}, {"pdv", "-platform=vnc"}, false},
        {{"HOME=/root", "XDG_SESSION_TYPE=tty"}, {"pdv", "platform"}, true},
    };
    for (const Case &c : cases) {
        QProcessEnvironment env;
        // Each entry splits at its first '=', so "DISPLAY=" inserts the name with an empty value.
        for (const QString &v : c.variables) env.insert(v.section('=', 0, 0), v.section('=', 1));
        const QString text = DesktopSession::missingText(c.arguments, env);
        EXPECT_EQ(!text.isEmpty(), c.missing) << c.variables.join(' ').toStdString();
        if (c.missing) {
            EXPECT_TRUE(text.contains("sessão gráfica")) << text.toStdString();
            EXPECT_TRUE(text.contains("QT_QPA_PLATFORM=offscreen")) << text.toStdString();
        }
    }
}
